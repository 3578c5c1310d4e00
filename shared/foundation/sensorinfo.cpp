/*
 * Turns sensor descriptions into JSON objects and back, with one subclass per kind. Reading starts
 * at createFromJson: the "type" text picks the subclass through typeFromString and create, and the
 * virtual fromJson then fills it. Each override calls the SensorInfo version first, which handles
 * the shared keys and can refuse the object, and then handles its own keys; toJson is layered the
 * same way. The tables at the top tie enum values to their texts, and the small key helpers settle
 * what a missing or wrongly typed value becomes.
 */
#include "sensorinfo.h"

#include "coordinatetext.h"

#include <QJsonArray>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

struct TypeRow
{
    SensorInfo::Type type;
    const char* text;
    const char* displayName;
};

// Rows stand in enum order, because typeToString and typeDisplayName use the enum value as the
// index: Mlat is 3 and has to be the fourth row. A new kind needs its row at its own index and a
// wider range in typeFromInt.
const TypeRow typeRows[] = {
    {SensorInfo::Unknown, "nil", "Unknown"}, {SensorInfo::Radar, "radar", "Radar"},
    {SensorInfo::Adsb, "adsb", "ADS-B"},     {SensorInfo::Mlat, "mlat", "MLAT"},
    {SensorInfo::Sdps, "sdps", "SDPS"},      {SensorInfo::Smr, "smr", "SMR"},
};

// Texts of older databases that still read as a kind.
const struct
{
    // Accepted on reading only: toJson takes its text from typeRows, so a sensor read as "wam" is
    // written back as "mlat".
    const char* text;
    SensorInfo::Type type;
} typeAliases[] = {
    {"wam", SensorInfo::Mlat}, {"atm", SensorInfo::Sdps}, {"atcas", SensorInfo::Sdps}};

// A JSON integer as QJsonValue::toInt sees one: a whole number in int range.
std::optional<int> jsonInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range test has to come before the cast, since converting a double outside the int range
    // is undefined. 12.0 gives 12, while 12.5 and 3000000000 give nothing.
    if (d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

int intOr(const QJsonObject& object, const char* key, int fallback)
{
    return jsonInt(object.value(QLatin1String(key))).value_or(fallback);
}

uint uintOr(const QJsonObject& object, const char* key, uint fallback)
{
    const auto v = jsonInt(object.value(QLatin1String(key)));
    return v ? uint(*v) : fallback;
}

double doubleOr(const QJsonObject& object, const char* key, double fallback)
{
    return object.value(QLatin1String(key)).toDouble(fallback);
}

bool boolOf(const QJsonObject& object, const char* key)
{
    // Only a JSON true counts; the number 1 and the string "true" read as false.
    return object.value(QLatin1String(key)).toBool(false);
}

// An identity code keeps its current value when missing; a number outside
// 0 to 255 refuses the object instead of being cut to eight bits.
bool readCode(const QJsonObject& object, const char* key, quint8& code)
{
    // 300 is refused and leaves code untouched, whereas 12.5 or "12" is no integer to jsonInt and
    // so counts as missing.
    const auto v = jsonInt(object.value(QLatin1String(key)));
    if (!v)
        return true;
    if (*v < 0 || *v > 255)
        return false;
    code = quint8(*v);
    return true;
}

} // namespace

SensorInfo::SensorInfo(QObject* parent) : QObject(parent) {}

SensorInfo::~SensorInfo() = default;

QString SensorInfo::typeToString(int type)
{
    // typeFromInt maps values outside 1 to 5 to 0, which keeps the index inside the table: 9 gives
    // the first row, "nil".
    return QLatin1String(typeRows[typeFromInt(type)].text);
}

SensorInfo::Type SensorInfo::typeFromString(const QString& text)
{
    for (const TypeRow& row : typeRows) {
        if (row.type != Unknown && text == QLatin1String(row.text))
            return row.type;
    }
    for (const auto& alias : typeAliases) {
        if (text == QLatin1String(alias.text))
            return alias.type;
    }
    return Unknown;
}

SensorInfo::Type SensorInfo::typeFromInt(int value)
{
    return value >= Radar && value <= Smr ? Type(value) : Unknown;
}

QString SensorInfo::typeDisplayName(int type)
{
    return QLatin1String(typeRows[typeFromInt(type)].displayName);
}

