/*
 * Runs a shutdown as a one-way sequence of hooks driven by the event loop. begin() either requests
 * the input close and leaves stop() to be called at the confirmation, or queues stop() itself. A
 * guard timer calls stop() if it has not run in time.
 */
#include "shutdownsequence.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

ShutdownSequence::ShutdownSequence(Hooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
}

void ShutdownSequence::setGuards(int confirmMs, int threadWaitMs)
{
    m_confirmMs = confirmMs;
    m_threadWaitMs = threadWaitMs;
}

void ShutdownSequence::begin(bool inputWorking)
{
    if (m_closing)
        return;
    m_closing = true;
    // Without an input there is no confirmation to await; the zero timer still lets begin() return
    // before the window closes.
    if (inputWorking)
        m_hooks.requestInputClose();
    else
        QTimer::singleShot(0, Qt::PreciseTimer, this, &ShutdownSequence::stop);
    QTimer::singleShot(m_confirmMs, Qt::CoarseTimer, this, [this] {
        if (!m_closing || m_stopped)
            return;
        m_hooks.log(
            LogLevel::Warning,
            QCoreApplication::translate(
                "MainWindow",
                "Data engine did not confirm the input close within 10 s, forcing shutdown."));
        stop();
    });
}

void ShutdownSequence::stop()
{
    if (m_stopped)
        return;
    m_hooks.disconnectEngine();
    if (!m_hooks.stopEngine(m_threadWaitMs)) {
        m_abandoned = true;
        m_hooks.log(
            LogLevel::Warning,
            QCoreApplication::translate(
                "MainWindow", "Data processing thread did not stop within 5 s, abandoning it."));
    }
    // Set before closeWindow(), so a close handler that asks stopped() gets true.
    m_stopped = true;
    m_hooks.closeWindow();
}

bool stopThread(QThread* thread, int waitMs)
{
    if (!thread)
        return true;
    // quit() only ends the thread's event loop; a slot that is running has to return first, hence
    // the bounded wait.
    thread->quit();
    return thread->wait(QDeadlineTimer(waitMs, Qt::CoarseTimer));
}
