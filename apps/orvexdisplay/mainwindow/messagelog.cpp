#include "messagelog.h"

#include "mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

QString logLevelName(int level)
{
    static const char* const names[] = {"NONE    ", "DEBUG   ", "INFO    ",
                                        "WARNING ", "CRITICAL", "PANIC   "};
    return QString::fromLatin1(level >= 0 && level <= 5 ? names[level] : "UNKNOWN ");
}

QString formatLogLine(int level, const QDateTime& localTime, const QString& message)
{
    return QStringLiteral("[%1][%2] %3")
        .arg(logLevelName(level))
        .arg(localTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
        .arg(message);
}

LogLevel asterixLogLevel(int libraryLevel)
{
    return libraryLevel >= 0 && libraryLevel <= 4 ? LogLevel(libraryLevel + 1) : LogLevel::Debug;
}

bool debugMarkerExists(const QString& programFilePath)
{
    const QFileInfo program(programFilePath);
    const QString base = program.fileName().section(u'.', 0, 0);
    return QFileInfo::exists(program.dir().filePath(base + QStringLiteral(".dbg")));
}

bool isDebugMode()
{
    static const bool debug = debugMarkerExists(QCoreApplication::applicationFilePath());
    return debug;
}

LogRelay* LogRelay::instance()
{
    static LogRelay* const relay = new LogRelay;
    return relay;
}

void LogRelay::setWindow(MainWindow* window)
{
    m_window = window;
}

void LogRelay::post(LogLevel level, const QString& text)
{
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection, Q_ARG(int, int(level)),
                              Q_ARG(QString, text));
}

void LogRelay::deliver(int level, const QString& text)
{
    if (m_window)
        m_window->showLog(LogLevel(level), text);
}

void asterixLogHandler(int level, const char* text)
{
    LogRelay::instance()->post(asterixLogLevel(level), text ? QString::fromUtf8(text) : QString());
}

void ModeSLogHandler::log(velmara::modes::Log::Level, const std::string& text)
{
    LogRelay::instance()->post(LogLevel::Debug, QString::fromStdString(text));
}
