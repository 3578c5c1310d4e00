// Page by page: lists, arithmetic, interlocks and stored values the controls
// cannot hold.
#include "configtestkit.h"
#include "configwindowkit.h"
#include "weathercolorschemewindow.h"

#include <QApplication>
#include <QSerialPort>
#include <QStyle>

#include <QTest>
#include <limits>

namespace {

// These tests open the settings dialog on a prepared record, work its controls by object name, and
// read the record back the way OK does. A record goes in through openDialog or setConfig, and
// getConfig, wrapped by afterOk, writes the controls over a copy of a starting record. That
// starting record matters, because a field the dialog leaves alone keeps the value it had there.
// The fake desktop is created before the dialog and stands in for the serial ports and for the
// colour and scheme windows, so it has to outlive the dialog.
QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Reads the item data as numbers, which are the values that get stored. Data that is not a number
// would come out as 0, so this suits only lists whose items carry integers.
QList<int> itemNumbers(const QComboBox* box)
{
    QList<int> numbers;
    for (int i = 0; i < box->count(); ++i)
        numbers.append(box->itemData(i).toInt());
    return numbers;
}

// Returns what OK would store. getConfig writes into a copy of start, so passing the record the
// dialog was loaded with shows kept values, while passing a default record shows what the controls
// themselves supply.
Config afterOk(ConfigWindow& w, const Config& start)
{
    Config c = start;
    w.getConfig(c);
    return c;
}

TEST(ConfigWindowProcessor, VerticalRateReadOut)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    auto* threshold = child<QSpinBox>(*w, "spnProcessorModeSBaroAltituteMaxChange");
    auto* window = child<QSpinBox>(*w, "spnProcessorModeSBaroAltituteCheckingTime");
    auto* rate = child<QSpinBox>(*w, "spnProcessorModeSBaroAltituteMaxVerticalRate");
    EXPECT_TRUE(rate->isReadOnly());
    // The read-out is feet * 60 / seconds: 150 ft in 4 s gives 2250. 175 ft in 8 s is 1312.5 and
    // rounds up to 1313, and 500 ft in 1 s is 30000, which stops at the box's limit of 9999.
    const struct
    {
        int feet, seconds, rate;
    } cases[] = {{150, 4, 2250}, {175, 4, 2625}, {175, 8, 1313},
                 {500, 1, 9999}, {0, 7, 0},      {25, 12, 125}};
    for (const auto& c : cases) {
        // The two boxes are set one after the other, so the rate passes through a value made from
        // the new feet and the old seconds. It is compared only once both are in place.
        threshold->setValue(c.feet);
        window->setValue(c.seconds);
        EXPECT_EQ(rate->value(), c.rate) << c.feet << " ft in " << c.seconds << " s";
    }
    // Turning the check on or off must not disturb the calculated rate, which still stands at 125
    // from the last row, 25 * 60 / 12.
    auto* check = child<QCheckBox>(*w, "chkProcessorModeSBaroAltituteChecking");
    check->setChecked(!check->isChecked());
    EXPECT_EQ(rate->value(), 125);
}

TEST(ConfigWindowProcessor, ListsInTheirOrderWithTheirValues)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    const auto* processors = child<QComboBox>(*w, "cboProcessor");
    EXPECT_EQ(itemTexts(processors),
              QStringList(
                  {"ASTERIX Processor", "Alenia SIR-M Radar Processor", "1090ES ADS-B Processor"}));
    // The order on screen differs from the stored numbers: the second item carries 2 and the third
    // carries 1. Code that stored the item's position instead of its data would swap these two
    // processors.
    EXPECT_EQ(itemNumbers(processors), QList<int>({0, 2, 1}));
    const auto* uaps = child<QComboBox>(*w, "cboProcessorAsterixUap");
    // Value 3 sits at position 7, between 7 and 8, so position and value differ from the fourth
    // item on. The text check that follows pins down which profile owns that value.
    EXPECT_EQ(itemNumbers(uaps), QList<int>({0, 1, 2, 4, 5, 6, 7, 3, 8}));
    EXPECT_EQ(uaps->itemText(7), QStringLiteral("Raytheon ASR-10SS"));
    const auto* framings = child<QComboBox>(*w, "cboProcessorModesEncapsulation");
    EXPECT_EQ(itemTexts(framings), QStringList({"Raw Bin", "Raw Hex", "Beast", "AVR"}));
    // Position and value disagree here too: the first item, Raw Bin, is stored as 2 and the last,
    // AVR, as 3.
    EXPECT_EQ(itemNumbers(framings), QList<int>({2, 1, 4, 3}));
    EXPECT_EQ(itemTexts(child<QComboBox>(*w, "cboProcessorAsterixFormat")),
              QStringList({"Raw ASTERIX Datablock(s)", "HDLC Frame", "ManagAir Message"}));
    EXPECT_EQ(itemTexts(child<QComboBox>(*w, "cboProcessorAleniaSirMFormat")),
              QStringList({"Raw Radar Data", "HDLC Frame", "ManagAir Message"}));

    // Each profile value comes back from the item that shows it.
    for (int uap = 0; uap <= 8; ++uap) {
        Config c;
        c.processorAsterixUap = uap;
        w->setConfig(c);
        // Starting from a default record instead of c means the number has to come from the
        // dialog. A getConfig that skipped the field would return the same default on all nine
        // passes.
        EXPECT_EQ(afterOk(*w, Config()).processorAsterixUap, uap);
    }
}

