/*
 * Implements the pipeline's clocks: the monotonic one counts elapsed time from its construction
 * but takes UTC from the wall clock, which may step.
 */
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

qint64 MonotonicClock::utcNowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

ManualClock::ManualClock(const QDateTime& utcStart)
    : m_utcStart(utcStart.toUTC()), m_utcStartMs(m_utcStart.toMSecsSinceEpoch())
{
}

PipelineClockPtr systemClock()
{
    // One instance for all callers, so their elapsedMs() values share a starting point and can be
    // subtracted.
    static const PipelineClockPtr clock(new MonotonicClock);
    return clock;
}
