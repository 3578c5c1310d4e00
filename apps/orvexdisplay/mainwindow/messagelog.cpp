/*
 * Takes log lines from library callbacks on any thread to the GUI thread and keeps a flood of them
 * from swamping the text view. The handlers drop lines below the shown level and post the rest to
 * LogRelay, whose mutex guards a bounded queue that deliver() empties into the window. MessagePane
 * counts repeats by kind: add() shows or counts a line, sweep() turns the counts into summaries,
 * and both write through show(), which batches the appends.
 */
#include "messagelog.h"

#include "mainwindow.h"

#include "pipeline/logfilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QThread>

#include <utility>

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

// Library level 2 becomes 3, which logLevelName prints as WARNING.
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

MessagePane::MessagePane(QPlainTextEdit* view, Clock clock)
    : QObject(view), m_view(view), m_clock(std::move(clock))
{
    if (!m_clock) {
        // The default clock counts from construction, so setting the system time does not stretch
        // or cut a fold period.
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        m_clock = [started] { return started->elapsed(); };
    }
    m_periodStartMs = m_clock();
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(BatchMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &MessagePane::flush);
    m_sweepTimer.setInterval(1000);
    connect(&m_sweepTimer, &QTimer::timeout, this, &MessagePane::sweep);

    // Following is the user's choice: scrolling away from the end stops it,
    // scrolling back to the end takes it up again.
    QScrollBar* bar = m_view->verticalScrollBar();
    // Changes made while m_appending is set come from the pane, not the user, and must not switch
    // following off.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!m_appending)
            m_follow = value >= bar->maximum();
    });
    // The range also changes without new lines, for example on a resize; a following view is then
    // moved to the new end.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_follow) {
            m_appending = true;
            bar->setValue(maximum);
            m_appending = false;
        }
    });
}

// "Track 12 lost" and "Track 4711 lost" at one level give the same key, so they count as one kind.
QString MessagePane::kindOf(LogLevel level, const QString& message)
{
    QString kind;
    kind.reserve(message.size() + 2);
    kind.append(QChar(u'0' + int(level) % 10));
    kind.append(u'|');
    for (const QChar c : message)
        if (!c.isDigit())
            kind.append(c);
    return kind;
}

bool MessagePane::add(LogLevel level, const QString& message)
{
    const qint64 now = m_clock();
    // This must come before the lookup, because sweep() can erase kinds and would invalidate the
    // iterator. It also renews the allowance for new kinds when the sweep timer is stopped.
    if (now - m_periodStartMs >= FoldPeriodMs)
        sweep();
    const QString key = kindOf(level, message);
    const auto found = m_kinds.find(key);
    if (found != m_kinds.end() && found->shown < ShownPerKind) {
        ++found->shown;
        show(level, message);
        return true;
    }
    // Ten lines of a new kind within one period give three shown lines and a repeats count of 7,
    // with only the newest text kept for the summary.
    if (found != m_kinds.end()) {
        ++found->repeats;
        found->latest = message;
        ++m_foldedLines;
        return false;
    }
    // Kinds beyond the limit get no entry, so a stream of ever different messages cannot grow the
    // table without bound; sweep() reports them as one total.
    if (m_newKinds >= NewKindsPerPeriod) {
        ++m_otherKinds;
        ++m_foldedLines;
        return false;
    }
    ++m_newKinds;
    m_kinds.insert(key, Kind{level, now, 1, 0, QString()});
    if (!m_sweepTimer.isActive())
        m_sweepTimer.start();
    show(level, message);
    return true;
}

void MessagePane::sweep()
{
    const qint64 now = m_clock();
    for (auto it = m_kinds.begin(); it != m_kinds.end();) {
        if (now - it->periodStartMs < FoldPeriodMs) {
            ++it;
            continue;
        }
        // A kind with nothing counted is forgotten, so its next line is shown at once as a new
        // kind.
        if (it->repeats == 0) {
            it = m_kinds.erase(it);
            continue;
        }
        // Still coming: one line for the period, and the kind stays folded.
        show(it->level, it->latest + tr(" (%1 more like this in the last %2 s)")
                                         .arg(it->repeats)
                                         .arg((now - it->periodStartMs) / 1000));
        // Leaving the allowance used up means that further lines are only counted; the kind must
        // pass a period without any before it is shown directly again.
        it->shown = ShownPerKind;
        it->repeats = 0;
        it->latest.clear();
        it->periodStartMs = now;
        ++it;
    }
    if (now - m_periodStartMs >= FoldPeriodMs) {
        if (m_otherKinds > 0)
            show(LogLevel::Warning, tr("%1 more messages of other kinds in the last %2 s were "
                                       "not shown.")
                                        .arg(m_otherKinds)
                                        .arg((now - m_periodStartMs) / 1000));
        m_otherKinds = 0;
        m_newKinds = 0;
        m_periodStartMs = now;
    }
    if (m_kinds.isEmpty())
        m_sweepTimer.stop();
    flush();
}

