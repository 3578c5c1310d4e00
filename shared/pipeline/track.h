#pragma once

#include "pipelineclock.h"
#include "trail.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <cstring>

class Alert;
class TrackManager;

// The live record of one target of the current sensor. Created by the track
// store, written by the tracker and the alert code, all on the data thread.
class Track
{
public:
    static constexpr int MaxTrailPoints = 1000;

    // Time stamps come from the clock; the store hands over the engine's.
    explicit Track(int id, PipelineClockPtr clock = systemClock());

    int sensorType() const { return m_sensorType; }
    void setSensorType(int type) { m_sensorType = type; }
    quint64 serial() const { return m_serial; }
    void setSerial(quint64 serial) { m_serial = serial; }
    int id() const { return m_id; }

    // The sensor's own track number. 0 is a number like any other once set; a
    // track that was never given one has none.
    int trackNumber() const { return m_trackNumber; }
    void setTrackNumber(int number)
    {
        m_trackNumber = number;
        m_trackNumberValid = true;
    }
    bool hasTrackNumber() const { return m_trackNumberValid; }

    uint icaoAddress() const { return m_icaoAddress; }
    bool icaoAddressValid() const { return m_icaoAddressValid; }
    // Valid when the address is not 0.
    void setIcaoAddress(uint address)
    {
        if (address != m_icaoAddress)
            m_icaoAddressText.clear();
        m_icaoAddress = address;
        m_icaoAddressValid = address != 0;
    }

    const QString& callsign() const { return m_callsign; }
    bool callsignValid() const { return m_callsignValid; }
    // Stored trimmed and in upper case; valid when not empty.
    void setCallsign(const QString& callsign);
    // The same from a report's characters, converted only when they differ
    // from the stored callsign: most reports repeat it.
    void setCallsign(QLatin1StringView callsign);
    // The same from a report's field of eight characters padded with NULs: a
    // repeat is one comparison, with no length to find.
    void setCallsignField(const char* field)
    {
        quint64 raw = 0;
        std::memcpy(&raw, field, sizeof raw);
        if (m_callsignFieldKnown && raw == m_callsignField)
            return;
        setCallsign(QLatin1StringView(field, qsizetype(qstrnlen(field, sizeof raw))));
        m_callsignField = raw;
        m_callsignFieldKnown = true;
    }

    int mode3A() const { return m_mode3A; }
    void setMode3A(int code) { setMode3AField(m_mode3A, code); }
    bool mode3AValid() const { return m_mode3AValid; }
    void setMode3AValid(bool valid) { setMode3AField(m_mode3AValid, valid); }
    bool mode3ASmoothed() const { return m_mode3ASmoothed; }
    void setMode3ASmoothed(bool smoothed) { setMode3AField(m_mode3ASmoothed, smoothed); }
    bool mode3AGarbled() const { return m_mode3AGarbled; }
    void setMode3AGarbled(bool garbled) { setMode3AField(m_mode3AGarbled, garbled); }
    // A reported code with its flags, valid: one comparison for the usual
    // report that repeats all of them.
    void setMode3A(int code, bool garbled, bool smoothed)
    {
        const bool changed = (code ^ m_mode3A) | (garbled ^ m_mode3AGarbled) |
                             (smoothed ^ m_mode3ASmoothed) | !m_mode3AValid;
        if (!changed)
            return;
        m_mode3A = code;
        m_mode3AGarbled = garbled;
        m_mode3ASmoothed = smoothed;
        m_mode3AValid = true;
        m_mode3AText.clear();
    }

    // Kept as plain numbers: a coordinate object per report would be a heap
    // block made and freed each time.
    QGeoCoordinate position() const;
    bool positionValid() const { return m_positionValid; }
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    // Valid when the coordinate is.
    void setPosition(const QGeoCoordinate& position);
    // A position in degrees (altitude in metres, NaN for none); valid as a
    // coordinate made of them would be.
    void setPosition(double latitude, double longitude, double altitude = qQNaN())
    {
        m_latitude = latitude;
        m_longitude = longitude;
        m_altitudeOfPosition = altitude;
        // As QGeoCoordinate::isValid; NaN fails both comparisons.
        m_positionValid =
            latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
    }

    QPointF mapPoint() const { return m_mapPoint; }
    bool mapPointValid() const { return m_mapPointValid; }
    // Marks the map point valid.
    void setMapPoint(const QPointF& point)
    {
        // Stored as one 16-byte unit: the trail reads it back that way at once,
        // and a load that spans two stores still in flight waits for both to
        // reach the cache.
        using Pair = double __attribute__((vector_size(16)));
        const Pair pair = {point.x(), point.y()};
        std::memcpy(static_cast<void*>(&m_mapPoint), &pair, sizeof pair);
        m_mapPointValid = true;
    }
    void setMapPointValid(bool valid) { m_mapPointValid = valid; }

