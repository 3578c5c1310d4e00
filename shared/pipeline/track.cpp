/*
 * Holds the longer parts of Track: callsign and position setters, the trail update and the display
 * texts. The address and Mode 3/A texts are formatted on first request and kept until a setter
 * clears them, so a null text means that it must be formatted.
 */
#include "track.h"

#include "alerts.h"

#include <cstring>

// A null clock falls back to the system clock, since m_clock is used unchecked from here on.
Track::Track(int id, PipelineClockPtr clock)
    : m_clock(clock ? std::move(clock) : systemClock()), m_id(id)
{
    const qint64 now = m_clock->utcNowMs();
    m_selectedAltitudeMs = now;
    m_verticalRateMs = now;
    m_lastUpdateUtcMs = now;
    m_lastUpdateMs = m_clock->elapsedMs();
}

// Forgets both remembered report forms; otherwise a report with the old characters would pass for
// a repeat and leave this callsign in place.
void Track::setCallsign(const QString& callsign)
{
    m_callsignFieldKnown = false;
    m_callsign = callsign.trimmed().toUpper();
    m_callsignValid = !m_callsign.isEmpty();
    m_callsignSourceSize = -1;
}

void Track::setCallsign(QLatin1StringView callsign)
{
    m_callsignFieldKnown = false;
    const qsizetype size = callsign.size();
    const bool kept = size <= qsizetype(sizeof m_callsignSource);
    if (kept && size == m_callsignSourceSize &&
        (size == 0 || std::memcmp(m_callsignSource, callsign.data(), size_t(size)) == 0))
        return;
    const QLatin1StringView trimmed = callsign.trimmed();
    // The stored callsign is in upper case, so a lower-case report differs here and is converted.
    if (m_callsign.size() != trimmed.size() || m_callsign != trimmed)
        setCallsign(QString(trimmed));
    // Must come after setCallsign(QString), which resets the remembered size to -1.
    if (kept) {
        if (size > 0)
            std::memcpy(m_callsignSource, callsign.data(), size_t(size));
        m_callsignSourceSize = qint8(size);
    }
}

QGeoCoordinate Track::position() const
{
    if (qIsNaN(m_altitudeOfPosition))
        return QGeoCoordinate(m_latitude, m_longitude);
    return QGeoCoordinate(m_latitude, m_longitude, m_altitudeOfPosition);
}

void Track::setPosition(const QGeoCoordinate& position)
{
    m_latitude = position.latitude();
    m_longitude = position.longitude();
    m_altitudeOfPosition = position.altitude();
    m_positionValid = position.isValid();
}

void Track::setSelectedAltitude(int feet, const QDateTime& time)
{
    setSelectedAltitude(feet, time.toMSecsSinceEpoch());
}

void Track::setVerticalRate(int feetPerMinute, const QDateTime& time)
{
    setVerticalRate(feetPerMinute, time.toMSecsSinceEpoch());
}

void Track::addTrailPointIfMoved()
{
    if (!m_positionValid)
        return;
    if (!m_trail.isEmpty() && m_trail.newestIs(m_latitude, m_longitude))
        touch();
    else
        addTrailPoint();
}

QString paddedNumber(uint value, int base, int width)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    QString text(width, QLatin1Char('0'));
    QChar* out = text.data();
    // Fills from the right and stops when the value runs out: 0x1F at width 6 gives "00001F".
    // digits limits the base to 16.
    for (int i = width - 1; i >= 0 && value != 0; --i) {
        out[i] = QLatin1Char(digits[value % base]);
        value /= base;
    }
    // The width was too small: 0x1234567 at width 6 leaves 1 over, put before "234567".
    if (value != 0)
        return QString::number(value, base).toUpper() + text;
    return text;
}

QString Track::icaoAddressText() const
{
    if (m_icaoAddressText.isNull())
        m_icaoAddressText =
            m_icaoAddressValid ? paddedNumber(m_icaoAddress, 16, 6) : QStringLiteral("------");
    return m_icaoAddressText;
}

QString Track::callsignText() const
{
    return m_callsignValid ? m_callsign : QStringLiteral("-------");
}

QString Track::mode3AText() const
{
    if (!m_mode3AText.isNull())
        return m_mode3AText;
    if (!m_mode3AValid) {
        m_mode3AText = QStringLiteral("----");
    } else {
        // Code 640 is 1200 in octal, so "1200G" when garbled.
        m_mode3AText = paddedNumber(uint(m_mode3A), 8, 4);
        if (m_mode3AGarbled)
            m_mode3AText += QLatin1Char('G');
        if (m_mode3ASmoothed)
            m_mode3AText += QLatin1Char('S');
    }
    return m_mode3AText;
}

QString Track::alertText() const
{
    if (m_alerts.isEmpty())
        return QString();
    bool msaw = false, apw = false, stca = false;
    // Flags are gathered first, so the set's order and repeated kinds do not affect the text.
    for (const QSharedPointer<Alert>& alert : m_alerts) {
        if (!alert->isActive())
            continue;
        msaw |= alert->type() == Alert::Msaw;
        apw |= alert->type() == Alert::Apw;
        stca |= alert->type() == Alert::Stca;
    }
    QString text;
    if (msaw)
        text += QLatin1String("MSAW ");
    if (apw)
        text += QLatin1String("APW ");
    if (stca)
        text += QLatin1String("STCA");
    return text.trimmed();
}
