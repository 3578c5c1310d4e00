#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// The replay speeds and their display texts.
namespace ReplaySpeed {
Q_NAMESPACE

enum Speed : int
{
    Half = 0,
    x1 = 1,
    x2 = 2,
    x4 = 3,
    x8 = 4,
    Max = 5
};
Q_ENUM_NS(Speed)

// "0.5x", "1x", "2x", "4x", "8x", "Max"; "1x" for a value outside 0 to 5.
QString name(Speed speed);
// All six speeds, slowest first.
QList<Speed> speeds();
} // namespace ReplaySpeed
