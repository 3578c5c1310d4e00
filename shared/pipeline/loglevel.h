#pragma once

#include <QMetaType>

// The level of every log line that the pipeline and the map engine emit.
enum class LogLevel : int
{
    None = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Critical = 4,
    Panic = 5
};

Q_DECLARE_METATYPE(LogLevel)
