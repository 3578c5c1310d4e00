// The playback panel against the states the main window feeds it.
#include "replaywindow.h"
#include "tooldialogkit.h"

#include "geowidget.h"
#include "projector.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Drives a real playback panel the way the main window does and checks its widgets, signals and
// exported settings. The fixture writes a sensor database into a temporary directory, and feed()
// passes settings, file information, speed and input state to the panel in a fixed order. Tests
// alter the shared config, feed again, then read child widgets by object name. User actions are
// played through the widgets and observed through signal spies, getConfig() or the map canvas. The
// closing tests cover which sensor is listed and selected.
const QDateTime kBegin(QDate(2024, 5, 1), QTime(10, 20, 30), Qt::UTC);

class ReplayWindowTest : public ::testing::Test
{
protected:
    // Alpha has coverage and Bravo has none, which gives the go-to test both cases. Nothing
    // reaches the panel here: a test must call feed() or the setters itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The go-to test depends on this size: its centre is pixel (500, 400) and its shorter side
        // is 800.
        canvas.resize(1000, 800);
        config.sensorDatabase = writeSensorDatabase(
            dir, {radarSensor(QStringLiteral("Alpha"), QGeoCoordinate(60.0, 10.0), 70, 250),
                  radarSensor(QStringLiteral("Bravo"), QGeoCoordinate(50.0, 5.0), 0, 0)});
        config.sensorName = QStringLiteral("Alpha");
        // A default Config shows UDP, under which the file controls and speed buttons are
        // disabled, so tests that click them need this input method.
        config.inputComm = InputMethod::RecordingFile;
    }

    // The order of the main window's refresh.
    void feed(bool running = false, bool paused = false, ReplaySpeed::Speed speed = ReplaySpeed::x1)
    {
        window.setConfig(config);
        // No test creates capture.reb. The panel gets its path and name, with the begin time
        // passed separately.
        window.setFileInfo(QFileInfo(dir.filePath(QStringLiteral("capture.reb"))), kBegin);
        window.setSpeed(speed);
        window.setInputState(running, paused);
    }

    // The name must be the widget's object name and T a class it can be cast to. Otherwise child()
    // records a failure and returns null.
    template <typename T>
    T* w(const char* name)
    {
        return child<T>(window, name);
    }

    QTemporaryDir dir;
    MercatorProjector projector;
    GeoWidget canvas;
    // Declared after the projector and canvas because it receives their addresses. Members are
    // destroyed in reverse order, so the panel goes first.
    ReplayWindow window{&projector, &canvas};
    Config config;
};

TEST_F(ReplayWindowTest, ControlStatesFollowInputMethodRunningAndPaused)
{
    // Locked while a replay or live input runs, whichever input method is set.
    const char* selections[] = {"cboReplayProcessor", "cboReplayMessage", "cboReplaySensor",
                                "btnReplayFileOpen"};
    // These need both a recording file and a stopped input, so UDP disables them even when idle.
    const char* fileOnly[] = {"btnReplayRewindToggle", "dtReplayBeginTime",
                              "btnReplayBeginTimeReset"};
    // Speed depends on the input method alone, so it can still be changed in the middle of a
    // replay.
    const char* speeds[] = {"btnSpeedHalf", "btnSpeedNormal", "btnSpeedDouble", "btnSpeedQuad",
                            "btnSpeedOctuple"};
    for (const bool file : {false, true}) {
        for (const bool running : {false, true}) {
            for (const bool paused : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "file " << file << " running " << running << " paused " << paused);
                config.inputComm = file ? InputMethod::RecordingFile : InputMethod::Udp;
                feed(running, paused);
                // Set between two feeds so that the second one has a time to keep or to clear.
                window.setReplayTime(kBegin);
                feed(running, paused); // a refresh keeps the time only while a replay runs
                EXPECT_EQ(w<QLabel>("lblReplayCurrentTime")->text(),
                          file && running ? "2024-05-01 10:20:30.000" : "");
                for (const char* name : selections)
                    EXPECT_EQ(w<QWidget>(name)->isEnabled(), !running) << name;
                for (const char* name : fileOnly)
                    EXPECT_EQ(w<QWidget>(name)->isEnabled(), file && !running) << name;
                for (const char* name : speeds)
                    EXPECT_EQ(w<QWidget>(name)->isEnabled(), file) << name;
                EXPECT_TRUE(w<QPushButton>("btnSpeedNormal")->isChecked());
                EXPECT_TRUE(w<QToolButton>("btnReplayGoTo")->isEnabled());
                EXPECT_EQ(w<QPushButton>("btnReplayStart")->isEnabled(), !running);
                EXPECT_EQ(w<QPushButton>("btnReplayPause")->isEnabled(), running);
                // The checked state follows the paused flag even when nothing runs: with running
                // false and paused true the button is disabled but still checked.
                EXPECT_EQ(w<QPushButton>("btnReplayPause")->isChecked(), paused);
                EXPECT_EQ(w<QPushButton>("btnReplayStop")->isEnabled(), running);
                // feed() passes capture.reb in all eight combinations, so the empty text under UDP
                // comes from the input method, not from a lack of file information.
                EXPECT_EQ(w<QLineEdit>("edtReplayFileName")->text(), file ? "capture.reb" : "");
                EXPECT_EQ(w<QLabel>("lblReplayInputMethod")->text(),
                          file ? "Recording File" : "UDP");
            }
        }
    }
}