void MessagePane::show(LogLevel level, const QString& text)
{
    const QString line = formatLogLine(int(level), QDateTime::currentDateTime(), text);
    // A line goes straight to the view only if none waits, otherwise it would overtake older ones.
    // Of 60 lines arriving before the next flush, 50 are appended at once and 10 wait.
    if (m_pending.isEmpty() && m_directLines < DirectLinesPerBatch) {
        ++m_directLines;
        append({line});
    } else {
        m_pending.append(line);
    }
    if (!m_batchTimer.isActive())
        m_batchTimer.start();
}

void MessagePane::flush()
{
    m_directLines = 0;
    // With nothing waiting the timer is left stopped, and the next show() starts it again.
    if (m_pending.isEmpty())
        return;
    append(m_pending);
    m_pending.clear();
    m_batchTimer.start();
}

void MessagePane::append(const QStringList& lines)
{
    m_appending = true;
    m_view->appendPlainText(lines.join(u'\n'));
    m_appending = false;
    // Moving to the maximum after the flag is cleared is harmless, since the handler then sets
    // m_follow to true, which it already is.
    if (m_follow) {
        QScrollBar* bar = m_view->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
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

// One delivery waits in the GUI thread's queue at a time, for all lines posted
// until it runs: a flood costs that queue one event, and this one its bound.
void LogRelay::post(LogLevel level, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    // Only the post that finds the relay empty queues a delivery; deliver() empties it under the
    // same lock, so the next post wakes it again.
    const bool wake = m_waiting.isEmpty() && m_dropped == 0;
    if (m_waiting.size() < MaxWaitingLines) {
        m_waiting.append(Line{level, text});
    } else {
        // On equal levels the later line replaces the kept one. If an info, a critical and a
        // warning line are dropped, the critical one is kept and deliver() adds "2 more", not
        // counting the kept line itself.
        if (m_dropped == 0 || int(level) >= int(m_kept.level))
            m_kept = Line{level, text};
        ++m_dropped;
    }
    lock.unlock();
    if (wake)
        QMetaObject::invokeMethod(this, &LogRelay::deliver, Qt::QueuedConnection);
}

int LogRelay::waiting() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_waiting.size()) + (m_dropped > 0 ? 1 : 0);
}

void LogRelay::deliver()
{
    QList<Line> lines;
    Line kept;
    quint64 dropped = 0;
    {
        // The lines are taken out under the lock but shown after it is released: posting threads
        // need not wait for the view, and a post made from within showLog cannot deadlock on this
        // non-recursive mutex.
        const QMutexLocker lock(&m_mutex);
        lines.swap(m_waiting);
        kept = std::move(m_kept);
        m_kept = Line{};
        dropped = std::exchange(m_dropped, 0);
    }
    // Without a window the lines taken are discarded, but the relay is already empty, so later
    // posts still queue a delivery.
    if (!m_window)
        return;
    for (const Line& line : std::as_const(lines))
        m_window->showLog(line.level, line.text);
    if (dropped > 1)
        kept.text += tr(" (%1 more lines dropped)").arg(dropped - 1);
    if (dropped > 0)
        m_window->showLog(kept.level, kept.text);
}

// A line nobody would see is dropped before it is converted or queued. What
// the library says while the decoder tries whether octets are a block is a
// note of the search.
void asterixLogHandler(int level, const char* text)
{
    const LogLevel mapped = inDecoderTrial() ? LogLevel::Debug : asterixLogLevel(level);
    if (!logLevelShown(mapped))
        return;
    // The conversion copies the text, so the library's buffer need not outlive this call.
    LogRelay::instance()->post(mapped, text ? QString::fromUtf8(text) : QString());
}

void ModeSLogHandler::log(velmara::modes::Log::Level, const std::string& text)
{
    if (!logLevelShown(LogLevel::Debug))
        return;
    LogRelay::instance()->post(LogLevel::Debug, QString::fromStdString(text));
}