TEST(ConfigWindowInput, SerialListsCarryTheSerialPortValues)
{
    FakeDesktop desktop;
    auto w = openDialog(Config());
    // These are the numbers of QSerialPort's parity values. There is no 1 among them, so the
    // item's position cannot be used as the parity.
    EXPECT_EQ(itemNumbers(child<QComboBox>(*w, "cboInputSerialParity")),
              QList<int>({0, 2, 3, 4, 5}));
    EXPECT_EQ(itemNumbers(child<QComboBox>(*w, "cboInputSerialDataBits")),
              QList<int>({5, 6, 7, 8}));
    const auto* stop = child<QComboBox>(*w, "cboInputSerialStopBits");
#ifdef Q_OS_WIN
    EXPECT_EQ(itemTexts(stop), QStringList({"1", "1.5", "2"}));
#else
    // The serial port cannot use one and a half stop bits here.
    EXPECT_EQ(itemTexts(stop), QStringList({"1", "2"}));
    EXPECT_EQ(itemNumbers(stop), QList<int>({QSerialPort::OneStop, QSerialPort::TwoStop}));
#endif
    EXPECT_EQ(child<QComboBox>(*w, "cboInputSerialBaudRate")->count(), 12);

    // A number no item carries shows no item and is kept.
    Config odd;
    // One and a half stop bits has the value 3. Where the list offers it the item is selected, and
    // elsewhere no item matches, but 3 has to come back in both cases.
    odd.inputSerialStopBits = QSerialPort::OneAndHalfStop;
    odd.inputSerialBaudRate = 7;
    w->setConfig(odd);
    EXPECT_EQ(child<QComboBox>(*w, "cboInputSerialBaudRate")->currentIndex(), -1);
    // The copy starts from odd, so a number that no item can show survives because it is already
    // in the record. A default record here would hide whether it was kept.
    const Config back = afterOk(*w, odd);
    EXPECT_EQ(back.inputSerialStopBits, 3);
    EXPECT_EQ(back.inputSerialBaudRate, 7);
}

TEST(ConfigWindowInput, AbsentInterfaceAndPortAreKept)
{
    FakeDesktop desktop;
    Config config;
    config.inputSerialDevice = QStringLiteral("ttyGONE");
    // A default-constructed QNetworkInterface is invalid, which is how a record looks when its
    // interface is missing from this machine.
    config.inputUdpMcastLanInterface1 = QNetworkInterface();
    auto w = openDialog(config);
    auto* device = child<QComboBox>(*w, "cboInputSerialDevice");
    auto* lan = child<QComboBox>(*w, "cboInputUdpMcastLanInterface");
    // The suffix belongs to the display only. The bare name ttyGONE is what must come back, or the
    // stored device would no longer match once the port returns.
    EXPECT_EQ(device->currentText(), QStringLiteral("ttyGONE (not present)"));
    EXPECT_EQ(lan->currentText(), QStringLiteral("(not present)"));
    Config back = afterOk(*w, config);
    EXPECT_EQ(back.inputSerialDevice, QStringLiteral("ttyGONE"));
    EXPECT_FALSE(back.inputUdpMcastLanInterface1.isValid());

    // A present port and a listed interface replace the placeholder items.
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    config.inputSerialDevice = QStringLiteral("ttyFAKE1");
    if (!all.isEmpty())
        config.inputUdpMcastLanInterface1 = all.last();
    w->setConfig(config);
    // The fake desktop offers two ports, ttyFAKE0 and ttyFAKE1. A count of 3 would mean the item
    // for ttyGONE was left behind by the previous record.
    EXPECT_EQ(device->count(), 2);
    EXPECT_EQ(device->currentText(), QStringLiteral("ttyFAKE1"));
    // A machine may report no interfaces. The record then still holds the invalid one, and its
    // placeholder is expected to stay.
    if (!all.isEmpty()) {
        EXPECT_EQ(lan->findText(QStringLiteral("(not present)")), -1);
        EXPECT_EQ(afterOk(*w, config).inputUdpMcastLanInterface1.name(), all.last().name());
    }
    // The placeholder item is also a choice the user can leave.
    config.inputSerialDevice = QStringLiteral("ttyGONE");
    w->setConfig(config);
    selectText(*w, "cboInputSerialDevice", QStringLiteral("ttyFAKE0"));
    // The starting record still says ttyGONE, so ttyFAKE0 can only have come from the selection.
    EXPECT_EQ(afterOk(*w, config).inputSerialDevice, QStringLiteral("ttyFAKE0"));
}

