// The message log under floods: repeated lines folded with their count,
// distinct lines bounded per period, start-up lines kept, the view following
// the newest line, and the event loop never starved.
#include "windowkit.h"

#include "mainwindow/messagelog.h"
#include "pipeline/logfilter.h"

#include "catalex_library.h"
#include "wendrel.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <thread>

using namespace windowkit;

namespace {

struct FakeClock
{
    qint64 ms = 0;
    MessagePane::Clock clock()
    {
        return [this] { return ms; };
    }
};

QStringList lines(const QPlainTextEdit& view)
{
    return view.toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// The count a summary line gives, or -1.
qint64 summedUp(const QString& line)
{
    static const QRegularExpression summary(QStringLiteral(" \\((\\d+) more like this in"));
    const QRegularExpressionMatch match = summary.match(line);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST(MessagePane, RepeatedLinesFoldIntoOneLinePerKindAndPeriod)
{
    QPlainTextEdit view;
    FakeClock time;
    MessagePane pane(&view, time.clock());
    for (int i = 0; i < 20; ++i)
        pane.add(LogLevel::Info,
                 QStringLiteral("start-up line %1 of the program").arg(QChar(u'a' + i)));

    // 100,000 lines of three kinds over 30 s: the category, the FRN and the
    // octet count change, the kind does not.
    const int floodLines = 100000;
    for (int i = 0; i < floodLines; ++i) {
        time.ms += 3 * (i % 100 == 0 ? 100 : 0) / 10; // 30 s in all
        switch (i % 3) {
        case 0:
            pane.add(LogLevel::Critical,
                     QStringLiteral("UAP STD: Unknown category %1").arg(i % 256));
            break;
        case 1:
            pane.add(LogLevel::Critical,
                     QStringLiteral("UAP CAT048: Undefined FRN %1").arg(i % 40));
            break;
        default:
            pane.add(LogLevel::Warning, QStringLiteral("A block of %1 octets was dropped.").arg(i));
            break;
        }
    }
    time.ms += MessagePane::FoldPeriodMs;
    pane.sweep();
    time.ms += MessagePane::FoldPeriodMs;
    pane.sweep();

    const QStringList shown = lines(view);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(shown.at(i).endsWith(
            QStringLiteral("] start-up line %1 of the program").arg(QChar(u'a' + i))));
    // Per kind: the first lines, then one line per 10 s of the flood.
    EXPECT_LE(shown.size(), 20 + 3 * (MessagePane::ShownPerKind + 4))
        << shown.join('\n').toStdString();
    qint64 counted = 0;
    int firsts = 0;
    for (const QString& line : shown.mid(20)) {
        const qint64 n = summedUp(line);
        if (n < 0)
            ++firsts;
        else
            counted += n;
    }
    EXPECT_EQ(firsts, 3 * MessagePane::ShownPerKind);
    EXPECT_EQ(counted + firsts, floodLines);
    EXPECT_EQ(pane.foldedLines(), quint64(floodLines - firsts));
    EXPECT_TRUE(shown.at(20).startsWith(QLatin1String("[CRITICAL][")));
    EXPECT_TRUE(shown.at(20).endsWith(QLatin1String("] UAP STD: Unknown category 0")));

    // Once the kind has been quiet for a period, its next line shows at once.
    pane.add(LogLevel::Critical, QStringLiteral("UAP STD: Unknown category 7"));
    EXPECT_TRUE(lines(view).last().endsWith(QLatin1String("] UAP STD: Unknown category 7")));
}

TEST(MessagePane, DistinctKindsAreBoundedPerPeriodAndCounted)
{
    QPlainTextEdit view;
    FakeClock time;
    MessagePane pane(&view, time.clock());
    // Texts that differ in their letters are kinds of their own.
    const auto text = [](int n) {
        QString name;
        for (int k = 0; k < 4; ++k, n /= 26)
            name.append(QChar(u'a' + n % 26));
        return QStringLiteral("sender %1 said something").arg(name);
    };
    const int total = 100000;
    for (int i = 0; i < total; ++i)
        pane.add(LogLevel::Warning, text(i));
    time.ms += MessagePane::FoldPeriodMs;
    pane.sweep();
    const QStringList shown = lines(view);
    ASSERT_EQ(shown.size(), MessagePane::NewKindsPerPeriod + 1);
    EXPECT_TRUE(shown.last().endsWith(
        QStringLiteral("] %1 more messages of other kinds in the last 10 s were not shown.")
            .arg(total - MessagePane::NewKindsPerPeriod)))
        << shown.last().toStdString();
}

// Hours of distinct lines: the view keeps the newest 10,000.
TEST(MessagePane, TheViewKeepsItsNewestLines)
{
    QPlainTextEdit view;
    view.setMaximumBlockCount(10000);
    FakeClock time;
    MessagePane pane(&view, time.clock());
    for (int period = 0; period < 60; ++period) {
        for (int i = 0; i < MessagePane::NewKindsPerPeriod; ++i)
            pane.add(LogLevel::Info,
                     QStringLiteral("period %1 kind ").arg(period) + QString(i + 1, u'k'));
        pane.flush();
        time.ms += MessagePane::FoldPeriodMs;
        pane.sweep();
    }
    EXPECT_EQ(view.blockCount(), 10000);
    EXPECT_TRUE(view.document()->lastBlock().text().endsWith(
        QStringLiteral("] period 59 kind ") + QString(MessagePane::NewKindsPerPeriod, u'k')));
}

TEST(MessagePane, LinesBeyondABatchWaitForTheNextOne)
{
    QPlainTextEdit view;
    MessagePane pane(&view);
    for (int i = 0; i < MessagePane::DirectLinesPerBatch + 30; ++i)
        pane.add(LogLevel::Info,
                 QStringLiteral("line %1 of its own kind").arg(QChar(u'A' + i % 26)) +
                     QString(i / 26, u'x'));
    EXPECT_EQ(view.blockCount(), MessagePane::DirectLinesPerBatch);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.blockCount() == MessagePane::DirectLinesPerBatch + 30; }));
}

