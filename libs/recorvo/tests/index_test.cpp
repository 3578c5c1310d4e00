#include "testsupport.h"

#include "indexfile.h"
#include "rebfile.h"
#include "rexfile.h"

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

class Index : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // A recording of `count` packets whose payloads are `first`, `first + 1`, ...
    void record(const QString& name, RecFile::Format format, int first, int count)
    {
        std::unique_ptr<FileWriter> writer(FileWriter::create(format));
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        ASSERT_TRUE(writer->open(path(name), format));
        for (int i = 0; i < count; ++i) {
            DataPacket packet(QByteArray(1, char(first + i)));
            packet.time = utc(1000LL * (first + i));
            ASSERT_TRUE(writer->write(packet));
        }
        ASSERT_TRUE(writer->close());
    }

    void saveIndex(const QString& name, const QStringList& members)
    {
        IndexFile index;
        QList<QFileInfo> files;
        for (const QString& member : members)
            files.append(QFileInfo(path(member)));
        index.setFileList(files);
        index.setDescription(QStringLiteral("test index"));
        ASSERT_TRUE(index.saveToFile(path(name)));
    }

    // Payload octets of every packet up to the end; types other than 4 as -type.
    static std::vector<int> replay(FileReader& reader)
    {
        std::vector<int> seen;
        for (const DataPacket& packet : readAll(reader, 1000))
            seen.push_back(packet.type == DataPacket::DateTime ? int(packet.data.at(0))
                                                               : -packet.type);
        return seen;
    }

    QTemporaryDir dir;
};

TEST_F(Index, SaveAndLoadWithRelativePaths)
{
    saveIndex(QStringLiteral("list.rei"), {QStringLiteral("sub/a.reb"), QStringLiteral("b.rex")});
    const QString text = QString::fromUtf8(readBytes(path(QStringLiteral("list.rei"))));
    EXPECT_TRUE(text.contains(QLatin1String("<path>sub/a.reb</path>")));
    EXPECT_TRUE(text.contains(QLatin1String("<version>1</version>")));

    IndexFile index;
    ASSERT_TRUE(index.loadFromFile(path(QStringLiteral("list.rei"))));
    ASSERT_EQ(index.getFileList().size(), 2);
    EXPECT_EQ(index.getFileList()[0].absoluteFilePath(), path(QStringLiteral("sub/a.reb")));
    EXPECT_EQ(index.getFileList()[1].absoluteFilePath(), path(QStringLiteral("b.rex")));
    EXPECT_EQ(index.getDescription(), QStringLiteral("test index"));
    EXPECT_EQ(index.getVersion(), 1);

    // Loading again replaces the list instead of appending to it.
    ASSERT_TRUE(index.loadFromFile(path(QStringLiteral("list.rei"))));
    EXPECT_EQ(index.getFileList().size(), 2);
}

TEST_F(Index, LoadRefusals)
{
    const QByteArray head = "<?xml version=\"1.0\"?>\n<index><version>";
    const QByteArray tail = "</version><files><file><path>a.reb</path></file></files></index>\n";
    const struct
    {
        const char* what;
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"well-formed", "ok.rei", head + "1" + tail, true},
        {"version 2", "v2.rei", head + "2" + tail, false},
        {"blank before version", "v3.rei", head + " 1" + tail, false},
        {"blank after version", "v4.rei", head + "1 " + tail, false},
        {"syntax error", "bad.rei",
         head + "1</version><files><file><path>a.reb</file></files></index>", false},
        {"cut short", "cut.rei", (head + "1" + tail).left(60), false},
        {"empty file", "empty.rei", QByteArray(), false},
        {"two full stops", "a.b.rei", head + "1" + tail, false},
        {"other suffix", "list.xml", head + "1" + tail, false},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        writeBytes(file, c.bytes);
        IndexFile index;
        index.getFileList().append(QFileInfo(QStringLiteral("/earlier")));
        EXPECT_EQ(index.loadFromFile(file), c.loads) << c.what;
        EXPECT_EQ(index.getFileList().size(), c.loads ? 1 : 0) << c.what;

        std::unique_ptr<FileReader> reader(FileReader::create(RecFile::RecordingIndex));
        EXPECT_EQ(reader->open(file, RecFile::RecordingIndex), c.loads) << c.what;
        reader->close();
    }
}

