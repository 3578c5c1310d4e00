/*
 * Counts skipped publications from gaps in their sequence numbers and tracks the largest delay of
 * video and weather data. Counts gather in window fields until takeStats adds them to the totals,
 * hands out a copy and clears them. Delays run on their own 60 s periods, so a 10 s record repeats
 * the maximum of the last completed period. Durations use the monotonic clock; UTC serves just to
 * compare times of day.
 */
#include "dropaccounting.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
constexpr qint64 statsWindowMs = 10000;
constexpr qint64 delayPeriodMs = 60000;
constexpr double secondsPerDay = 86400;

qint64 steadyMs()
{
    static QElapsedTimer clock;
    // Time starts at the first call, so 0 is a genuine reading; this is why the start fields use
    // -1 for not started.
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
} // namespace

DropAccounting::DropAccounting()
    : DropAccounting(steadyMs, [] { return QDateTime::currentDateTimeUtc(); })
{
}

DropAccounting::DropAccounting(MonotonicClock monotonic, UtcClock utc)
    : m_monotonic(std::move(monotonic)), m_utc(std::move(utc))
{
}

bool DropAccounting::takeSequence(Kind kind, quint64 sequence, qint64* missed)
{
    qint64 lost = 0;
    quint64& last = m_last[kind];
    if (sequence == last) {
        if (missed)
            *missed = 0;
        return false;
    }
    // After sequence 5, receiving 9 means 6, 7 and 8 were missed: 9 - 5 - 1 = 3. A last value of 0
    // means nothing was received yet, and a lower sequence is stored without counting a loss.
    if (last != 0 && sequence > last + 1)
        lost = qint64(sequence - last - 1);
    last = sequence;
    switch (kind) {
    case Snapshot:
        m_stats.snapshotsWindow += lost;
        break;
    case Weather:
        m_stats.weatherWindow += lost;
        break;
    case Video:
        m_stats.videoBatchesWindow += lost;
        break;
    }
    if (missed)
        *missed = lost;
    return true;
}

void DropAccounting::countVideoGap(double firstTimeOfDay, double rotationPeriod)
{
    if (!m_lastVideoKnown || firstTimeOfDay < 0 || rotationPeriod < 1.0)
        return;
    double gap = firstTimeOfDay - m_lastVideoTimeOfDay;
    // Across midnight, 86399.5 followed by 0.5 gives -86399, which becomes a gap of 1 s.
    if (gap < 0)
        gap += secondsPerDay;
    if (gap > rotationPeriod)
        ++m_stats.videoCirclesWindow;
}

void DropAccounting::setLastVideoTimeOfDay(double timeOfDay)
{
    m_lastVideoTimeOfDay = timeOfDay;
    m_lastVideoKnown = true;
}

double DropAccounting::delayMs(double timeOfDay) const
{
    const QDateTime now = m_utc();
    const double nowSeconds = now.isValid() ? now.time().msecsSinceStartOfDay() / 1000.0 : 0.0;
    double delay = nowSeconds - timeOfDay;
    if (delay < 0)
        delay += secondsPerDay;
    return delay * 1000;
}

void DropAccounting::measure(DelayPeriod& period, double timeOfDay)
{
    period.runningMax = std::max(period.runningMax, delayMs(timeOfDay));
    const qint64 now = m_monotonic();
    // The first sample closes a period at once, so a maximum is available without waiting 60 s. A
    // sample that closes a period counts towards that period, not the next.
    if (period.startedMs < 0 || now - period.startedMs >= delayPeriodMs) {
        period.completedMax = period.runningMax;
        period.runningMax = 0;
        period.completed = true;
        period.startedMs = now;
    }
}

bool DropAccounting::statsDue() const
{
    return m_statsStartedMs < 0 || m_monotonic() - m_statsStartedMs >= statsWindowMs;
}

DropStats DropAccounting::takeStats(qint64 builds, double buildAvgMs, double buildMaxMs)
{
    DropStats& s = m_stats;
    // Totals must be raised before the window counters are cleared below.
    s.snapshotsTotal += s.snapshotsWindow;
    s.weatherTotal += s.weatherWindow;
    s.videoBatchesTotal += s.videoBatchesWindow;
    s.videoCirclesTotal += s.videoCirclesWindow;
    s.weatherEmptyTotal += s.weatherEmptyWindow;
    s.weatherNonRadarTotal += s.weatherNonRadarWindow;
    s.weatherBuildAvgMs = buildAvgMs;
    s.weatherBuildMaxMs = buildMaxMs;
    s.weatherBuildValid = builds > 0;
    s.videoDelayMaxMs = m_videoDelay.completedMax;
    s.videoDelayValid = m_videoDelay.completed;
    s.weatherDelayMaxMs = m_weatherDelay.completedMax;
    s.weatherDelayValid = m_weatherDelay.completed;
    // Copied before the reset, so the record still carries this window's counts.
    const DropStats record = s;
    s.snapshotsWindow = s.weatherWindow = s.videoBatchesWindow = s.videoCirclesWindow = 0;
    s.weatherEmptyWindow = s.weatherNonRadarWindow = 0;
    m_statsStartedMs = m_monotonic();
    return record;
}