TEST(MessagePane, FollowsTheNewestLineUnlessScrolledUp)
{
    QPlainTextEdit view;
    view.resize(400, 120);
    MessagePane pane(&view);
    // Filled while hidden, as at start-up, then shown: the end is in view.
    const auto fill = [&](int count, const char* prefix) {
        for (int i = 0; i < count; ++i) {
            pane.add(LogLevel::Info,
                     QStringLiteral("%1 line ").arg(QLatin1String(prefix)) + QString(i + 1, u'a'));
            pane.flush();
        }
    };
    fill(40, "hidden");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }));
    fill(10, "shown");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());

    // The user scrolls up: new lines leave the view where it is.
    bar->setValue(0);
    fill(10, "later");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    fill(10, "again");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// 100,000 lines queued from a library thread as fast as it can: the GUI
// thread's timers keep running between them.
TEST(MessagePane, AFloodFromAnotherThreadDoesNotStarveTheEventLoop)
{
    freshSettings();
    MainWindow window;
    window.init();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* view = child<QPlainTextEdit>(window, "txtLog");
    QCoreApplication::processEvents();
    const QString startUp = view->toPlainText();
    ASSERT_TRUE(startUp.contains(QLatin1String("initilized.")));

    QElapsedTimer since;
    since.start();
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, since.elapsed() - lastTick);
        lastTick = since.elapsed();
    });
    ticker.start(20);
    std::atomic<bool> sent{false};
    std::thread library([&] {
        for (int i = 0; i < 100000; ++i)
            asterixLogHandler(
                3,
                QStringLiteral("UAP STD: Unknown category %1").arg(i % 256).toUtf8().constData());
        sent = true;
    });
    const bool drained = QTest::qWaitFor(
        [&] {
            return sent &&
                   view->document()->lastBlock().text().contains(QLatin1String("Unknown category"));
        },
        60000);
    library.join();
    QTest::qWait(200);
    EXPECT_TRUE(drained);
    EXPECT_LT(longestGap, 1000) << "ms without a timer event";
    EXPECT_TRUE(view->toPlainText().startsWith(startUp));
    EXPECT_LT(view->blockCount(), 100);
}

