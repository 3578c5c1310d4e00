#include "testsupport.h"

#include "astfile.h"

#include "kit/tshark.h"

#include <QDir>

using namespace velmara::recorvo;
using namespace velmara::recorvo::test;

namespace {

class RawAsterix : public ::testing::Test
{
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(RawAsterix, StreamsCutIntoBlocks)
{
    const QByteArray first = hex("300006 AABBCC");
    const QByteArray second = hex("220004 DD");
    const struct
    {
        const char* what;
        QByteArray bytes;
        std::vector<QByteArray> blocks; // empty entry: a type 0 packet
    } cases[] = {
        {"two blocks", first + second, {first, second}},
        {"length 3 is no block", hex("300003") + second, {{}, second}},
        {"length below 3", hex("300001") + second, {{}, second}},
        {"last block cut short", first + hex("220009 DD"), {first, {}}},
        {"single octet", hex("30"), {{}}},
        {"header cut short", first + hex("3000"), {first, {}}},
        {"category 240", hex("F00004 01"), {hex("F00004 01")}},
        {"empty file", QByteArray(), {}},
    };
    for (const auto& c : cases) {
        writeBytes(path("s.ast"), c.bytes);
        MessageLog log;
        auto reader = openReader(path("s.ast"), RecFile::RawAsterixRecording);
        ASSERT_TRUE(reader) << c.what;
        const auto read = readAll(*reader, 100);
        ASSERT_EQ(read.size(), c.blocks.size()) << c.what;
        for (size_t i = 0; i < read.size(); ++i) {
            const bool block = !c.blocks[i].isEmpty();
            EXPECT_EQ(read[i].type, block ? DataPacket::NoTime : DataPacket::Nothing) << c.what;
            EXPECT_EQ(read[i].data, c.blocks[i]) << c.what << " #" << i;
            if (block) {
                EXPECT_FALSE(read[i].time.isValid()) << c.what;
            }
        }
        EXPECT_TRUE(reader->atEnd()) << c.what;
        if (QByteArray(c.what) == "category 240") {
            EXPECT_TRUE(log.contains(QStringLiteral("Cat=240")))
                << log.lines.join('\n').toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("Len=4")));
        }
    }
}

TEST_F(RawAsterix, WrittenBlocksReadBackAndResetStartsAgain)
{
    const std::vector<QByteArray> blocks = {hex("300006 AABBCC"), hex("220004 DD"),
                                            hex("F00005 0102")};
    {
        std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::RawAsterixRecording));
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->open(path("w.ast"), RecFile::RawAsterixRecording));
        for (const QByteArray& block : blocks)
            EXPECT_TRUE(writer->write(DataPacket(block)));
        ASSERT_TRUE(writer->close());
    }
    EXPECT_EQ(readBytes(path("w.ast")), blocks[0] + blocks[1] + blocks[2]);
    auto reader = openReader(path("w.ast"), RecFile::RawAsterixRecording);
    ASSERT_TRUE(reader);
    MessageLog quiet;
    EXPECT_EQ(reader->read().data, blocks[0]);
    reader->reset();
    const auto read = readAll(*reader);
    ASSERT_EQ(read.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(read[i].data, blocks[i]);
        EXPECT_FALSE(read[i].time.isValid());
    }

    VrecorvoWriter other;
    EXPECT_FALSE(other.open(path("x.ast"), RecFile::BinaryRecording));
    EXPECT_FALSE(other.write(DataPacket(blocks[0]))); // not open
}

// Every real recording splits into as many blocks as tshark's ASTERIX dissector finds.
// The blocks go to tshark in datagrams of whole blocks as read, so a wrong cut shows as
// a datagram tshark splits differently.
TEST_F(RawAsterix, RealRecordingsSplitAsTsharkSplitsThem)
{
    const std::string missing = kit::tshark_missing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    const QDir data(QStringLiteral(ORVEX_DATA_DIR "/asterix"));
    const QStringList files = data.entryList({QStringLiteral("*.ast")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no real recordings in " ORVEX_DATA_DIR "/asterix";
    MessageLog quiet;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        auto reader = openReader(data.filePath(name), RecFile::RawAsterixRecording);
        ASSERT_TRUE(reader);
        std::vector<kit::Octets> datagrams(1);
        size_t blocks = 0;
        qint64 octets = 0;
        for (const DataPacket& packet : readAll(*reader, 1000000)) {
            ASSERT_EQ(packet.type, DataPacket::NoTime);
            if (datagrams.back().size() + size_t(packet.data.size()) > 60000)
                datagrams.emplace_back();
            datagrams.back().insert(datagrams.back().end(), packet.data.begin(), packet.data.end());
            ++blocks;
            octets += packet.data.size();
        }
        EXPECT_EQ(octets, QFileInfo(data.filePath(name)).size());
        std::string output, error;
        ASSERT_TRUE(kit::run_tshark(datagrams, "-T fields -e asterix.category", &output, &error))
            << error;
        size_t tsharkBlocks = 0;
        for (const QString& line : QString::fromStdString(output).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                tsharkBlocks += size_t(line.count(QLatin1Char(',')) + 1);
        EXPECT_EQ(blocks, tsharkBlocks);
    }
}

} // namespace