TEST(ConfigWindowInput, SecondInputEnablesItsMulticastControls)
{
    FakeDesktop desktop;
    Config config;
    config.inputEnable2 = false;
    config.inputUdpMulticast2 = false;
    config.inputUdpMulticast1 = false;
    auto w = openDialog(config);
    auto* group = child<QGroupBox>(*w, "grpInput2");
    auto* lan2 = child<QComboBox>(*w, "cboInput2UdpMcastLanInterface");
    auto* address2 = child<QLineEdit>(*w, "edtInput2UdpMcastAddress");
    auto* port2 = child<QSpinBox>(*w, "spnInput2UdpPort");
    EXPECT_FALSE(child<QLineEdit>(*w, "edtInputUdpMcastAddress")->isEnabled());
    EXPECT_FALSE(port2->isEnabled());
    // Two conditions stack up for the second input. The group alone enables the port, while the
    // multicast interface and address also need the multicast button.
    group->setChecked(true);
    EXPECT_TRUE(port2->isEnabled());
    EXPECT_FALSE(lan2->isEnabled());
    EXPECT_FALSE(address2->isEnabled());
    child<QAbstractButton>(*w, "rdoInput2UdpMulticast")->setChecked(true);
    EXPECT_TRUE(lan2->isEnabled());
    EXPECT_TRUE(address2->isEnabled());
    // The multicast button is still checked at this point, so the address is disabled by the group
    // alone.
    group->setChecked(false);
    EXPECT_FALSE(address2->isEnabled());
    // Disabled controls are stored all the same.
    const Config back = afterOk(*w, config);
    EXPECT_FALSE(back.inputEnable2);
    EXPECT_EQ(back.inputUdpMcastAddress2.toString(), config.inputUdpMcastAddress2.toString());
}