TEST_F(ReplayWindowTest, DefaultsShowNothingToReplay)
{
    window.setConfig(Config());
    // A null file and a null time stand for no recording, and the begin time must then read N/A
    // instead of an empty or invalid date.
    window.setFileInfo(QFileInfo(), QDateTime());
    window.setSpeed(ReplaySpeed::x1);
    window.setInputState(false, false);
    EXPECT_EQ(w<QLabel>("lblReplayInputMethod")->text(), "UDP");
    EXPECT_EQ(w<QLabel>("lblReplayRewind")->text(), "Off");
    EXPECT_EQ(w<QLabel>("lblReplayFileBeginTime")->text(), "N/A");
    EXPECT_TRUE(w<QLineEdit>("edtReplayFileName")->text().isEmpty());
    EXPECT_FALSE(w<QToolButton>("btnReplayGoTo")->isEnabled());
}

TEST_F(ReplayWindowTest, FeedingEmitsNothingAndEachUserChoiceEmitsOnce)
{
    // The spy exists before the first feed, so signals caused by filling the combo boxes would be
    // counted too.
    QSignalSpy edited(&window, &ReplayWindow::configEdited);
    feed();
    // A changed processor and sensor make the second feed move the selections. Repeating the same
    // values would prove little about silence.
    config.processorType = ProcessorType::Adsb1090Es;
    config.sensorName = QStringLiteral("Bravo");
    feed();
    EXPECT_EQ(edited.count(), 0);

    // Each action must change something, since a combo box does not report being set to its
    // current index. The sensor, for instance, goes from Bravo to index 0, Alpha. Nothing is
    // connected to configEdited, so no feed follows a choice.
    const std::function<void()> choices[] = {
        [&] { w<QComboBox>("cboReplayProcessor")->setCurrentIndex(0); },
        [&] { w<QComboBox>("cboReplayMessage")->setCurrentIndex(2); },
        [&] { w<QComboBox>("cboReplaySensor")->setCurrentIndex(0); },
        [&] { QTest::mouseClick(w<QToolButton>("btnReplayRewindToggle"), Qt::LeftButton); },
    };
    for (const auto& choose : choices) {
        // Cleared for each choice, so that the count belongs to one action and is not a running
        // total.
        edited.clear();
        choose();
        EXPECT_EQ(edited.count(), 1);
    }
}

TEST_F(ReplayWindowTest, ModeSFramingsListedInOrderAndStoredValueSelected)
{
    config.processorType = ProcessorType::Adsb1090Es;
    // Beast is third in the list, so finding it selected shows that the stored value was used and
    // not simply the first entry.
    config.processorModeSEncapsulation = velmara::modes::ModeSEncapsulation::Beast;
    feed();
    QComboBox* message = w<QComboBox>("cboReplayMessage");
    QStringList texts;
    for (int i = 0; i < message->count(); ++i)
        texts << message->itemText(i);
    EXPECT_EQ(texts, QStringList({"Raw Bin", "Raw Hex", "Beast", "AVR"}));
    EXPECT_EQ(message->currentText(), "Beast");
    EXPECT_EQ(w<QComboBox>("cboReplayProcessor")->currentText(), "1090ES ADS-B Processor");
}

// The keys whose stored text differs between two records.
QStringList changedKeys(const QTemporaryDir& dir, const Config& before, const Config& after)
{
    const QString a = dir.filePath(QStringLiteral("a.conf"));
    const QString b = dir.filePath(QStringLiteral("b.conf"));
    before.save(a);
    after.save(b);
    // Both records are read back as plain INI text, so the comparison covers every key saved for
    // the first one without naming the fields of Config.
    QSettings left(a, QSettings::IniFormat);
    QSettings right(b, QSettings::IniFormat);
    QStringList keys;
    for (const QString& key : left.allKeys())
        if (left.value(key) != right.value(key))
            keys << key;
    keys.sort();
    return keys;
}

