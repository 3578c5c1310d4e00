#pragma once

#include <QtGlobal>

// Units thrown away for one reason: counted one by one, reported at most once
// per period with the number dropped since the last report.
class DropCounter
{
public:
    explicit DropCounter(qint64 periodMs = 10000) : m_periodMs(periodMs) {}

    // Counts one drop at `nowMs`; true when it is time to say so, after which
    // sinceReport() holds the number to say.
    bool count(qint64 nowMs, quint64 drops = 1)
    {
        m_total += drops;
        if (m_reportedAtMs >= 0 && nowMs - m_reportedAtMs < m_periodMs)
            return false;
        m_reportedAtMs = nowMs;
        m_sinceReport = m_total - m_reported;
        m_reported = m_total;
        return true;
    }
    // True when drops wait to be reported and the period has passed: the end of a
    // burst is still said once, without waiting for another drop.
    bool due(qint64 nowMs) { return m_total > m_reported && count(nowMs, 0); }
    quint64 total() const { return m_total; }
    quint64 sinceReport() const { return m_sinceReport; }
    void reset() { *this = DropCounter(m_periodMs); }

private:
    qint64 m_periodMs;
    quint64 m_total = 0;
    quint64 m_reported = 0;
    quint64 m_sinceReport = 0;
    qint64 m_reportedAtMs = -1;
};
