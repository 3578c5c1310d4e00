// The built program as a user meets it on an X display: it opens the real
// coastline map of the start sample given on the command line, loads its style
// sheet through the menu, deletes a border line from the tree, undoes and redoes that, saves,
// quits, and shows the saved map when started again. Runs under xvfb-run (scripts/screenshots);
// acts as the user through xdotool and saves screenshots into $ORVEX_SCREENSHOT_DIR.
#include "orvexbinmapfile.h"
#include "plotarakit.h"
#include "tests/xdisplaykit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void xdotool(const QStringList& arguments)
{
    runTool(QStringLiteral("xdotool"), arguments);
    QTest::qWait(300);
}

// Waits until a visible window has this name (a dialog's carries the program's
// name after it); its id, or empty.
QString waitForWindow(const QString& name, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QByteArray id =
            runTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name",
                                                QStringLiteral("^%1( . Plotara)?$").arg(name)})
                .trimmed();
        if (!id.isEmpty())
            return QString::fromLatin1(id.split('\n').first());
        QTest::qWait(100);
    }
    return {};
}

void screenshot(const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        runTool(QStringLiteral("import"), {"-window", "root", folder + '/' + name});
}

// The start map as the editor takes it: the map engine reads the binary map
// and writes it as the XML map that the editor opens (binary maps are only
// ever exported). The committed files are copied, never touched.
MapData copyStartMap(const QDir& into, QString* error)
{
    const QDir samples(QStringLiteral(ORVEX_TEST_SOURCE_DIR "/../../resources/samples"));
    const QString binary = into.filePath(QStringLiteral("gulf-of-finland.map"));
    for (const char* name : {"gulf-of-finland.map", "style.mss"})
        if (!QFile::copy(samples.filePath(QLatin1String(name)),
                         into.filePath(QLatin1String(name)))) {
            *error = QStringLiteral("cannot copy %1").arg(QLatin1String(name));
            return {};
        }
    OrvexBinMapFile file;
    if (!file.open(QFileInfo(binary), MapFile::BinaryFormat, MapFile::ReadMode)) {
        *error = file.errorString();
        return {};
    }
    const MapData data = file.read();
    *error = file.errorString();
    file.close();
    return data;
}

} // namespace

TEST(Process, OpensEditsUndoesSavesAndReopensAMap)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display: this test runs under xvfb-run (scripts/screenshots)";
    for (const char* tool : {"xdotool", "import"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    QTemporaryDir dir;
    QString error;
    const MapData startMap = copyStartMap(QDir(dir.path()), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(startMap.groups.size(), 4);
    const QString map = dir.filePath("gulf-of-finland.xml");
    writeXmlMap(map, startMap);
    const QByteArray original = readBytes(map);
    // The map as the editor reads it: XML keeps fewer digits than the binary map.
    MapDocument before;
    ASSERT_TRUE(before.load(map));
    const QString styles = dir.filePath("style.mss");

    const QSize screen = [] {
        const QList<QByteArray> parts =
            runTool(QStringLiteral("xdotool"), {"getdisplaygeometry"}).trimmed().split(' ');
        return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize(1280, 800);
    }();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString geometry = QStringLiteral("%1x%2+0+0").arg(screen.width()).arg(screen.height());
    auto start = [&] {
        program.start(PLOTARA_PROGRAM, {"-geometry", geometry, map});
        ASSERT_TRUE(program.waitForStarted());
    };
    // The program may have ended while the test waited for a tool.
    auto ended = [&program] {
        return program.state() == QProcess::NotRunning || program.waitForFinished(10000);
    };
    auto stop = [&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    };

    start();
    const QString window = waitForWindow("gulf-of-finland");
    ASSERT_FALSE(window.isEmpty()) << "the map did not open";

    // View > Load Style Sheet..., then the path typed into the file dialog.
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "alt+v"});
    xdotool({"key", "l"});
    const QString fileDialog = waitForWindow("Load Style Sheet");
    if (fileDialog.isEmpty()) {
        stop();
        FAIL() << "no style sheet dialog";
    }
    xdotool({"windowfocus", "--sync", fileDialog});
    xdotool({"type", "--delay", "5", styles});
    xdotool({"key", "Return"});
    QTest::qWait(1000);
    screenshot(QStringLiteral("plotara-opened-%1x%2.png").arg(screen.width()).arg(screen.height()));

    // The last group (the borders) opened in the tree and its first line selected.
    xdotool({"mousemove", "--window", window, "60", "73", "click", "1"});
    xdotool({"key", "Tab", "End", "Right", "Down"});
    QTest::qWait(500);
    screenshot(
        QStringLiteral("plotara-selected-%1x%2.png").arg(screen.width()).arg(screen.height()));
    xdotool({"key", "Delete"});
    const QString question = waitForWindow("Delete Polyline");
    if (question.isEmpty()) {
        stop();
        FAIL() << "no delete question";
    }
    xdotool({"windowfocus", "--sync", question});
    xdotool({"key", "y"});
    xdotool({"windowfocus", "--sync", window});
    EXPECT_FALSE(waitForWindow("gulf-of-finland \\*").isEmpty())
        << "the deletion marks the map modified";
    xdotool({"key", "ctrl+z"});
    EXPECT_FALSE(waitForWindow("gulf-of-finland").isEmpty()) << "undo makes it clean again";
    xdotool({"key", "ctrl+shift+z"});
    EXPECT_FALSE(waitForWindow("gulf-of-finland \\*").isEmpty());
    xdotool({"key", "ctrl+s"});
    EXPECT_FALSE(waitForWindow("gulf-of-finland").isEmpty()) << "saved";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "alt+f"});
    xdotool({"key", "x"});
    EXPECT_TRUE(ended());
    EXPECT_EQ(program.exitCode(), 0);
    stop();

    EXPECT_EQ(readBytes(map + ".bak"), original);
    MapDocument saved;
    ASSERT_TRUE(saved.load(map));
    ASSERT_EQ(saved.mapData().groups.size(), 4);
    const QList<MapPolyline>& borders = before.group(3).polylines;
    EXPECT_EQ(saved.group(3).polylines.size(), borders.size() - 1);
    EXPECT_EQ(saved.group(3).polylines.value(0).coordinates, borders.value(1).coordinates)
        << "the first border line is the one deleted";
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(saved.group(g).polylines.size(), before.group(g).polylines.size());

    start();
    EXPECT_FALSE(waitForWindow("gulf-of-finland").isEmpty())
        << "the saved map opens again, unmodified";
    QTest::qWait(800);
    screenshot(
        QStringLiteral("plotara-reopened-%1x%2.png").arg(screen.width()).arg(screen.height()));
    xdotool({"windowfocus", "--sync", waitForWindow("gulf-of-finland")});
    xdotool({"key", "alt+f"});
    xdotool({"key", "x"});
    EXPECT_TRUE(ended());
    stop();
}
