#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QtGlobal>

#include <functional>

// Publications the GUI missed, weather builds and the delays of live video and
// weather behind real time; emitted every 10 s by the publication pull.
struct DropStats
{
    qint64 snapshotsWindow = 0;
    qint64 weatherWindow = 0;
    qint64 videoBatchesWindow = 0;
    qint64 videoCirclesWindow = 0;
    qint64 snapshotsTotal = 0;
    qint64 weatherTotal = 0;
    qint64 videoBatchesTotal = 0;
    qint64 videoCirclesTotal = 0;
    qint64 weatherEmptyWindow = 0;
    qint64 weatherNonRadarWindow = 0;
    qint64 weatherEmptyTotal = 0;
    qint64 weatherNonRadarTotal = 0;
    double weatherBuildAvgMs = 0;
    double weatherBuildMaxMs = 0;
    bool weatherBuildValid = false;
    double videoDelayMaxMs = 0;
    bool videoDelayValid = false;
    double weatherDelayMaxMs = 0;
    bool weatherDelayValid = false;
};

Q_DECLARE_METATYPE(DropStats)

// The bookkeeping of the publication pull, apart from the mailboxes and layers
// so that it runs on an injected clock.
class DropAccounting
{
public:
    enum Kind
    {
        Snapshot,
        Weather,
        Video
    };

    // Milliseconds of a monotonic clock, and the current UTC time.
    using MonotonicClock = std::function<qint64()>;
    using UtcClock = std::function<QDateTime()>;

    DropAccounting();
    DropAccounting(MonotonicClock monotonic, UtcClock utc);

    // Publications missed between the last sequence seen and this one; none for
    // the first a mailbox delivers. Stores the sequence and counts the misses
    // into the kind's window. False when the sequence did not change.
    bool takeSequence(Kind kind, quint64 sequence, qint64* missed = nullptr);
    quint64 lastSequence(Kind kind) const { return m_last[kind]; }

    // After missed video batches: counts one circle when the gap between the
    // last radial seen and the batch's first exceeds one antenna revolution
    // (periods below 1 s are never counted).
    void countVideoGap(double firstTimeOfDay, double rotationPeriod);
    // The latest radial time of the latest batch that had one.
    void setLastVideoTimeOfDay(double timeOfDay);
    bool lastVideoTimeKnown() const { return m_lastVideoKnown; }

    // Delay of a time of day (seconds since midnight UTC) behind now, ms;
    // across midnight it stays positive.
    double delayMs(double timeOfDay) const;
    void measureVideoDelay(double timeOfDay) { measure(m_videoDelay, timeOfDay); }
    void measureWeatherDelay(double timeOfDay) { measure(m_weatherDelay, timeOfDay); }

    void countWeatherEmpty() { ++m_stats.weatherEmptyWindow; }
    void countWeatherNonRadar() { ++m_stats.weatherNonRadarWindow; }

    // True on the first call and then 10 s after the last record.
    bool statsDue() const;
    // The record of the window that ends now, with the weather layer's build
    // figures; starts a new window.
    DropStats takeStats(qint64 builds, double buildAvgMs, double buildMaxMs);

private:
    struct DelayPeriod
    {
        double runningMax = 0;
        double completedMax = 0;
        bool completed = false;
        qint64 startedMs = -1;
    };
    void measure(DelayPeriod& period, double timeOfDay);

    MonotonicClock m_monotonic;
    UtcClock m_utc;
    quint64 m_last[3] = {0, 0, 0};
    DropStats m_stats; // window counters and totals
    double m_lastVideoTimeOfDay = 0;
    bool m_lastVideoKnown = false;
    DelayPeriod m_videoDelay;
    DelayPeriod m_weatherDelay;
    qint64 m_statsStartedMs = -1;
};
