#pragma once

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

// Alenia SIR-M radar messages: what an SIR-M radar sends in place of ASTERIX.
// Multi-octet values are little-endian; positions are in 1/32 km from the radar.
class AleniaSirMRadarMessage
{
public:
    virtual ~AleniaSirMRadarMessage();

    // A north marker or a radar data message, or null when the bytes are not a
    // well-formed message of either kind. Keeps no state between calls.
    static QSharedPointer<AleniaSirMRadarMessage> parse(const QByteArray& data);
};

// North and clock synchronisation of the radar, type octet "A".
class AleniaSirMRadarNorthMarkerMessage : public AleniaSirMRadarMessage
{
public:
    bool northNotSynchronized = false;
    bool clockNotSynchronized = false;
    bool statusFlag3 = false;
    bool statusFlag4 = false;
    quint8 markerCode = 0;  // 0x07 or 0x0F
    quint16 timeCount1 = 0; // 10 ms units
    quint16 timeCount2 = 0;
    quint32 timeCount3 = 0; // 0 in a message shorter than 11 octets

    double time1Seconds() const { return timeCount1 * 10 / 1000.0; }
    double time2Seconds() const { return timeCount2 * 10 / 1000.0; }
    double time3Seconds() const { return timeCount3 * 10.0 / 1000.0; }
};

// What plot and track records share: position, altitude and the Mode 3/A code.
struct AleniaSirMReport
{
    qint16 x = 0;        // 1/32 km east of the radar
    qint16 y = 0;        // 1/32 km north
    qint16 altitude = 0; // 10 m
    bool altitudePresent = false;
    int mode3ACode = 0;      // the four BCD digits read as octal, unchecked
    quint8 mode3AStatus = 0; // 3: the code is valid
    bool mode3AStatusSet = false;

    double xKm() const { return x / 32.0; }
    double yKm() const { return y / 32.0; }
    double altitudeMetres() const { return altitudePresent ? altitude * 10.0 : 0.0; }
    double altitudeFeet() const { return altitudePresent ? altitude * 10.0 * 3.28084 : 0.0; }
    bool mode3AValid() const { return mode3AStatus == 3; }
    int mode3A() const { return mode3AValid() ? mode3ACode : 0; }
    // Four octal digits when valid, else empty.
    QString mode3AText() const;
};

// The current azimuth sector with its plots and tracks, type octet 0x81.
class AleniaSirMRadarDataMessage : public AleniaSirMRadarMessage
{
public:
    struct PlotRecord : AleniaSirMReport
    {
        quint8 detectionType = 0; // 1 primary, 2 secondary, 3 both
        quint8 field2 = 0;
        quint8 field3 = 0;
        bool flag1 = false;
        bool flag2 = false;
        bool flag3 = false;
        bool flag4 = false;
        quint8 field4 = 0;
        quint8 field5 = 0;
    };

    struct TrackRecord : AleniaSirMReport
    {
        quint16 trackNumber = 0;  // 12 bits
        quint8 detectionType = 0; // 0 none, 1 primary, 2 secondary, 3 both
        quint8 field2 = 0;
        quint8 field3 = 0;
        quint8 verticalTrend = 0; // 0 level, 1 climbing, 2 descending, 3 unknown
        bool coasting = false;
        bool cancelled = false; // the radar has dropped the track
        bool flags[13] = {};    // track flags 1 to 13 at index 0 to 12
        qint16 vx = 0;          // 100000 / 2^21 m/s
        bool vxPresent = false;
        qint16 vy = 0;
        bool vyPresent = false;
        quint8 field4 = 0;
        quint8 field5 = 0;
        quint16 field6 = 0;      // 12 bits
        quint16 field7 = 0;      // 14 bits
        quint16 timeField = 0;   // 12 bits, 10 ms units
        qint16 verticalRate = 0; // 0.1 m/s
        bool verticalRatePresent = false;
        qint8 byteValue1 = 0;
        qint8 byteValue2 = 0;

        double vxMetresPerSecond() const { return vx * 100000.0 / (1 << 21); }
        double vyMetresPerSecond() const { return vy * 100000.0 / (1 << 21); }
        double verticalRateMetresPerSecond() const { return verticalRate * 0.1; }
        double timeSeconds() const { return timeField * 10 / 1000.0; }
        double byteValue1Scaled() const { return byteValue1 * 1e7 / (1 << 25); }
        double byteValue2Scaled() const { return byteValue2 * 1e7 / (1 << 25); }
    };

    quint8 azimuthSector = 0; // 0 to 15, 22.5 degrees each
    bool azimuthSectorValid = false;
    bool statusFlagA = false; // stored inverted from the wire
    bool statusFlagB = false;
    quint8 messageCode = 0; // 0x07
    quint16 countWord = 0;  // plot words * 256 + track words
    QList<PlotRecord> plots;
    QList<TrackRecord> tracks;
};
