#include "mainwindow.h"

#include "apppaths.h"
#include "uistate.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSysInfo>

Q_LOGGING_CATEGORY(lcMainWindow, "orvex.mainwindow")

namespace {
const QString kGroup = QStringLiteral("MainWindow");
const QString kGeometryKey = QStringLiteral("windowGeometry");
const QString kStateKey = QStringLiteral("windowState");
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_settingsPath(settingsFilePath())
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    resize(1024, 768);
}

MainWindow::~MainWindow()
{
    writeUiState(kGroup, kGeometryKey, saveGeometry());
    writeUiState(kGroup, kStateKey, saveState());
}

void MainWindow::init()
{
    const QByteArray geometry = readUiState(kGroup, kGeometryKey);
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray state = readUiState(kGroup, kStateKey);
    if (!state.isEmpty())
        restoreState(state);

    logStartupFacts();
    qCInfo(lcMainWindow).noquote() << "Config dir: " + QDir::toNativeSeparators(configDirPath());
    qCInfo(lcMainWindow).noquote() << "Loading configuration: " + QDir::toNativeSeparators(m_settingsPath);
    if (!m_config.load(m_settingsPath))
        qCWarning(lcMainWindow).noquote() << tr("Cannot read the settings file %1").arg(m_settingsPath);
    if (!m_config.save(m_settingsPath))
        qCWarning(lcMainWindow).noquote() << tr("Cannot write the settings file %1").arg(m_settingsPath);
}

void MainWindow::logStartupFacts() const
{
    qCInfo(lcMainWindow).noquote() << QCoreApplication::applicationName() + u' ' +
                                          QCoreApplication::applicationVersion();
    qCInfo(lcMainWindow).noquote() << "Platform: " + QSysInfo::prettyProductName() + u' ' +
                                          QSysInfo::currentCpuArchitecture();
    qCInfo(lcMainWindow).noquote() << "Qt run-time: " + QString::fromLatin1(qVersion());
    qCInfo(lcMainWindow).noquote() << "Process: " + QString::number(QCoreApplication::applicationPid());
    qCInfo(lcMainWindow).noquote() << "Location: " + QDir::toNativeSeparators(applicationDirPath());
    qCInfo(lcMainWindow).noquote() << "Working directory: " + QDir::toNativeSeparators(QDir::currentPath());
    qCInfo(lcMainWindow).noquote() << "Portable mode: " + QString::fromLatin1(isPortableMode() ? "yes" : "no");
}