TEST_F(ReplayWindowTest, GetConfigWritesOnlyProcessorFormatSensorAndRewind)
{
    // Starts from Bravo so that choosing Alpha below is a real change.
    config.sensorName = QStringLiteral("Bravo");
    feed();
    w<QComboBox>("cboReplayProcessor")->setCurrentIndex(1); // Alenia SIR-M
    w<QComboBox>("cboReplayMessage")->setCurrentIndex(2);   // ASTERIX list still shown
    w<QComboBox>("cboReplaySensor")->setCurrentIndex(0);    // Alpha
    QTest::mouseClick(w<QToolButton>("btnReplayRewindToggle"), Qt::LeftButton);

    Config target;
    // The input method and database path differ from those fed to the panel. If getConfig() copied
    // its whole configuration, both would be overwritten and show up as changed keys.
    target.inputComm = InputMethod::AsyncSerial;
    target.sensorDatabase = QStringLiteral("elsewhere.json");
    const Config before = target;
    window.getConfig(target);
    EXPECT_EQ(target.processorType, ProcessorType::AleniaSirM);
    // The format goes to the field of the list being shown. The list was filled for ASTERIX, so
    // index 2 lands in the ASTERIX format although the processor is now Alenia SIR-M, whose own
    // format stays as it was.
    EXPECT_EQ(target.processorAsterixFormat, AsterixFormat::ManagAirMessage);
    EXPECT_EQ(target.processorAleniaSirMFormat, before.processorAleniaSirMFormat);
    EXPECT_EQ(target.sensorName, "Alpha");
    EXPECT_TRUE(target.inputFileAutoRewind);

    // The chosen sensor's details may be written under several keys starting with "sensor". That
    // prefix also matches sensorDatabase, which must not change and is therefore checked by
    // itself.
    for (const QString& key : changedKeys(dir, before, target)) {
        const bool allowed = key == "processorType" || key == "processorAsterixFormat" ||
                             key == "inputFileAutoRewind" || key.startsWith("sensor");
        EXPECT_TRUE(allowed) << key.toStdString();
        EXPECT_NE(key, "sensorDatabase");
    }
}

TEST_F(ReplayWindowTest, BeginTimeKeptForSameFileAndTimeResetOtherwise)
{
    feed();
    QDateTimeEdit* editor = w<QDateTimeEdit>("dtReplayBeginTime");
    EXPECT_EQ(window.replayBeginTime(), kBegin);
    // Ten minutes into the recording, 10:30:30. Feeding the same file and begin time again must
    // not discard this choice.
    const QDateTime picked = kBegin.addSecs(600);
    editor->setDateTime(picked);
    feed();
    EXPECT_EQ(window.replayBeginTime(), picked);

    const QDateTime later = kBegin.addSecs(3600);
    // The file name is unchanged but the recording now begins at 11:20:30, which is enough to
    // replace the picked time and raise the editor's minimum.
    window.setFileInfo(QFileInfo(dir.filePath(QStringLiteral("capture.reb"))), later);
    EXPECT_EQ(window.replayBeginTime(), later);
    EXPECT_EQ(editor->minimumDateTime(), later);
    EXPECT_EQ(window.replayBeginTime().timeSpec(), Qt::UTC);

    editor->setDateTime(later.addSecs(60));
    QTest::mouseClick(w<QToolButton>("btnReplayBeginTimeReset"), Qt::LeftButton);
    EXPECT_EQ(window.replayBeginTime(), later);
}

TEST_F(ReplayWindowTest, SpeedWithoutButtonLeavesNoneChecked)
{
    // One button is checked first, so that Max has a selection to clear.
    feed(false, false, ReplaySpeed::x4);
    EXPECT_TRUE(w<QPushButton>("btnSpeedQuad")->isChecked());
    feed(false, false, ReplaySpeed::Max);
    for (const char* name :
         {"btnSpeedHalf", "btnSpeedNormal", "btnSpeedDouble", "btnSpeedQuad", "btnSpeedOctuple"})
        EXPECT_FALSE(w<QPushButton>(name)->isChecked()) << name;

    // Created after the feeds, so only the click is counted.
    QSignalSpy speed(&window, &ReplayWindow::speedChanged);
    QTest::mouseClick(w<QPushButton>("btnSpeedDouble"), Qt::LeftButton);
    ASSERT_EQ(speed.count(), 1);
    EXPECT_EQ(speed.at(0).at(0).value<ReplaySpeed::Speed>(), ReplaySpeed::x2);
}

