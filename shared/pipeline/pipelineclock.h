#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QSharedPointer>

// The one clock that drives ageing and throttling in the pipeline. The engine
// supplies it: a monotonic clock while the input is live, the recording's time
// while it replays (so pause and speed apply and a wall-clock step ages nothing).
// Displayed time stamps come from utcNow().
class PipelineClock
{
public:
    virtual ~PipelineClock() = default;

    // Milliseconds on a clock that never steps back; only differences matter.
    virtual qint64 elapsedMs() const = 0;

    // The UTC time to stamp on records that the display shows.
    virtual QDateTime utcNow() const = 0;
    // The same as milliseconds since 1970; the trackers stamp every report
    // with it, so the clocks answer it without building a date-time.
    virtual qint64 utcNowMs() const { return utcNow().toMSecsSinceEpoch(); }
};

using PipelineClockPtr = QSharedPointer<const PipelineClock>;

// Live input: the steady clock of the machine and the UTC wall clock.
class MonotonicClock : public PipelineClock
{
public:
    MonotonicClock();
    qint64 elapsedMs() const override;
    QDateTime utcNow() const override;
    qint64 utcNowMs() const override;

private:
    QElapsedTimer m_timer;
};

// A clock that moves only when told: the recording's time during replay, and
// the time that tests step.
class ManualClock : public PipelineClock
{
public:
    explicit ManualClock(const QDateTime& utcStart = QDateTime::currentDateTimeUtc());

    qint64 elapsedMs() const override { return m_elapsedMs; }
    QDateTime utcNow() const override { return m_utcStart.addMSecs(m_elapsedMs); }
    qint64 utcNowMs() const override { return m_utcStartMs + m_elapsedMs; }

    void setElapsedMs(qint64 ms) { m_elapsedMs = ms; }
    void advanceMs(qint64 ms) { m_elapsedMs += ms; }

private:
    QDateTime m_utcStart;
    qint64 m_utcStartMs;
    qint64 m_elapsedMs = 0;
};

// The shared monotonic clock that records use until the engine gives them another.
PipelineClockPtr systemClock();
