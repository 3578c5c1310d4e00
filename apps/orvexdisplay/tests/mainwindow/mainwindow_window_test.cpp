// The main window as a user meets it: its form, the message log and the
// library bridges, the start-up initialisation and the status-bar slots.
#include "windowkit.h"

#include "configtestkit.h"

#include "manualcatcher.h"

#include "mainwindow/messagelog.h"
#include "projector.h"

#include <QDataStream>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include <thread>

using namespace windowkit;

namespace {
// Describes a menu or bar as a list of names: "-" for a separator, the menu's name for a submenu
// whose action has none, and otherwise the action's own name. An action that carries a menu but
// has a name, such as actReplaySpeed, is thus listed under its own.
QStringList entries(const QWidget& owner)
{
    QStringList names;
    for (const QAction* a : owner.actions())
        names << (a->isSeparator()                         ? QStringLiteral("-")
                  : a->menu() && a->objectName().isEmpty() ? a->menu()->objectName()
                                                           : a->objectName());
    return names;
}

// Splits at each single space, so a doubled space in a table row would add an empty name and fail
// the comparison.
QStringList split(const char* text)
{
    return QString::fromLatin1(text).split(u' ');
}

// Reads the last text block of the log pane. Each shown log entry is expected to be one block,
// which the block counts in the log tests rely on as well.
QString lastLogLine(const QWidget& window)
{
    return child<QPlainTextEdit>(window, "txtLog")->document()->lastBlock().text();
}
} // namespace