TEST_F(ReplayWindowTest, GoToSensorFramesItsCoverage)
{
    feed();
    QTest::mouseClick(w<QToolButton>("btnReplayGoTo"), Qt::LeftButton);
    // 250 NM at 60 degrees north over 90 % of half the 800-pixel side.
    EXPECT_NEAR(canvas.zoom(), 250 * 1852 / (0.5 * 800 * 0.9 * 0.5), 0.5);
    // 250 NM is 463000 m, and Mercator doubles lengths at 60 degrees north: 926000 map metres over
    // 360 pixels gives 2572.2 per pixel. Alpha's larger coverage, 250 and not 70, sets the scale.
    EXPECT_NEAR(canvas.zoom(), 2572.2, 0.5);
    double x = 0;
    double y = 0;
    projector.forward(x, y, 60.0, 10.0);
    // The transform takes projected coordinates to canvas pixels, so the sensor must land in the
    // middle of the 1000 by 800 canvas.
    const QPointF centre = canvas.fullTransform().map(QPointF(x, y));
    EXPECT_NEAR(centre.x(), 500, 1);
    EXPECT_NEAR(centre.y(), 400, 1);

    const double before = canvas.zoom();
    w<QComboBox>("cboReplaySensor")->setCurrentIndex(1); // Bravo: no coverage
    QTest::mouseClick(w<QToolButton>("btnReplayGoTo"), Qt::LeftButton);
    // With both coverages zero there is no radius to fit, so the zoom must stay exactly as it was.
    EXPECT_DOUBLE_EQ(canvas.zoom(), before);
}

} // namespace

namespace {

TEST_F(ReplayWindowTest, SensorChoicePrefersTheConfiguredThenTheShownThenTheFirst)
{
    // The cases share one window and must run in this order: the second relies on Bravo being
    // shown by the first, and the third drops Bravo to force the first entry.
    const struct
    {
        const char* configured;
        QStringList database;
        const char* selected;
    } cases[] = {
        {"Bravo", {"Alpha", "Bravo"}, "Bravo"},
        {"Gone", {"Alpha", "Bravo"}, "Bravo"}, // the one shown before stays
        {"Gone", {"Alpha", "Charlie"}, "Alpha"},
        {"Gone", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        QList<SensorInfoPtr> list;
        for (const QString& name : c.database)
            list << radarSensor(name, QGeoCoordinate(50, 5), 10, 10);
        // Each case rewrites the same sensors.json, so the panel has to read the file again
        // although its path has not changed.
        config.sensorDatabase = writeSensorDatabase(dir, list);
        config.sensorName = c.configured;
        feed();
        EXPECT_EQ(w<QComboBox>("cboReplaySensor")->currentText(), c.selected);
        EXPECT_EQ(w<QToolButton>("btnReplayGoTo")->isEnabled(), !c.database.isEmpty());
    }
}

} // namespace

namespace {

// The settings may hold the session's sensor without a database (the start
// command's do), or with one that lacks it: it is listed and chosen all the same.
TEST_F(ReplayWindowTest, ConfiguredSensorIsListedWhereNoDatabaseHoldsIt)
{
    // A missing sensor is appended after those of the database. One that is already there is
    // matched by name and not listed twice, even though the database holds it as a radar and the
    // settings as ADS-B.
    const struct
    {
        const char* name;
        QStringList database; // none at all when empty
        QStringList listed;
    } cases[] = {
        {"no database", {}, {"Own receiver"}},
        {"a database without it", {"Alpha", "Bravo"}, {"Alpha", "Bravo", "Own receiver"}},
        {"a database with it", {"Own receiver"}, {"Own receiver"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<SensorInfoPtr> list;
        for (const QString& name : c.database)
            list << radarSensor(name, QGeoCoordinate(50, 5), 10, 10);
        // An empty path means no database at all, which differs from a database file without
        // sensors.
        config.sensorDatabase = c.database.isEmpty() ? QString() : writeSensorDatabase(dir, list);
        config.sensorType = SensorInfo::Adsb;
        config.sensorName = QStringLiteral("Own receiver");
        config.sensorLocation = QGeoCoordinate(59.74, 32.37);
        // A new window for each case, because a sensor shown earlier could otherwise influence the
        // selection.
        ReplayWindow fresh{&projector, &canvas};
        fresh.setConfig(config);
        auto* box = child<QComboBox>(fresh, "cboReplaySensor");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, c.listed);
        EXPECT_EQ(box->currentText(), QStringLiteral("Own receiver"));
        // The location in the settings is enough for go-to, even where no database holds the
        // sensor.
        EXPECT_TRUE(child<QToolButton>(fresh, "btnReplayGoTo")->isEnabled());
        Config target;
        fresh.getConfig(target);
        EXPECT_EQ(target.sensorName, QStringLiteral("Own receiver"));
    }
}

} // namespace
