#pragma once

#include <QtGlobal>

// The input as the main window sees it: whether an open request is out, the
// pause flag and the number that pairs the engine's answers with the latest
// request. Answers of older sessions are ignored.
class InputSession
{
public:
    bool working() const { return m_working; }
    bool paused() const { return m_paused; }
    quint64 id() const { return m_id; }

    // A new open request: the next session number.
    quint64 open()
    {
        m_working = true;
        m_paused = false;
        return ++m_id;
    }
    void setPaused(bool paused) { m_paused = paused; }
    // The user's stop, or the close at shutdown, before any confirmation.
    void stop() { m_working = m_paused = false; }

    // An open confirmation counts only for the latest session while the input
    // still works and the window is not closing.
    bool acceptOpened(quint64 session, bool closing) const
    {
        return session == m_id && m_working && !closing;
    }
    // An open failure or close confirmation of the latest session ends it.
    bool acceptEnded(quint64 session)
    {
        if (session != m_id)
            return false;
        stop();
        return true;
    }

private:
    bool m_working = false;
    bool m_paused = false;
    quint64 m_id = 0;
};
