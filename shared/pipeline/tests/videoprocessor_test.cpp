/*
 * Drives a VideoProcessor with encoded CAT240 records and checks the radials and warnings it
 * emits. A test builds a record, feed() wraps it in a block, decodes it and hands it to the
 * processor, and the two signals land in the fixture's lists, which the test then reads. Time
 * comes from a ManualClock that the tests step themselves, so the limit on repeated warnings can
 * be checked to the millisecond.
 */
#include "videoprocessor.h"

#include <catalex.h>
#include <video.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VideoProcessorTest : public ::testing::Test
{
protected:
    VideoProcessorTest()
    {
        processor.setClock(clock);
        // Connected without a receiver object, the lambda runs directly inside the emit, so the
        // lists can be checked as soon as feed() returns, with no event loop.
        QObject::connect(&processor, &VideoProcessor::radialReady,
                         [this](const VideoProcessor::Radial& r) { radials.append(r); });
        QObject::connect(&processor, &VideoProcessor::message,
                         [this](LogLevel level, const QString& text) {
                             EXPECT_EQ(level, LogLevel::Warning);
                             warnings.append(text);
                         });
    }

    // A failed ASSERT_TRUE leaves only feed(), not the calling test, which then goes on with
    // whatever the lists hold.
    void feed(const kit::VideoOctets& record)
    {
        const kit::VideoOctets octets = kit::cat240_block({record});
        auto block = std::make_unique<ast_datablock_t>();
        ast_datablock_decode_into(block.get(), octets.data(), octets.size(), AST_UAP_STANDARD);
        ASSERT_TRUE(block->valid);
        processor.procAsterixBlock(block.get());
    }

    static kit::Radial radial(std::vector<int32_t> cells = {0, 128, 255, 7})
    {
        kit::Radial r;
        r.cells = std::move(cells);
        return r;
    }

    QSharedPointer<ManualClock> clock = QSharedPointer<ManualClock>::create();
    VideoProcessor processor;
    QList<VideoProcessor::Radial> radials;
    QStringList warnings;
};

TEST_F(VideoProcessorTest, RadialCarriesTheRecordsCells)
{
    std::vector<int32_t> cells(1000);
    // 37 is odd, so the values run through all 256 octets before they repeat, and neighbours
    // differ: a shifted or missing cell shows.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = int32_t((i * 37) & 0xFF);
    cells[0] = 0;
    cells[1] = 128;
    cells[2] = 255;
    feed(radial(cells).record());
    ASSERT_EQ(radials.size(), 1);
    EXPECT_TRUE(warnings.isEmpty());
    const VideoProcessor::Radial& r = radials.front();
    EXPECT_EQ(r.sac, 7);
    EXPECT_EQ(r.sic, 9);
    EXPECT_DOUBLE_EQ(r.timeOfDay, 3600.0);
    EXPECT_DOUBLE_EQ(r.startAzimuth, 90.0);
    EXPECT_DOUBLE_EQ(r.endAzimuth, 0x4020 * 360.0 / 65536);
    // A cell's 400 ns cover the way out and back, hence the halving: about 59.96 m.
    EXPECT_NEAR(r.cellRange, 400e-9 * 299792458 / 2, 1e-9);
    EXPECT_EQ(r.startCell, 100);
    EXPECT_EQ(r.cellCount, 1000);
    EXPECT_EQ(r.valueMask, 255);
    ASSERT_EQ(r.amplitudes.size(), 1000);
    // The amplitudes are chars, which may be signed: without the cast 128 could read as -128.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(quint8(r.amplitudes[i]), quint8(cells[size_t(i)])) << i;
}

TEST_F(VideoProcessorTest, TimeOfDay)
{
    kit::Radial noon = radial();
    // Counted in 1/128 s: 43200.25 s is 5529632, a whole number, so the result is exact.
    noon.time_of_day = uint32_t(128 * (12 * 3600 + 0.25));
    feed(noon.record());
    kit::Radial none = radial();
    none.time_of_day.reset();
    feed(none.record());
    ASSERT_EQ(radials.size(), 2);
    EXPECT_DOUBLE_EQ(radials[0].timeOfDay, 12 * 3600 + 0.25);
    EXPECT_EQ(radials[1].timeOfDay, -1);
}

