#pragma once

#include <QGeoCoordinate>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

// Description of one surveillance sensor: its ASTERIX identity (SAC/SIC), its
// name and texts, its location and the values its kind of tracker and layers
// need. Stored as one JSON object of a sensor database.
class SensorInfo : public QObject
{
    Q_OBJECT
public:
    // Values are shared with the tracker kinds.
    enum Type : int
    {
        Unknown = 0,
        Radar = 1,
        Adsb = 2,
        Mlat = 3,
        Sdps = 4,
        Smr = 5
    };

    explicit SensorInfo(QObject* parent = nullptr);
    ~SensorInfo() override;

    // "nil" for Unknown and any value outside 1 to 5.
    static QString typeToString(int type);
    // Exact, case-sensitive; "wam" reads as MLAT, "atm" and "atcas" as SDPS; else Unknown.
    static Type typeFromString(const QString& text);
    // The value when it is 1 to 5, else Unknown.
    static Type typeFromInt(int value);
    // "Radar", "ADS-B", "MLAT", "SDPS", "SMR"; "Unknown" otherwise.
    static QString typeDisplayName(int type);
    // A new description of the kind, or null for Unknown; the caller owns it.
    static SensorInfo* create(int type, QObject* parent = nullptr);
    // A new description read from a JSON object, or null when the object is refused.
    static SensorInfo* createFromJson(const QJsonObject& object, QObject* parent = nullptr);

    virtual Type type() const;
    virtual QJsonObject toJson() const;
    // False for a type text of another kind, a location that is not hundredths
    // coordinate text, or a SAC or SIC outside 0 to 255; the object may be
    // partly filled then.
    virtual bool fromJson(const QJsonObject& object);

    quint8 sac() const { return m_sac; }
    quint8 sic() const { return m_sic; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString manufacturer() const { return m_manufacturer; }
    QString model() const { return m_model; }
    quint16 commissionYear() const { return m_commissionYear; }
    const QGeoCoordinate& location() const { return m_location; }

    void setSacSic(quint8 sac, quint8 sic);
    void setName(const QString& name) { m_name = name; }
    void setDescription(const QString& text) { m_description = text; }
    void setManufacturer(const QString& text) { m_manufacturer = text; }
    void setModel(const QString& text) { m_model = text; }
    void setCommissionYear(quint16 year) { m_commissionYear = year; }
    void setLocation(const QGeoCoordinate& location) { m_location = location; }

private:
    quint8 m_sac = 0;
    quint8 m_sic = 0;
    QString m_name;
    QString m_description;
    QString m_manufacturer;
    QString m_model;
    quint16 m_commissionYear = 0;
    QGeoCoordinate m_location;
};

using SensorInfoPtr = QSharedPointer<SensorInfo>;
Q_DECLARE_METATYPE(SensorInfoPtr)

class RadarSensorInfo : public SensorInfo
{
    Q_OBJECT
public:
    explicit RadarSensorInfo(QObject* parent = nullptr);

    Type type() const override { return Radar; }
    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

    int antennaAltitude() const { return m_antennaAltitude; }
    double rotationPeriod() const { return m_rotationPeriod; }
    bool isPrimary() const { return m_primary; }
    // A Mode S radar is always a secondary radar.
    bool isSecondary() const { return m_secondary || m_modeS; }
    bool isModeS() const { return m_modeS; }
    uint psrCoverage() const { return m_psrCoverage; }
    uint ssrCoverage() const { return m_ssrCoverage; }

    void setAntennaAltitude(int feet) { m_antennaAltitude = feet; }
    void setRotationPeriod(double seconds) { m_rotationPeriod = seconds; }
    // Mode S implies secondary.
    void setCapabilities(bool primary, bool secondary, bool modeS);
    void setPsrCoverage(uint nm) { m_psrCoverage = nm; }
    void setSsrCoverage(uint nm) { m_ssrCoverage = nm; }

private:
    int m_antennaAltitude = 0;
    double m_rotationPeriod = 0;
    bool m_primary = false;
    bool m_secondary = false;
    bool m_modeS = false;
    uint m_psrCoverage = 0;
    uint m_ssrCoverage = 0;
};

class AdsbSensorInfo : public SensorInfo
{
    Q_OBJECT
public:
    explicit AdsbSensorInfo(QObject* parent = nullptr);

    Type type() const override { return Adsb; }
    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

    uint coverage() const { return m_coverage; }
    double updateInterval() const { return m_updateInterval; }
    QStringList versions() const { return m_versions; }

    void setCoverage(uint nm) { m_coverage = nm; }
    void setUpdateInterval(double seconds) { m_updateInterval = seconds; }
    void setVersions(const QStringList& versions) { m_versions = versions; }

private:
    uint m_coverage = 0;
    double m_updateInterval = 0;
    QStringList m_versions;
};

class MlatSensorInfo : public SensorInfo
{
    Q_OBJECT
public:
    explicit MlatSensorInfo(QObject* parent = nullptr);

    Type type() const override { return Mlat; }
    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

    uint coverage() const { return m_coverage; }
    void setCoverage(uint nm) { m_coverage = nm; }

private:
    uint m_coverage = 0;
};

class SdpsSensorInfo : public SensorInfo
{
    Q_OBJECT
public:
    explicit SdpsSensorInfo(QObject* parent = nullptr);

    Type type() const override { return Sdps; }
    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

    uint coverage() const { return m_coverage; }
    double updateInterval() const { return m_updateInterval; }

    void setCoverage(uint nm) { m_coverage = nm; }
    void setUpdateInterval(double seconds) { m_updateInterval = seconds; }

private:
    uint m_coverage = 0;
    double m_updateInterval = 0;
};

class SmrSensorInfo : public SensorInfo
{
    Q_OBJECT
public:
    explicit SmrSensorInfo(QObject* parent = nullptr);

    Type type() const override { return Smr; }
    QJsonObject toJson() const override;
    bool fromJson(const QJsonObject& object) override;

    int antennaAltitude() const { return m_antennaAltitude; }
    double rotationPeriod() const { return m_rotationPeriod; }
    double coverage() const { return m_coverage; }
    int acp() const { return m_acp; }

    void setAntennaAltitude(int feet) { m_antennaAltitude = feet; }
    void setRotationPeriod(double seconds) { m_rotationPeriod = seconds; }
    void setCoverage(double nm) { m_coverage = nm; }
    void setAcp(int pulses) { m_acp = pulses; }

private:
    int m_antennaAltitude = 0;
    double m_rotationPeriod = 0;
    double m_coverage = 0;
    int m_acp = 0;
};
