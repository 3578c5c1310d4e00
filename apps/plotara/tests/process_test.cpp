// The built program as a user meets it on an X display: it opens a map given
// on the command line, loads a style sheet through its menu, deletes an element
// from the tree, undoes and redoes that, saves, quits, and shows the saved map
// when started again. Runs under xvfb-run (scripts/screenshots); acts as the
// user through xdotool and saves screenshots into $ORVEX_SCREENSHOT_DIR.
#include "mapstylesheet.h"
#include "plotarakit.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

QByteArray runTool(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        return {};
    }
    return tool.readAllStandardOutput();
}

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

// A small coast: a ragged shore line, the sea as an area, an island, a harbour
// label and two navigation aids, in classes of their own.
MapData coastMap()
{
    MapData map;
    map.name = QStringLiteral("coast");
    map.title = QStringLiteral("Coast");
    MapGroup sea;
    sea.name = QStringLiteral("Sea");
    sea.styleClass = QStringLiteral("water");
    MapGroup shore;
    shore.name = QStringLiteral("Shore");
    shore.styleClass = QStringLiteral("coast");
    QList<QGeoCoordinate> line;
    for (int i = 0; i <= 60; ++i) {
        const double lon = 23.5 + i * 0.025;
        line.append(at(60.0 + 0.04 * std::sin(i * 0.7) + 0.02 * std::sin(i * 2.3), lon));
    }
    shore.polylines = {{QStringLiteral("Mainland"), line}};
    QList<QGeoCoordinate> water = line;
    water.append(at(59.6, 25.0));
    water.append(at(59.6, 23.5));
    water.append(line.first());
    sea.polygons = {{QStringLiteral("Gulf"), water}};
    shore.polygons = {
        {QStringLiteral("Island"),
         {at(59.82, 24.1), at(59.86, 24.2), at(59.83, 24.32), at(59.79, 24.22), at(59.82, 24.1)}}};
    shore.labels = {{QStringLiteral("Harbour"), QStringLiteral("HARBOUR"), at(60.06, 24.3)}};
    MapGroup aids;
    aids.name = QStringLiteral("Aids");
    aids.styleClass = QStringLiteral("aid");
    aids.symbols = {{QStringLiteral("Light"), QStringLiteral("vor"), at(59.9, 24.6)},
                    {QStringLiteral("Buoy"), QStringLiteral("ndb"), at(59.75, 23.9)}};
    map.groups = {sea, shore, aids};
    return map;
}

void writeStyles(const QString& path)
{
    MapStyleSheet sheet;
    sheet.name = sheet.title = QStringLiteral("Coast styles");
    auto add = [&sheet](const char* name, QColor pen, QColor brush, int width) {
        MapStyleClass c{QLatin1String(name)};
        c.color = pen;
        c.pen = QPen(pen, width);
        c.brush = QBrush(brush);
        sheet.setStyleClass(c.name, c);
    };
    add("water", QColor(70, 130, 180), QColor(160, 200, 230), 1);
    add("coast", QColor(120, 80, 40), QColor(200, 190, 150), 2);
    add("aid", QColor(200, 40, 40), QColor(200, 40, 40), 1);
    ASSERT_TRUE(sheet.save(path, nullptr));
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
    const QString map = dir.filePath("coast.xml");
    writeXmlMap(map, coastMap());
    const QByteArray original = readBytes(map);
    const QString styles = dir.filePath("coast.mss");
    writeStyles(styles);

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
    const QString window = waitForWindow("coast");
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

    // Filter the tree down to the harbour label, select it and delete it.
    xdotool({"mousemove", "--window", window, "60", "73", "click", "1"});
    xdotool({"type", "Harbour"});
    xdotool({"key", "Tab", "Down", "Right", "Down"});
    QTest::qWait(500);
    screenshot(
        QStringLiteral("plotara-selected-%1x%2.png").arg(screen.width()).arg(screen.height()));
    xdotool({"key", "Delete"});
    const QString question = waitForWindow("Delete Label");
    if (question.isEmpty()) {
        stop();
        FAIL() << "no delete question";
    }
    xdotool({"windowfocus", "--sync", question});
    xdotool({"key", "y"});
    xdotool({"windowfocus", "--sync", window});
    EXPECT_FALSE(waitForWindow("coast \\*").isEmpty()) << "the deletion marks the map modified";
    xdotool({"key", "ctrl+z"});
    EXPECT_FALSE(waitForWindow("coast").isEmpty()) << "undo makes it clean again";
    xdotool({"key", "ctrl+shift+z"});
    EXPECT_FALSE(waitForWindow("coast \\*").isEmpty());
    xdotool({"key", "ctrl+s"});
    EXPECT_FALSE(waitForWindow("coast").isEmpty()) << "saved";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "alt+f"});
    xdotool({"key", "x"});
    EXPECT_TRUE(ended());
    EXPECT_EQ(program.exitCode(), 0);
    stop();

    EXPECT_EQ(readBytes(map + ".bak"), original);
    MapDocument saved;
    ASSERT_TRUE(saved.load(map));
    EXPECT_TRUE(saved.group(1).labels.isEmpty());
    EXPECT_EQ(saved.group(1).polygons.size(), 1);

    start();
    EXPECT_FALSE(waitForWindow("coast").isEmpty()) << "the saved map opens again, unmodified";
    QTest::qWait(800);
    screenshot(
        QStringLiteral("plotara-reopened-%1x%2.png").arg(screen.width()).arg(screen.height()));
    xdotool({"windowfocus", "--sync", waitForWindow("coast")});
    xdotool({"key", "alt+f"});
    xdotool({"key", "x"});
    EXPECT_TRUE(ended());
    stop();
}
