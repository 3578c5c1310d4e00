// The built editor as a user meets it on an X display: it reopens two
// databases, a double click edits a sensor, the find window finds it, and a
// close followed by a new start shows the edit with one backup beside the
// file. Runs under scripts/screenshots' xvfb-run; acts through xdotool (XTEST)
// and the close message a window manager sends.
#include "quillontestkit.h"
#include "tests/xdisplaykit.h"

#include <QProcessEnvironment>
#include <QTest>

namespace {

const QString xdotool = QStringLiteral("xdotool");

// Fixes the program name for the searches below. The leading :: is needed because this function
// hides the global one of the same name. An empty result means no such window appeared in time.
QString findWindow(const QString& titlePrefix, int minWidth, int timeoutMs)
{
    return ::findWindow(QStringLiteral("quillon"), titlePrefix, minWidth, timeoutMs);
}

// The centre of the tree's selected row: the pixels of the selection colour.
QPoint selectedRow(const QImage& shot)
{
    // A pixel counts when its three channel differences add up to less than 30. For example (50,
    // 150, 190) differs by 2 + 10 + 8 = 20 and counts, while (60, 150, 190) reaches 30 and does
    // not.
    const QColor highlight(48, 140, 198);
    // Grows to the bounding box of the matching pixels, so text drawn over the row leaves no gap
    // that matters. Only the left half of the screen is scanned.
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width() / 2; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                    std::abs(c.blue() - highlight.blue()) <
                30)
                box |= QRect(x, y, 1, 1);
        }
    // Without a matching pixel the box stays empty and its centre is (0, 0), which the caller
    // detects with isNull().
    return box.center();
}

