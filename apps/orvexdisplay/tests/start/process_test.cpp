// The built program as a user meets it on an X display: it replays the start
// sample after Start, draws track symbols, and a close answered with Yes ends
// it cleanly and leaves its settings and window state behind. Runs under
// scripts/screenshots' xvfb-run; acts as the user through xdotool (XTEST) and
// a WM_DELETE_WINDOW message, the close a window manager would send.
#include "config.h"
#include "tests/xdisplaykit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     40;
        }
    return count;
}

// Kills the program at the end whatever the test's outcome.
struct ChildGuard
{
    QProcess& process;
    ~ChildGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

void writeStartSettings(const QString& path, const QString& sample)
{
    // The settings scripts/start prepares: only these keys, the rest default.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(QStringLiteral("[General]\n"
                              "mapTileService=false\n"
                              "mapTileVisible=false\n"
                              "inputComm=2\n"
                              "inputFileName=%1\n"
                              "inputFileAutoRewind=true\n"
                              "processorType=1\n"
                              "processorModeSEncapsulation=beast\n"
                              "sensorType=adsb\n"
                              "sensorName=Start sample receiver\n"
                              "sensorLocation=594424.00N0322212.00E\n"
                              "displayCenterCoordinate=594424N0322212E\n"
                              "mapIndex=%2/map.idx\n"
                              "mapStyleSheet=%2/style.mss\n"
                              "mapStaticVisible=true\n"
                              "mapRangeRingVisible=true\n"
                              "mapRangeRingNumber=5\n"
                              "mapRangeRingDistance=50\n"
                              "mapRangeRingColor=#808890\n")
                   .arg(sample, QFileInfo(sample).absolutePath())
                   .toUtf8());
    // And its view of the receiver's area.
    QFile layout(QFileInfo(path).absolutePath() + QStringLiteral("/orvexdisplay_layout.conf"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Text));
    layout.write("[General]\ndefaultLayout=1\n\n[layouts]\n1\\name=Start sample\n"
                 "1\\transform=\"0.0007,0,0,0.0007,-2470.18,5926.78\"\nsize=1\n");
}

} // namespace

TEST(Process, ReplaysTheStartSampleThenAUsersCloseEndsItCleanly)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display: this test runs under xvfb-run (scripts/screenshots)";
    for (const char* tool : {"xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    XcbClient x;
    if (!x.connected())
        GTEST_SKIP() << "cannot connect to the X display through libxcb";

    const QString sample =
        QStringLiteral(ORVEX_TEST_SOURCE_DIR "/../../resources/samples/capture.reb");
    ASSERT_TRUE(QFile::exists(sample)) << sample.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    const QString settings = config + QStringLiteral("/orvexdisplay_settings.conf");
    writeStartSettings(settings, QFileInfo(sample).absoluteFilePath());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(DISPLAY_PROGRAM), {});
    ChildGuard guard{process};
    ASSERT_TRUE(process.waitForStarted(10000));

    // The splash screen bears the program's name too, but is far narrower.
    const QString window =
        findWindow(QStringLiteral("orvexdisplay"), QStringLiteral("Orvex Display"), 600, 30000);
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    // Found by its name too, which tools read from WM_NAME.
    EXPECT_TRUE(
        runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                            QStringLiteral("^Orvex Display$")})
            .split('\n')
            .contains(window.toLatin1()));
    // The splash screen closes after the main window shows and takes the
    // keyboard focus with it: act only once the main window is alone.
    const auto visibleWindows = [] {
        return runTool(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--class"), QStringLiteral("^orvexdisplay$")})
            .trimmed();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWindows() == window.toLatin1(); }, 30000))
        << "main window " << window.toStdString()
        << ", visible: " << visibleWindows().toStdString();
    const QColor symbol = Config().trackSymbolColor;
    const int before = pixelsNear(screenshot(), symbol);

    // Start through the File menu, as the toolbar button has no shortcut.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")});
    // The menu opens as a window of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWindows().contains('\n'); }, 10000))
        << "the File menu did not open";
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    QImage shot;
    int symbolPixels = 0;
    const bool drawn = QTest::qWaitFor(
        [&] {
            shot = screenshot();
            symbolPixels = pixelsNear(shot, symbol);
            return symbolPixels > before + 60;
        },
        30000);
    if (const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR"); !shots.isEmpty())
        shot.save(shots + QStringLiteral("/orvexdisplay-process.png"));
    EXPECT_TRUE(drawn) << "track-symbol pixels: " << symbolPixels << ", before Start: " << before;
    ASSERT_EQ(process.state(), QProcess::Running);

    // While input runs a close asks first; No keeps the program running.
    ASSERT_TRUE(x.sendDeleteWindow(window.toUInt()));
    QString question = findWindow(QStringLiteral("orvexdisplay"), QStringLiteral("Exit"), 0, 10000);
    ASSERT_FALSE(question.isEmpty()) << "no question on close while input runs";
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("n")});
    EXPECT_FALSE(process.waitForFinished(1000));
    EXPECT_EQ(process.state(), QProcess::Running);

    ASSERT_TRUE(x.sendDeleteWindow(window.toUInt()));
    question = findWindow(QStringLiteral("orvexdisplay"), QStringLiteral("Exit"), 0, 10000);
    ASSERT_FALSE(question.isEmpty()) << "no question on the second close";
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("y")});
    // The close waits at most 10 s for the engine and 5 s for its thread.
    ASSERT_TRUE(process.waitForFinished(20000)) << "still running after Yes";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    const QString reference = dir.filePath(QStringLiteral("reference.conf"));
    ASSERT_TRUE(Config().save(reference));
    const QStringList expected = QSettings(reference, QSettings::IniFormat).allKeys();
    QSettings written(settings, QSettings::IniFormat);
    const QStringList keys = written.allKeys();
    for (const QString& key : expected)
        EXPECT_TRUE(keys.contains(key)) << "missing key " << key.toStdString();
    // The user's own choices survive the write-back.
    EXPECT_EQ(written.value(QStringLiteral("inputFileName")).toString(),
              QFileInfo(sample).absoluteFilePath());
    EXPECT_EQ(written.value(QStringLiteral("sensorName")).toString(),
              QStringLiteral("Start sample receiver"));

    QSettings uiState(config + QStringLiteral("/orvexdisplay_uistate.conf"), QSettings::IniFormat);
    uiState.beginGroup(QStringLiteral("MainWindow"));
    for (const char* key :
         {"windowGeometry", "windowState", "trackListGeometry", "alertListGeometry", "logGeometry"})
        EXPECT_FALSE(uiState.value(QString::fromLatin1(key)).toByteArray().isEmpty())
            << "MainWindow/" << key << " not written";
    EXPECT_FALSE(QFile::exists(config + QStringLiteral("/orvexdisplay_crash.log")));
}