TEST(ConfigWindowPages, StoredValuesOutsideTheControlsShowClampedOrEmpty)
{
    FakeDesktop desktop;
    Config c;
    c.processorModeSBaroAltituteCheckingTime = 20;
    c.processorModeSBaroAltituteMaxChange = 1000;
    // This is above the largest 32-bit int, 2147483647, so a plain conversion would turn negative
    // and clamp to the low end. The expected 99 shows that it lands on the high end.
    c.processorModeSNoUpdatedTargetDeletionTime = 4000000000u;
    // No framing item carries 0. The value that comes back is 2, which belongs to the first item
    // of the list, Raw Bin.
    c.processorModeSEncapsulation = velmara::modes::ModeSEncapsulation::Format(0);
    c.mapRangeRingDistance = 80;
    c.mapRangeRingNumber = 0;
    c.mapTileProxyPort = 0;
    c.mapWeatherOpacity = 300;
    c.mapVideoLowOpacity = -5;
    c.mapWeatherVectorWidth = 360.0 / 65536.0;
    c.mapTileTopLayerProvider = TileProvider::Bing;
    c.mapTileBottomLayerProvider = TileProvider::NoService;
    c.mapBingCulture = QStringLiteral("EN-us");
    c.mapStaticSymbolSize = 20;
    c.displayStyle = QStringLiteral("no such style");
    c.displayLanguage = QStringLiteral("fr");
    c.mapVideoThreshold = 250;
    c.processorType = 7;
    c.inputComm = 9;
    c.mapBingImagery = 99;
    c.mapGoogleLayer = -1;
    // NaN and infinity replace the two numbers set above before the dialog opens. NaN compares
    // false with everything, so simple range checks can let it through; here it has to end as 50,
    // and infinity as 3.
    c.mapRangeRingDistance = std::numeric_limits<double>::quiet_NaN();
    c.mapWeatherVectorWidth = std::numeric_limits<double>::infinity();
    // The list is longer than the level buttons can show. The extra colours must survive OK, which
    // the size check further down confirms.
    c.mapWeatherColors = QList<QColor>(12, QColor(1, 2, 3));
    auto w = openDialog(c);
    const Config back = afterOk(*w, c);
    // Fields of different types share one table by being looked up by name and compared as text.
    // The name is printed with a failure, since the two texts alone would not tell which row
    // broke.
    const struct
    {
        const char* key;
        const char* stored;
    } cases[] = {
        {"processorModeSBaroAltituteCheckingTime", "12"},
        {"processorModeSBaroAltituteMaxChange", "500"},
        {"processorModeSNoUpdatedTargetDeletionTime", "99"},
        {"processorModeSEncapsulation", "2"},
        {"mapRangeRingDistance", "50"},
        {"mapRangeRingNumber", "1"},
        {"mapTileProxyPort", "1"},
        {"mapWeatherOpacity", "255"},
        {"mapVideoLowOpacity", "0"},
        {"mapWeatherVectorWidth", "3"},
        {"mapTileTopLayerProvider", "0"},
        {"mapTileBottomLayerProvider", "0"},
        {"mapBingCulture", ""},
        {"mapStaticSymbolSize", "0"},
        {"displayStyle", "no such style"}, // untouched, the stored name stays
        {"displayLanguage", ""},
        {"mapVideoThreshold", "100"},
        {"processorType", "0"},
        {"inputComm", "0"},
        {"mapBingImagery", "0"},
        {"mapGoogleLayer", "0"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(fieldText(back, fieldNamed(k.key)), QLatin1String(k.stored)) << k.key;
    // The rate is calculated from the clamped boxes, not from the stored numbers: 500 ft in 12 s
    // gives 2500, where 1000 ft in 20 s would have given 3000.
    EXPECT_EQ(child<QSpinBox>(*w, "spnProcessorModeSBaroAltituteMaxVerticalRate")->value(), 2500);
    EXPECT_EQ(back.mapWeatherColors.size(), 12);
    // The ends of the ranges the two out-of-range spin boxes were first meant for.
    Config ends = c;
    ends.mapRangeRingDistance = 80;
    ends.mapWeatherVectorWidth = 360.0 / 65536.0;
    w->setConfig(ends);
    EXPECT_EQ(afterOk(*w, ends).mapRangeRingDistance, 50.0);
    // 360 / 65536 is 0.0054931640625, which comes back as 0.0055. The long text is that double
    // written with 17 significant digits.
    EXPECT_EQ(fieldText(afterOk(*w, ends), fieldNamed("mapWeatherVectorWidth")),
              QStringLiteral("0.0054999999999999997"));
    // The stored provider has no item in the top layer's list, so the box shows no text.
    EXPECT_EQ(child<QComboBox>(*w, "cboMapTileTopLayerProvider")->currentText(), QString());
    // A style this platform lacks: the box shows the one in use.
    EXPECT_EQ(child<QComboBox>(*w, "cboDisplayStyle")->currentText().toLower(),
              QApplication::style()->name().toLower());
}

TEST(ConfigWindowPages, WeatherLevelsFollowTheRecordsList)
{
    FakeDesktop desktop;
    Config c;
    c.mapWeatherColors = {QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3), QColor(4, 4, 4),
                          QColor(5, 5, 5)};
    auto w = std::make_unique<ConfigWindow>();
    // The default record is loaded first to learn what level 6 shows with its own colour. The
    // five-colour record then has no entry for that button, and its text must stay as it was.
    w->setConfig(Config());
    const QString level6 = child<QPushButton>(*w, "btnMapWeatherColorLevel6")->text();
    w->setConfig(c);
    // Levels count from 0, so level 4 is the fifth colour, (5, 5, 5), written as #050505.
    EXPECT_EQ(child<QPushButton>(*w, "btnMapWeatherColorLevel4")->text(),
              QStringLiteral("#050505"));
    EXPECT_EQ(child<QPushButton>(*w, "btnMapWeatherColorLevel6")->text(), level6);
    // A level beyond the list opens nothing and changes nothing.
    desktop.nextColor = QColor(9, 9, 9);
    child<QPushButton>(*w, "btnMapWeatherColorLevel6")->click();
    EXPECT_TRUE(desktop.colorTitles.isEmpty());
    child<QPushButton>(*w, "btnMapWeatherColorLevel1")->click();
    EXPECT_EQ(desktop.colorTitles, QStringList({"Select Weather Level 1 Color"}));
    // Level 1 is the second entry of the list. Only that colour changes and the length stays 5.
    EXPECT_EQ(afterOk(*w, c).mapWeatherColors.value(1), QColor(9, 9, 9));
    EXPECT_EQ(afterOk(*w, c).mapWeatherColors.size(), 5);
    // Reset takes a whole scheme only when it has a colour for every level;
    // a scheme window left without a choice or cancelled changes nothing.
    QList<QColor> firstScheme;
    desktop.subDialog = [&](QDialog& dialog) {
        // The colours are read while the scheme window is still open, since it may be gone once
        // the click returns. They are kept outside the lambda to compare with later.
        firstScheme = static_cast<WeatherColorSchemeWindow&>(dialog).selectedColors();
        return int(QDialog::Accepted);
    };
    child<QPushButton>(*w, "btnMapWeatherColorReset")->click();
    // Confirms that the scheme window really opened. Without this, an unchanged list would also
    // fit a button that does nothing.
    ASSERT_EQ(desktop.subDialogs, 1);
    EXPECT_EQ(afterOk(*w, c).mapWeatherColors.size(), 5);
    Config eight;
    eight.mapWeatherColors = QList<QColor>(8, QColor(7, 7, 7));
    w->setConfig(eight);
    child<QPushButton>(*w, "btnMapWeatherColorReset")->click();
    // This has to stop the test on failure, because firstScheme[7] is read below and a shorter
    // list would be indexed past its end.
    ASSERT_EQ(firstScheme.size(), 8);
    EXPECT_EQ(afterOk(*w, eight).mapWeatherColors, firstScheme);
    EXPECT_EQ(child<QPushButton>(*w, "btnMapWeatherColorLevel7")->text(),
              firstScheme[7].name().toUpper());
    // The accepted scheme replaced the dialog's colours, so the plain record is loaded again
    // before the cancelled run.
    w->setConfig(eight);
    desktop.subDialog = [](QDialog&) { return int(QDialog::Rejected); };
    child<QPushButton>(*w, "btnMapWeatherColorReset")->click();
    EXPECT_EQ(afterOk(*w, eight).mapWeatherColors, eight.mapWeatherColors);

    // Moves the box away from 25 first, so that the reset has something to undo.
    child<QSpinBox>(*w, "spnMapVideoLowOpacity")->setValue(3);
    child<QPushButton>(*w, "btnMapVideoOpacityReset")->click();
    EXPECT_EQ(child<QSpinBox>(*w, "spnMapVideoLowOpacity")->value(), 25);
    EXPECT_EQ(child<QSpinBox>(*w, "spnMapVideoHighOpacity")->value(), 100);
    Config never;
    never.mapWeatherValidity = 0;
    w->setConfig(never);
    // Compares the text, because the value is still 0 and only the display turns it into a word.
    EXPECT_EQ(child<QSpinBox>(*w, "spnMapWeatherValidity")->text(), QStringLiteral("Never"));
}

TEST(ConfigWindowTiles, KeysStayWholeAndEveryOpeningStartsMasked)
{
    FakeDesktop desktop;
    Config c;
    // Longer than the 40 characters the field accepts from typing. QLineEdit cuts text that
    // exceeds its maximum length, so a fixed limit would shorten a stored key without a word.
    c.mapOpenAipApiKey = QString(50, QLatin1Char('a'));
    c.mapTiandituApiKey = QString(33, QLatin1Char('t'));
    auto w = openDialog(c);
    auto* key = child<QLineEdit>(*w, "edtMapOpenAipApiKey");
    auto* reveal = child<QPushButton>(*w, "btnMapOpenAipApiKey");
    EXPECT_EQ(key->text(), c.mapOpenAipApiKey);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(*w, "edtMapTileProxyPassword")->echoMode(), QLineEdit::Password);
    reveal->setChecked(true);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(key->isClearButtonEnabled());
    // A second key is revealed as well, to show that loading a record masks both and not only the
    // field being edited.
    child<QPushButton>(*w, "btnMapTiandituApiKey")->setChecked(true);
    const Config back = afterOk(*w, c);
    EXPECT_EQ(back.mapOpenAipApiKey, c.mapOpenAipApiKey);
    EXPECT_EQ(back.mapTiandituApiKey, c.mapTiandituApiKey);

    Config shorter;
    shorter.mapOpenAipApiKey = QStringLiteral("short");
    // Loading a record counts as a new opening: the button is released and the field is masked
    // again, although the dialog object is the same.
    w->setConfig(shorter);
    EXPECT_FALSE(reveal->isChecked());
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(*w, "edtMapTiandituApiKey")->echoMode(), QLineEdit::Password);
    // A new key is limited to what the service issues.
    key->selectAll();
    // The selection makes typing replace the stored key. Of 45 keystrokes the last five are
    // dropped, leaving 40.
    QTest::keyClicks(key, QString(45, QLatin1Char('b')));
    EXPECT_EQ(key->text().size(), 40);
}

