/*
 * Checks that a Config record starts with the expected defaults, survives a save and a load, and
 * copes with bad values, damaged files and a blocked path. Several tests walk the table from
 * ConfigFields::fields() and compare values as text through fieldText, so one loop covers fields
 * of different types. The file tests write INI text into a temporary folder, load it, and look at
 * the record and at what load returned or reported. An unusable value still lets load succeed,
 * while a file that is no settings file makes it fail. Tests that load or save create a
 * SecretsInTempDir first, because it decides where the secrets' key file lives.
 */
#include "configtestkit.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QSettings>

#include <set>

namespace {

using ConfigFields::Field;
using ConfigFields::Rule;

// Every default, by key, in the text form of fieldText.
const std::pair<const char*, const char*> defaults[] = {
    {"displayCenterCoordinate", "400300.00N1164400.00E"},
    {"displayStyle", "windowsvista"},
    {"displayLanguage", "en"},
    {"displayToolbarText", "true"},
    {"inputComm", "0"},
    {"inputUdpMulticast1", "true"},
    {"inputUdpMcastLanInterface1", "none"},
    {"inputUdpMcastAddress1", "239.0.0.1"},
    {"inputUdpPort1", "50000"},
    {"inputEnable2", "false"},
    {"inputUdpMulticast2", "true"},
    {"inputUdpMcastLanInterface2", "none"},
    {"inputUdpMcastAddress2", "239.0.0.2"},
    {"inputUdpPort2", "50001"},
    {"inputSerialDevice", ""},
    {"inputSerialBaudRate", "9600"},
    {"inputSerialDataBits", "8"},
    {"inputSerialParity", "0"},
    {"inputSerialStopBits", "1"},
    {"inputFileName", ""},
    {"inputFileAutoRewind", "false"},
    {"processorType", "0"},
    {"processorAsterixFormat", "0"},
    {"processorAsterixUap", "0"},
    {"processorAsterixIgnoreWgs84Coordinates", "false"},
    {"processorAsterixIgnoreCartesianCoordinates", "false"},
    {"processorAsterixCorrectLongitudeWrap", "false"},
    {"processorAsterixVerifySacSic", "false"},
    {"processorModeSEncapsulation", "2"},
    {"processorModeSIgnoreTimeStamp", "true"},
    {"processorModeSBaroAltituteChecking", "false"},
    {"processorModeSBaroAltituteCheckingTime", "4"},
    {"processorModeSBaroAltituteMaxChange", "150"},
    {"processorModeSNoUpdatedTargetDeletionTime", "10"},
    {"processorAleniaSirMFormat", "0"},
    {"sensorType", "0"},
    {"sensorName", ""},
    {"sensorSac", "0"},
    {"sensorSic", "0"},
    {"sensorLocation", "invalid"},
    {"sensorRadarAntennaAltitude", "0"},
    {"sensorRadarRotationPeriod", "4"},
    {"sensorRadarIsPrimary", "false"},
    {"sensorRadarIsSecondary", "true"},
    {"sensorRadarIsModeS", "true"},
    {"sensorRadarCoveragePrimary", "70"},
    {"sensorRadarCoverageSecondary", "250"},
    {"sensorAdsbCoverage", "250"},
    {"sensorAdsbUpdateInterval", "0"},
    {"sensorMlatCoverage", "250"},
    {"sensorSdpsCoverage", "512"},
    {"sensorSdpsUpdateInterval", "0"},
    {"sensorSmrAntennaAltitude", "0"},
    {"sensorSmrRotationPeriod", "1"},
    {"sensorSmrCoverage", "5"},
    {"sensorDatabase", ""},
    {"mapSmoothPixmapTransform", "false"},
    {"mapBackgroundColor", "#ffadadad"},
    {"mapTileService", "true"},
    {"mapTileVisible", "true"},
    {"mapTileTopLayerEnable", "false"},
    {"mapTileTopLayerProvider", "2"},
    {"mapTileBottomLayerProvider", "1"},
    {"mapTileUseProxy", "false"},
    {"mapTileProxyHostname", "localhost"},
    {"mapTileProxyPort", "1080"},
    {"mapTileProxyUser", ""},
    {"mapTileProxyPassword", ""},
    {"mapTileProxyHostnameLookup", "true"},
    {"mapBingImagery", "0"},
    {"mapBingCulture", "en-US"},
    {"mapBingSaveTileFiles", "true"},
    {"mapBingOfflinePriority", "true"},
    {"mapBingOfflineOnly", "false"},
    {"mapOpenAipApiKey", ""},
    {"mapOpenAipSaveTileFiles", "true"},
    {"mapOpenAipOfflinePriority", "true"},
    {"mapOpenAipOfflineOnly", "false"},
    {"mapGoogleLayer", "0"},
    {"mapGoogleHostLanguage", "en"},
    {"mapGoogleGeographyLocation", "us"},
    {"mapGoogleHiDpiTiles", "true"},
    {"mapGoogleSaveTileFiles", "true"},
    {"mapGoogleOfflinePriority", "true"},
    {"mapGoogleOfflineOnly", "false"},
    {"mapTiandituLayer", "0"},
    {"mapTiandituApiKey", ""},
    {"mapTiandituSaveTileFiles", "true"},
    {"mapTiandituOfflinePriority", "true"},
    {"mapTiandituOfflineOnly", "false"},
    {"mapFaaChart", "0"},
    {"mapFaaSaveTileFiles", "true"},
    {"mapFaaOfflinePriority", "true"},
    {"mapFaaOfflineOnly", "false"},
    {"mapWeatherVisible", "false"},
    {"mapWeatherColors",
     "#ffc9f3ff #ffa4eaff #ff76d4ff #ff72b4ff #ff5398ff #ff3c87ff #ff0a27ff #ff071bb5"},
    {"mapWeatherOpacity", "128"},
    {"mapWeatherValidity", "900"},
    {"mapWeatherVectorWidth", "0.34999999999999998"},
    {"mapWeatherAutoVectorWidth", "true"},
    {"mapWeatherIgnoreEmptyPicture", "true"},
    {"mapVideoVisible", "false"},
    {"mapVideoHighColor", "#ffffff00"},
    {"mapVideoLowColor", "#ffffffbe"},
    {"mapVideoHighOpacity", "255"},
    {"mapVideoLowOpacity", "64"},
    {"mapVideoThreshold", "30"},
    {"mapVideoValidity", "5"},
    {"mapIndex", "map.idx"},
    {"mapStyleSheet", "style.mss"},
    {"mapStaticVisible", "true"},
    {"mapStaticSymbolSize", "32"},
    {"mapSensorVisible", "true"},
    {"mapSensorCoverageVisible", "true"},
    {"mapSensorRadarNorthMarkerVisible", "true"},
    {"mapSensorRadarAntennaLineVisible", "true"},
    {"mapSensorColor", "#ff006633"},
    {"mapSensorRadarNorthMarkerColor", "#ffff0000"},
    {"mapSensorRadarAntennaLineColor", "#ff006633"},
    {"mapRangeRingVisible", "false"},
    {"mapRangeRingColor", "#ff393f42"},
    {"mapRangeRingNumber", "5"},
    {"mapRangeRingDistance", "50"},
    {"trackSymbolColor", "#ff008fcc"},
    {"trackLabelColor", "#ffffffff"},
    {"trackLabelSelectedColor", "#ff00ff00"},
    {"trackLabelAlertColor", "#ffff0000"},
    {"trackLabelBackgroundColor", "#ff505050"},
    {"trackLabelBackgroundOpacity", "100"},
    {"inputUdpAllowedSources", ""},
};

// A change to a default has to be made in the table above as well, and a new field also changes
// the count at the end.
TEST(Config, Defaults)
{
    const Config config;
    for (const auto& [key, text] : defaults)
        EXPECT_EQ(fieldText(config, fieldNamed(key)), QString::fromUtf8(text)) << key;
    // Computed defaults: the platform's data directory and time zone.
    EXPECT_TRUE(config.mapTileCacheDir.endsWith(QStringLiteral("/TileCache/")));
    EXPECT_TRUE(config.mapFaaTileDir.endsWith(QStringLiteral("/FAA/")));
    EXPECT_FALSE(config.displayLocalTimeZoneName.isEmpty());
    // 136 fixed keys and the weather colour list.
    EXPECT_EQ(ConfigFields::fields().size(), 137);
}

// A value for every field that differs from its default and that the field's
// checks accept.
void changeEveryField(Config& c)
{
    // The new value is chosen from the member's C++ type first and from the field's rule second.
    // It has to pass the checks made on load, or the round trip would bring back a repaired value
    // instead of the one saved.
    for (const Field& f : ConfigFields::fields()) {
        // The key inside the text makes each string unique, so two fields swapped on save or load
        // would show up. The accented letter checks that text outside ASCII survives the INI file.
        const QString tag = QStringLiteral("x-%1-\u00e9").arg(QLatin1String(f.key));
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(c.*m)>;
                // The visitor receives a pointer to member, so v refers to the field inside c and
                // assigning to it changes the record directly.
                T& v = c.*m;
                if constexpr (std::is_same_v<T, bool>) {
                    v = !v;
                } else if constexpr (std::is_same_v<T, int>) {
                    switch (f.rule) {
                    case Rule::EnumBelow:
                        // The upper bound is exclusive for this rule, so the largest accepted
                        // number is one below it.
                        v = int(f.hi) - 1;
                        break;
                    case Rule::SymbolSize:
                        // Sizes are not a free range: the repair rows show 48 being kept while 40
                        // goes back to 32. The default is 32, so 48 is both accepted and
                        // different.
                        v = 48;
                        break;
                    case Rule::BingImagery:
                    case Rule::GoogleLayer:
                    case Rule::TiandituLayer:
                    case Rule::FaaChart:
                        // These four fields default to 0, so 2 counts as a change.
                        v = 2;
                        break;
                    case Rule::Range:
                    case Rule::Clamp:
                        // Takes the value one below the upper bound, or two below when the field
                        // already holds that one. With a bound of 100 and a current value of 99
                        // the result is 98.
                        v = int(f.hi) - 1 == v ? int(f.hi) - 2 : int(f.hi) - 1;
                        break;
                    default:
                        // Fields without one of the rules above have no bound to respect here, so
                        // a fixed step is enough to make them differ.
                        v += 7;
                    }
                } else if constexpr (std::is_same_v<T, uint> || std::is_same_v<T, quint16> ||
                                     std::is_same_v<T, quint8>) {
                    // The sum is computed in a wider type for the 8 and 16 bit fields, hence the
                    // cast back. The port 50000 becomes 50003 and a SAC of 0 becomes 3.
                    v = T(v + 3);
                } else if constexpr (std::is_same_v<T, double>) {
                    // Half the upper bound plus a quarter stays inside the range and has a
                    // fractional part, so a value cut to an integer on the way would be noticed.
                    // The line width has narrow limits, 3 at the top according to the repair rows,
                    // and therefore gets its own number.
                    v = f.rule == Rule::Range         ? f.hi / 2 + 0.25
                        : f.rule == Rule::VectorWidth ? 1.25
                                                      : v + 0.5;
                } else if constexpr (std::is_same_v<T, QString>) {
                    v = tag;
                } else if constexpr (std::is_same_v<T, QColor>) {
                    // Colours under the Opaque rule lose their transparency on load, so they must
                    // start with alpha 255 to come back equal. The others use alpha 100 to prove
                    // that it is kept.
                    v = QColor(1, 2, 3, f.rule == Rule::Opaque ? 255 : 100);
                } else if constexpr (std::is_same_v<T, QList<QColor>>) {
                    // The red part equals the index, so entries restored in the wrong order do not
                    // compare equal. The list keeps its length, because each entry has a key of
                    // its own in the file.
                    for (qsizetype i = 0; i < v.size(); ++i)
                        v[i] = QColor(int(i), 20, 30);
                } else if constexpr (std::is_same_v<T, QGeoCoordinate>) {
                    // 1/360000 of a degree is one hundredth of an arc second, so this latitude
                    // reads 33 degrees 30 minutes 00.01 seconds south. It would come back changed
                    // if the field were stored in whole seconds. The other position falls on whole
                    // seconds and loses nothing in the shorter form.
                    v = f.rule == Rule::HundredthsText
                            ? QGeoCoordinate(-33.5 - 1.0 / 360000, 151.25)
                            : QGeoCoordinate(51.5, -0.25);
                } else if constexpr (std::is_same_v<T, QHostAddress>) {
                    v = QHostAddress(QStringLiteral("ff02::1:%1").arg(f.key[11] == '1' ? 1 : 2));
                } else if constexpr (std::is_same_v<T, QNetworkInterface>) {
                    // An interface has to exist on the machine to be found again by load, so a
                    // real one is taken. With an empty list the field keeps its default, and the
                    // calling test reports that as a failure.
                    const auto all = QNetworkInterface::allInterfaces();
                    if (!all.isEmpty())
                        v = all.first();
                } else if constexpr (std::is_same_v<T, QFileInfo>) {
                    // The path need not exist, since fieldText compares the path text and not the
                    // file behind it.
                    v.setFile(QStringLiteral("/recordings/") + tag + QStringLiteral(".rec"));
                } else {
                    // What remains are the enumerations. They are set by number: 3, or 4 for a
                    // field that already holds 3.
                    v = T(int(v) == 3 ? 4 : 3);
                }
            },
            f.member);
    }
}

