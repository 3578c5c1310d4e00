#pragma once

#include "loglevel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include "wendrel.h"

class MainWindow;

// The eight-character name of a level, "UNKNOWN " outside 0 to 5.
QString logLevelName(int level);
// "[level][yyyy-MM-dd hh:mm:ss] message"; the message is substituted last, so
// "%1" in it stays as it is.
QString formatLogLine(int level, const QDateTime& localTime, const QString& message);
// The log level of an ASTERIX library line: one higher, DEBUG outside 0 to 4.
LogLevel asterixLogLevel(int libraryLevel);

// True when an entry named after the program file (its name up to the first
// dot) followed by ".dbg" lies beside the program; read once per process.
bool isDebugMode();
// The same test for a given program file; isDebugMode caches its answer.
bool debugMarkerExists(const QString& programFilePath);

// The GUI-thread end of the library log bridges. It lives as long as the
// process, so a library thread never touches the window: it posts here, and
// the window pointer is tested in the GUI thread, where the window dies.
class LogRelay : public QObject
{
    Q_OBJECT

public:
    // Created on first use in the GUI thread; never freed.
    static LogRelay* instance();
    void setWindow(MainWindow* window);
    // Callable from any thread: queues the line for the window.
    void post(LogLevel level, const QString& text);

private slots:
    void deliver(int level, const QString& text);

private:
    LogRelay() = default;
    QPointer<MainWindow> m_window;
};

// The ASTERIX library's log sink.
void asterixLogHandler(int level, const char* text);

// The Mode S library's log sink: every line at DEBUG level.
class ModeSLogHandler : public velmara::modes::LogHandler
{
public:
    void log(velmara::modes::Log::Level level, const std::string& text) override;
};