TEST_F(Index, ReplaysMembersAsOneStreamAndSkipsTheMissing)
{
    record(QStringLiteral("a.reb"), RecFile::BinaryRecording, 1, 2);
    record(QStringLiteral("c.rex"), RecFile::XmlRecording, 10, 2);
    record(QStringLiteral("d.reb"), RecFile::BinaryRecording, 20, 1);
    record(QStringLiteral("empty.rex"), RecFile::XmlRecording, 0, 0);
    writeBytes(path(QStringLiteral("cap.pcap")), QByteArray(24, '\0'));
    writeBytes(path(QStringLiteral("broken.reb")), QByteArray("REB1"));
    saveIndex(QStringLiteral("all.rei"),
              {QStringLiteral("a.reb"), QStringLiteral("missing.reb"), QStringLiteral("c.rex"),
               QStringLiteral("empty.rex"), QStringLiteral("cap.pcap"),
               QStringLiteral("broken.reb"), QStringLiteral("d.reb")});

    auto reader = openReader(path(QStringLiteral("all.rei")), RecFile::RecordingIndex);
    ASSERT_TRUE(reader);
    EXPECT_EQ(replay(*reader), (std::vector<int>{1, 2, 10, 11, 20}));
    EXPECT_TRUE(reader->atEnd());
    EXPECT_EQ(reader->read().type, DataPacket::EndOfFile);

    reader->reset();
    EXPECT_EQ(replay(*reader), (std::vector<int>{1, 2, 10, 11, 20}));

    // Opening again after a close replays the list once, not twice.
    reader->close();
    ASSERT_TRUE(reader->open());
    EXPECT_EQ(replay(*reader), (std::vector<int>{1, 2, 10, 11, 20}));
}

TEST_F(Index, EndsWhenTheLastMembersAreMissing)
{
    record(QStringLiteral("a.reb"), RecFile::BinaryRecording, 1, 1);
    saveIndex(QStringLiteral("tail.rei"), {QStringLiteral("a.reb"), QStringLiteral("gone.reb")});
    saveIndex(QStringLiteral("none.rei"), {QStringLiteral("gone.reb"), QStringLiteral("gone.rex")});

    auto tail = openReader(path(QStringLiteral("tail.rei")), RecFile::RecordingIndex);
    ASSERT_TRUE(tail);
    EXPECT_FALSE(tail->atEnd());
    EXPECT_EQ(tail->read().data, QByteArray(1, '\1'));
    EXPECT_TRUE(tail->atEnd());

    auto none = openReader(path(QStringLiteral("none.rei")), RecFile::RecordingIndex);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->atEnd());
    EXPECT_EQ(none->read().type, DataPacket::EndOfFile);
}

// A member cut while it is read ends with its read error; the list goes on after it.
TEST_F(Index, MemberCutWhileReadingEndsAndTheNextFollows)
{
    record(QStringLiteral("long.reb"), RecFile::BinaryRecording, 0, 2000);
    record(QStringLiteral("next.reb"), RecFile::BinaryRecording, 5000, 1);
    saveIndex(QStringLiteral("cut.rei"), {QStringLiteral("long.reb"), QStringLiteral("next.reb")});
    auto reader = openReader(path(QStringLiteral("cut.rei")), RecFile::RecordingIndex);
    ASSERT_TRUE(reader);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(reader->read().data, QByteArray(1, char(i)));
    const QString member = path(QStringLiteral("long.reb"));
    ASSERT_TRUE(QFile::resize(member, QFileInfo(member).size() / 2));
    std::vector<int> types;
    for (int i = 0; i < 1000 && !reader->atEnd(); ++i) {
        const DataPacket packet = reader->read();
        const bool next = packet.time == utc(5000000);
        if (packet.type != DataPacket::DateTime || next)
            types.push_back(next ? 5000 : packet.type);
    }
    EXPECT_EQ(types, (std::vector<int>{DataPacket::ReadError, 5000}));
    EXPECT_TRUE(reader->atEnd());
}

TEST_F(Index, EmptyListDoesNotOpen)
{
    saveIndex(QStringLiteral("empty.rei"), {});
    std::unique_ptr<FileReader> reader(FileReader::create(RecFile::RecordingIndex));
    EXPECT_FALSE(reader->open(path(QStringLiteral("empty.rei")), RecFile::RecordingIndex));
}

TEST_F(Index, FileWithoutPathIsSkipped)
{
    record(QStringLiteral("a.reb"), RecFile::BinaryRecording, 5, 1);
    writeBytes(
        path(QStringLiteral("nopath.rei")),
        "<index><version>1</version><files><file/><file><path>a.reb</path></file></files></index>");
    IndexFile index;
    ASSERT_TRUE(index.loadFromFile(path(QStringLiteral("nopath.rei"))));
    EXPECT_EQ(index.getFileList().size(), 2);
    auto reader = openReader(path(QStringLiteral("nopath.rei")), RecFile::RecordingIndex);
    ASSERT_TRUE(reader);
    EXPECT_EQ(replay(*reader), (std::vector<int>{5}));
}

} // namespace
