/*
 * Brings the display terminal up in a fixed order, runs its event loop and gives back the exit
 * code. The identity is set before the settings are loaded, because the settings file's name is
 * built from it; the settings then supply the style and the language, and both are applied before
 * the main window exists. The splash covers the time until the window is ready. Small functions
 * make the choices from plain arguments, and runDisplayTerminal passes them what it has loaded.
 */
#include "startup.h"

#include "apppaths.h"
#include "config.h"
#include "crashreport.h"
#include "mainwindow/mainwindow.h"
#include "memorypolicy.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSplashScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kMajor = 1;
constexpr int kMinor = 9;
constexpr int kPatch = 0;
const QString kDefaultStyle = QStringLiteral("windowsvista");
const QString kFallbackStyle = QStringLiteral("fusion");
} // namespace

// The application name also goes into the names of the settings file and the default secret key
// file and into the keychain service name, so a change here cuts the program off from what it
// stored earlier.
void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmara"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmara.com"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvexDisplay"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Orvex Display"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kPatch));
}

QString chooseStyleName(const QString& stored, const QStringList& factoryKeys)
{
    if (factoryKeys.contains(stored, Qt::CaseSensitive))
        return stored;
    if (factoryKeys.contains(kDefaultStyle, Qt::CaseSensitive))
        return kDefaultStyle;
    // Not checked against the keys: should it be lacking too, create() gives null and the caller
    // keeps Qt's own style.
    return kFallbackStyle;
}

QString chooseLanguage(const QString& stored)
{
    return stored.isEmpty() ? QLocale::system().name() : stored;
}

int installTranslators(QApplication& app, const QString& language, const QString& programDir,
                       QTranslator& qtTranslator, QTranslator& programTranslator)
{
    int installed = 0;
    // load() also tries shorter names, so de_DE finds qt_de.qm when there is no qt_de_DE.qm. The
    // application keeps only pointers, so both translators must outlive their use.
    if (qtTranslator.load(QStringLiteral("qt_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtTranslator);
        ++installed;
    }
    if (programTranslator.load(QStringLiteral("orvexdisplay_") + language, programDir)) {
        app.installTranslator(&programTranslator);
        ++installed;
    }
    return installed;
}

QString splashMessage()
{
    return QGuiApplication::applicationDisplayName() + u' ' +
           QCoreApplication::applicationVersion();
}

std::unique_ptr<QSplashScreen> makeSplash()
{
    // The resources live in a static library: register them before first use.
    Q_INIT_RESOURCE(orvexdisplay);
    return std::make_unique<QSplashScreen>(QPixmap(QStringLiteral(":resource/local/splash.png")),
                                           Qt::WindowStaysOnTopHint);
}

void showSplash(QSplashScreen& splash)
{
    splash.show();
    splash.setCursor(Qt::ArrowCursor);
    splash.showMessage(splashMessage(), Qt::AlignBottom | Qt::AlignRight, Qt::white);
}

int runDisplayTerminal(int argc, char** argv)
{
    installCrashReport();
    keepReleasedMemory();
    QApplication app(argc, argv);
    setApplicationIdentity();
    setCrashLog(crashLogPath(), QCoreApplication::applicationVersion());

    const QDir configDir(configDirPath());
    const QString settingsFile = configDir.absoluteFilePath(
        QCoreApplication::applicationName().toLower() + QStringLiteral("_settings.conf"));
    Config startupSettings;
    startupSettings.load(settingsFile);

    const QString styleName = chooseStyleName(startupSettings.displayStyle, QStyleFactory::keys());
    if (QStyle* style = QStyleFactory::create(styleName))
        QApplication::setStyle(style);

    QTranslator qtTranslator;
    QTranslator programTranslator;
    const QString language = chooseLanguage(startupSettings.displayLanguage);
    installTranslators(app, language, applicationDirPath(), qtTranslator, programTranslator);

    const std::unique_ptr<QSplashScreen> splash = makeSplash();
    showSplash(*splash);
    // No event loop runs yet; without this the splash might not be painted before the window's
    // construction holds the thread.
    QCoreApplication::processEvents();

    MainWindow window;
    window.show();
    window.init();
    splash->finish(&window);
    QCoreApplication::processEvents();

    const int code = QApplication::exec();
    if (window.dataThreadAbandoned()) {
        // The abandoned thread still runs in the engine: tearing down the
        // statics and the application under it could crash the exit.
        std::fflush(nullptr);
        // _Exit runs neither destructors nor atexit handlers and need not flush the standard
        // streams, hence the fflush before it.
        std::_Exit(code);
    }
    return code;
}