TEST(Config, SaveThenLoadIsTheIdentityOverEveryField)
{
    SecretsInTempDir secrets;
    Config changed;
    changeEveryField(changed);
    const Config defaults;
    for (const Field& f : ConfigFields::fields()) {
        // A field still at its default would pass the comparison after loading even if save had
        // skipped it, so an unchanged field counts as a failure here.
        if (fieldText(changed, f) == fieldText(defaults, f))
            ADD_FAILURE() << f.key << " was not changed (no network interface on this machine?)";
    }

    const QString path = secrets.path(QStringLiteral("settings.conf"));
    ASSERT_TRUE(changed.save(path));
    // A new record starts from the defaults, so a changed value found in it can only have come
    // from the file.
    Config loaded;
    EXPECT_TRUE(loaded.load(path));
    for (const Field& f : ConfigFields::fields())
        EXPECT_EQ(fieldText(loaded, f), fieldText(changed, f)) << f.key;

    // Every key is in the file, and no secret is.
    QSettings ini(path, QSettings::IniFormat);
    // A set drops duplicates, so the size counts distinct keys.
    std::set<QString> keys;
    for (const QString& k : ini.allKeys())
        keys.insert(k);
    // The weather list is one field but eight numbered keys in the file: 137 fields minus that one
    // gives 136, plus 8 makes 144.
    EXPECT_EQ(keys.size(), 136u + 8u);
    for (const Field& f : ConfigFields::fields()) {
        // The weather list is skipped because its entries are stored under numbered keys and not
        // under the field's own key.
        if (!std::holds_alternative<QList<QColor> Config::*>(f.member)) {
            EXPECT_TRUE(keys.count(QLatin1String(f.key))) << f.key;
        }
    }
    const QByteArray raw = fileBytes(path);
    for (const char* secret : {"mapTileProxyPassword", "mapOpenAipApiKey", "mapTiandituApiKey"}) {
        // Only the ASCII start of the text is searched for, for example x-mapOpenAipApiKey. The
        // accented letter at the end may be written as an escape, and a search for the whole text
        // could then miss a secret stored in the clear.
        EXPECT_FALSE(raw.contains(QByteArray("x-") + secret)) << secret;
        EXPECT_TRUE(SecretStore::isProtected(ini.value(QLatin1String(secret)).toString()))
            << secret;
    }
}