TEST_F(VideoProcessorTest, RecordWithoutSourceGivesSacAndSicZero)
{
    // Item 1, which carries the source, is left out. Item 9 starts with a repetition count of 1,
    // followed by one block of four cells.
    feed(kit::cat240_record({
        {2, {2}},
        {5, {0x40, 0, 0x40, 0x20, 0, 0, 0, 100, 0, 0, 1, 0x90}},
        {7, {0, 4}},
        {9, {1, 1, 2, 3, 4}},
    }));
    ASSERT_EQ(radials.size(), 1);
    EXPECT_EQ(radials[0].sac, 0);
    EXPECT_EQ(radials[0].sic, 0);
    EXPECT_EQ(radials[0].amplitudes, QByteArray("\x01\x02\x03\x04", 4));
}

TEST_F(VideoProcessorTest, SummaryMessageIsIgnoredSilently)
{
    kit::Radial summary = radial();
    summary.message_type = 1;
    feed(summary.record());
    EXPECT_TRUE(radials.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
}

// Every refusal warns once, then not again for a second of the pipeline clock.
TEST_F(VideoProcessorTest, RefusalsWarnOncePerSecondAndKind)
{
    const QString format = QStringLiteral(
        "Video Processor: Unsupported video resolution or compressed video, record dropped.");
    const auto error = [](int code) {
        return QStringLiteral("Video Processor: Video vector error %1, record dropped.").arg(code);
    };
    struct Row
    {
        const char* name;
        kit::VideoOctets record;
        QString warning;
    };
    const auto with = [&](auto change) {
        kit::Radial r = radial();
        change(r);
        return r.record();
    };
    kit::VideoOctets twoBlockRecord = kit::cat240_record({
        {1, {7, 9}},
        {2, {2}},
        {5, {0x40, 0, 0x40, 0x20, 0, 0, 0, 100, 0, 0, 1, 0x90}},
        {7, {0, 4}},
        {9, {1, 1, 2, 3, 4}},
        {10, kit::VideoOctets(65, 0)},
    });
    // Item 10's 65 octets end the record, so this is its first: a repetition count of 1, for one
    // block of 64 cells beside item 9's.
    twoBlockRecord[twoBlockRecord.size() - 65] = 1;
    const Row rows[] = {
        {"16-bit cells", with([](kit::Radial& r) { r.resolution = 5; }), format},
        {"compressed", with([](kit::Radial& r) { r.compression = true; }), format},
        {"RES 7", with([](kit::Radial& r) { r.resolution = 7; }), format},
        {"no message type", with([](kit::Radial& r) { r.message_type.reset(); }), error(3)},
        {"no video header", with([](kit::Radial& r) { r.nano = false; }), error(4)},
        {"both headers", with([](kit::Radial& r) { r.femto = true; }), error(5)},
        {"no resolution item", with([](kit::Radial& r) { r.resolution.reset(); }), error(6)},
        {"no video block", with([](kit::Radial& r) { r.block_item = 0; }), error(10)},
        {"two video blocks", twoBlockRecord, error(11)},
        {"I240/052 with REP 255", with([](kit::Radial& r) {
             r.block_item = 52;
             r.cells.assign(255 * 256, 1);
             r.counters_derived = false;
         }),
         error(13)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes the clock past the window left by the previous row, since several rows share one
        // text.
        clock->advanceMs(5000);
        warnings.clear();
        feed(row.record);
        ASSERT_EQ(warnings, QStringList{row.warning});
        clock->advanceMs(999);
        feed(row.record);
        EXPECT_EQ(warnings.size(), 1);
        // Now 1000 ms after the first warning: the limit has run out, and the record dropped
        // silently at 999 ms did not start it anew.
        clock->advanceMs(1);
        feed(row.record);
        EXPECT_EQ(warnings.size(), 2);
        EXPECT_TRUE(radials.isEmpty());
    }
}

TEST_F(VideoProcessorTest, KindsAreThrottledApart)
{
    kit::Radial wide = radial();
    wide.resolution = 5;
    kit::Radial compressed = radial();
    compressed.compression = true;
    kit::Radial headless = radial();
    headless.nano = false;
    // The clock stands still. The first two refusals share one kind, so the second is silent; the
    // missing header is another kind and warns. The good radial still passes.
    feed(wide.record());
    feed(compressed.record());
    feed(headless.record());
    feed(radial().record());
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(radials.size(), 1);
}

} // namespace
