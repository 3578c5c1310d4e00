#pragma once

#include "pipelineclock.h"

#include <limits>

// The pipeline clock of a replay: the time of the packet being decoded. Its
// elapsed milliseconds only grow with the recording's time, so a pause, the
// replay speed and a rewind age nothing that the recording did not age; a
// recording that steps back in time holds the clock where it was.
class ReplayClock : public PipelineClock
{
public:
    // A packet without a valid time.
    static constexpr qint64 Untimed = std::numeric_limits<qint64>::min();

    explicit ReplayClock(const QDateTime& start) : m_nowMs(start.toMSecsSinceEpoch()) {}

    qint64 elapsedMs() const override { return m_elapsedMs; }
    QDateTime utcNow() const override { return QDateTime::fromMSecsSinceEpoch(m_nowMs, Qt::UTC); }
    qint64 utcNowMs() const override { return m_nowMs; }

    // Moves to a packet's time in milliseconds since 1970, or Untimed: the
    // replay keeps time in those, and a date-time is made only when one is
    // asked for. An untimed packet leaves the clock as it is.
    void moveTo(qint64 ms)
    {
        if (ms == Untimed)
            return;
        if (ms > m_nowMs)
            m_elapsedMs += ms - m_nowMs;
        m_nowMs = ms;
    }

private:
    qint64 m_nowMs;
    qint64 m_elapsedMs = 0;
};
