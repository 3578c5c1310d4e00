#pragma once

#include <QDateTime>
#include <QPointF>
#include <QString>

// The texts of the main window's status-bar fields.

// "SCL " and the zoom truncated to an integer, right-aligned in 5 characters.
QString scaleReadout(double zoom);
// "ROT " and the sign, then the absolute rotation with two decimals in 6 characters.
QString rotationReadout(double rotation);
// Canvas pixels as "xxxx,yyyy", each clamped to 0 … 9999.
QString canvasPositionReadout(const QPointF& point);
// "<zone label> HH:mm:ss" of the local time.
QString localClockReadout(const QString& zoneLabel, const QDateTime& localTime);
// "UTC HH:mm:ss".
QString utcClockReadout(const QDateTime& utcTime);
