// Start-up choices in process, and the whole program once as a child process.
#include "config.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

// Tests the start-up steps by direct calls, from identity, style and language to translators and
// splash screen, then launches a copy of the built program and reads the settings it writes. The
// identity is set before the splash is made, because the expected message carries the program's
// name and version. The child process is judged by its files: the keys it writes are compared with
// those a default Config saves. The last test looks for the documents that belong beside the
// executable.
TEST(Startup, IdentityStyleLanguageAndSplash)
{
    setApplicationIdentity();
    EXPECT_EQ(QCoreApplication::organizationName(), QLatin1String("Velmara"));
    EXPECT_EQ(QCoreApplication::applicationName(), QLatin1String("OrvexDisplay"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QLatin1String("Orvex Display"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QLatin1String("1.9.0"));
    EXPECT_EQ(splashMessage(), QLatin1String("Orvex Display 1.9.0"));

    const QStringList linux{QStringLiteral("Windows"), QStringLiteral("Fusion")};
    const QStringList withVista{QStringLiteral("windowsvista"), QStringLiteral("Windows"),
                                QStringLiteral("Fusion")};
    // The lower-case "fusion" among the results is the fallback's own spelling and not the stored
    // text, as the empty stored name yields it too. The stored "fusion" matches no key exactly, so
    // it gives "windowsvista" where that default exists and the fallback where it does not.
    const struct
    {
        const char* stored;
        QStringList keys;
        const char* chosen;
    } styles[] = {
        {"Fusion", linux, "Fusion"},
        {"Windows", linux, "Windows"},
        {"fusion", linux, "fusion"},       // case differs: default, then the fallback
        {"windowsvista", linux, "fusion"}, // the stored default is absent here
        {"", linux, "fusion"},
        {"fusion", withVista, "windowsvista"}, // case-sensitive: not "Fusion"
        {"windowsvista", withVista, "windowsvista"},
        {"Fusion", withVista, "Fusion"},
    };
    for (const auto& row : styles)
        EXPECT_EQ(chooseStyleName(QString::fromLatin1(row.stored), row.keys),
                  QLatin1String(row.chosen))
            << row.stored << " among " << row.keys.join(u',').toStdString();

    // An empty choice means the system's locale; a given name passes through unchanged, with or
    // without a country part.
    EXPECT_EQ(chooseLanguage(QString()), QLocale::system().name());
    EXPECT_EQ(chooseLanguage(QStringLiteral("de")), QLatin1String("de"));
    EXPECT_EQ(chooseLanguage(QStringLiteral("zh_CN")), QLatin1String("zh_CN"));
}

TEST(Startup, TranslationInTheWorkingDirectoryIsIgnored)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The cast gives null if the test runner created only a QCoreApplication, and the pointer is
    // dereferenced below.
    ASSERT_NE(app, nullptr);
    QTemporaryDir working;
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLANTED_QM),
                            working.filePath(QStringLiteral("orvexdisplay_xx.qm"))));
    const QString saved = QDir::currentPath();
    // The current directory is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    QDir::setCurrent(working.path());
    {
        // A QTranslator removes itself from the application when destroyed. The block therefore
        // keeps this pair out of the second half, and the second pair out of later tests.
        QTranslator qtTranslator;
        QTranslator programTranslator;
        installTranslators(*app, QStringLiteral("xx"), program.path(), qtTranslator,
                           programTranslator);
        EXPECT_TRUE(programTranslator.isEmpty());
        // translate() returns the source text when no installed translator knows it, so an
        // unchanged "Hello" means that the planted file had no effect.
        EXPECT_EQ(QCoreApplication::translate("Planted", "Hello"), QLatin1String("Hello"));
    }
    // The same file now lies in the program's folder and must be used. This proves that it is a
    // working translation, so the first half did not pass merely because the file was unreadable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLANTED_QM),
                            program.filePath(QStringLiteral("orvexdisplay_xx.qm"))));
    {
        QTranslator qtTranslator;
        QTranslator programTranslator;
        installTranslators(*app, QStringLiteral("xx"), program.path(), qtTranslator,
                           programTranslator);
        EXPECT_EQ(QCoreApplication::translate("Planted", "Hello"), QLatin1String("Rewritten"));
    }
    QDir::setCurrent(saved);
}

namespace {
// Where screenshots go when a run asks for them (scripts/screenshots).
QString screenshotDir()
{
    return qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
}
} // namespace