SensorInfo* SensorInfo::create(int type, QObject* parent)
{
    // Unknown has its own case instead of a default, so a compiler that checks enum switches can
    // point out a kind added without a class here.
    switch (typeFromInt(type)) {
    case Radar:
        return new RadarSensorInfo(parent);
    case Adsb:
        return new AdsbSensorInfo(parent);
    case Mlat:
        return new MlatSensorInfo(parent);
    case Sdps:
        return new SdpsSensorInfo(parent);
    case Smr:
        return new SmrSensorInfo(parent);
    case Unknown:
        break;
    }
    return nullptr;
}

SensorInfo* SensorInfo::createFromJson(const QJsonObject& object, QObject* parent)
{
    // The unique_ptr holds the sensor until it is accepted. On a refusal it deletes the partly
    // filled object, which also takes it out of the parent's children.
    std::unique_ptr<SensorInfo> sensor(
        create(typeFromString(object.value(QLatin1String("type")).toString()), parent));
    if (!sensor || !sensor->fromJson(object))
        return nullptr;
    return sensor.release();
}

SensorInfo::Type SensorInfo::type() const
{
    // fromJson compares the stored text with this virtual, so each subclass that overrides it
    // accepts only texts of its own kind.
    return Unknown;
}

void SensorInfo::setSacSic(quint8 sac, quint8 sic)
{
    m_sac = sac;
    m_sic = sic;
}

QJsonObject SensorInfo::toJson() const
{
    QJsonObject o;
    o.insert(QLatin1String("name"), m_name);
    o.insert(QLatin1String("description"), m_description);
    o.insert(QLatin1String("manufacturer"), m_manufacturer);
    o.insert(QLatin1String("model"), m_model);
    // An unset year, 0, is written as null. On reading, null is not a number, so intOr falls back
    // to 0 and the year stays unset.
    o.insert(QLatin1String("commission_year"), m_commissionYear == 0
                                                   ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(int(m_commissionYear)));
    o.insert(QLatin1String("type"), typeToString(type()));
    o.insert(QLatin1String("sac"), int(m_sac));
    o.insert(QLatin1String("sic"), int(m_sic));
    // The text keeps hundredths of an arc-second and no altitude: 40.0843, -73.98765 becomes
    // "400503.48N0735915.54W". An invalid location gives an empty text, which fromJson refuses.
    o.insert(QLatin1String("location"),
             formatCoordinate(m_location, CoordinateTextStyle::DmsHundredths));
    return o;
}

bool SensorInfo::fromJson(const QJsonObject& object)
{
    // Checked before a field changes, so an object of another kind leaves this one as it was.
    // Aliases pass: an SdpsSensorInfo accepts "atm".
    if (typeFromString(object.value(QLatin1String("type")).toString()) != type())
        return false;
    // Missing or non-string texts come back empty and replace the current ones, unlike the codes
    // below, which are kept when missing.
    m_name = object.value(QLatin1String("name")).toString();
    m_description = object.value(QLatin1String("description")).toString();
    m_manufacturer = object.value(QLatin1String("manufacturer")).toString();
    m_model = object.value(QLatin1String("model")).toString();
    m_commissionYear = quint16(intOr(object, "commission_year", 0));
    // The result is held back until the location has been read too. A refused "sac" ends the &&
    // early, so "sic" is then not read.
    const bool codesInRange = readCode(object, "sac", m_sac) && readCode(object, "sic", m_sic);
    m_location = parseCoordinate(object.value(QLatin1String("location")).toString(),
                                 CoordinateTextStyle::DmsHundredths);
    return codesInRange && m_location.isValid();
}

RadarSensorInfo::RadarSensorInfo(QObject* parent) : SensorInfo(parent) {}

void RadarSensorInfo::setCapabilities(bool primary, bool secondary, bool modeS)
{
    m_primary = primary;
    // setCapabilities(false, false, true) stores secondary as true, so "ssr" is written as true as
    // well.
    m_secondary = secondary || modeS;
    m_modeS = modeS;
}

QJsonObject RadarSensorInfo::toJson() const
{
    QJsonObject o = SensorInfo::toJson();
    o.insert(QLatin1String("antenna_altitude"), m_antennaAltitude);
    o.insert(QLatin1String("rotation_period"), m_rotationPeriod);
    o.insert(QLatin1String("psr"), m_primary);
    // Writes the stored flag, not isSecondary(), so a radar read with "modes" but no "ssr" goes
    // back out with "ssr" false.
    o.insert(QLatin1String("ssr"), m_secondary);
    o.insert(QLatin1String("modes"), m_modeS);
    // QJsonValue has no constructor for uint, and the bare value would be ambiguous between the
    // numeric ones; qint64 holds the full uint range.
    o.insert(QLatin1String("psr_coverage"), qint64(m_psrCoverage));
    o.insert(QLatin1String("ssr_coverage"), qint64(m_ssrCoverage));
    return o;
}

