/*
 * Sets up the Qt application, shows the main window and runs the event loop until the program
 * ends.
 */
#include "startup.h"

#include "plotarawindow.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#include <memory>

int runPlotara(int argc, char** argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    // Set before the window is built, so that code running in its constructor already finds these
    // names.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmara"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmara.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Plotara"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Plotara"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(1).arg(0).arg(0));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resource/icons/bootstrap/map.svg")));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));

    auto window = std::make_unique<StaticPlotaraWindow>();
    window->show();
    if (argc > 1)
        window->openMapFile(QString::fromLocal8Bit(argv[1]));
    const int result = app->exec();
    // Widgets need a living QApplication, so the window is destroyed before it.
    window.reset();
    app.reset();
    return result;
}
