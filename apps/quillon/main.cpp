/*
 * Sets the application's names, version, icon and style, then shows the main window and returns
 * the event loop's exit code.
 */
#include "mainwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmara"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmara.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(1).arg(0).arg(0));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resource/icons/database.svg")));
    QApplication::setStyle(QStringLiteral("fusion"));

    auto window = std::make_unique<MainWindow>();
    window->show();
    const int code = QApplication::exec();
    // Widgets must be destroyed while the QApplication still exists, so the window goes first.
    window.reset();
    app.reset();
    return code;
}