// One row of the repair table. The key is given apart from the line because the two can differ:
// mapWeatherColor2 in the file is checked through the field mapWeatherColors.
struct RepairCase
{
    const char* line;  // as found in the file
    const char* key;   // field checked
    const char* value; // its value afterwards, in fieldText form
    bool reported;     // a line names the value as not usable
};

// Rows with false in the last column are repaired or accepted silently, and rows with true also
// leave a message. Clamped fields move to the nearest limit without one, so a mapVideoThreshold of
// 150 becomes 100. Range-checked fields fall back to the default and are reported, so a
// mapWeatherOpacity of 300 becomes 128. Limits are tested from both sides where they matter: 65535
// is kept as a port, while 70000 and 0 are refused. mapWeatherColor9 lies past the last index, 7,
// and changes nothing.
const RepairCase repairs[] = {
    {"inputComm=5", "inputComm", "0", false},
    {"processorAsterixUap=9", "processorAsterixUap", "0", false},
    {"processorAsterixUap=8", "processorAsterixUap", "8", false},
    {"processorType=-1", "processorType", "0", true},
    {"mapStaticSymbolSize=40", "mapStaticSymbolSize", "32", false},
    {"mapStaticSymbolSize=48", "mapStaticSymbolSize", "48", false},
    {"mapStaticSymbolSize=-24", "mapStaticSymbolSize", "32", false},
    {"mapVideoThreshold=150", "mapVideoThreshold", "100", false},
    {"mapVideoLowOpacity=-5", "mapVideoLowOpacity", "0", false},
    {"mapWeatherVectorWidth=0", "mapWeatherVectorWidth", "0.0054931640625", false},
    {"mapWeatherVectorWidth=abc", "mapWeatherVectorWidth", "0.0054931640625", false},
    {"mapWeatherVectorWidth=10", "mapWeatherVectorWidth", "3", false},
    {"mapWeatherValidity=-5", "mapWeatherValidity", "0", false},
    {"sensorType=wam", "sensorType", "3", false},
    {"processorModeSEncapsulation=BEAST", "processorModeSEncapsulation", "0", false},
    {"processorModeSEncapsulation=beast", "processorModeSEncapsulation", "4", false},
    {"mapTileTopLayerProvider=BingMaps", "mapTileTopLayerProvider", "0", false},
    {"mapGoogleLayer=y", "mapGoogleLayer", "5", false},
    // Ports: a number that is no port, or no number, keeps the port.
    {"inputUdpPort1=70000", "inputUdpPort1", "50000", true},
    {"inputUdpPort1=abc", "inputUdpPort1", "50000", true},
    {"inputUdpPort1=0", "inputUdpPort1", "50000", true},
    {"inputUdpPort2=65535", "inputUdpPort2", "65535", false},
    {"mapTileProxyPort=-1", "mapTileProxyPort", "1080", true},
    {"sensorSac=300", "sensorSac", "0", true},
    {"sensorSic=255", "sensorSic", "255", false},
    {"inputSerialBaudRate=fast", "inputSerialBaudRate", "9600", true},
    {"processorModeSBaroAltituteMaxChange=-3", "processorModeSBaroAltituteMaxChange", "150", true},
    // Unchecked by older versions; a damaged value never reaches the drawing code.
    {"mapRangeRingNumber=1000000000", "mapRangeRingNumber", "5", true},
    {"mapRangeRingNumber=-1", "mapRangeRingNumber", "5", true},
    {"mapRangeRingNumber=12", "mapRangeRingNumber", "12", false},
    {"mapWeatherOpacity=300", "mapWeatherOpacity", "128", true},
    {"trackLabelBackgroundOpacity=abc", "trackLabelBackgroundOpacity", "100", true},
    {"sensorRadarRotationPeriod=nan", "sensorRadarRotationPeriod", "4", true},
    {"sensorRadarRotationPeriod=-1", "sensorRadarRotationPeriod", "4", true},
    {"sensorSmrRotationPeriod=2.5", "sensorSmrRotationPeriod", "2.5", false},
    {"sensorAdsbUpdateInterval=inf", "sensorAdsbUpdateInterval", "0", true},
    {"sensorSdpsUpdateInterval=1e9", "sensorSdpsUpdateInterval", "0", true},
    {"mapRangeRingDistance=x", "mapRangeRingDistance", "50", true},
    {"mapRangeRingDistance=1e308", "mapRangeRingDistance", "50", true},
    {"mapRangeRingDistance=12.5", "mapRangeRingDistance", "12.5", false},
    {"sensorSmrCoverage=1e308", "sensorSmrCoverage", "5", true},
    {"inputSerialDataBits=99", "inputSerialDataBits", "8", true},
    {"inputSerialDataBits=7", "inputSerialDataBits", "7", false},
    {"inputSerialStopBits=0", "inputSerialStopBits", "1", true},
    {"inputSerialParity=9", "inputSerialParity", "0", true},
    {"inputSerialBaudRate=0", "inputSerialBaudRate", "9600", true},
    // Texts.
    {"displayCenterCoordinate=garbage", "displayCenterCoordinate", "400300.00N1164400.00E", true},
    {"displayCenterCoordinate=515959N0001500W", "displayCenterCoordinate", "515959.00N0001500.00W",
     false},
    {"sensorLocation=", "sensorLocation", "invalid", false},
    {"sensorLocation=400300.50N1164400.25E", "sensorLocation", "400300.50N1164400.25E", false},
    {"inputUdpMcastAddress1=999.1.1.1", "inputUdpMcastAddress1", "239.0.0.1", true},
    {"inputUdpMcastAddress2=ff02::2", "inputUdpMcastAddress2", "ff02::2", false},
    {"inputUdpMcastLanInterface1=no-such-interface", "inputUdpMcastLanInterface1", "none", false},
    // Colours: weather and video colours come back opaque, the others keep alpha.
    {"mapWeatherColor2=#64ff0000", "mapWeatherColors",
     "#ffc9f3ff #ffa4eaff #ffff0000 #ff72b4ff #ff5398ff #ff3c87ff #ff0a27ff #ff071bb5", false},
    {"mapWeatherColor9=#ff0000", "mapWeatherColors",
     "#ffc9f3ff #ffa4eaff #ff76d4ff #ff72b4ff #ff5398ff #ff3c87ff #ff0a27ff #ff071bb5", false},
    {"mapVideoLowColor=#64ff0000", "mapVideoLowColor", "#ffff0000", false},
    {"trackSymbolColor=#64ff0000", "trackSymbolColor", "#64ff0000", false},
    {"trackLabelColor=nocolour", "trackLabelColor", "#ffffffff", true},
};

