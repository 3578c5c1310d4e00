/*
 * Checks that playback files, XML lists of channels with a begin and an end time, are saved and
 * loaded correctly. One test sends channels through a save and a load and compares the fields, one
 * follows the text that describes the ASTERIX options, and one loads hand-written XML with odd or
 * broken content. The files lie in the fixture's temporary folder, against which relative
 * recording paths are resolved.
 */
#include "testsupport.h"

#include "playbackfile.h"

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

class Playback : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The description holds <, > and &, so a save that did not escape them would give XML that cannot
// be loaded again.
ChannelInfo channel(quint16 id, const QString& file, const char* address, quint16 port)
{
    ChannelInfo c;
    c.id = id;
    c.name = QStringLiteral("Radar %1").arg(id);
    c.description = QStringLiteral("channel <%1> & co").arg(id);
    c.file = QFileInfo(file);
    c.mcastAddress = QHostAddress(QString::fromLatin1(address));
    c.mcastPort = port;
    return c;
}

TEST_F(Playback, SaveAndLoadKeepEveryChannelField)
{
    // The values sit at the edges: the largest id and port, port 1, an IPv6 address, and a
    // recording outside the folder of the playback file.
    QList<ChannelInfo> channels = {
        channel(1, path("rec/a.reb"), "239.1.1.1", 8600),
        channel(65535, QStringLiteral("/elsewhere/b.rex"), "239.1.1.2", 65535),
        channel(3, path("c.ast"), "ff02::1", 1),
    };
    // The identifier is the modify flag, SAC and SIC. The timestamp is the modify flag, now, delay
    // and jitter.
    channels[0].asterix.identifier = {true, 25, 201};
    channels[1].asterix.timestamp = {true, false, -20, 3};
    channels[2].asterix.identifier = {true, 1, 2};
    channels[2].asterix.timestamp = {true, true, 5, -7};

    PlaybackFile saved;
    saved.setChannels(channels);
    saved.setBeginTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    saved.setEndTime(QDateTime(QDate(2024, 1, 2), QTime(4, 4, 5)));
    ASSERT_TRUE(saved.saveToFile(path("p.mcp")));
    const QString text = QString::fromUtf8(readBytes(path("p.mcp")));
    // The recording lies below the playback file's folder and is stored relative to it, although
    // it was given as an absolute path.
    EXPECT_TRUE(text.contains(QLatin1String("<file>rec/a.reb</file>")));
    EXPECT_TRUE(text.contains(QLatin1String("<frame>none</frame>")));
    EXPECT_TRUE(text.contains(QLatin1String("<begin>2024-01-02 03:04:05</begin>")));

    PlaybackFile loaded;
    MessageLog log;
    ASSERT_TRUE(loaded.loadFromFile(path("p.mcp")));
    EXPECT_EQ(loaded.getBeginTime(), saved.getBeginTime());
    EXPECT_EQ(loaded.getEndTime(), saved.getEndTime());
    ASSERT_EQ(loaded.getChannels().size(), channels.size());
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const ChannelInfo& a = channels[i];
        const ChannelInfo& b = loaded.getChannels()[i];
        EXPECT_EQ(b.id, a.id);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.description, a.description);
        EXPECT_EQ(b.file.absoluteFilePath(), a.file.absoluteFilePath());
        EXPECT_EQ(b.mcastAddress, a.mcastAddress);
        EXPECT_EQ(b.mcastPort, a.mcastPort);
        // The description joins the identifier and time options in one text. It leaves out a part
        // whose modify flag is off, so now is compared separately.
        EXPECT_EQ(b.asterix.description(), a.asterix.description()) << i;
        EXPECT_EQ(b.asterix.timestamp.now, a.asterix.timestamp.now) << i;
    }
    EXPECT_EQ(loaded.getChannels()[1].asterix.description(), QStringLiteral("Time=Orig+20±3"));
    EXPECT_TRUE(log.contains(QStringLiteral("Load 3 channels")));

    // Loading again replaces the list.
    ASSERT_TRUE(loaded.loadFromFile(path("p.mcp")));
    // Appending instead of replacing would give 6 channels.
    EXPECT_EQ(loaded.getChannels().size(), 3);
}

