/*
 * Checks how sensors are turned from JSON into objects and back. createFromJson() picks the class
 * by the "type" member and answers null for an object it refuses, fromJson() fills an existing
 * object, and toJson() writes it out. One sample file for each kind is read, checked, written and
 * read again; short inline objects then cover refusals, defaults and missing members. The last
 * tests go through the type names and the shared pointer's use in a QVariant.
 */
#include "coordinatetext.h"
#include "sensorinfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <memory>

namespace {

// EXPECT is used because ASSERT cannot return from a function with a result; a file that does not
// open gives an empty object.
QJsonObject fixture(const char* name)
{
    QFile file(QStringLiteral(ORVEX_TEST_SOURCE_DIR "/tests/sensors/%1").arg(QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Text that is not valid JSON gives an empty object. An empty object is refused as well, so a
// typing slip in a refusal row would let it pass for the wrong reason.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The check runs twice, on the sensor read from the file and on the one read back, so it may only
// ask for what survives writing.
struct KindCase
{
    const char* file;
    SensorInfo::Type type;
    std::function<void(const SensorInfo&)> check;
};

// A cast to a reference throws std::bad_cast when the object is of another class, so a wrong kind
// fails the test instead of reading foreign memory.
template <typename T>
const T& as(const SensorInfo& sensor)
{
    return dynamic_cast<const T&>(sensor);
}

const KindCase kindCases[] = {
    {"radar.json", SensorInfo::Radar,
     [](const SensorInfo& s) {
         EXPECT_EQ(s.name(), QStringLiteral("Kestrel Hill"));
         EXPECT_EQ(s.description(), QStringLiteral("Terminal area approach radar"));
         EXPECT_EQ(s.manufacturer(), QStringLiteral("Velmara Radar"));
         EXPECT_EQ(s.model(), QStringLiteral("TAR-10"));
         EXPECT_EQ(s.commissionYear(), 2011);
         EXPECT_EQ(s.sac(), 25);
         EXPECT_EQ(s.sic(), 7);
         EXPECT_EQ(formatCoordinate(s.location(), 4), QStringLiteral("475906.30S1483044.01E"));
         const auto& r = as<RadarSensorInfo>(s);
         EXPECT_EQ(r.antennaAltitude(), 1312);
         EXPECT_DOUBLE_EQ(r.rotationPeriod(), 4.8);
         EXPECT_TRUE(r.isPrimary());
         EXPECT_TRUE(r.isModeS());
         EXPECT_TRUE(r.isSecondary()); // "ssr" false in the file, but Mode S
         EXPECT_EQ(r.psrCoverage(), 60u);
         EXPECT_EQ(r.ssrCoverage(), 250u);
     }},
    {"adsb.json", SensorInfo::Adsb,
     [](const SensorInfo& s) {
         // Zero stands for no year; a new radar writes it as null.
         EXPECT_EQ(s.commissionYear(), 0);
         EXPECT_EQ(s.sic(), 201);
         const auto& a = as<AdsbSensorInfo>(s);
         EXPECT_EQ(a.coverage(), 200u);
         EXPECT_DOUBLE_EQ(a.updateInterval(), 0.5);
         EXPECT_EQ(a.versions(), (QStringList{QStringLiteral("1.0"), QStringLiteral("2.1")}));
     }},
    {"mlat.json", SensorInfo::Mlat,
     [](const SensorInfo& s) {
         // The kind is written as "mlat", though typeFromString() takes "wam" for it as well.
         EXPECT_EQ(s.toJson().value(QLatin1String("type")).toString(), QStringLiteral("mlat"));
         EXPECT_EQ(as<MlatSensorInfo>(s).coverage(), 80u);
     }},
    {"sdps.json", SensorInfo::Sdps,
     [](const SensorInfo& s) {
         // The largest value that fits eight bits; the refusals below include 300 for sac.
         EXPECT_EQ(s.sic(), 255);
         EXPECT_EQ(as<SdpsSensorInfo>(s).coverage(), 400u);
         EXPECT_DOUBLE_EQ(as<SdpsSensorInfo>(s).updateInterval(), 4.0);
     }},
    {"smr.json", SensorInfo::Smr,
     [](const SensorInfo& s) {
         const auto& m = as<SmrSensorInfo>(s);
         // Altitudes are signed, so a site below zero must keep its minus.
         EXPECT_EQ(m.antennaAltitude(), -20);
         EXPECT_DOUBLE_EQ(m.rotationPeriod(), 1.0);
         EXPECT_DOUBLE_EQ(m.coverage(), 2.5);
         EXPECT_EQ(m.acp(), 0);
     }},
};

void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.file;
}

class SensorKindTest : public ::testing::TestWithParam<KindCase>
{
};

// Reads the hand-written file, checks the fields, then writes and reads again:
// the second reading writes exactly what the first wrote.
TEST_P(SensorKindTest, ReadsTheFileAndRoundTrips)
{
    const KindCase& c = GetParam();
    // The sensor has no parent to delete it, so the caller owns it.
    std::unique_ptr<SensorInfo> sensor(SensorInfo::createFromJson(fixture(c.file)));
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->type(), c.type);
    EXPECT_EQ(sensor->parent(), nullptr);
    c.check(*sensor);

    const QJsonObject written = sensor->toJson();
    std::unique_ptr<SensorInfo> again(SensorInfo::createFromJson(written));
    ASSERT_TRUE(again);
    c.check(*again);
    // Compared with the first writing and not with the file, because reading may change a value:
    // the radar file's "ssr" is false but is written as true.
    EXPECT_EQ(again->toJson(), written);
    EXPECT_EQ(written.value(QLatin1String("type")).toString(), SensorInfo::typeToString(c.type));
}

// Test names may hold only letters, digits and underscores, so the type's text is used and not the
// file name with its dot. The names must also differ, which allows one case for each type.
INSTANTIATE_TEST_SUITE_P(SensorInfo, SensorKindTest, ::testing::ValuesIn(kindCases),
                         [](const auto& info) {
                             return std::string(
                                 SensorInfo::typeToString(info.param.type).toLatin1());
                         });

struct RefusalCase
{
    const char* why;
    const char* json;
};

// Each row has one flaw, so that a refusal can be put down to it: "400300N1164400E" is a good
// coordinate but lacks the hundredths of seconds, and 91 degrees lies past the pole.
const RefusalCase refusals[] = {
    {"capitalised type", R"({"type":"Radar","location":"000000.00N0000000.00E"})"},
    {"nil type", R"({"type":"nil","location":"000000.00N0000000.00E"})"},
    {"missing type", R"({"location":"000000.00N0000000.00E"})"},
    {"compact location", R"({"type":"radar","location":"400300N1164400E"})"},
    {"missing location", R"({"type":"radar","name":"x"})"},
    {"location beyond the pole", R"({"type":"adsb","location":"915959.00N0000000.00E"})"},
    {"sac beyond eight bits", R"({"type":"radar","sac":300,"location":"000000.00N0000000.00E"})"},
    {"negative sic", R"({"type":"smr","sic":-1,"location":"000000.00N0000000.00E"})"},
};

TEST(SensorInfo, RefusedObjects)
{
    for (const RefusalCase& c : refusals)
        EXPECT_EQ(SensorInfo::createFromJson(parse(c.json)), nullptr) << c.why;
}

TEST(SensorInfo, FromJsonRefusesAnotherKindAndChangesNothing)
{
    RadarSensorInfo radar;
    radar.setName(QStringLiteral("kept"));
    // The kind is checked before any member is taken over, so the name set above stays.
    EXPECT_FALSE(radar.fromJson(fixture("adsb.json")));
    EXPECT_EQ(radar.name(), QStringLiteral("kept"));
}

TEST(SensorInfo, MissingMembersTakeTheirDefaultsOrKeepTheCurrentValue)
{
    // The values set first differ from the defaults, which shows for each member whether it was
    // kept or reset.
    SmrSensorInfo smr;
    smr.setCoverage(7.5);
    smr.setAcp(4096);
    smr.setAntennaAltitude(30);
    smr.setSacSic(5, 6);
    ASSERT_TRUE(smr.fromJson(parse(
        R"({"type":"smr","sac":2.5,"commission_year":"1999","location":"000000.00N0000000.00E"})")));
    // Coverage and altitude keep their values when missing, while acp falls back to 0.
    EXPECT_DOUBLE_EQ(smr.coverage(), 7.5);
    EXPECT_EQ(smr.antennaAltitude(), 30);
    EXPECT_EQ(smr.acp(), 0);
    EXPECT_EQ(smr.sac(), 5); // not a whole number: as if missing
    EXPECT_EQ(smr.sic(), 6);
    // The year came as the text "1999", not as a number, and so counts as none.
    EXPECT_EQ(smr.commissionYear(), 0);

    AdsbSensorInfo adsb;
    adsb.setCoverage(99);
    adsb.setVersions({QStringLiteral("0.23")});
    ASSERT_TRUE(adsb.fromJson(parse(R"({"type":"adsb","location":"000000.00N0000000.00E"})")));
    EXPECT_EQ(adsb.coverage(), 99u);
    // A missing list empties the versions, although the missing coverage beside it stays at 99.
    EXPECT_TRUE(adsb.versions().isEmpty());
}

TEST(SensorInfo, NewRadarWritesZerosAndNullYear)
{
    std::unique_ptr<SensorInfo> radar(SensorInfo::create(SensorInfo::Radar));
    ASSERT_TRUE(radar);
    const QJsonObject o = radar->toJson();
    EXPECT_TRUE(o.value(QLatin1String("commission_year")).isNull());
    // Comparing whole JSON values checks the type too: a null or missing member would not equal
    // the number 0.
    for (const char* key : {"antenna_altitude", "rotation_period", "psr_coverage", "ssr_coverage"})
        EXPECT_EQ(o.value(QLatin1String(key)), QJsonValue(0)) << key;
    for (const char* key : {"psr", "ssr", "modes"})
        EXPECT_EQ(o.value(QLatin1String(key)), QJsonValue(false)) << key;
    EXPECT_EQ(o.value(QLatin1String("location")).toString(), QString());
}

TEST(SensorInfo, ModeSImpliesSecondary)
{
    RadarSensorInfo radar;
    // Only the third flag, Mode S, is set; secondary follows from it, primary does not.
    radar.setCapabilities(false, false, true);
    EXPECT_TRUE(radar.isSecondary());
    EXPECT_TRUE(radar.isModeS());
    EXPECT_FALSE(radar.isPrimary());
    // The implied value is written out as well, so the JSON never says Mode S without "ssr" here.
    EXPECT_EQ(radar.toJson().value(QLatin1String("ssr")), QJsonValue(true));
}

TEST(SensorInfo, TypeTables)
{
    const struct
    {
        int value;
        const char* text;
        const char* display;
    } rows[] = {{0, "nil", "Unknown"}, {1, "radar", "Radar"}, {2, "adsb", "ADS-B"},
                {3, "mlat", "MLAT"},   {4, "sdps", "SDPS"},   {5, "smr", "SMR"},
                {7, "nil", "Unknown"}, {-1, "nil", "Unknown"}};
    for (const auto& r : rows) {
        EXPECT_EQ(SensorInfo::typeToString(r.value), QLatin1String(r.text)) << r.value;
        EXPECT_EQ(SensorInfo::typeDisplayName(r.value), QLatin1String(r.display)) << r.value;
        // Numbers from 1 to 5 stand for themselves; 7 and -1 become 0, the unknown type.
        EXPECT_EQ(SensorInfo::typeFromInt(r.value), r.value >= 1 && r.value <= 5 ? r.value : 0);
        std::unique_ptr<SensorInfo> made(SensorInfo::create(r.value));
        // create() may answer null, which counts as 0 here: 7 must make no sensor of a known type.
        EXPECT_EQ(made ? int(made->type()) : 0, SensorInfo::typeFromInt(r.value));
    }
    // Some kinds have further names that are only read: "atm" and "atcas" both give Sdps, which is
    // written as "sdps". Case matters, so "Radar" is unknown.
    const struct
    {
        const char* text;
        SensorInfo::Type type;
    } texts[] = {{"wam", SensorInfo::Mlat},    {"atm", SensorInfo::Sdps},
                 {"atcas", SensorInfo::Sdps},  {"Radar", SensorInfo::Unknown},
                 {"nil", SensorInfo::Unknown}, {"", SensorInfo::Unknown},
                 {"smr", SensorInfo::Smr}};
    for (const auto& t : texts)
        EXPECT_EQ(SensorInfo::typeFromString(QLatin1String(t.text)), t.type) << t.text;
}

TEST(SensorInfo, SharedPointerIsAMetaType)
{
    const SensorInfoPtr sensor(SensorInfo::create(SensorInfo::Mlat));
    const QVariant v = QVariant::fromValue(sensor);
    // Equal pointers mean that the variant holds the same sensor, not a copy of it.
    EXPECT_EQ(v.value<SensorInfoPtr>(), sensor);
}

} // namespace