// GoogleTest finds this overload through the namespace of RepairCase and uses it to print the
// parameter of a failing row. Without it the struct would be shown as raw bytes.
void PrintTo(const RepairCase& c, std::ostream* out)
{
    *out << c.line;
}

class ConfigRepair : public ::testing::TestWithParam<RepairCase>
{
};

// Each row is a real INI file of one line read into a new record.
TEST_P(ConfigRepair, LoadsAsExpected)
{
    const RepairCase& c = GetParam();
    SecretsInTempDir secrets;
    const QString path = secrets.path(QStringLiteral("repair.conf"));
    ASSERT_TRUE(writeBytes(path, QByteArray("[General]\n") + c.line + "\n"));

    // A message handler is a plain function pointer, so the lambda below cannot capture anything.
    // A static list is reachable without a capture, but it outlives each row and has to be cleared
    // first.
    static QStringList lines;
    lines.clear();
    // The handler applies to the whole process. It is swapped in only for building and loading the
    // record, and the old one is put back before the checks.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            lines.append(message);
        });
    Config config;
    // The result is stored and not asserted on the spot, because a failing ASSERT would leave the
    // function before the old handler is restored.
    const bool loaded = config.load(path);
    qInstallMessageHandler(previous);

    // Even a row with an unusable value expects true: load judges the file as a whole, and single
    // values are repaired.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(fieldText(config, fieldNamed(c.key)), QString::fromUtf8(c.value));
    // The filter matches part of a message, so this wording is a contract with the loading code.
    // Other messages do not count, but they are printed if the check fails.
    EXPECT_EQ(!lines.filter(QStringLiteral("is not usable")).isEmpty(), c.reported)
        << lines.join(u'\n').toStdString();
    // Nothing else moved.
    const Config fresh;
    // Every other field must equal a new record, which catches a repair that spills over into its
    // neighbours.
    for (const Field& f : ConfigFields::fields()) {
        if (qstrcmp(f.key, c.key) != 0) {
            EXPECT_EQ(fieldText(config, f), fieldText(fresh, f)) << f.key;
        }
    }
}

