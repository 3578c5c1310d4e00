#pragma once

// What whole-program tests under an X server (Xvfb) need: bounded helper
// tools, a screenshot of the root window, and the close a window manager sends.
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A helper tool, bounded: a tool that hangs is killed, never waited for.
inline QByteArray runTool(const QString& program, const QStringList& arguments,
                          int timeoutMs = 10000)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(1000);
        return {};
    }
    return tool.readAllStandardOutput();
}

inline QImage screenshot()
{
    return QImage::fromData(
        runTool(QStringLiteral("import"),
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
        "PNG");
}

// The first visible window of the program (its X class, the program's
// file name) whose title starts with the prefix
// and which is at least minWidth wide, polled within the bound. Titles are
// read one by one: a search by name misses Qt's UTF-8 titles.
inline QString findWindow(const QString& program, const QString& titlePrefix, int minWidth,
                          int timeoutMs)
{
    const QString xdotool = QStringLiteral("xdotool");
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            const QList<QByteArray> ids =
                runTool(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--class"), u'^' + program + u'$'})
                    .split('\n');
            for (const QByteArray& id : ids) {
                const QString title =
                    QString::fromUtf8(runTool(xdotool, {QStringLiteral("getwindowname"),
                                                        QString::fromLatin1(id.trimmed())})
                                          .trimmed());
                if (id.trimmed().isEmpty() || !title.startsWith(titlePrefix))
                    continue;
                const QByteArray geometry = runTool(xdotool, {QStringLiteral("getwindowgeometry"),
                                                              QStringLiteral("--shell"),
                                                              QString::fromLatin1(id.trimmed())});
                const qsizetype at = geometry.indexOf("WIDTH=");
                const int width =
                    at < 0 ? 0 : geometry.mid(at + 6, geometry.indexOf('\n', at) - at - 6).toInt();
                if (width >= minWidth) {
                    found = QString::fromLatin1(id.trimmed());
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// The X connection calls needed to send one client message, loaded at run
// time so the test binary does not link the X libraries.
class XcbClient
{
public:
    XcbClient()
    {
        m_library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!m_library)
            return;
        connect_ = reinterpret_cast<Connect>(dlsym(m_library, "xcb_connect"));
        hasError_ = reinterpret_cast<HasError>(dlsym(m_library, "xcb_connection_has_error"));
        internAtom_ = reinterpret_cast<InternAtom>(dlsym(m_library, "xcb_intern_atom"));
        internAtomReply_ =
            reinterpret_cast<InternAtomReply>(dlsym(m_library, "xcb_intern_atom_reply"));
        sendEvent_ = reinterpret_cast<SendEvent>(dlsym(m_library, "xcb_send_event"));
        flush_ = reinterpret_cast<Flush>(dlsym(m_library, "xcb_flush"));
        disconnect_ = reinterpret_cast<Disconnect>(dlsym(m_library, "xcb_disconnect"));
        if (!connect_ || !hasError_ || !internAtom_ || !internAtomReply_ || !sendEvent_ ||
            !flush_ || !disconnect_)
            return;
        m_connection = connect_(nullptr, nullptr);
        if (hasError_(m_connection)) {
            disconnect_(m_connection);
            m_connection = nullptr;
        }
    }
    ~XcbClient()
    {
        if (m_connection)
            disconnect_(m_connection);
        if (m_library)
            dlclose(m_library);
    }
    XcbClient(const XcbClient&) = delete;
    XcbClient& operator=(const XcbClient&) = delete;

    bool connected() const { return m_connection != nullptr; }

    // What a window manager sends when the user clicks the title bar's close button.
    bool sendDeleteWindow(std::uint32_t window)
    {
        const std::uint32_t protocols = atom("WM_PROTOCOLS");
        const std::uint32_t deleteWindow = atom("WM_DELETE_WINDOW");
        if (!protocols || !deleteWindow)
            return false;
        ClientMessage message{};
        message.responseType = 33; // ClientMessage
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data[0] = deleteWindow;
        message.data[1] = 0; // CurrentTime
        sendEvent_(m_connection, 0, window, 0, reinterpret_cast<const char*>(&message));
        return flush_(m_connection) > 0;
    }

private:
    // The X protocol's fixed 32-byte layouts.
    struct ClientMessage
    {
        std::uint8_t responseType;
        std::uint8_t format;
        std::uint16_t sequence;
        std::uint32_t window;
        std::uint32_t type;
        std::uint32_t data[5];
    };
    static_assert(sizeof(ClientMessage) == 32);
    struct AtomCookie
    {
        unsigned int sequence;
    };
    struct AtomReply
    {
        std::uint8_t responseType;
        std::uint8_t pad;
        std::uint16_t sequence;
        std::uint32_t length;
        std::uint32_t atom;
    };
    struct VoidCookie
    {
        unsigned int sequence;
    };
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using InternAtom = AtomCookie (*)(void*, std::uint8_t, std::uint16_t, const char*);
    using InternAtomReply = AtomReply* (*)(void*, AtomCookie, void**);
    using SendEvent = VoidCookie (*)(void*, std::uint8_t, std::uint32_t, std::uint32_t,
                                     const char*);
    using Flush = int (*)(void*);
    using Disconnect = void (*)(void*);

    std::uint32_t atom(const char* name)
    {
        const AtomCookie cookie =
            internAtom_(m_connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        AtomReply* reply = internAtomReply_(m_connection, cookie, nullptr);
        if (!reply)
            return 0;
        const std::uint32_t value = reply->atom;
        std::free(reply);
        return value;
    }

    void* m_library = nullptr;
    void* m_connection = nullptr;
    Connect connect_ = nullptr;
    HasError hasError_ = nullptr;
    InternAtom internAtom_ = nullptr;
    InternAtomReply internAtomReply_ = nullptr;
    SendEvent sendEvent_ = nullptr;
    Flush flush_ = nullptr;
    Disconnect disconnect_ = nullptr;
};