TEST(ConfigWindowTiles, ProxyGroupKeepsItsValuesWhileOff)
{
    FakeDesktop desktop;
    Config c;
    c.mapTileUseProxy = true;
    c.mapTileProxyHostname = QStringLiteral("socks.local");
    auto w = openDialog(c);
    // The object is a checkable group box in spite of its prefix. Unchecking it disables the
    // controls inside, and their values must still be stored.
    child<QGroupBox>(*w, "chkMapTileProxy")->setChecked(false);
    EXPECT_FALSE(child<QLineEdit>(*w, "edtMapTileProxyHost")->isEnabled());
    const Config back = afterOk(*w, c);
    EXPECT_FALSE(back.mapTileUseProxy);
    EXPECT_EQ(back.mapTileProxyHostname, QStringLiteral("socks.local"));
    EXPECT_EQ(itemTexts(child<QComboBox>(*w, "cboMapGoogleLanguage")).size(), 7);
    // The same code sits at position 4 in the language list and at position 1 in the location
    // list, so both have to be read from the item data.
    EXPECT_EQ(child<QComboBox>(*w, "cboMapGoogleLanguage")->itemData(4).toString(),
              QStringLiteral("id"));
    EXPECT_EQ(child<QComboBox>(*w, "cboMapGoogleLocation")->itemData(1).toString(),
              QStringLiteral("id"));
}