TEST(MainWindowForm, MenusToolBarsDocksAndStatusBar)
{
    // The editing programs' actions follow files that other tests put beside
    // the test program for a moment.
    const ProgramDirLock lock;
    freshSettings();
    MainWindow window;
    EXPECT_EQ(window.objectName(), QLatin1String("MainWindow"));
    const struct
    {
        const char* owner;
        const char* contents;
    } lists[] = {
        {"mbMainMenu", "menuFile menuView menuMap menuTrack menuTools menuHelp"},
        {"menuFile",
         "actStart actPause actStop - actOpenFile actReplaySpeed actReplayWindow - actExit"},
        {"menuTrack",
         "actTrackList actTrackLabel actTrackLabelFormat actFollowSelectedTrack - actAlertList"},
        {"menuTools", "actQuillon actStaticPlotara - actStatistics - actSettings"},
        {"menuHelp", "actChangeLog actHelp actCheatSheet - actAbout"},
        {"tbMain", "actStart actPause actStop - actOpenFile actReplaySpeed - actSettings -"},
        {"tbTrack",
         "actTileMap actWeatherMap actToggleStaticMaps actSensorMap actRangeRingsMap actVideoMap "
         "actTrackLabel actTrackLabelFormat"},
        {"tbAbout", "actAbout"},
    };
    // Names are compared as whole lists, so an added, missing or moved entry or separator fails
    // its row, including the separator that ends tbMain.
    for (const auto& list : lists)
        EXPECT_EQ(entries(*child<QWidget>(window, list.owner)), split(list.contents)) << list.owner;

    const struct
    {
        const char* name;
        const char* text;
        const char* iconText;
        const char* shortcut;
        bool checkable, checked, enabled;
    } actions[] = {
        {"actStart", "Start", "Start", "", false, false, true},
        {"actPause", "Pause", "Pause", "", true, false, false},
        {"actStop", "Stop", "Stop", "", false, false, false},
        {"actOpenFile", "Replay Recording File  ...", "Replay", "Ctrl+O", false, false, true},
        {"actReplaySpeed", "Speed (1x)", "1x", "", false, false, false},
        {"actZoomIn", "Zoom In", "In", "=", false, false, true},
        {"actSensorMap", "Toggle Sensor Map", "Sensor", "", true, true, true},
        {"actTrackLabel", "Toggle Track Label", "Label", "", true, true, true},
        {"actRangeRingsSettings", "Rang Rings ...", "Rang Rings", "", false, false, true},
        {"actSettings", "Settings...", "Settings", "F10", false, false, true},
        {"actCheatSheet", "Cheat Sheet...", "Cheat Sheet", "F1", false, false, true},
    };
    for (const auto& a : actions) {
        const QAction* found = action(window, a.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QLatin1String(a.text)) << a.name;
        EXPECT_EQ(found->iconText(), QLatin1String(a.iconText)) << a.name;
        // The portable form gives "Ctrl+O" whatever the platform or language; an action without a
        // shortcut gives an empty string.
        EXPECT_EQ(found->shortcut().toString(QKeySequence::PortableText), QLatin1String(a.shortcut))
            << a.name;
        EXPECT_EQ(found->isCheckable(), a.checkable) << a.name;
        EXPECT_EQ(found->isChecked(), a.checked) << a.name;
        EXPECT_EQ(found->isEnabled(), a.enabled) << a.name;
    }
    // macOS moves menu entries by their role. Quit belongs in the application menu, while NoRole
    // keeps Qt from guessing a role out of an entry's text.
    EXPECT_EQ(action(window, "actExit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(action(window, "actPause")->menuRole(), QAction::NoRole);
    // No editor programs lie beside the test binary.
    EXPECT_FALSE(action(window, "actQuillon")->isEnabled());
    EXPECT_FALSE(action(window, "actStaticPlotara")->isEnabled());
    // Without a marker file the resize action is in no menu.
    EXPECT_TRUE(action(window, "actResizeMainWindow")->associatedObjects().isEmpty());

    const struct
    {
        const char* dock;
        const char* title;
        Qt::DockWidgetArea area;
    } docks[] = {{"dwLog", "Messages", Qt::BottomDockWidgetArea},
                 {"dwTrackList", "Track List", Qt::LeftDockWidgetArea},
                 {"dwAlertList", "Alert List", Qt::LeftDockWidgetArea}};
    for (const auto& d : docks) {
        auto* dock = child<QDockWidget>(window, d.dock);
        EXPECT_EQ(dock->windowTitle(), QLatin1String(d.title));
        EXPECT_EQ(window.dockWidgetArea(dock), d.area) << d.dock;
    }

    // The six permanent fields stand at the right end in this order.
    QStringList fields;
    // Limited to direct children, so labels nested inside other status-bar widgets do not mix into
    // the order.
    QList<QLabel*> labels =
        window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Positions are final once the window has been laid out and exposed, so the left-to-right
    // order is taken here.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    for (QLabel* label : labels)
        if (label->isVisible())
            fields << label->text();
    ASSERT_GE(fields.size(), 6);
    // Temporary or additional labels may stand further left, so the last six are cut out. Four
    // have a fixed idle text and are compared; the remaining two are merely required to exist.
    fields = fields.mid(fields.size() - 6);
    EXPECT_EQ(fields.mid(0, 4),
              QStringList({"00000", "ROT +000.00", "0000,0000", "000000N 0000000E"}));
    EXPECT_EQ(labels.last()->font().family(), QLatin1String("DejaVu Sans Mono"));

    for (const char* indicator : {"lblAlertMsaw", "lblAlertApw", "lblAlertStca"})
        EXPECT_EQ(child<QLabel>(window, indicator)->styleSheet(),
                  QLatin1String("color: white; background-color: gray"));
}

TEST(MainWindowForm, StatusBarSlotsAndDocksFollowTheirActions)
{
    freshSettings();
    MainWindow window;
    // isVisible is false for a dock inside a window that is not shown, so the dock checks below
    // need the window on screen.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Slots are called by name through the meta-object, so they need not be public. Within one
    // thread the call is direct, and the labels can be read right afterwards. The scale is cut,
    // not rounded: 123456.7 becomes "SCL 123456".
    QMetaObject::invokeMethod(&window, "showCurrentZoom", Q_ARG(double, 123456.7));
    // The rotation keeps its sign and is padded to three whole digits and two decimals: -5.5 reads
    // "ROT -005.50".
    QMetaObject::invokeMethod(&window, "showCurrentRotation", Q_ARG(double, -5.5));
    MercatorProjector projector;
    double x = 0, y = 0;
    projector.forward(x, y, 41.5, 2.25); // whole metres: just short of 41°30′N 2°15′E
    // The first point lies outside what four digits can show, so each part is held within 0 to
    // 9999: -4 becomes 0000 and 12000 becomes 9999. The second loses under a metre to the integer
    // cast, and since seconds are cut as well the text reads 412959N, not 413000N.
    QMetaObject::invokeMethod(&window, "showCursorPosition", Q_ARG(QPointF, QPointF(-4, 12000)),
                              Q_ARG(QPoint, QPoint(int(x), int(y))));
    QMetaObject::invokeMethod(&window, "updateClock");
    QStringList texts;
    for (QLabel* label : window.statusBar()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QLatin1String("SCL 123456")));
    EXPECT_TRUE(texts.contains(QLatin1String("ROT -005.50")));
    EXPECT_TRUE(texts.contains(QLatin1String("0000,9999")));
    EXPECT_TRUE(texts.contains(QLatin1String("412959N 0021459E")))
        << texts.join(u'|').toStdString();
    // Just the prefix is checked, as the rest changes with the time of day.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const QString& t) { return t.startsWith("UTC "); }));

    for (const auto& [actionName, dockName] :
         {std::pair{"actTrackList", "dwTrackList"}, std::pair{"actAlertList", "dwAlertList"}}) {
        QAction* toggle = action(window, actionName);
        auto* dock = child<QDockWidget>(window, dockName);
        EXPECT_TRUE(toggle->isChecked()) << actionName;
        // The link is tested in both directions: the action hides and shows the dock, and closing
        // the dock itself has to uncheck the action. Otherwise the next click on the action would
        // appear to do nothing.
        toggle->setChecked(false);
        EXPECT_FALSE(dock->isVisible()) << dockName;
        toggle->setChecked(true);
        EXPECT_TRUE(dock->isVisible());
        dock->close();
        EXPECT_FALSE(toggle->isChecked()) << actionName;
    }
}

TEST(MainWindowLog, ThresholdLineFormatStatusBarAndCap)
{
    freshSettings();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* log = child<QPlainTextEdit>(window, "txtLog");
    // The level is a plain number so that a row can use 9, which has no name in the table and must
    // show as UNKNOWN. Names are padded to eight characters, which keeps the columns aligned. The
    // text "info %1 %2" must come through with its place markers untouched.
    const struct
    {
        int level;
        const char* text;
        const char* shownPrefix; // empty: dropped
    } lines[] = {
        {1, "debug below the threshold", ""}, {0, "none is below it too", ""},
        {2, "info %1 %2", "[INFO    ]["},     {3, "warning", "[WARNING ]["},
        {5, "panic", "[PANIC   ]["},          {9, "beyond the table", "[UNKNOWN ]["},
    };
    for (const auto& line : lines) {
        // A dropped line leaves no new block, so comparing the count before and after tells it
        // apart from a line that was shown with other text.
        const int before = log->blockCount();
        window.showLog(LogLevel(line.level), QString::fromLatin1(line.text));
        if (*line.shownPrefix == 0) {
            EXPECT_EQ(log->blockCount(), before) << line.text;
            continue;
        }
        EXPECT_TRUE(lastLogLine(window).startsWith(QLatin1String(line.shownPrefix)))
            << lastLogLine(window).toStdString();
        EXPECT_TRUE(lastLogLine(window).endsWith(QStringLiteral("] ") + QLatin1String(line.text)));
    }
    // The dock is visible: the status bar stays quiet.
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    // With the pane hidden the status bar takes over and shows the bare message without level and
    // time. The threshold still applies, so the debug line sent first does not get there.
    child<QDockWidget>(window, "dwLog")->hide();
    window.showLog(LogLevel::Debug, QStringLiteral("still below"));
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    window.showLog(LogLevel::Warning, QStringLiteral("raw text"));
    EXPECT_EQ(window.statusBar()->currentMessage(), QLatin1String("raw text"));

    // Lines of one kind within 10 s show a few times; the rest are counted.
    const int before = log->blockCount();
    // The lines differ just in their number and therefore count as one kind. Numbering starts at
    // 0, so the last one shown carries the limit minus one, and the pane grows by exactly the
    // limit.
    for (int i = 0; i < 10100; ++i)
        window.showLogInfo(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(log->blockCount(), before + MessagePane::ShownPerKind);
    EXPECT_TRUE(lastLogLine(window).endsWith(
        QStringLiteral("] line %1").arg(MessagePane::ShownPerKind - 1)));
}

TEST(MainWindowLog, LibraryLinesArriveFromOtherThreadsAndAreDroppedAfterTheWindow)
{
    freshSettings();
    // Held by a pointer so the test can destroy the window in the middle and go on logging.
    auto window = std::make_unique<MainWindow>();
    // Lowered from the default because two of the three library lines arrive as DEBUG and would
    // otherwise be dropped.
    window->setLogThreshold(int(LogLevel::Debug));
    // Sends three lines from a thread of its own and joins it, so they have all been handed over
    // when this returns. They still wait for the window's thread to process events.
    const auto libraryLines = [] {
        std::thread library([] {
            asterixLogHandler(2, "catalex warning");
            asterixLogHandler(7, "catalex level seven");
            ModeSLogHandler().log(velmara::modes::Log::Level(2), "[ADSB] a library warning");
        });
        library.join();
    };
    libraryLines();
    const QString before = logText(*window);
    EXPECT_FALSE(before.contains(QLatin1String("catalex warning"))); // posted, not yet run
    // Waits for the line that was sent last; the two before it were posted earlier and have
    // arrived by then.
    ASSERT_TRUE(
        eventually([&] { return logText(*window).contains(QLatin1String("a library warning")); }));
    // The libraries number their levels differently: 2 from the first handler is a warning, while
    // level 2 from the other one is shown as DEBUG, as is 7 from the first. The second bracket of
    // a line varies, so the patterns accept whatever it holds.
    const QString text = logText(*window);
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\[WARNING \\]\\[[^]]+\\] catalex warning"))));
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\[DEBUG   \\]\\[[^]]+\\] catalex level seven"))));
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("\\[DEBUG   \\]\\[[^]]+\\] \\[ADSB\\] a library"))));

    libraryLines(); // posted while the window lives, delivered after it died
    window.reset();
    // No window is left to receive these, so the handlers have to cope with its absence.
    libraryLines();
    // Forces out whatever was queued for the destroyed window. There is no result to compare; the
    // test passes by getting to its end without a crash.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST(MainWindowStart, FirstStartLogsEveryStepAndLeavesACompleteSettingsFile)
{
    freshSettings();
    // A default Config saved to a scratch file supplies the list of expected keys, so a setting
    // added later is covered without editing this test.
    const QString reference = QDir::temp().filePath(QStringLiteral("orvex-reference.conf"));
    ASSERT_TRUE(Config().save(reference));
    const QStringList expected = QSettings(reference, QSettings::IniFormat).allKeys();
    QFile::remove(reference);

    MainWindow window;
    window.show();
    window.init();
    const QStringList written = QSettings(settingsFilePath(), QSettings::IniFormat).allKeys();
    // Checks in one direction: each default key must have been written, while further keys in the
    // real file are allowed.
    for (const QString& key : expected)
        EXPECT_TRUE(written.contains(key)) << key.toStdString();
    const QString log = logText(window);
    const QString name = QGuiApplication::applicationDisplayName();
    EXPECT_TRUE(log.contains(name + QLatin1String(" initilizing...")));
    EXPECT_TRUE(log.contains(name + QLatin1String(" initilized.")));
    for (const char* line : {"Runtime: catalex 2.1.0", "Runtime: wendrel ", "Projection: Mercator",
                             "Loading configuration: ", "Input method: UDP",
                             "Loading stellbase database: stellbase.dat", "Unknown sensor type.",
                             "Failed to update sensor.", "Map dir: ", "Current layout: default"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
    // A file that is not there is named with the place it was looked for.
    const QString stellbase = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("stellbase.dat"));
    // The database may lie beside the test program in some set-ups, so the NOT FOUND line is
    // demanded just when the file is absent. The message must give the full path in the platform's
    // own notation.
    if (!QFileInfo::exists(stellbase)) {
        EXPECT_TRUE(log.contains(QStringLiteral("Loading stellbase database: NOT FOUND (%1).")
                                     .arg(QDir::toNativeSeparators(stellbase))))
            << log.toStdString();
    }
    if (!QFileInfo::exists(QStringLiteral("map"))) {
        // The slash after the bracket demands an absolute path, so a message that merely repeats
        // the relative name would fail.
        for (const char* pattern : {"Loading stylesheet: NOT FOUND \\(/.*style\\.mss\\)",
                                    "Loading map index: NOT FOUND \\(/.*map\\.idx\\)"})
            EXPECT_TRUE(log.contains(QRegularExpression(QLatin1String(pattern)))) << pattern;
    }
    // Guards the order as well: the line that announces the start has to come before the one that
    // reports its end.
    EXPECT_LT(log.indexOf(QLatin1String("initilizing")), log.indexOf(QLatin1String("initilized.")));
    EXPECT_FALSE(QFile::exists(configFilePath(QStringLiteral("uistate"))));
}

// A damaged settings file is set aside under a ".damaged" name and said so in the
// pane; the program goes on with the defaults. Values it refuses are listed there too.
TEST(MainWindowStart, DamagedSettingsFileIsKeptAside)
{
    QTemporaryDir dir;
    const QByteArray noise = noiseBytes();
    const struct
    {
        const char* story;
        QByteArray content; // empty: no file
        bool readable;
        int warnings;
    } files[] = {
        {"missing", QByteArray(), true, 0},
        {"partial", QByteArray("[General]\nmapTileService=false\n"), true, 0},
        {"refused values",
         QByteArray("[General]\nmapRangeRingDistance=1e308\ninputSerialDataBits=99\n"), true, 2},
        {"damaged", QByteArray("[General\ninputComm=\"unterminated\n\x01\x02"), false, 1},
        {"random octets", noise, false, 1},
    };
    int n = 0;
    for (const auto& f : files) {
        // A fresh number gives each row its own file, for example settings4.conf, so the search
        // for set-aside copies below cannot find those of another row.
        const QString path = dir.filePath(QStringLiteral("settings%1.conf").arg(++n));
        if (!f.content.isEmpty()) {
            // The file object closes at the end of this block, which puts the content on disk
            // before the settings are loaded.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.content);
        }
        QStringList warnings;
        Config config;
        // The result tells whether the file could be used, not whether it existed: a missing file
        // and one with refused values both count as readable.
        EXPECT_EQ(loadAndCompleteSettings(config, path,
                                          [&](LogLevel level, const QString& text) {
                                              if (level == LogLevel::Warning)
                                                  warnings << text;
                                          }),
                  f.readable)
            << f.story;
        // Refused values are reported one by one, so the row with two bad entries expects 2. A
        // damaged file gives a single warning however much of it is broken.
        EXPECT_EQ(warnings.size(), f.warnings) << f.story << warnings.join('\n').toStdString();
        // Whatever happened, the program goes on with a complete settings file.
        EXPECT_GT(QSettings(path, QSettings::IniFormat).allKeys().size(), 100) << f.story;
        // The set-aside name is the original name with a varying middle part and the ending
        // ".damaged", hence the wildcard.
        const QStringList aside =
            QDir(dir.path())
                .entryList({QFileInfo(path).fileName() + QStringLiteral(".*.damaged")},
                           QDir::Files);
        if (f.readable) {
            EXPECT_TRUE(aside.isEmpty()) << f.story;
            continue;
        }
        ASSERT_EQ(aside.size(), 1) << f.story;
        QFile kept(dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The user's content must be kept octet for octet; the file at the old path has been
        // replaced by defaults by then.
        EXPECT_EQ(kept.readAll(), f.content) << f.story;
        // The warning has to name the copy, since that is how a user finds the old settings again.
        EXPECT_TRUE(warnings.first().contains(aside.first())) << f.story;
    }
}

namespace {
// A little-endian pcap file: the global header, then one UDP datagram unless empty.
QByteArray pcapFile(bool withPacket)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    // Applies to the pcap headers written through the stream. The network headers inside the
    // packet are big-endian and are therefore put together byte by byte.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0xa1b2c3d4) << quint16(2) << quint16(4) << qint32(0) << quint32(0)
        << quint32(65535) << quint32(1);
    // What remains is a 24-byte file with a valid header and no packet, so a check of the header
    // alone would accept it.
    if (!withPacket)
        return file;
    const QByteArray payload = QByteArray::fromHex("300006800102");
    QByteArray frame = QByteArray::fromHex("ffffffffffff0000000000010800"); // Ethernet, IPv4
    QByteArray ip = QByteArray::fromHex("4500000000004000401100007f0000017f000001");
    // The length covers the IP header, the UDP header and the payload: 20 + 8 + 6 = 34, stored
    // high byte first as 0 and 34.
    const quint16 ipLength = quint16(20 + 8 + payload.size());
    ip[2] = char(ipLength >> 8);
    ip[3] = char(ipLength);
    QByteArray udp = QByteArray::fromHex("1f401f4000000000");
    // The UDP length leaves out the IP header: 8 + 6 = 14. Both lengths are computed, so the
    // payload can change without touching the hex strings.
    udp[4] = char((8 + payload.size()) >> 8);
    udp[5] = char(8 + payload.size());
    frame += ip + udp + payload;
    // Seconds, microseconds, then the captured and the original size. The two sizes are equal
    // because nothing was cut off: 14 + 20 + 8 + 6 = 48 bytes.
    out << quint32(1700000000) << quint32(250000) << quint32(frame.size()) << quint32(frame.size());
    // Written raw, because streaming a QByteArray would put its own length in front and break the
    // file layout.
    out.writeRawData(frame.constData(), int(frame.size()));
    return file;
}
} // namespace

TEST(MainWindowStart, RecordingFileIsCheckedByItsNameAndFirstPacket)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray content;
        bool valid;
    } files[] = {
        {"one.pcap", pcapFile(true), true},
        {"empty.pcap", pcapFile(false), false}, // the first read ends the file
        {"blocks.ast", QByteArray::fromHex("300006800102"),
         false}, // a format the display does not replay
        {"missing.pcap", QByteArray(), false},
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        // Empty content stands for a file that is not created at all; empty.pcap does not fall
        // under this, as it still has its header.
        if (!f.content.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.content);
        }
        Config config;
        config.inputComm = InputMethod::RecordingFile;
        config.inputFileName = QFileInfo(path);
        config.mapTileService = false;
        // Stored before the window is built, since init takes the input method and file name from
        // the settings file.
        writeSettings(config);
        MainWindow window;
        window.init();
        const QString log = logText(window);
        // The path is part of the search text, so a complaint about some other file would not
        // count.
        const bool warned = log.contains(QStringLiteral("[WARNING ]")) &&
                            log.contains(QStringLiteral("Recording file is invalid: ") + path);
        EXPECT_EQ(warned, !f.valid) << f.name;
        // The name is logged and the speed action enabled for the invalid files too: both follow
        // the chosen input method, not the result of the check.
        EXPECT_TRUE(log.contains(QStringLiteral("Recording file: ") + QString::fromLatin1(f.name)))
            << f.name;
        EXPECT_TRUE(action(window, "actReplaySpeed")->isEnabled()) << f.name;
    }
    // Puts the settings back, so that later tests do not start with the last recording file as
    // their input.
    freshSettings();
}