    double groundSpeed() const { return m_groundSpeed; }
    void setGroundSpeed(double knots) { m_groundSpeed = knots; }
    bool groundSpeedValid() const { return m_groundSpeedValid; }
    void setGroundSpeedValid(bool valid) { m_groundSpeedValid = valid; }
    double heading() const { return m_heading; }
    void setHeading(double degrees) { m_heading = degrees; }
    bool headingValid() const { return m_headingValid; }
    void setHeadingValid(bool valid) { m_headingValid = valid; }

    // When a tracker that keeps level, speed and heading between reports last
    // had each reported, on the pipeline clock (ms).
    qint64 altitudeAtMs() const { return m_altitudeAtMs; }
    void setAltitudeAtMs(qint64 ms) { m_altitudeAtMs = ms; }
    qint64 groundSpeedAtMs() const { return m_groundSpeedAtMs; }
    void setGroundSpeedAtMs(qint64 ms) { m_groundSpeedAtMs = ms; }
    qint64 headingAtMs() const { return m_headingAtMs; }
    void setHeadingAtMs(qint64 ms) { m_headingAtMs = ms; }

    bool smr() const { return m_smr; }
    void setSmr(bool smr) { m_smr = smr; }

    int altitude() const { return m_altitude; }
    void setAltitude(int feet) { m_altitude = feet; }
    bool altitudeValid() const { return m_altitudeValid; }
    void setAltitudeValid(bool valid) { m_altitudeValid = valid; }

    int selectedAltitude() const { return m_selectedAltitude; }
    bool selectedAltitudeValid() const { return m_selectedAltitudeValid; }
    void setSelectedAltitudeValid(bool valid) { m_selectedAltitudeValid = valid; }
    QDateTime selectedAltitudeTime() const { return utcOf(m_selectedAltitudeMs); }
    qint64 selectedAltitudeMs() const { return m_selectedAltitudeMs; }
    void setSelectedAltitude(int feet, const QDateTime& time);
    // The time as UTC milliseconds since 1970.
    void setSelectedAltitude(int feet, qint64 utcMs)
    {
        m_selectedAltitude = feet;
        m_selectedAltitudeMs = utcMs;
    }

    int verticalRate() const { return m_verticalRate; }
    bool verticalRateValid() const { return m_verticalRateValid; }
    void setVerticalRateValid(bool valid) { m_verticalRateValid = valid; }
    QDateTime verticalRateTime() const { return utcOf(m_verticalRateMs); }
    qint64 verticalRateMs() const { return m_verticalRateMs; }
    void setVerticalRate(int feetPerMinute, const QDateTime& time);
    void setVerticalRate(int feetPerMinute, qint64 utcMs)
    {
        m_verticalRate = feetPerMinute;
        m_verticalRateMs = utcMs;
    }

    // The last selected-altitude register that a tracker decoded for the
    // track: its 56 bits, those of them the value came from, and the value, if any.
    struct CommBMemo
    {
        quint64 octets = 0;
        quint64 fields = 0;
        bool known = false;
        bool found = false;
        int value = 0;
    };
    CommBMemo& selectedAltitudeMemo() { return m_selectedAltitudeMemo; }

    // 0 unknown, 1 level, 2 climbing, 3 descending.
    int verticalTrend() const { return m_verticalTrend; }
    void setVerticalTrend(int trend) { m_verticalTrend = trend; }

    // 0 tentative, 1 confirmed, 2 coasting, 3 ended.
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    bool isTentative() const { return m_state == 0; }
    bool isConfirmed() const { return m_state == 1; }
    bool isCoasting() const { return m_state == 2; }
    bool isEnded() const { return m_state == 3; }

    QSet<QSharedPointer<Alert>> alerts() const { return m_alerts; }
    // Called by the alert manager only.
    void addAlert(const QSharedPointer<Alert>& alert) { m_alerts.insert(alert); }
    void removeAlert(const QSharedPointer<Alert>& alert) { m_alerts.remove(alert); }

    // Newest point first, at most MaxTrailPoints; a copy.
    QList<TrailPoint> trail() const { return m_trail.toList(); }
    // The trail in place, for readers that need only a part of it.
    const Trail& trailPoints() const { return m_trail; }
    // Records the current position in the trail when it is valid, and moves the
    // last-update time; without a valid position nothing changes. Inline: every
    // report of every tracker ends here.
    void addTrailPoint()
    {
        if (!m_positionValid)
            return;
        m_trail.push({m_latitude, m_longitude, m_altitudeOfPosition}, m_mapPoint, m_mapPointValid,
                     m_smr, m_altitude, m_altitudeValid);
        touch();
    }
    // For reports that often repeat a position: the point only when the
    // position differs from the newest one, which would be a dot on top of the
    // last. The last-update time moves either way while the position is valid.
    void addTrailPointIfMoved();

