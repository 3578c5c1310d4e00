#include "track.h"

#include "alerts.h"

Track::Track(int id, PipelineClockPtr clock)
    : m_clock(clock ? std::move(clock) : systemClock()), m_id(id)
{
    const QDateTime now = m_clock->utcNow();
    m_selectedAltitudeTime = now;
    m_verticalRateTime = now;
    m_lastUpdate = now;
    m_lastUpdateMs = m_clock->elapsedMs();
}

void Track::setTrackNumber(int number)
{
    m_trackNumber = number;
    m_trackNumberValid = true;
}

void Track::setIcaoAddress(uint address)
{
    if (address != m_icaoAddress)
        m_icaoAddressText.clear();
    m_icaoAddress = address;
    m_icaoAddressValid = address != 0;
}

void Track::setCallsign(const QString& callsign)
{
    m_callsign = callsign.trimmed().toUpper();
    m_callsignValid = !m_callsign.isEmpty();
}

void Track::setPosition(const QGeoCoordinate& position)
{
    m_position = position;
    m_positionValid = position.isValid();
}

void Track::setMapPoint(const QPointF& point)
{
    m_mapPoint = point;
    m_mapPointValid = true;
}

void Track::setSelectedAltitude(int feet, const QDateTime& time)
{
    m_selectedAltitude = feet;
    m_selectedAltitudeTime = time;
}

void Track::setVerticalRate(int feetPerMinute, const QDateTime& time)
{
    m_verticalRate = feetPerMinute;
    m_verticalRateTime = time;
}

void Track::addTrailPoint()
{
    if (!m_positionValid)
        return;
    TrailPoint point;
    point.position = m_position;
    point.positionValid = m_positionValid;
    point.mapPoint = m_mapPoint;
    point.mapPointValid = m_mapPointValid;
    point.smr = m_smr;
    point.altitude = m_altitude;
    point.altitudeValid = m_altitudeValid;
    m_trail.push(point);
    m_lastUpdate = m_clock->utcNow();
    m_lastUpdateMs = m_clock->elapsedMs();
}

QString paddedNumber(uint value, int base, int width)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    QString text(width, QLatin1Char('0'));
    QChar* out = text.data();
    for (int i = width - 1; i >= 0 && value != 0; --i) {
        out[i] = QLatin1Char(digits[value % base]);
        value /= base;
    }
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
