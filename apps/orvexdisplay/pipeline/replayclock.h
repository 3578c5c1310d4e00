#pragma once

#include "pipelineclock.h"

// The pipeline clock of a replay: the time of the packet being decoded. Its
// elapsed milliseconds only grow with the recording's time, so a pause, the
// replay speed and a rewind age nothing that the recording did not age; a
// recording that steps back in time holds the clock where it was.
class ReplayClock : public PipelineClock
{
public:
    explicit ReplayClock(const QDateTime& start) : m_now(start.toUTC()) {}

    qint64 elapsedMs() const override { return m_elapsedMs; }
    QDateTime utcNow() const override { return m_now; }

    // An invalid time (an untimed packet) leaves the clock as it is.
    void moveTo(const QDateTime& time)
    {
        if (!time.isValid())
            return;
        const qint64 step = m_now.msecsTo(time);
        if (step > 0)
            m_elapsedMs += step;
        m_now = time.toUTC();
    }

private:
    QDateTime m_now;
    qint64 m_elapsedMs = 0;
};
