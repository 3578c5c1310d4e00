// The close sequence against a fake engine on its own thread that confirms the
// input close, stays silent, or blocks its thread; guard times are shortened.
#include "mainwindow/shutdownsequence.h"

#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Lives on the data thread; its close confirmation is a queued call back.
class FakeEngine : public QObject
{
public:
    enum Behaviour
    {
        Confirms,
        Silent,
        Blocks
    };
    explicit FakeEngine(Behaviour behaviour) : m_behaviour(behaviour) {}
    QSemaphore release; // a blocked engine waits for this
    // Called on the data thread by the Confirms engine. The test fills it in before the request is
    // queued, and the disconnect hook later swaps in an empty function.
    std::function<void()> inputClosed;

    void closeInput()
    {
        if (m_behaviour == Confirms)
            inputClosed();
        else if (m_behaviour == Blocks)
            release.acquire();
    }

private:
    Behaviour m_behaviour;
};

// What the hooks leave behind, in call order. The events are joined with spaces and compared as
// one string, so a missing, extra or misplaced step fails the case.
struct Observed
{
    QStringList events;
    bool windowClosed = false;
};
} // namespace

TEST(ShutdownSequence, AgainstAnEngineThatConfirmsStaysSilentOrBlocks)
{
    const struct
    {
        const char* story;
        FakeEngine::Behaviour behaviour;
        bool inputWorking;
        const char* events;
        bool abandoned;
    } cases[] = {
        {"no input: stops at once", FakeEngine::Silent, false, "disconnect stop close", false},
        {"engine confirms", FakeEngine::Confirms, true, "request disconnect stop close", false},
        {"engine silent: the guard forces the stop", FakeEngine::Silent, true,
         "request WARNING:Data engine did not confirm the input close within 10 s, forcing "
         "shutdown. "
         "disconnect stop close",
         false},
        {"engine blocks its thread: abandoned", FakeEngine::Blocks, true,
         "request WARNING:Data engine did not confirm the input close within 10 s, forcing "
         "shutdown. "
         "disconnect stop WARNING:Data processing thread did not stop within 5 s, abandoning it. "
         "close",
         true},
    };
    for (const auto& c : cases) {
        auto* thread = new QThread;
        auto* engine = new FakeEngine(c.behaviour);
        // The engine has no parent, which moveToThread requires. From here on it belongs to the
        // data thread, and the finished signal has it deleted there, so the test does not delete
        // it itself.
        engine->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, engine, &QObject::deleteLater);
        thread->start();

        Observed run;
        ShutdownSequence::Hooks hooks;
        ShutdownSequence* sequence = nullptr;
        // Queued, so closeInput runs on the data thread and the hook returns at once; a direct
        // call would hang the test thread in the Blocks case.
        hooks.requestInputClose = [&] {
            run.events << QStringLiteral("request");
            QMetaObject::invokeMethod(
                engine, [engine] { engine->closeInput(); }, Qt::QueuedConnection);
        };
        hooks.disconnectEngine = [&] {
            run.events << QStringLiteral("disconnect");
            engine->inputClosed = [] {};
        };
        hooks.stopEngine = [&](int waitMs) {
            run.events << QStringLiteral("stop");
            return stopThread(thread, waitMs);
        };
        hooks.closeWindow = [&] {
            run.events << QStringLiteral("close");
            run.windowClosed = true;
        };
        hooks.log = [&](LogLevel level, const QString& text) {
            // Plus binds tighter than the stream operator, so prefix and text make one entry. A
            // level other than Warning would show as "?:", which no expected string contains.
            run.events << (level == LogLevel::Warning ? QStringLiteral("WARNING:")
                                                      : QStringLiteral("?:")) +
                              text;
        };
        ShutdownSequence shutdown(std::move(hooks));
        sequence = &shutdown;
        // The waits shrink to 150 and 100 ms, yet the expected warnings still say 10 s and 5 s:
        // the texts are fixed and do not follow the guards.
        shutdown.setGuards(150, 100);
        // Set before the request leaves, so the data thread only reads it.
        engine->inputClosed = [sequence] {
            // Runs on the data thread; the queued call carries stop back to the thread the
            // sequence lives on.
            QMetaObject::invokeMethod(sequence, &ShutdownSequence::stop, Qt::QueuedConnection);
        };

        shutdown.begin(c.inputWorking);
        shutdown.begin(c.inputWorking); // a second close request changes nothing
        EXPECT_TRUE(shutdown.closing());
        EXPECT_FALSE(run.windowClosed) << c.story; // never inside the close request itself
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.windowClosed; }, 5000)) << c.story;
        EXPECT_EQ(run.events.join(u' '), QLatin1String(c.events)) << c.story;
        EXPECT_TRUE(shutdown.stopped());
        EXPECT_EQ(shutdown.abandoned(), c.abandoned) << c.story;

        QTest::qWait(200); // past the guard: it finds the sequence ended
        EXPECT_EQ(run.events.count(QStringLiteral("stop")), 1) << c.story;
        // The abandoned thread still sits in acquire. One release lets closeInput return, after
        // which the quit asked for by stopThread can end the event loop; destroying a QThread that
        // still runs would abort the program.
        if (c.abandoned) {
            engine->release.release();
            ASSERT_TRUE(thread->wait(5000));
        }
        delete thread;
    }
}
