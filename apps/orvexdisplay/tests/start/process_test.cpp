// The built program as a user meets it on an X display: it replays the start
// sample after Start, draws track symbols, and a close answered with Yes ends
// it cleanly and leaves its settings and window state behind. Runs under
// scripts/screenshots' xvfb-run; acts as the user through xdotool (XTEST) and
// a WM_DELETE_WINDOW message, the close a window manager would send.
#include "config.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A helper tool, bounded: a tool that hangs is killed, never waited for.
QByteArray runTool(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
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

QImage screenshot()
{
    return QImage::fromData(
        runTool(QStringLiteral("import"),
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
        "PNG");
}

int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     40;
        }
    return count;
}

// The first visible window of the program whose title starts with the prefix
// and which is at least minWidth wide, polled within the bound. Titles are
// read one by one: a search by name misses Qt's UTF-8 titles.
QString findWindow(const QString& titlePrefix, int minWidth, int timeoutMs)
{
    const QString xdotool = QStringLiteral("xdotool");
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            const QList<QByteArray> ids =
                runTool(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--class"), QStringLiteral("^orvexdisplay$")})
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

// Kills the program at the end whatever the test's outcome.
struct ChildGuard
{
    QProcess& process;
    ~ChildGuard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

void writeStartSettings(const QString& path, const QString& sample)
{
    // The settings scripts/start prepares: only these keys, the rest default.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(QStringLiteral("[General]\n"
                              "mapTileService=false\n"
                              "mapTileVisible=false\n"
                              "inputComm=2\n"
                              "inputFileName=%1\n"
                              "inputFileAutoRewind=true\n"
                              "processorType=1\n"
                              "processorModeSEncapsulation=beast\n"
                              "sensorType=adsb\n"
                              "sensorName=Start sample receiver\n"
                              "sensorLocation=594424.00N0322212.00E\n"
                              "displayCenterCoordinate=594424N0322212E\n")
                   .arg(sample)
                   .toUtf8());
}

} // namespace

TEST(Process, ReplaysTheStartSampleThenAUsersCloseEndsItCleanly)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display: this test runs under xvfb-run (scripts/screenshots)";
    for (const char* tool : {"xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    XcbClient x;
    if (!x.connected())
        GTEST_SKIP() << "cannot connect to the X display through libxcb";

    const QString sample =
        QStringLiteral(ORVEX_TEST_SOURCE_DIR "/../../resources/samples/capture.reb");
    ASSERT_TRUE(QFile::exists(sample)) << sample.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    const QString settings = config + QStringLiteral("/orvexdisplay_settings.conf");
    writeStartSettings(settings, QFileInfo(sample).absoluteFilePath());

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(DISPLAY_PROGRAM), {});
    ChildGuard guard{process};
    ASSERT_TRUE(process.waitForStarted(10000));

    // The splash screen bears the program's name too, but is far narrower.
    const QString window = findWindow(QStringLiteral("Orvex Display"), 600, 30000);
    ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
    // Found by its name too, which tools read from WM_NAME.
    EXPECT_TRUE(
        runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                            QStringLiteral("^Orvex Display$")})
            .split('\n')
            .contains(window.toLatin1()));
    // The splash screen closes after the main window shows and takes the
    // keyboard focus with it: act only once the main window is alone.
    const auto visibleWindows = [] {
        return runTool(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--class"), QStringLiteral("^orvexdisplay$")})
            .trimmed();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWindows() == window.toLatin1(); }, 30000))
        << "main window " << window.toStdString()
        << ", visible: " << visibleWindows().toStdString();
    const QColor symbol = Config().trackSymbolColor;
    const int before = pixelsNear(screenshot(), symbol);

    // Start through the File menu, as the toolbar button has no shortcut.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")});
    // The menu opens as a window of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleWindows().contains('\n'); }, 10000))
        << "the File menu did not open";
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    QImage shot;
    int symbolPixels = 0;
    const bool drawn = QTest::qWaitFor(
        [&] {
            shot = screenshot();
            symbolPixels = pixelsNear(shot, symbol);
            return symbolPixels > before + 60;
        },
        30000);
    if (const QString shots = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR"); !shots.isEmpty())
        shot.save(shots + QStringLiteral("/orvexdisplay-process.png"));
    EXPECT_TRUE(drawn) << "track-symbol pixels: " << symbolPixels << ", before Start: " << before;
    ASSERT_EQ(process.state(), QProcess::Running);

    // While input runs a close asks first; No keeps the program running.
    ASSERT_TRUE(x.sendDeleteWindow(window.toUInt()));
    QString question = findWindow(QStringLiteral("Exit"), 0, 10000);
    ASSERT_FALSE(question.isEmpty()) << "no question on close while input runs";
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("n")});
    EXPECT_FALSE(process.waitForFinished(1000));
    EXPECT_EQ(process.state(), QProcess::Running);

    ASSERT_TRUE(x.sendDeleteWindow(window.toUInt()));
    question = findWindow(QStringLiteral("Exit"), 0, 10000);
    ASSERT_FALSE(question.isEmpty()) << "no question on the second close";
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("y")});
    // The close waits at most 10 s for the engine and 5 s for its thread.
    ASSERT_TRUE(process.waitForFinished(20000)) << "still running after Yes";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    const QString reference = dir.filePath(QStringLiteral("reference.conf"));
    ASSERT_TRUE(Config().save(reference));
    const QStringList expected = QSettings(reference, QSettings::IniFormat).allKeys();
    QSettings written(settings, QSettings::IniFormat);
    const QStringList keys = written.allKeys();
    for (const QString& key : expected)
        EXPECT_TRUE(keys.contains(key)) << "missing key " << key.toStdString();
    // The user's own choices survive the write-back.
    EXPECT_EQ(written.value(QStringLiteral("inputFileName")).toString(),
              QFileInfo(sample).absoluteFilePath());
    EXPECT_EQ(written.value(QStringLiteral("sensorName")).toString(),
              QStringLiteral("Start sample receiver"));

    QSettings uiState(config + QStringLiteral("/orvexdisplay_uistate.conf"), QSettings::IniFormat);
    uiState.beginGroup(QStringLiteral("MainWindow"));
    for (const char* key :
         {"windowGeometry", "windowState", "trackListGeometry", "alertListGeometry", "logGeometry"})
        EXPECT_FALSE(uiState.value(QString::fromLatin1(key)).toByteArray().isEmpty())
            << "MainWindow/" << key << " not written";
    EXPECT_FALSE(QFile::exists(config + QStringLiteral("/orvexdisplay_crash.log")));
}