// Below the threshold a library line is not even converted: the bridges ask
// first, on the library's thread. The Mode S library's lines show at Debug, so
// while Debug is hidden that library formats none of them, errors included.
TEST(MessagePane, TheThresholdIsKnownOnEveryThread)
{
    using velmara::modes::Log;
    freshSettings();
    MainWindow window;
    EXPECT_FALSE(logLevelShown(LogLevel::Debug));
    EXPECT_TRUE(logLevelShown(LogLevel::Info));
    EXPECT_FALSE(Log::enabled(Log::Error));
    // The ASTERIX library's levels are one below the log's.
    EXPECT_EQ(ast_library_log_threshold(), AST_LOG_INFO);
    window.setLogThreshold(int(LogLevel::Debug));
    EXPECT_TRUE(logLevelShown(LogLevel::Debug));
    EXPECT_TRUE(Log::enabled(Log::Info));
    EXPECT_FALSE(Log::enabled(Log::Debug));
    EXPECT_EQ(ast_library_log_threshold(), AST_LOG_DEBUG);
    // The debug functions ask the library for its debug lines as well.
    setModeSLogThreshold(Log::Debug);
    EXPECT_TRUE(Log::enabled(Log::Debug));
    EXPECT_EQ(ast_library_log_threshold(), AST_LOG_DEBUG);
    window.setLogThreshold(int(LogLevel::Info));
    EXPECT_FALSE(Log::enabled(Log::Error));
    EXPECT_EQ(ast_library_log_threshold(), AST_LOG_INFO);
    setModeSLogThreshold(Log::Info);
    EXPECT_FALSE(Log::enabled(Log::Error));
    window.setLogThreshold(int(LogLevel::Critical));
    EXPECT_EQ(ast_library_log_threshold(), AST_LOG_CRITICAL);
    window.setLogThreshold(int(LogLevel::None));
    EXPECT_EQ(ast_library_log_threshold(), AST_LOG_DEBUG);
    window.setLogThreshold(int(LogLevel::Info));
    // A line the decoder gives while it tries whether octets are a block is a note.
    auto* view = child<QPlainTextEdit>(window, "txtLog");
    const int before = view->blockCount();
    {
        const DecoderTrial trial;
        asterixLogHandler(3, "UAP STD: Unknown category 9");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(view->blockCount(), before);
}

// A thread that logs faster than the GUI thread takes lines fills a bounded
// queue and one waiting delivery; the rest is dropped and said in one line.
TEST(MessagePane, AFloodWaitsInABoundedQueueAndItsDropIsReported)
{
    freshSettings();
    MainWindow window;
    window.init();
    QCoreApplication::processEvents();
    auto* view = child<QPlainTextEdit>(window, "txtLog");
    LogRelay* relay = LogRelay::instance();
    ASSERT_EQ(relay->waiting(), 0);

    struct Deliveries : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::MetaCall;
            return false;
        }
    } deliveries;
    relay->installEventFilter(&deliveries);

    const int flood = 200000;
    std::thread library([&] {
        for (int i = 0; i < flood; ++i)
            relay->post(i == flood / 2 ? LogLevel::Critical : LogLevel::Info,
                        QStringLiteral("flood line %1").arg(i));
    });
    library.join();
    EXPECT_LE(relay->waiting(), LogRelay::MaxWaitingLines + 1);

    QCoreApplication::processEvents();
    relay->removeEventFilter(&deliveries);
    EXPECT_EQ(deliveries.count, 1);
    EXPECT_EQ(relay->waiting(), 0);
    // Of the dropped lines, the one with the highest level is shown with the
    // count of the others.
    const QString report = view->toPlainText().section(u'\n', -1);
    EXPECT_TRUE(report.startsWith(QLatin1String("[CRITICAL]"))) << report.toStdString();
    const QString dropped = QString::number(flood - LogRelay::MaxWaitingLines - 1) +
                            QStringLiteral(" more lines dropped");
    EXPECT_TRUE(report.endsWith(QStringLiteral("flood line %1 (%2)").arg(flood / 2).arg(dropped)))
        << report.toStdString();

    // The next line finds an empty queue and goes its usual way.
    relay->post(LogLevel::Warning, QStringLiteral("after the flood"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->toPlainText().endsWith(QLatin1String("after the flood")));
}

} // namespace
