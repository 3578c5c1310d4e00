// Every field that the settings dialog edits, through the controls, OK, the
// settings file and back into a fresh dialog.
#include "configtestkit.h"
#include "configwindowkit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

namespace {

using Act = std::function<void(ConfigWindow&, FakeDesktop&)>;

// Sends key events instead of setting the text, so input limits of the field take part in the
// result. The field is cleared first because the keys would otherwise be added to the value it
// already shows.
Act typed(const char* name, const QString& text)
{
    // The capture copies the pointer in name, not its characters, so the name must outlive the
    // returned function. The string literals used in the table do. The same holds for the other
    // helpers below.
    return [=](ConfigWindow& w, FakeDesktop&) {
        auto* edit = child<QLineEdit>(w, QLatin1String(name));
        edit->clear();
        QTest::keyClicks(edit, text);
    };
}

// Works for check boxes and radio buttons alike, since both are QAbstractButton. It sets a final
// state rather than toggling, so the result does not depend on the default. Turning the broadcast
// radio button on is how the table gets a multicast field of false.
Act tick(const char* name, bool on)
{
    return [=](ConfigWindow& w, FakeDesktop&) {
        child<QAbstractButton>(w, QLatin1String(name))->setChecked(on);
    };
}

// A checkable group box is not a QAbstractButton, so tick() cannot reach it. Go by the widget
// type, not the prefix: chkMapTileProxy is looked up as a group box.
Act group(const char* name, bool on)
{
    return [=](ConfigWindow& w, FakeDesktop&) {
        child<QGroupBox>(w, QLatin1String(name))->setChecked(on);
    };
}

// Selects by the text the user sees, while the row's expected value is what gets stored. Picking
// "Mark" for the parity, for example, must store 5.
Act pick(const char* name, const QString& text)
{
    return [=](ConfigWindow& w, FakeDesktop&) { selectText(w, name, text); };
}

// QSpinBox clamps a value outside its range without an error, so a range that became too narrow
// shows up later as a mismatch with the row's expected text.
Act spin(const char* name, int value)
{
    return [=](ConfigWindow& w, FakeDesktop&) {
        child<QSpinBox>(w, QLatin1String(name))->setValue(value);
    };
}

// QDoubleSpinBox rounds to its number of decimals. The table uses 2.5 and 12.5, which need one
// decimal and are exact in binary, so their text form is stable.
Act dspin(const char* name, double value)
{
    return [=](ConfigWindow& w, FakeDesktop&) {
        child<QDoubleSpinBox>(w, QLatin1String(name))->setValue(value);
    };
}

// The opacity sliders work in percent while the field holds an alpha of 0 to 255: 40 becomes 255 *
// 40 / 100 = 102, and 100 becomes 255.
Act slide(const char* name, int value)
{
    return [=](ConfigWindow& w, FakeDesktop&) {
        child<QSlider>(w, QLatin1String(name))->setValue(value);
    };
}

// A colour chosen in the colour dialog that the button opens.
Act color(const char* button, const QColor& chosen)
{
    // The answer must be set before the click, because click() runs the button's handler before it
    // returns. A colour built from three components is opaque, which is why the expected texts
    // begin with ff.
    return [=](ConfigWindow& w, FakeDesktop& desktop) {
        desktop.nextColor = chosen;
        child<QPushButton>(w, QLatin1String(button))->click();
    };
}

// A path chosen in the file or directory dialog that the button opens.
Act browse(const char* button, const QString& path)
{
    // Paths are appended to a list, where nextColor is a single value that is overwritten. As with
    // colours, the answer has to be there before the click.
    return [=](ConfigWindow& w, FakeDesktop& desktop) {
        desktop.fileAnswers.push_back(path);
        child<QPushButton>(w, QLatin1String(button))->click();
    };
}

// One edit and its outcome. The test first performs the acts of the whole table and compares
// afterwards, so an act must not disturb the field of another row.
struct Row
{
    // The key of the field in ConfigFields, not the name of the widget. The two can differ, as
    // with processorType and cboProcessor, so neither can be derived from the other.
    const char* key;
    Act act;
    // The stored value in the form fieldText() gives it, so numbers, flags and colours are
    // compared as text.
    QString expected;
};

// Starts from the default colours and replaces the entry at index 3, then formats the list with
// the same fieldText() the test uses. The row therefore also checks that the other levels kept
// their colours. The default list must have at least four entries.
QString weatherListWithLevel3(const QColor& level3)
{
    QList<QColor> colors = Config().mapWeatherColors;
    colors[3] = level3;
    Config c;
    c.mapWeatherColors = colors;
    return fieldText(c, fieldNamed("mapWeatherColors"));
}

// Builds the table at run time because some rows depend on the machine: its network interfaces and
// the style in use. Each expected value must differ from the default, which the test checks as
// well.
std::vector<Row> rows()
{
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    // The interface box is searched by the readable name, but the field stores the system name, so
    // both are taken from the same interface. On a machine without interfaces the acts still run
    // with an empty text, and the test skips the comparison.
    const QString iface = all.isEmpty() ? QString() : all.first().humanReadableName();
    const QString ifaceName = all.isEmpty() ? QStringLiteral("none") : all.first().name();
    // Exactly 40 characters. The row types this key followed by "overflow" and expects the 40
    // back, which checks that the field cuts off further input.
    const QString key40 = QStringLiteral("0123456789abcdefghij0123456789ABCDEFGHIJ");
    const QString key32 = QStringLiteral("k3y-0123456789abcdefghijklmnopqr");
    // A style other than the one in use, which the box already shows for the
    // stored default this platform lacks.
    const QString otherStyle =
        QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("Windows")
            : QStringLiteral("Fusion");
    // The acts run from top to bottom on one dialog. Settings of inputs and processors that are
    // not selected must be stored too: the input is switched to a recording file, yet the UDP and
    // serial rows still expect their values. Likewise, tile settings are kept after the tile
    // service is turned off. Colours and tile directories differ from row to row, so two controls
    // wired to each other's field would be noticed. Spin boxes are partly tested at edge values,
    // such as ports 1 and 65535.
    return {
        {"displayCenterCoordinate", typed("edtDisplayCenterCoordinate", "512030n0001530w"),
         "512030.00N0001530.00W"},
        {"displayLocalTimeZoneName",
         [](ConfigWindow& w, FakeDesktop&) {
             // The text is put into the edit part of the box instead of being selected from the
             // list, so the box has to be editable for this to have an effect.
             child<QComboBox>(w, "cboDisplayLocalTimeZoneName")->setEditText("Zulu");
         },
         "Zulu"},
        {"displayStyle", pick("cboDisplayStyle", otherStyle), otherStyle},
        {"displayLanguage", pick("cboDisplayLanguage", "Indonesian"), "id"},
        {"displayToolbarText", tick("chkDisplayToolbarText", false), "false"},
        {"inputComm", pick("cboInputComm", "Recording File"), "2"},
        {"inputUdpMcastLanInterface1", pick("cboInputUdpMcastLanInterface", iface), ifaceName},
        {"inputUdpMcastAddress1", typed("edtInputUdpMcastAddress", "239.1.2.3"), "239.1.2.3"},
        {"inputUdpMulticast1", tick("rdoInputUdpBroadcast", true), "false"},
        {"inputUdpPort1", spin("spnInputUdpPort", 1), "1"},
        {"inputEnable2", group("grpInput2", true), "true"},
        {"inputUdpMcastLanInterface2", pick("cboInput2UdpMcastLanInterface", iface), ifaceName},
        {"inputUdpMcastAddress2", typed("edtInput2UdpMcastAddress", "224.0.0.251"), "224.0.0.251"},
        {"inputUdpMulticast2", tick("rdoInput2UdpBroadcast", true), "false"},
        {"inputUdpPort2", spin("spnInput2UdpPort", 65535), "65535"},
        {"inputSerialDevice", pick("cboInputSerialDevice", "ttyFAKE1"), "ttyFAKE1"},
        {"inputSerialBaudRate", pick("cboInputSerialBaudRate", "115200"), "115200"},
        {"inputSerialDataBits", pick("cboInputSerialDataBits", "7"), "7"},
        {"inputSerialParity", pick("cboInputSerialParity", "Mark"), "5"},
        {"inputSerialStopBits", pick("cboInputSerialStopBits", "2"), "2"},
        {"inputFileName", browse("btnInputFileName", "/recordings/day one.reb"),
         "/recordings/day one.reb"},
        {"inputFileAutoRewind", tick("chkInputFileAutoRewind", true), "true"},
        {"processorType", pick("cboProcessor", "1090ES ADS-B Processor"), "1"},
        {"processorAsterixFormat", pick("cboProcessorAsterixFormat", "ManagAir Message"), "2"},
        {"processorAsterixUap", pick("cboProcessorAsterixUap", "Raytheon ASR-10SS"), "3"},
        {"processorAsterixIgnoreWgs84Coordinates",
         tick("chkProcessorAsterixIgnoreWgs84Coordinates", true), "true"},
        {"processorAsterixIgnoreCartesianCoordinates",
         tick("chkProcessorAsterixIgnoreCartesianCoordinates", true), "true"},
        {"processorAsterixCorrectLongitudeWrap",
         tick("chkProcessorAsterixCorrectLongitudeWrap", true), "true"},
        {"processorAsterixVerifySacSic", tick("chkProcessorAsterixVerifySacSic", true), "true"},
        {"processorModeSEncapsulation", pick("cboProcessorModesEncapsulation", "Beast"), "4"},
        {"processorModeSIgnoreTimeStamp", tick("chkProcessorModesIgnoreTimeStamp", false), "false"},
        {"processorModeSBaroAltituteChecking", tick("chkProcessorModeSBaroAltituteChecking", true),
         "true"},
        {"processorModeSBaroAltituteCheckingTime",
         spin("spnProcessorModeSBaroAltituteCheckingTime", 12), "12"},
        {"processorModeSBaroAltituteMaxChange", spin("spnProcessorModeSBaroAltituteMaxChange", 475),
         "475"},
        {"processorModeSNoUpdatedTargetDeletionTime",
         spin("spnProcessorModeSNoUpdateTargetDeletionTime", 99), "99"},
        {"processorAleniaSirMFormat", pick("cboProcessorAleniaSirMFormat", "HDLC Frame"), "1"},
        {"mapSmoothPixmapTransform", tick("chkMapSmoothPixmapTransform", true), "true"},
        {"mapBackgroundColor", color("btnMapBackgroundColor", QColor(0x10, 0x20, 0x30)),
         "#ff102030"},
        {"mapTileService", tick("chkMapTileService", false), "false"},
        {"mapTileVisible", tick("chkMapTileVisiable", false), "false"},
        {"mapTileTopLayerEnable", tick("chkMapTileTopLayer", true), "true"},
        {"mapTileTopLayerProvider", pick("cboMapTileTopLayerProvider", "Map World Annotation"),
         "5"},
        {"mapTileBottomLayerProvider", pick("cboMapTileBottomLayerProvider", "FAA Charts"), "6"},
        {"mapTileCacheDir", browse("btnMapTileCacheDir", "/var/tiles/cache"), "/var/tiles/cache"},
        {"mapTileUseProxy", group("chkMapTileProxy", true), "true"},
        {"mapTileProxyHostname", typed("edtMapTileProxyHost", "proxy.example"), "proxy.example"},
        {"mapTileProxyPort", spin("spnMapTileProxyPort", 9050), "9050"},
        {"mapTileProxyUser", typed("edtMapTileProxyUser", " user name "), " user name "},
        {"mapTileProxyPassword", typed("edtMapTileProxyPassword", "p@ss w0rd#"), "p@ss w0rd#"},
        {"mapTileProxyHostnameLookup", tick("chkMapTileProxyHostNameLookup", false), "false"},
        {"mapBingImagery", pick("cboMapBingImagery", "Road Dark"), "5"},
        {"mapBingCulture", pick("cboMapBingCulture", "Malay"), "ms"},
        {"mapBingTileDir", browse("btnMapBingTileDir", "/t/bing"), "/t/bing"},
        {"mapBingSaveTileFiles", tick("chkMapBingSaveTileFiles", false), "false"},
        {"mapBingOfflinePriority", tick("chkMapBingOfflinePriority", false), "false"},
        {"mapBingOfflineOnly", tick("chkMapBingOfflineOnly", true), "true"},
        {"mapOpenAipApiKey", typed("edtMapOpenAipApiKey", key40 + "overflow"), key40},
        {"mapOpenAipTileDir", browse("btnMapOpenAipTileDir", "/t/aip"), "/t/aip"},
        {"mapOpenAipSaveTileFiles", tick("chkMapOpenAipSaveTileFiles", false), "false"},
        {"mapOpenAipOfflinePriority", tick("chkMapOpenAipOfflinePriority", false), "false"},
        {"mapOpenAipOfflineOnly", tick("chkMapOpenAipOfflineOnly", true), "true"},
        {"mapGoogleLayer", pick("cboMapGoogleLayer", "Terrain with Road"), "6"},
        {"mapGoogleHostLanguage", pick("cboMapGoogleLanguage", "Indonesian"), "id"},
        {"mapGoogleGeographyLocation", pick("cboMapGoogleLocation", "Indonesia"), "id"},
        {"mapGoogleHiDpiTiles", tick("chkMapGoogleHiDpi", false), "false"},
        {"mapGoogleTileDir", browse("btnMapGoogleTileDir", "/t/google"), "/t/google"},
        {"mapGoogleSaveTileFiles", tick("chkMapGoogleSaveTileFiles", false), "false"},
        {"mapGoogleOfflinePriority", tick("chkMapGoogleOfflinePriority", false), "false"},
        {"mapGoogleOfflineOnly", tick("chkMapGoogleOfflineOnly", true), "true"},
        {"mapTiandituLayer", pick("cboMapTiandituLayer", "Terrain"), "2"},
        {"mapTiandituApiKey", typed("edtMapTiandituApiKey", key32), key32},
        {"mapTiandituTileDir", browse("btnMapTiandituTileDir", "/t/tdt"), "/t/tdt"},
        {"mapTiandituSaveTileFiles", tick("chkMapTiandituSaveTileFiles", false), "false"},
        {"mapTiandituOfflinePriority", tick("chkMapTiandituOfflinePriority", false), "false"},
        {"mapTiandituOfflineOnly", tick("chkMapTiandituOfflineOnly", true), "true"},
        {"mapFaaChart", pick("cboMapFaaChart", "IFR High"), "3"},
        {"mapFaaTileDir", browse("btnMapFaaTileDir", "/t/faa"), "/t/faa"},
        {"mapFaaSaveTileFiles", tick("chkMapFaaSaveTileFiles", false), "false"},
        {"mapFaaOfflinePriority", tick("chkMapFaaOfflinePriority", false), "false"},
        {"mapFaaOfflineOnly", tick("chkMapFaaOfflineOnly", true), "true"},
        {"mapWeatherVisible", tick("chkMapWeatherVisible", true), "true"},
        {"mapWeatherColors", color("btnMapWeatherColorLevel3", QColor(1, 2, 3)),
         weatherListWithLevel3(QColor(1, 2, 3))},
        {"mapWeatherOpacity", slide("sldMapWeatherOpacity", 40), "102"},
        {"mapWeatherValidity", spin("spnMapWeatherValidity", 0), "0"},
        {"mapWeatherVectorWidth", dspin("spnMapWeatherVectorWidth", 2.5), "2.5"},
        {"mapWeatherAutoVectorWidth", tick("chkMapWeatherAutoVectorWidth", false), "false"},
        {"mapWeatherIgnoreEmptyPicture", tick("chkMapWeatherIgnoreEmptyPicture", false), "false"},
        {"mapVideoVisible", tick("chkMapVideoVisible", true), "true"},
        {"mapVideoHighColor", color("btnMapVideoHighColor", QColor(0xAB, 0xCD, 0xEF)), "#ffabcdef"},
        {"mapVideoLowColor", color("btnMapVideoLowColor", QColor(0x12, 0x34, 0x56)), "#ff123456"},
        {"mapVideoHighOpacity", spin("spnMapVideoHighOpacity", 40), "102"},
        {"mapVideoLowOpacity", spin("spnMapVideoLowOpacity", 0), "0"},
        {"mapVideoThreshold", spin("spnMapVideoThreshold", 77), "77"},
        {"mapVideoValidity", spin("spnMapVideoValidity", 3600), "3600"},
        {"mapIndex", browse("btnMapIndex", "/maps/area.idx"), "/maps/area.idx"},
        {"mapStyleSheet", browse("btnMapStyleSheet", "/maps/night.mss"), "/maps/night.mss"},
        {"mapStaticVisible", tick("chkMapStaticVisible", false), "false"},
        {"mapStaticSymbolSize", pick("cboMapStaticSymbolSize", "Large (48x48 px)"), "48"},
        {"mapSensorVisible", tick("chkMapSensorVisible", false), "false"},
        {"mapSensorCoverageVisible", tick("chkMapSensorCoverageVisible", false), "false"},
        {"mapSensorRadarNorthMarkerVisible", tick("chkMapSensorRadarNorthMarkerVisible", false),
         "false"},
        {"mapSensorRadarAntennaLineVisible", tick("chkMapSensorRadarAntennaLineVisible", false),
         "false"},
        {"mapSensorColor", color("btnMapSensorColor", QColor(0x01, 0x01, 0x01)), "#ff010101"},
        {"mapSensorRadarNorthMarkerColor",
         color("btnMapSensorRadarNorthMarkerColor", QColor(0x02, 0, 0)), "#ff020000"},
        {"mapSensorRadarAntennaLineColor",
         color("btnMapSensorRadarAntennaLineColor", QColor(0, 3, 0)), "#ff000300"},
        {"mapRangeRingVisible", tick("chkMapRangeRingVisible", true), "true"},
        {"mapRangeRingColor", color("btnMapRangeRingColor", QColor(0, 0, 4)), "#ff000004"},
        {"mapRangeRingNumber", spin("spnMapRangeRingNumber", 10), "10"},
        {"mapRangeRingDistance", dspin("spnMapRangeRingDistance", 12.5), "12.5"},
        {"trackSymbolColor", color("btnTrackSymbolColor", QColor(5, 5, 5)), "#ff050505"},
        {"trackLabelColor", color("btnTrackLabelColor", QColor(6, 6, 6)), "#ff060606"},
        {"trackLabelSelectedColor", color("btnTrackLabelSelectedColor", QColor(7, 7, 7)),
         "#ff070707"},
        {"trackLabelAlertColor", color("btnTrackLabelAlertColor", QColor(8, 8, 8)), "#ff080808"},
        {"trackLabelBackgroundColor", color("btnTrackLabelBackgroundColor", QColor(9, 9, 9)),
         "#ff090909"},
        {"trackLabelBackgroundOpacity", slide("sldTrackLabelBackgroundOpacity", 100), "255"},
    };
}

// The click is handled before this returns, so callers can read result() straight away. It does
// not itself tell whether the dialog accepted the input; callers must check that.
void pressOk(ConfigWindow& w)
{
    child<QDialogButtonBox>(w, "btnBox")->button(QDialogButtonBox::Ok)->click();
}

// Tests the start of the key and is case sensitive. Keys such as mapSensorVisible do not match, so
// they still have to appear in the table.
bool isSensorField(const ConfigFields::Field& f)
{
    return QByteArray(f.key).startsWith("sensor");
}

TEST(ConfigWindowFields, EveryEditedFieldReachesTheFileAndComesBack)
{
    // Both fixtures are declared before the dialogs, so they exist when a dialog opens and are
    // destroyed after it.
    SecretsInTempDir secrets;
    FakeDesktop desktop;
    const Config base;
    // Starting from a copy of the defaults means that a field getConfig() fails to write keeps its
    // default and is caught by the EXPECT_NE below.
    Config edited = base;
    auto w = openDialog(base);
    const std::vector<Row> table = rows();
    for (const Row& row : table)
        row.act(*w, desktop);
    pressOk(*w);
    // A new dialog's result is Rejected, so this fails both when OK was refused and when it did
    // nothing. The last message shown, if there was one, is printed as the likely reason.
    ASSERT_EQ(w->result(), QDialog::Accepted)
        << (desktop.messages.empty() ? "" : desktop.messages.back().text.toStdString());
    w->getConfig(edited);

    std::set<std::string> covered;
    for (const Row& row : table) {
        // Recorded before the skip below, so an interface row still counts as covered on a machine
        // without interfaces.
        covered.insert(row.key);
        if (QByteArray(row.key).contains("LanInterface") &&
            QNetworkInterface::allInterfaces().isEmpty())
            continue;
        EXPECT_EQ(fieldText(edited, fieldNamed(row.key)), row.expected) << row.key;
        // Without this, a row that expects the default value would pass even if its control were
        // connected to nothing.
        EXPECT_NE(fieldText(edited, fieldNamed(row.key)), fieldText(base, fieldNamed(row.key)))
            << row.key;
    }
    // Every field but the sensor's (the sensor page's own tests) is in the table;
    // the UDP sender allow-list is edited in the settings file only.
    for (const ConfigFields::Field& f : ConfigFields::fields()) {
        if (!isSensorField(f) && QByteArray(f.key) != "inputUdpAllowedSources") {
            EXPECT_TRUE(covered.count(f.key)) << f.key << " is not in the table";
        }
    }

    const QString path = secrets.path(QStringLiteral("orvexdisplay_settings.conf"));
    ASSERT_TRUE(edited.save(path));
    // Loading goes into a new Config, so values can come from the file or the defaults but not
    // from the edited object in memory.
    Config loaded;
    ASSERT_TRUE(loaded.load(path));
    Config again = loaded;
    auto fresh = openDialog(loaded);
    pressOk(*fresh);
    ASSERT_EQ(fresh->result(), QDialog::Accepted);
    fresh->getConfig(again);
    // Compares with the edited values rather than the loaded ones, so a loss in saving, in loading
    // or in the second dialog is caught. Values such as the user name with spaces at both ends and
    // the password containing a # must survive unchanged. This loop includes the sensor fields and
    // the allow-list, which the table leaves out.
    for (const ConfigFields::Field& f : ConfigFields::fields())
        EXPECT_EQ(fieldText(again, f), fieldText(edited, f)) << f.key;
}

// In-range values the controls cannot show exactly (alphas between percent
// steps, secrets, the profile listed out of order, relative paths) survive
// an OK that touched nothing.
TEST(ConfigWindowFields, UntouchedOkKeepsEveryStoredValue)
{
    SecretsInTempDir secrets;
    FakeDesktop desktop;
    Config base;
    // The style and the serial device are set to entries the boxes can offer. Qt Widgets brings
    // Fusion on every platform, and ttyFAKE1 is the device the table above selects.
    base.displayStyle = QStringLiteral("Fusion");
    base.inputSerialDevice = QStringLiteral("ttyFAKE1");
    // If the position in the list were stored in place of the profile's own number, this value
    // would come back changed.
    base.processorAsterixUap = 3;
    // These alphas fall between percent steps. 100 is 39.2 percent; shown as 39 and converted back
    // it would be about 99. In the same way 254 would round to 100 percent and return as 255, and
    // 1 would become 0. The stored alpha must therefore be kept unless the control was changed.
    base.mapWeatherOpacity = 100;
    base.mapVideoHighOpacity = 254;
    base.mapVideoLowOpacity = 1;
    base.trackLabelBackgroundOpacity = 128;
    // Text that looks like markup must come back character by character.
    base.mapTileProxyPassword = QStringLiteral("<b>secret</b>");
    // Longer than the 40 characters the field accepts from the keyboard, so taking the key from
    // the visible text could shorten it.
    base.mapOpenAipApiKey = QStringLiteral("an-openaip-key-that-is-longer-than-forty-characters");
    base.mapTiandituApiKey = QStringLiteral("tdt");
    // Relative paths must not be turned into absolute ones, and the tile directory further down
    // must also keep its trailing slash.
    base.mapIndex = QStringLiteral("maps/area.idx");
    base.mapStyleSheet = QStringLiteral("maps/style.mss");
    base.inputFileName.setFile(QStringLiteral("rec/day.reb"));
    base.mapBingTileDir = QStringLiteral("tiles/bing/");

    // Each round opens the dialog with the result of the round before, so a value that getConfig()
    // hands out in a form the next opening would alter is found too.
    for (int opening = 0; opening < 3; ++opening) {
        auto w = openDialog(base);
        pressOk(*w);
        ASSERT_EQ(w->result(), QDialog::Accepted);
        // Begins as a copy, so fields the dialog does not write compare equal. What this test can
        // detect is a field that is written back with a different value.
        Config after = base;
        w->getConfig(after);
        for (const ConfigFields::Field& f : ConfigFields::fields())
            EXPECT_EQ(fieldText(after, f), fieldText(base, f)) << f.key;
        base = after;
    }
}

} // namespace