    // Asks for the lines that a report's update touches, ahead of it. Never
    // reads the track: a stale pointer does no harm. Always inlined: the
    // compiler takes a function of prefetches alone for one without effect
    // and drops its calls.
    [[gnu::always_inline]] static void prefetch(const Track* track)
    {
        // The reference count's block lies just before a track made by
        // QSharedPointer::create; the fields a report touches come first.
        if (track == nullptr) // no arithmetic on a null pointer
            return;
        const char* start = reinterpret_cast<const char*>(track) - 16;
        for (int offset = 0; offset < HotBytes; offset += 64)
            __builtin_prefetch(start + offset, 1);
        __builtin_prefetch(start + HotBytes - 1, 1);
    }

    // UTC time of the last trail point, for display.
    QDateTime lastUpdate() const { return utcOf(m_lastUpdateUtcMs); }
    // The same moment on the pipeline clock; the store ages tracks by it.
    qint64 lastUpdateMs() const { return m_lastUpdateMs; }
    const PipelineClockPtr& clock() const { return m_clock; }

    // "3C6586", or "------" without a valid address.
    QString icaoAddressText() const;
    // The callsign, or "-------".
    QString callsignText() const;
    // Four octal digits, then "G" when garbled and "S" when smoothed; or "----".
    QString mode3AText() const;
    // The kinds of the track's active alerts: "MSAW APW STCA", or a part of it.
    QString alertText() const;

private:
    friend class TrackManager;

    // A key under which the store's secondary index holds the track; the store
    // keeps it here, where an update finds it without a lookup.
    template <typename Key>
    struct IndexSlot
    {
        Key key{};
        bool indexed = false;
    };

    static QDateTime utcOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }
    void touch()
    {
        m_lastUpdateUtcMs = m_clock->utcNowMs();
        m_lastUpdateMs = m_clock->elapsedMs();
    }

    // The texts are formatted when asked for after a change, not on every snapshot.
    template <typename T>
    void setMode3AField(T& field, T value)
    {
        if (field != value) {
            field = value;
            m_mode3AText.clear();
        }
    }

    // With the reference count before it, through the Comm-B values and their
    // times, which most radar reports set or age.
    static constexpr int HotBytes = 16 + 280;
    // What every report reads or writes comes first and together: a full
    // store's tracks do not stay in the nearest caches from one scan to the
    // next, and each further cache line an update touches is another miss.
    IndexSlot<int> m_numberSlot;
    IndexSlot<uint> m_icaoSlot;
    int m_trackNumber = 0;
    uint m_icaoAddress = 0;
    quint64 m_serial = 0;
    int m_sensorType = 0;
    int m_state = 0;
    bool m_trackNumberValid = false;
    bool m_icaoAddressValid = false;
    bool m_positionValid = false;
    bool m_mapPointValid = false;
    bool m_groundSpeedValid = false;
    bool m_headingValid = false;
    bool m_smr = false;
    bool m_altitudeValid = false;
    double m_latitude = qQNaN();
    double m_longitude = qQNaN();
    double m_altitudeOfPosition = qQNaN(); // metres, of a position given with one
    QPointF m_mapPoint;
    double m_groundSpeed = 0;
    double m_heading = 0;
    int m_altitude = 0;
    int m_mode3A = 0;
    bool m_mode3AValid = false;
    bool m_mode3ASmoothed = false;
    bool m_mode3AGarbled = false;
    bool m_selectedAltitudeValid = false;
    bool m_verticalRateValid = false;
    bool m_callsignFieldKnown = false;
    int m_verticalRate = 0;
    int m_verticalTrend = 0;
    // The field of setCallsignField the callsign was last set from, if it was.
    quint64 m_callsignField = 0;
    Trail m_trail{MaxTrailPoints};
    qint64 m_lastUpdateUtcMs = 0;
    qint64 m_lastUpdateMs = 0;
    PipelineClockPtr m_clock;
    // Most radar reports carry Comm-B registers.
    CommBMemo m_selectedAltitudeMemo;
    qint64 m_selectedAltitudeMs = 0;
    qint64 m_verticalRateMs = 0;
    int m_selectedAltitude = 0;

    int m_id = 0;
    QString m_callsign;
    bool m_callsignValid = false;
    // The characters the callsign was last converted from, as reported: a
    // repeat is a plain comparison, with no trimming or conversion.
    char m_callsignSource[8] = {};
    qint8 m_callsignSourceSize = -1;
    qint64 m_altitudeAtMs = 0;
    qint64 m_groundSpeedAtMs = 0;
    qint64 m_headingAtMs = 0;
    QSet<QSharedPointer<Alert>> m_alerts;
    mutable QString m_icaoAddressText;
    mutable QString m_mode3AText;
};

// Fixed-width upper-case digits of value in the given base, "0"-padded; the
// snapshot formats thousands of these every 200 ms.
QString paddedNumber(uint value, int base, int width);
