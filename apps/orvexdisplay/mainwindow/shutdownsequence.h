#pragma once

#include "loglevel.h"

#include <QObject>
#include <QString>

#include <functional>

class QThread;

// The orderly end of the data thread when the main window closes: the input is
// closed first when one works, a guard forces the stop when the engine does not
// confirm, and the thread gets a bounded time to finish.
class ShutdownSequence : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void()> requestInputClose; // queued close to the engine
        std::function<void()>
            disconnectEngine; // nothing of the engine reaches the window after this
        std::function<bool(int waitMs)> stopEngine; // false when the thread was abandoned
        std::function<void()> closeWindow;
        std::function<void(LogLevel, const QString&)> log;
    };

    explicit ShutdownSequence(Hooks hooks, QObject* parent = nullptr);

    // Guard times; the defaults are 10 s for the confirmation and 5 s for the thread.
    void setGuards(int confirmMs, int threadWaitMs);

    bool closing() const { return m_closing; }
    bool stopped() const { return m_stopped; }
    bool abandoned() const { return m_abandoned; }

    // Starts the sequence; with an input working the engine is asked to close
    // it and the sequence goes on at its confirmation (stop()).
    void begin(bool inputWorking);
    // Stops the data thread once and closes the window.
    void stop();

private:
    Hooks m_hooks;
    int m_confirmMs = 10000;
    int m_threadWaitMs = 5000;
    bool m_closing = false;
    bool m_stopped = false;
    bool m_abandoned = false;
};

// Quits a thread and waits at most waitMs for it; false when it still runs.
bool stopThread(QThread* thread, int waitMs);