TEST(MainWindowStart, ReplaySpeedMenuShowsAndLogsTheChosenSpeed)
{
    freshSettings();
    MainWindow window;
    window.init();
    QMenu* menu = action(window, "actReplaySpeed")->menu();
    ASSERT_NE(menu, nullptr);
    QStringList names;
    // Hidden entries are marked instead of skipped, which shows that Max is present in the menu
    // but not offered.
    for (const QAction* a : menu->actions())
        names << a->text() + (a->isVisible() ? QString() : QStringLiteral("(hidden)"));
    EXPECT_EQ(names,
              QStringList({"0.5x", "1x", "2x", "4x", "8x", "Max(hidden)"})); // no debug marker
    EXPECT_FALSE(action(window, "actReplaySpeed")->isEnabled());             // the input is UDP

    // The numbers are positions in the list above: 3 is "4x" and 5 is "Max", which works even
    // while its entry is hidden. A number outside the list, such as 9, falls back to "1x" with the
    // value 1.
    const struct
    {
        int speed;
        const char* iconText;
        int checked; // data of the checked entry
    } speeds[] = {{3, "4x", 3}, {5, "Max", 5}, {9, "1x", 1}, {0, "0.5x", 0}};
    for (const auto& s : speeds) {
        // The slot reads the speed from the data of the action it is handed. This action does not
        // belong to the menu, so the slot must find and check the matching entry itself.
        QAction request;
        request.setData(s.speed);
        QMetaObject::invokeMethod(&window, "changeReplaySpeed", Q_ARG(QAction*, &request));
        EXPECT_EQ(action(window, "actReplaySpeed")->iconText(), QLatin1String(s.iconText))
            << s.speed;
        EXPECT_EQ(action(window, "actReplaySpeed")->text(),
                  QStringLiteral("Speed (%1)").arg(s.iconText));
        // Matched at the end of the log, so the line must come from this change and not from an
        // earlier row.
        EXPECT_TRUE(
            logText(window).endsWith(QStringLiteral("Replay speed changed to ") + s.iconText));
        // Stays at -1 when no entry is checked, a value that no row expects.
        int checked = -1;
        for (const QAction* a : menu->actions())
            if (a->isChecked())
                checked = a->data().toInt();
        EXPECT_EQ(checked, s.checked) << s.speed;
    }
}