TEST(Startup, SplashShowsTheNameAndVersionInWhite)
{
    setApplicationIdentity();
    const std::unique_ptr<QSplashScreen> splash = makeSplash();
    EXPECT_FALSE(splash->pixmap().isNull());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    showSplash(*splash);
    EXPECT_EQ(splash->message(), QLatin1String("Orvex Display 1.9.0"));
    const QImage image = splash->grab().toImage();
    // The message sits in the bottom right corner; the picture has no white there.
    const QRect corner(image.width() * 2 / 3, image.height() * 3 / 4, image.width() / 3,
                       image.height() / 4);
    int white = 0;
    // QRect's bottom() and right() are the last row and column inside, hence the <=. A picture 400
    // high gives a corner from row 300 to row 399.
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            white += image.pixelColor(x, y).lightness() > 240;
    // A loose lower limit, as the exact number of bright pixels depends on the font and its
    // smoothing.
    EXPECT_GT(white, 20);
    if (!screenshotDir().isEmpty())
        image.save(screenshotDir() + QStringLiteral("/splash.png"));
}

namespace {
QStringList keysOf(const QString& path)
{
    // The file is opened anew on each call, so the polling below sees what the child has written
    // since the last look.
    return QSettings(path, QSettings::IniFormat).allKeys();
}
} // namespace

// The real program in portable mode: a first start leaves a complete settings
// file and no crash report.
TEST(Startup, FirstStartOfTheProgramWritesACompleteSettingsFile)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("orvexdisplay"));
    // The program is copied so that a data folder can lie beside it; its settings are then
    // expected in data/OrvexDisplay, apart from the user's own. QFile::copy keeps the permissions,
    // so the copy can be executed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DISPLAY_PROGRAM), program));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
    const QString config = dir.filePath(QStringLiteral("data/OrvexDisplay"));
    const QString settings = config + QStringLiteral("/orvexdisplay_settings.conf");
    // Only the switch that keeps the tile maps off the network is there before.
    ASSERT_TRUE(QDir().mkpath(config));
    // The temporary QSettings object writes its file when it is destroyed at the end of this
    // statement, well before the child starts.
    QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("mapTileService"), false);

    const QString reference = dir.filePath(QStringLiteral("reference.conf"));
    // Taking the expected keys from a default Config means that a newly added setting is covered
    // without a list to maintain here.
    ASSERT_TRUE(Config().save(reference));
    const QStringList expected = keysOf(reference);
    // all_of is true for an empty range, so without this check an empty reference would make the
    // wait below succeed at once.
    ASSERT_FALSE(expected.isEmpty());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Asked for a screenshot (under Xvfb), the program draws on the display.
    if (screenshotDir().isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The result is kept and checked only after the child has been stopped, so a timeout still
    // goes through the orderly shutdown. Only the presence of keys counts, not their values.
    const bool complete = QTest::qWaitFor(
        [&] {
            const QStringList keys = keysOf(settings);
            return std::all_of(expected.begin(), expected.end(),
                               [&](const QString& key) { return keys.contains(key); });
        },
        30000);
    // A program that wrote its settings and then quit or crashed would satisfy the wait above, but
    // not this.
    EXPECT_EQ(process.state(), QProcess::Running);
    if (complete && !screenshotDir().isEmpty())
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           screenshotDir() + QStringLiteral("/orvexdisplay.png")});
    // terminate() only asks the child to end, and kill() forces it after 10 s. The exit code is
    // not checked here.
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    EXPECT_TRUE(complete) << "keys written: " << keysOf(settings).size() << " of "
                          << expected.size();
    EXPECT_FALSE(QFile::exists(config + QStringLiteral("/orvexdisplay_crash.log")));
}

// "What's New?" and Help > Contents find their files beside the program.
TEST(Startup, ChangeLogAndManualLieBesideTheProgram)
{
    setApplicationIdentity();
    const QDir dir = QFileInfo(QStringLiteral(DISPLAY_PROGRAM)).dir();
    QFile changelog(dir.filePath(QStringLiteral("orvexdisplay-changelog.md")));
    ASSERT_TRUE(changelog.open(QIODevice::ReadOnly)) << changelog.fileName().toStdString();
    // The first line must name the current version, for example "# Orvex Display 1.9.0", so
    // raising the version without a new heading in the change log fails here.
    EXPECT_TRUE(changelog.readLine().startsWith("# Orvex Display " +
                                                QCoreApplication::applicationVersion().toUtf8()));
    QFile manual(dir.filePath(QStringLiteral("orvexdisplay-manual.html")));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
    const QByteArray html = manual.readAll();
    // The closing tag shows that the manual was not cut short; the ids are the sections it must
    // contain.
    for (const char* part : {"id=\"start\"", "id=\"replay\"", "id=\"live\"", "id=\"picture\"",
                             "id=\"keys\"", "</html>"})
        EXPECT_TRUE(html.contains(part)) << part;
}