// Test names may hold only letters, digits and underscores, which rules out the INI lines
// themselves. The number is the zero-based index into the table, so row0 is the inputComm=5 line.
INSTANTIATE_TEST_SUITE_P(Config, ConfigRepair, ::testing::ValuesIn(repairs),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(Config, MissingWeatherKeyKeepsThatEntry)
{
    SecretsInTempDir secrets;
    const QString path = secrets.path(QStringLiteral("weather.conf"));
    QByteArray text("[General]\n");
    // Writes keys 0 to 7 without number 5, all with the colour 1, 2, 3.
    for (int i = 0; i < 8; ++i) {
        if (i != 5)
            text += QStringLiteral("mapWeatherColor%1=#010203\n").arg(i).toLatin1();
    }
    ASSERT_TRUE(writeBytes(path, text));
    Config config;
    // The entry is set to a colour that is neither the default nor the one in the file. This tells
    // keeping the record's present value apart from resetting it to the default.
    config.mapWeatherColors[5] = QColor(9, 9, 9);
    ASSERT_TRUE(config.load(path));
    EXPECT_EQ(config.mapWeatherColors.size(), 8);
    EXPECT_EQ(config.mapWeatherColors[5], QColor(9, 9, 9));
    EXPECT_EQ(config.mapWeatherColors[4], QColor(1, 2, 3));
}

TEST(Config, ClearTextSecretsOfOlderVersionsAreProtectedByTheNextSave)
{
    SecretsInTempDir secrets;
    const QString path = secrets.path(QStringLiteral("old.conf"));
    ASSERT_TRUE(
        writeBytes(path, "[General]\nmapTileProxyPassword=hunter2\nmapOpenAipApiKey=k3y-0a1b\n"));
    Config config;
    ASSERT_TRUE(config.load(path));
    // Text that does not carry the protected form is taken as it stands, so settings with readable
    // secrets still load.
    EXPECT_EQ(config.mapTileProxyPassword, QStringLiteral("hunter2"));
    EXPECT_EQ(config.mapOpenAipApiKey, QStringLiteral("k3y-0a1b"));

    // Saving to the same path replaces the readable values, which is why the old texts must no
    // longer occur in the file's bytes.
    ASSERT_TRUE(config.save(path));
    const QByteArray raw = fileBytes(path);
    EXPECT_FALSE(raw.contains("hunter2"));
    EXPECT_FALSE(raw.contains("k3y-0a1b"));
    // SecretsInTempDir has turned the keychain off, and the sealed values are then expected to
    // carry this prefix.
    EXPECT_TRUE(raw.contains("protected:secretbox:"));

    // A second record proves that the sealed text can be opened again. The key file must still be
    // in place for that, so secrets has to outlive this load.
    Config again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(again.mapTileProxyPassword, QStringLiteral("hunter2"));
    EXPECT_EQ(again.mapOpenAipApiKey, QStringLiteral("k3y-0a1b"));
}

// What is no settings file at all is told apart from a settings file with bad values.
TEST(Config, DamagedFilesAreRecognised)
{
    SecretsInTempDir secrets;
    const QByteArray noise = noiseBytes();
    const struct
    {
        const char* what;
        // The row with the NUL passes a length of 24, which is 10 + 12 octets for the two lines
        // plus the NUL and the last newline. Without the length the array would end at the NUL and
        // hold a valid file.
        QByteArray bytes;
        bool damaged;
    } files[] = {
        {"random octets", noise, true},
        {"text with a NUL", QByteArray("[General]\ninputComm=1\n\0\n", 24), true},
        {"not UTF-8", "[General]\nsensorName=\xff\xfe\n", true},
        {"no key of ours", "[General]\ncolour=blue\n", true},
        {"larger than any settings file",
         "[General]\nsensorName=" + QByteArray(17 * 1024 * 1024, 'x') + "\n", true},
        {"empty", "", false},
        {"one key", "[General]\ninputComm=1\n", false},
        {"a weather colour only", "[General]\nmapWeatherColor9=#ff0000\n", false},
    };
    // Both functions must agree for each row: load fails exactly where isDamagedFile says true. An
    // empty file and one with a single known key count as good, so a short file is not taken for
    // damage.
    for (const auto& f : files) {
        // All rows share one name. Writing truncates the file, so nothing of the previous row is
        // left.
        const QString path = secrets.path(QStringLiteral("d.conf"));
        ASSERT_TRUE(writeBytes(path, f.bytes));
        EXPECT_EQ(Config::isDamagedFile(path), f.damaged) << f.what;
        Config config;
        EXPECT_EQ(config.load(path), !f.damaged) << f.what;
    }
    // A missing file is not damaged, so false does not mean that the file exists.
    EXPECT_FALSE(Config::isDamagedFile(secrets.path(QStringLiteral("missing.conf"))));
}

// A text far longer than any name or path is refused and reported in a short line.
TEST(Config, OverlongTextIsRefused)
{
    SecretsInTempDir secrets;
    const QString path = secrets.path(QStringLiteral("long.conf"));
    // At a little over 8 MiB the file is still accepted as a whole, unlike the 17 MiB one in the
    // test above, so it is the single text that is refused. The keys after it show that reading
    // goes on and that 4096 characters are still allowed.
    ASSERT_TRUE(writeBytes(path, "[General]\nsensorName=" + QByteArray(8 * 1024 * 1024, 'x') +
                                     "\ninputComm=1\nmapIndex=" + QByteArray(4096, 'y') + "\n"));
    Config config;
    QStringList problems;
    ASSERT_TRUE(config.load(path, &problems));
    EXPECT_TRUE(config.sensorName.isEmpty());
    EXPECT_EQ(config.mapIndex, QString(4096, u'y'));
    EXPECT_EQ(config.inputComm, 1);
    // Only the refused text is reported. The accepted long one gives no entry.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(QLatin1String("sensorName")));
    // The message names the key but must not repeat the value, which would put millions of
    // characters into a log line.
    EXPECT_LT(problems.first().size(), 300);
}

TEST(Config, BadFilesNeverCrashAndSaveFailuresAreReported)
{
    SecretsInTempDir secrets;
    const QString binary = secrets.path(QStringLiteral("binary.conf"));
    const QByteArray noise = noiseBytes();
    ASSERT_TRUE(writeBytes(binary, noise));
    Config config;
    config.load(binary); // may read odd keys; must not crash
    const QString truncated = secrets.path(QStringLiteral("truncated.conf"));
    // The text ends without a newline, as if 50000 had been cut after three digits. 500 is a valid
    // port by itself, so load cannot notice the loss and takes it.
    ASSERT_TRUE(writeBytes(truncated, "[General]\ninputUdpPort1=500"));
    Config cut;
    EXPECT_TRUE(cut.load(truncated));
    EXPECT_EQ(cut.inputUdpPort1, 500);

    // A folder where the file should be cannot be written.
    const QString blocked = secrets.path(QStringLiteral("blocked.conf"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(Config().save(blocked));
}

TEST(Config, SensorBridge)
{
    // The sensor is created through the factory and then reached through a cast pointer. Both
    // pointers share ownership, so changes made through r are seen by setSensor below.
    const SensorInfoPtr radar(SensorInfo::create(SensorInfo::Radar));
    auto r = qSharedPointerDynamicCast<RadarSensorInfo>(radar);
    r->setName(QStringLiteral("Kestrel"));
    r->setDescription(QStringLiteral("not copied"));
    r->setSacSic(25, 7);
    r->setLocation(QGeoCoordinate(-47.9, 148.5));
    // One flag is passed as false, yet the check further down expects all three capabilities to be
    // true after the round trip.
    r->setCapabilities(true, false, true);
    r->setAntennaAltitude(1312);
    r->setRotationPeriod(4.8);
    r->setPsrCoverage(60);
    r->setSsrCoverage(220);

    Config config;
    // A null sensor is refused with false and does not crash.
    EXPECT_FALSE(config.setSensor(SensorInfoPtr()));
    ASSERT_TRUE(config.setSensor(radar));
    // sensor() builds an object from the record's fields, so what is read back here has gone
    // through the record and is not the original radar.
    const auto back = qSharedPointerDynamicCast<RadarSensorInfo>(config.sensor());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), QStringLiteral("Kestrel"));
    EXPECT_EQ(back->sac(), 25);
    EXPECT_EQ(back->sic(), 7);
    // The position is held as a coordinate in memory and no text form is involved, so exact
    // equality can be expected.
    EXPECT_EQ(back->location(), r->location());
    EXPECT_TRUE(back->isPrimary() && back->isSecondary() && back->isModeS());
    EXPECT_EQ(back->antennaAltitude(), 1312);
    EXPECT_DOUBLE_EQ(back->rotationPeriod(), 4.8);
    EXPECT_EQ(back->psrCoverage(), 60u);
    EXPECT_EQ(back->ssrCoverage(), 220u);
    EXPECT_TRUE(back->description().isEmpty());
    // The shared pointer owns the object. A parent would delete it as well, and it would then be
    // destroyed twice.
    EXPECT_EQ(back->parent(), nullptr);

    // Storing a sensor of another kind switches the type and writes that kind's fields. The radar
    // values stay in the record and would be used again if the type were switched back.
    const SensorInfoPtr adsb(SensorInfo::create(SensorInfo::Adsb));
    qSharedPointerDynamicCast<AdsbSensorInfo>(adsb)->setCoverage(180);
    ASSERT_TRUE(config.setSensor(adsb));
    EXPECT_EQ(config.sensorRadarAntennaAltitude, 1312); // other kinds' fields stay
    EXPECT_EQ(config.sensorAdsbCoverage, 180u);
    EXPECT_EQ(config.sensor()->type(), SensorInfo::Adsb);

    // With no known type there is nothing to build, so callers of sensor() must be ready for a
    // null pointer.
    config.sensorType = SensorInfo::Unknown;
    EXPECT_FALSE(config.sensor());
}

// The functions take a plain number and answer with a fallback text for one outside their list, on
// either side: 7 is too high and -1 too low. The two format functions number their entries
// separately, although 2 means the same text in both.
TEST(Config, EnumerationNames)
{
    EXPECT_EQ(inputMethodName(0), QStringLiteral("UDP"));
    EXPECT_EQ(inputMethodName(2), QStringLiteral("Recording File"));
    EXPECT_EQ(inputMethodName(7), QStringLiteral("Unknown Input Method"));
    EXPECT_EQ(processorTypeName(1), QStringLiteral("1090ES ADS-B Processor"));
    EXPECT_EQ(processorTypeName(-1), QStringLiteral("Unknown Processor"));
    EXPECT_EQ(asterixFormatName(0), QStringLiteral("Raw ASTERIX Datablock(s)"));
    EXPECT_EQ(asterixFormatName(2), QStringLiteral("ManagAir Message"));
    EXPECT_EQ(aleniaSirMFormatName(2), QStringLiteral("ManagAir Message"));
    EXPECT_EQ(aleniaSirMFormatName(3), QStringLiteral("Unknown Format"));
}

TEST(Config, IsAMetaType)
{
    // Putting the record into a QVariant and taking it out again copies it, so the changed port
    // shows that the copy carries the fields.
    Config c;
    c.inputUdpPort1 = 4242;
    const QVariant v = QVariant::fromValue(c);
    EXPECT_EQ(v.value<Config>().inputUdpPort1, 4242);
    // Code that looks types up by text, such as string-based signal connections, depends on this
    // exact name.
    EXPECT_STREQ(QMetaType::fromType<Config>().name(), "Config");
}

} // namespace