TEST_F(Playback, DescriptionsOfTheAsterixOptions)
{
    // One object is changed step by step, so each expected text builds on the settings made before
    // it.
    ChannelInfo::Asterix a;
    EXPECT_FALSE(a.modify());
    EXPECT_EQ(a.description(), QStringLiteral("N/A"));
    a.identifier = {true, 1, 2};
    EXPECT_EQ(a.description(), QStringLiteral("SAC/SIC=1/2"));
    // The delay appears with its sign turned round: 5 gives Orig-5, and -20 below gives Now+20.
    // The jitter is shown without a sign, so -3 reads as ±3.
    a.timestamp = {true, false, 5, -3};
    EXPECT_EQ(a.description(), QStringLiteral("SAC/SIC=1/2 Time=Orig-5±3"));
    // Clearing the flag removes the SAC/SIC part from the text although the values 1 and 2 are
    // still set.
    a.identifier.modify = false;
    a.timestamp = {true, true, -20, 0};
    EXPECT_EQ(a.description(), QStringLiteral("Time=Now+20±0"));
}

// The begin time is written with a T, not with the blank that saving uses. It does not parse, yet
// the file still loads and the time is left invalid.
const QByteArray head = "<?xml version=\"1.0\"?><recordings><version>1</version>"
                        "<begin>2024-01-02T03:04:05</begin><end/><channels>";
const QByteArray tail = "</channels></recordings>";

TEST_F(Playback, HandWrittenFiles)
{
    // Numbers that do not fit or do not parse are no error: the id 70000 keeps its low 16 bits,
    // 70000 - 65536 = 4464, and the jitter abc becomes 0. The base Now with a capital N does not
    // set now.
    const QByteArray first = "<channel><id>70000</id><name>A</name><file>a.reb</file>"
                             "<mcast><address>239.1.1.1</address><port>8600</port></mcast>"
                             "<asterix><timestamp><base>Now</base><delay>-100</delay>"
                             "<jitter>abc</jitter></timestamp></asterix></channel>";
    // The unknown element has a child of its own, so it must be skipped as a whole for the address
    // and port after it to be read.
    const QByteArray second = "<channel><id>abc</id><vendor><x>1</x></vendor>"
                              "<mcast><address>239.1.1.2</address><port>8601</port></mcast>"
                              "</channel>";
    const QByteArray third = "<channel><id>3</id></channel>";
    // The two suffix rows hold content that would load under a plain .mcp name, so the file name
    // alone decides. The syntax error comes after a complete channel, which must not reach the
    // list either.
    const struct
    {
        const char* what;
        const char* name;
        QByteArray bytes;
        bool loads;
        int channels;
    } cases[] = {
        {"unknown element skipped, later channels read", "u.mcp",
         head + first + second + third + tail, true, 3},
        {"version 2", "v.mcp", QByteArray(head).replace("<version>1", "<version>2") + tail, false,
         0},
        {"syntax error", "s.mcp", head + first + "<channel><id>4</name>" + tail, false, 0},
        {"not a playback file", "n.mcp", "<index><version>1</version></index>", false, 0},
        {"other suffix", "p.xml", head + first + tail, false, 0},
        {"two suffixes", "p.old.mcp", head + first + tail, false, 0},
    };
    for (const auto& c : cases) {
        writeBytes(path(c.name), c.bytes);
        PlaybackFile file;
        // This entry shows what a load does to the list: a successful one replaces it, and a
        // failed one leaves exactly this one channel.
        file.getChannels().append(ChannelInfo());
        MessageLog log;
        EXPECT_EQ(file.loadFromFile(path(c.name)), c.loads) << c.what;
        // A failed load leaves what was held.
        EXPECT_EQ(file.getChannels().size(), c.loads ? c.channels : 1) << c.what;
        if (!c.loads)
            continue;
        const QList<ChannelInfo>& list = file.getChannels();
        EXPECT_EQ(list[0].id, quint16(70000 & 0xFFFF));
        EXPECT_EQ(list[0].file.absoluteFilePath(), path("a.reb"));
        EXPECT_FALSE(list[0].asterix.timestamp.now);
        EXPECT_EQ(list[0].asterix.timestamp.delay, -100);
        EXPECT_EQ(list[0].asterix.timestamp.jitter, 0);
        EXPECT_EQ(list[1].id, 0);
        EXPECT_EQ(list[1].mcastPort, 8601);
        EXPECT_EQ(list[2].id, 3);
        EXPECT_FALSE(file.getBeginTime().isValid());
        EXPECT_TRUE(log.contains(QStringLiteral("unknown element vendor skipped")));
    }
}

} // namespace
