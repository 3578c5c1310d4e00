#include "pipelineclock.h"

MonotonicClock::MonotonicClock()
{
    m_timer.start();
}

qint64 MonotonicClock::elapsedMs() const
{
    return m_timer.elapsed();
}

QDateTime MonotonicClock::utcNow() const
{
    return QDateTime::currentDateTimeUtc();
}

ManualClock::ManualClock(const QDateTime& utcStart) : m_utcStart(utcStart.toUTC()) {}

PipelineClockPtr systemClock()
{
    static const PipelineClockPtr clock(new MonotonicClock);
    return clock;
}
