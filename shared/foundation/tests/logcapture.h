/*
 * Installs its own Qt message handler for the life of an object and puts the former one back at
 * the end. The handler is a plain function without an object, so it finds the list to append to
 * through one static pointer that the constructor sets.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the Qt log lines written while it lives.
class LogCapture
{
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    // How many lines contain the text.
    qsizetype count(const QString& text) const { return m_lines.filter(text).size(); }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (current())
            current()->m_lines.append(message);
    }

    QtMessageHandler m_previous;
    QStringList m_lines;
};