// Writes the picture only when the environment names a directory for it; otherwise the test runs
// the same and leaves no pictures.
void saveShot(const QImage& shot, const char* name)
{
    if (const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR"); !shots.isEmpty())
        shot.save(shots + u'/' + QString::fromLatin1(name));
}

// Ends the child on every way out of a scope, including the early return of a failed ASSERT.
// Declare it after its process, so that it is destroyed first while the reference is still valid.
// A child that has already finished is left alone.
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

// Runs the program twice on the same files and settings. The first run edits, searches and closes;
// the second must reopen both databases. What the program did is read back from the database, the
// settings file and the backup.
TEST(QuillonProcess, EditFindCloseAndReopen)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display: run under xvfb-run (scripts/screenshots)";
    // Each tool is tried once: no version text or no picture skips the test rather than failing
    // it.
    if (runTool(xdotool, {QStringLiteral("version")}).isEmpty() || screenshot().isNull())
        GTEST_SKIP() << "xdotool or ImageMagick's import is missing";
    XcbClient x;
    if (!x.connected())
        GTEST_SKIP() << "cannot connect to the X display";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sensors = dir.filePath(QStringLiteral("sensors.json"));
    const QString north = dir.filePath(QStringLiteral("north.json"));
    // Works on a copy, so the edit never reaches the sample itself.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SAMPLE_DATABASE), sensors));
    ASSERT_TRUE(
        writeDatabase(north, {makeSensor(SensorInfo::Mlat, QStringLiteral("North MLAT"), 7, 8),
                              makeSensor(SensorInfo::Sdps, QStringLiteral("North SDPS"), 7, 9)}));
    // Read before the program starts, to be compared with the backup at the end.
    const QByteArray original = readAll(sensors);
    const QString config = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    const QString settingsPath = config + QStringLiteral("/quillon_settings.conf");
    {
        // The inner scope matters: destroying the settings object writes the file, which must be
        // complete before the program reads it. The sample copy comes first, since its first
        // sensor is the one edited below.
        QSettings settings(settingsPath, QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("openDatabases"), 2);
        settings.setArrayIndex(0);
        settings.setValue(QStringLiteral("path"), sensors);
        settings.setArrayIndex(1);
        settings.setValue(QStringLiteral("path"), north);
        settings.endArray();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform set for the test itself, such as offscreen, must not pass to the child, whose
    // windows have to appear on the X display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Points the child at the settings written above instead of the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);

    const QByteArray screen = runTool(xdotool, {QStringLiteral("getdisplaygeometry")}).trimmed();
    // Starts the program and returns its main window's id, or an empty string if none appears
    // within 30 seconds. The minimum width of 600 passes over smaller windows with the same title
    // prefix. The child's output is forwarded to the test's.
    const auto start = [&](QProcess& process) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(QUILLON_PROGRAM), {});
        const QString window = findWindow(QStringLiteral("Quillon"), 600, 30000);
        if (!window.isEmpty()) {
            // The whole screen, as a controller would use it.
            const QList<QByteArray> size = screen.split(' ');
            runTool(xdotool, {QStringLiteral("windowmove"), window, QStringLiteral("0"),
                              QStringLiteral("0")});
            runTool(xdotool,
                    {QStringLiteral("windowsize"), window, QString::fromLatin1(size.value(0)),
                     QString::fromLatin1(size.value(1))});
            // Gives the program time to lay out and repaint at the new size before a screenshot is
            // taken.
            QTest::qWait(800);
        }
        return window;
    };

    {
        QProcess process;
        ChildGuard guard{process};
        const QString window = start(process);
        ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
        const QImage first = screenshot();
        saveShot(first, "quillon-start.png");

        // The first sensor of the first database is selected: edit it by a double click.
        const QPoint row = selectedRow(first);
        ASSERT_FALSE(row.isNull()) << "no selected row on the screen";
        runTool(xdotool,
                {QStringLiteral("mousemove"), QString::number(row.x()), QString::number(row.y())});
        // Two clicks of the left button 100 ms apart, close enough to count as one double click.
        runTool(xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                          QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("1")});
        const QString dialog = findWindow(QStringLiteral("Edit Sensor"), 0, 10000);
        ASSERT_FALSE(dialog.isEmpty()) << "the edit dialog did not open";
        // Keys go to whichever window has the focus, so each change of window waits for the focus
        // before typing.
        runTool(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
        // Selects the old text of the focused field, so that typing replaces it instead of adding
        // to it.
        runTool(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+a")});
        runTool(xdotool, {QStringLiteral("type"), QStringLiteral("Pulkovo receiver")});
        saveShot(screenshot(), "quillon-edit.png");
        runTool(xdotool, {QStringLiteral("key"), QStringLiteral("Return")});
        // The file is written by another process, so it is polled for up to 10 seconds rather than
        // read once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return sensorNames(sensors).contains(QStringLiteral("Pulkovo receiver")); },
            10000))
            << sensorNames(sensors).join(u',').toStdString();
        // The old name must be gone too: the sensor was renamed, not added a second time.
        EXPECT_FALSE(sensorNames(sensors).contains(QStringLiteral("Start sample receiver")));

        // Find by the radar's SIC, then by the new name.
        runTool(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        runTool(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+f")});
        const QString find = findWindow(QStringLiteral("Find Sensor"), 0, 10000);
        ASSERT_FALSE(find.isEmpty()) << "the find window did not open";
        runTool(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), find});
        runTool(xdotool, {QStringLiteral("type"), QStringLiteral("0x81")});
        QTest::qWait(300);
        saveShot(screenshot(), "quillon-find-sic.png");
        runTool(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+a")});
        runTool(xdotool, {QStringLiteral("type"), QStringLiteral("pulkovo")});
        QTest::qWait(300);
        saveShot(screenshot(), "quillon-find.png");

        // Asks the window to close instead of killing the process, so the program can go through
        // its normal exit and store its settings.
        ASSERT_TRUE(x.sendDeleteWindow(window.toUInt()));
        EXPECT_TRUE(process.waitForFinished(10000)) << "the close did not end the program";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    // The close kept both databases open for the next start, which shows the edit.
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        // Read only after the program has ended. The count and the second path show that both
        // databases were kept in their order.
        ASSERT_EQ(settings.beginReadArray(QStringLiteral("openDatabases")), 2);
        settings.setArrayIndex(1);
        EXPECT_EQ(settings.value(QStringLiteral("path")).toString(), north);
        settings.endArray();
    }
    {
        QProcess process;
        ChildGuard guard{process};
        const QString window = start(process);
        ASSERT_FALSE(window.isEmpty()) << "the main window did not appear again";
        EXPECT_TRUE(findWindow(QStringLiteral("Warning"), 0, 500).isEmpty())
            << "a database failed to reopen";
        saveShot(screenshot(), "quillon-reopen.png");
        ASSERT_TRUE(x.sendDeleteWindow(window.toUInt()));
        EXPECT_TRUE(process.waitForFinished(10000));
    }
    EXPECT_TRUE(sensorNames(sensors).contains(QStringLiteral("Pulkovo receiver")));
    const QStringList backups = backupsIn(dir.path());
    // Stops here on any other count, since the lines below need a first element. One backup after
    // two runs also shows that the second run, which edited nothing, made none.
    ASSERT_EQ(backups.size(), 1) << backups.join(u',').toStdString();
    EXPECT_TRUE(backups.first().startsWith(QStringLiteral("sensors_backup_")));
    // The backup holds the bytes from before the edit, not the edited content.
    EXPECT_EQ(readAll(dir.filePath(backups.first())), original);
}

} // namespace