bool RadarSensorInfo::fromJson(const QJsonObject& object)
{
    if (!SensorInfo::fromJson(object))
        return false;
    // Missing radar values become 0 or false; they do not keep what the object held before.
    m_antennaAltitude = intOr(object, "antenna_altitude", 0);
    m_rotationPeriod = doubleOr(object, "rotation_period", 0);
    // Flags as stored: isSecondary() still covers a Mode S radar without "ssr".
    m_primary = boolOf(object, "psr");
    m_secondary = boolOf(object, "ssr");
    m_modeS = boolOf(object, "modes");
    m_psrCoverage = uintOr(object, "psr_coverage", 0);
    m_ssrCoverage = uintOr(object, "ssr_coverage", 0);
    return true;
}

AdsbSensorInfo::AdsbSensorInfo(QObject* parent) : SensorInfo(parent) {}

QJsonObject AdsbSensorInfo::toJson() const
{
    QJsonObject o = SensorInfo::toJson();
    o.insert(QLatin1String("coverage"), qint64(m_coverage));
    o.insert(QLatin1String("update_interval"), m_updateInterval);
    o.insert(QLatin1String("versions"), QJsonArray::fromStringList(m_versions));
    return o;
}

bool AdsbSensorInfo::fromJson(const QJsonObject& object)
{
    if (!SensorInfo::fromJson(object))
        return false;
    // The current value is the fallback, so a missing key keeps it; in a newly created sensor that
    // is the initial 0.
    m_coverage = uintOr(object, "coverage", m_coverage);
    m_updateInterval = doubleOr(object, "update_interval", m_updateInterval);
    // Cleared first so that reading into a used object replaces the list instead of extending it.
    // A missing "versions" leaves it empty, and elements that are not strings are dropped.
    m_versions.clear();
    for (const QJsonValue& v : object.value(QLatin1String("versions")).toArray()) {
        if (v.isString())
            m_versions.append(v.toString());
    }
    return true;
}

MlatSensorInfo::MlatSensorInfo(QObject* parent) : SensorInfo(parent) {}

QJsonObject MlatSensorInfo::toJson() const
{
    QJsonObject o = SensorInfo::toJson();
    o.insert(QLatin1String("coverage"), qint64(m_coverage));
    return o;
}

bool MlatSensorInfo::fromJson(const QJsonObject& object)
{
    if (!SensorInfo::fromJson(object))
        return false;
    m_coverage = uintOr(object, "coverage", m_coverage);
    return true;
}

SdpsSensorInfo::SdpsSensorInfo(QObject* parent) : SensorInfo(parent) {}

QJsonObject SdpsSensorInfo::toJson() const
{
    QJsonObject o = SensorInfo::toJson();
    o.insert(QLatin1String("coverage"), qint64(m_coverage));
    o.insert(QLatin1String("update_interval"), m_updateInterval);
    return o;
}

bool SdpsSensorInfo::fromJson(const QJsonObject& object)
{
    // After a refusal the coverage and interval are untouched, though shared fields may already
    // have changed.
    if (!SensorInfo::fromJson(object))
        return false;
    m_coverage = uintOr(object, "coverage", m_coverage);
    m_updateInterval = doubleOr(object, "update_interval", m_updateInterval);
    return true;
}

SmrSensorInfo::SmrSensorInfo(QObject* parent) : SensorInfo(parent) {}

QJsonObject SmrSensorInfo::toJson() const
{
    QJsonObject o = SensorInfo::toJson();
    o.insert(QLatin1String("antenna_altitude"), m_antennaAltitude);
    o.insert(QLatin1String("rotation_period"), m_rotationPeriod);
    // A double here, so a fractional coverage survives, unlike the whole-number coverage of the
    // other kinds.
    o.insert(QLatin1String("coverage"), m_coverage);
    o.insert(QLatin1String("acp"), m_acp);
    return o;
}

bool SmrSensorInfo::fromJson(const QJsonObject& object)
{
    if (!SensorInfo::fromJson(object))
        return false;
    m_antennaAltitude = intOr(object, "antenna_altitude", m_antennaAltitude);
    m_rotationPeriod = doubleOr(object, "rotation_period", m_rotationPeriod);
    m_coverage = doubleOr(object, "coverage", m_coverage);
    // A missing "acp" gives 0, while the three values above keep their current ones.
    m_acp = intOr(object, "acp", 0);
    return true;
}
