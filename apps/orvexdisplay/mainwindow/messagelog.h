#pragma once

#include "loglevel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "wendrel.h"

class MainWindow;
class QPlainTextEdit;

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

// The GUI-thread end of the log bridges of the libraries and the data engine.
// It lives as long as the process, so another thread never touches the window:
// it posts here, and the window pointer is tested in the GUI thread, where the
// window dies. What waits for the GUI thread is bounded: beyond it lines are
// dropped, and the one of them with the highest level is shown with their count.
class LogRelay : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxWaitingLines = 1000;

    // Created on first use in the GUI thread; never freed.
    static LogRelay* instance();
    void setWindow(MainWindow* window);
    // Callable from any thread: queues the line for the window.
    void post(LogLevel level, const QString& text);
    // Lines queued and not yet delivered.
    int waiting() const;

private:
    struct Line
    {
        LogLevel level = LogLevel::None;
        QString text;
    };
    LogRelay() = default;
    void deliver();

    QPointer<MainWindow> m_window;
    mutable QMutex m_mutex;
    QList<Line> m_waiting;
    Line m_kept; // of the dropped lines, the one shown for them
    quint64 m_dropped = 0;
};

// The text view of the message log under any rate of lines. The first lines
// of a kind (its level and text with the digits left out) show at once; more
// of that kind within 10 s are counted and summed up in one line when the
// 10 s are over, and while they keep coming that line is all there is. Lines are appended in
// batches, and the view follows the newest line unless the user has scrolled away from it.
class MessagePane : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>; // milliseconds, only ever forward
    static constexpr qint64 FoldPeriodMs = 10000;
    // Lines of one kind shown before the rest of the period is counted.
    static constexpr int ShownPerKind = 3;
    // New kinds shown per fold period; lines of further kinds are counted.
    static constexpr int NewKindsPerPeriod = 200;
    // Lines appended at once before the rest waits for the next batch.
    static constexpr int DirectLinesPerBatch = 50;
    static constexpr int BatchMs = 100;

    explicit MessagePane(QPlainTextEdit* view, Clock clock = {});
    // Shows the line or folds it; true when it was shown rather than counted.
    bool add(LogLevel level, const QString& message);
    // Ends the fold periods that are over and appends what waits.
    void sweep();
    // Appends what waits now.
    void flush();
    // Lines counted into a summary instead of shown, since the start.
    quint64 foldedLines() const { return m_foldedLines; }

    static QString kindOf(LogLevel level, const QString& message);

private:
    struct Kind
    {
        LogLevel level = LogLevel::None;
        qint64 periodStartMs = 0;
        int shown = 0;
        quint64 repeats = 0;
        QString latest;
    };
    void show(LogLevel level, const QString& text);
    void append(const QStringList& lines);

    QPlainTextEdit* m_view;
    Clock m_clock;
    QHash<QString, Kind> m_kinds;
    qint64 m_periodStartMs = 0; // of the count of new kinds
    int m_newKinds = 0;
    quint64 m_otherKinds = 0; // lines of kinds beyond the count, this period
    quint64 m_foldedLines = 0;
    QStringList m_pending;
    int m_directLines = 0;
    bool m_follow = true;
    bool m_appending = false;
    QTimer m_batchTimer;
    QTimer m_sweepTimer;
};

// The ASTERIX library's log sink.
void asterixLogHandler(int level, const char* text);

// The Mode S library's log sink: every line at DEBUG level.
class ModeSLogHandler : public velmara::modes::LogHandler
{
public:
    void log(velmara::modes::Log::Level level, const std::string& text) override;
};