TEST(ConfigWindowDisplay, CentreShownCompactAndStoredAsShown)
{
    FakeDesktop desktop;
    Config c;
    // The hundredths lie on either side of a half second on purpose. The box shows 00 for both
    // 00.49 and 00.51, so they are cut off; rounding would turn the second into 01.
    c.displayCenterCoordinate = parseCoordinate(QStringLiteral("400300.49N1164400.51E"),
                                                CoordinateTextStyle::DmsHundredths);
    c.displayLocalTimeZoneName = QStringLiteral("Typed Zone");
    auto w = openDialog(c);
    EXPECT_EQ(child<QLineEdit>(*w, "edtDisplayCenterCoordinate")->text(),
              QStringLiteral("400300N1164400E"));
    EXPECT_EQ(child<QComboBox>(*w, "cboDisplayLocalTimeZoneName")->currentText(),
              QStringLiteral("Typed Zone"));
    auto* zones = child<QComboBox>(*w, "cboDisplayLocalTimeZoneName");
    // The typed zone lives only in the edit field and adds no item. It must still be shown and
    // stored.
    EXPECT_EQ(zones->findText(QStringLiteral("Typed Zone")), -1);
    const QStringList zoneNames = itemTexts(zones);
    // A set drops repeats, so equal sizes mean that no zone is listed twice.
    EXPECT_EQ(QSet<QString>(zoneNames.begin(), zoneNames.end()).size(), zones->count());
    EXPECT_EQ(itemTexts(child<QComboBox>(*w, "cboDisplayLanguage")),
              QStringList({"English", "Simplified Chinese", "Indonesian"}));
    const Config back = afterOk(*w, c);
    // OK takes the centre from the shown text, so the hundredths are gone even though the user
    // edited nothing.
    EXPECT_EQ(formatCoordinate(back.displayCenterCoordinate, CoordinateTextStyle::DmsHundredths),
              QStringLiteral("400300.00N1164400.00E"));
    EXPECT_EQ(back.displayLocalTimeZoneName, QStringLiteral("Typed Zone"));
}

} // namespace
