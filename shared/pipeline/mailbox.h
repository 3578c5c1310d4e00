#pragma once

#include <QSharedPointer>

#include <mutex>

// The slot through which the data thread hands its latest result to the GUI
// thread: a newer post replaces an unread one. The lock is a standard mutex so
// that thread checkers see the hand-over.
template <typename T>
class Mailbox
{
public:
    struct Letter
    {
        QSharedPointer<const T> value; // null before the first post
        quint64 sequence = 0;          // posts so far
    };

    // Publishes an object that nobody changes afterwards. The replaced one is
    // released inside the lock.
    void post(QSharedPointer<const T> value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value.swap(value);
        ++m_sequence;
        value.reset();
    }

    // The latest object and the number of posts so far; a jump of more than one
    // since the last read counts missed publications.
    Letter read() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Letter{m_value, m_sequence};
    }

private:
    mutable std::mutex m_mutex;
    QSharedPointer<const T> m_value;
    quint64 m_sequence = 0;
};
