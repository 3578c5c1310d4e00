/*
 * Checks how a WeatherProcessor turns CAT008 records into weather pictures. Most tests build
 * Record values by hand and pass them to procRecord: an SOP opens a picture, vector records add to
 * it and an EOP emits it, so the order of calls matters. The last two tests hand decoded blocks to
 * procAsterixBlock instead, and the final one compares the pictures with tshark's reading of a
 * recording. Pictures and messages arrive by signal in the fixture's lists, where messages are
 * matched by exact level and text.
 */
#include "weatherprocessor.h"

#include <catalex.h>
#include <tshark_fields.h>
#include <tshark_lists.h>

#include <gtest/gtest.h>

#include <memory>

#include <list>
#include <optional>
#include <vector>

namespace {

using Record = WeatherProcessor::Record;

class WeatherProcessorTest : public ::testing::Test
{
protected:
    WeatherProcessorTest()
    {
        // Both lambdas run inside the emit, so a test can check the lists right after each call to
        // the processor.
        QObject::connect(&processor, &WeatherProcessor::pictureReady,
                         [this](const WeatherProcessor::Picture& p) { pictures.append(p); });
        QObject::connect(&processor, &WeatherProcessor::message,
                         [this](LogLevel level, const QString& text) {
                             messages.append({level, text});
                         });
    }

    // An empty optional clears the Present flag and leaves 0 as the value. 0 is also a legal scale
    // factor, so only the flag tells the two apart.
    static Record sop(std::optional<int> scale, std::optional<double> time = std::nullopt)
    {
        Record r;
        r.messageTypePresent = true;
        r.messageType = 254;
        r.scalePresent = scale.has_value();
        r.scaleFactor = scale.value_or(0);
        r.timePresent = time.has_value();
        r.timeOfDay = time.value_or(0);
        return r;
    }

    // The list is kept in the fixture, not in a local, so that r.vectors stays good after the
    // return even if it only refers to the elements.
    Record vectors(quint8 intensity, std::vector<Record::Vector> list)
    {
        m_vectorLists.push_back(std::move(list));
        Record r;
        r.messageTypePresent = true;
        r.messageType = 1;
        r.qualifierPresent = true;
        r.intensity = intensity;
        r.vectorsPresent = true;
        r.vectors = m_vectorLists.back();
        return r;
    }

    // Without a total there is nothing to judge completeness by, and the processor's EOP message
    // is worded differently.
    static Record eop(std::optional<int> total = std::nullopt)
    {
        Record r;
        r.messageTypePresent = true;
        r.messageType = 255;
        r.totalPresent = total.has_value();
        r.total = total.value_or(0);
        return r;
    }

    // Looks through everything since the last clear, so it shows that a message came, not when or
    // how often.
    bool logged(LogLevel level, const QString& text) const
    {
        return messages.contains(std::pair{level, text});
    }

    WeatherProcessor processor;
    QList<WeatherProcessor::Picture> pictures;
    QList<std::pair<LogLevel, QString>> messages;

private:
    // A std::list keeps its elements in place as it grows, so references to earlier lists stay
    // valid.
    std::list<std::vector<Record::Vector>> m_vectorLists;
};

TEST_F(WeatherProcessorTest, RangesScaleByTheSopFactor)
{
    struct Row
    {
        int f;
        double start, end;
    };
    // Ranges are multiplied by 2^(f-7): f 0 gives 10/128 = 0.078125, f 7 leaves the range as it
    // is, f 8 doubles it and f -16 divides it by 2^23.
    const Row rows[] = {{0, 0.078125, 0.15625},
                        {7, 10, 20},
                        {8, 20, 40},
                        {-16, 10.0 / (1 << 23), 20.0 / (1 << 23)}};
    // One processor serves all rows, so each SOP must also replace the factor of the row before.
    for (const Row& row : rows) {
        pictures.clear();
        processor.procRecord(sop(row.f));
        processor.procRecord(vectors(3, {{10, 20, 45.0}}));
        processor.procRecord(eop());
        ASSERT_EQ(pictures.size(), 1) << row.f;
        ASSERT_EQ(pictures[0].vectors.size(), 1);
        const WeatherProcessor::PolarVector& v = pictures[0].vectors[0];
        EXPECT_EQ(v.intensity, 3);
        EXPECT_DOUBLE_EQ(v.startRange, row.start) << row.f;
        EXPECT_DOUBLE_EQ(v.endRange, row.end) << row.f;
        EXPECT_EQ(v.azimuth, 45.0);
    }
}

TEST_F(WeatherProcessorTest, ScaleFactorCarriesOverUntilReset)
{
    processor.procRecord(sop(5));
    processor.procRecord(eop());
    // 3661.5 s is 1 h, 1 min and 1.5 s. The N/A in the message describes this SOP alone: the
    // factor 5 of the first one still applies to the vectors that follow.
    processor.procRecord(sop(std::nullopt, 3661.5));
    EXPECT_TRUE(
        logged(LogLevel::Debug, QStringLiteral("Weather Processor: SOP received (time "
                                               "of day: 01:01:01.500, scale factor: N/A).")));
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    processor.procRecord(eop());
    ASSERT_EQ(pictures.size(), 2);
    // 4 * 2^(5-7) = 1.
    EXPECT_DOUBLE_EQ(pictures[1].vectors[0].startRange, 1.0);
    EXPECT_EQ(pictures[1].timeOfDay, 3661.5);
    // The first SOP carried no time, which its picture shows as -1.
    EXPECT_EQ(pictures[0].timeOfDay, -1);

    // A new input: the factor belonged to the old sensor, and so did the open picture.
    processor.procRecord(sop(5));
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    processor.reset();
    messages.clear();
    // reset() has closed the picture opened above, so these vectors have none to join.
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: Polar vectors "
                                                       "received without SOP, record dropped.")));
    // With no picture open, this EOP emits nothing.
    processor.procRecord(eop());
    // Opens a picture, but with no factor of its own and none left after reset(), there is nothing
    // to scale the next ranges by.
    processor.procRecord(sop(std::nullopt));
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    EXPECT_TRUE(logged(LogLevel::Warning, QStringLiteral("Weather Processor: No scaling factor "
                                                         "received, weather vectors dropped.")));
    // Still the two from before reset(): the picture opened last has had no EOP.
    EXPECT_EQ(pictures.size(), 2);
}

TEST_F(WeatherProcessorTest, SecondSopDiscardsTheOpenPicture)
{
    processor.procRecord(sop(7));
    processor.procRecord(vectors(2, {{1, 2, 10}, {3, 4, 11}}));
    processor.procRecord(sop(7));
    EXPECT_TRUE(logged(LogLevel::Warning, QStringLiteral("Weather Processor: Incomplete weather "
                                                         "picture discarded by new SOP.")));
    processor.procRecord(vectors(2, {{5, 6, 12}}));
    processor.procRecord(eop());
    ASSERT_EQ(pictures.size(), 1);
    // Only the vector after the second SOP is left; the two before it went with their picture.
    EXPECT_EQ(pictures[0].vectors.size(), 1);
}

TEST_F(WeatherProcessorTest, EopReportsCompleteness)
{
    processor.procRecord(sop(7));
    // Value-initialised vectors will do, as only their number matters here.
    processor.procRecord(vectors(1, std::vector<Record::Vector>(8)));
    processor.procRecord(eop(10));
    EXPECT_TRUE(logged(LogLevel::Warning, QStringLiteral("Weather Processor: Incomplete weather "
                                                         "picture: 8 of 10 vectors received.")));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: EOP received, weather "
                                                       "picture incomplete: 8 of 10 vector(s).")));
    // Missing vectors bring a warning beside the debug line, but the picture is still emitted with
    // the eight that came.
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].vectors.size(), 8);

    processor.procRecord(sop(7));
    processor.procRecord(vectors(1, std::vector<Record::Vector>(3)));
    processor.procRecord(eop(3));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: EOP received, weather "
                                                       "picture complete: 3 of 3 vector(s).")));
    processor.procRecord(sop(7));
    // Neither a total nor vectors: the message gives the bare count, and the empty picture is
    // emitted as well.
    processor.procRecord(eop());
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: EOP received, weather "
                                                       "picture: 0 vector(s).")));
    EXPECT_EQ(pictures.size(), 3);
}

TEST_F(WeatherProcessorTest, EopWithoutSopDoesNothing)
{
    processor.procRecord(eop(4));
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WeatherProcessorTest, VectorRecordsThatAreDropped)
{
    struct Row
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(Record&);
        LogLevel level;
        const char* text;
    };
    // The last row sets org and tst together to pin the order of the checks: org is looked at
    // first, so its warning replaces the debug message for a test vector.
    const Row rows[] = {
        {"no qualifier", [](Record& r) { r.qualifierPresent = false; }, LogLevel::Debug,
         "Weather Processor: Polar vector record incomplete, record dropped."},
        {"no vectors", [](Record& r) { r.vectorsPresent = false; }, LogLevel::Debug,
         "Weather Processor: Polar vector record incomplete, record dropped."},
        {"test", [](Record& r) { r.tst = true; }, LogLevel::Debug,
         "Weather Processor: Test or error polar vector, record dropped."},
        {"error", [](Record& r) { r.er = true; }, LogLevel::Debug,
         "Weather Processor: Test or error polar vector, record dropped."},
        {"system coordinates and test", [](Record& r) { r.org = r.tst = true; }, LogLevel::Warning,
         "Weather Processor: Weather vectors in system coordinates are not supported, record "
         "dropped."},
    };
    // A single SOP serves all rows, so a dropped record must leave the picture open for the EOP at
    // the end, which then emits it empty.
    processor.procRecord(sop(7));
    for (const Row& row : rows) {
        messages.clear();
        Record r = vectors(1, {{1, 2, 3}});
        row.change(r);
        processor.procRecord(r);
        // Compares the whole list, unlike logged(): exactly one message may come from each record.
        // The extra parentheses keep the macro from splitting its arguments at the comma in the
        // template type.
        EXPECT_EQ(messages,
                  (QList<std::pair<LogLevel, QString>>{{row.level, QLatin1String(row.text)}}))
            << row.name;
    }
    processor.procRecord(eop());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].vectors.isEmpty());
}

TEST_F(WeatherProcessorTest, OtherMessageTypes)
{
    Record r;
    r.messageTypePresent = true;
    r.messageType = 2;
    processor.procRecord(r);
    EXPECT_TRUE(logged(LogLevel::Debug,
                       QStringLiteral("Weather Processor: Unsupported CAT008 message type: 2")));
    messages.clear();
    // messageType still holds 2, so the silence shows that the value counts only when its flag is
    // set.
    r.messageTypePresent = false;
    processor.procRecord(r);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WeatherProcessorTest, VectorMessageCountsThePicture)
{
    processor.procRecord(sop(7));
    processor.procRecord(vectors(5, {{1, 2, 3}, {4, 5, 6}}));
    processor.procRecord(vectors(6, {{1, 2, 3}}));
    // The 1 and the intensity 6 belong to the last record, the total to the whole picture: 2 + 1 =
    // 3.
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: 1 polar vector(s) "
                                                       "received (intensity 6, total 3).")));
}

// One hand-built CAT008 block: SOP with f = 7 and a time, a vector record, a test
// vector record and an EOP that counts two vectors.
TEST_F(WeatherProcessorTest, BlockRecordsReachThePicture)
{
    // Octets 1 and 2 are the block length, filled in below. The time 0x003C00 is 15360, which over
    // 128 makes 120 s; the azimuth 0x2000 is an eighth of 0x10000, so 45 degrees. 0x31 is 0x30
    // with its low bit set, which brings in the second octet, 0x04, with the test flag.
    const quint8 octets[] = {
        8,    0,    0,    0xC1, 0xC0, 0x01, 0x02, 254, 0x00, 0x3C, 0x00,
        0x38, 0x00, 0x00, // SOP 00:00:120, f 7
        0xE8, 0x01, 0x02, 1,    0x30, 2,    10,   20,  0x20, 0x00, 30,
        40,   0x40, 0x00,                                                // intensity 3
        0xE8, 0x01, 0x02, 1,    0x31, 0x04, 1,    50,  60,   0x00, 0x00, // a test vector
        0xC1, 0x10, 0x01, 0x02, 255,  0x00, 0x02,                        // EOP, two items
    };
    std::vector<quint8> data(std::begin(octets), std::end(octets));
    // All 46 octets fit in the low length octet; a block of 256 or more would need octet 1 too.
    data[2] = quint8(data.size());
    auto block = std::make_unique<ast_datablock_t>();
    ast_datablock_decode_into(block.get(), data.data(), data.size(), AST_UAP_STANDARD);
    ASSERT_TRUE(block->valid);
    ASSERT_EQ(block->record_count, 4u);
    processor.procAsterixBlock(block.get());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_DOUBLE_EQ(pictures[0].timeOfDay, 120.0);
    ASSERT_EQ(pictures[0].vectors.size(), 2);
    const WeatherProcessor::PolarVector& second = pictures[0].vectors[1];
    EXPECT_EQ(second.intensity, 3);
    EXPECT_DOUBLE_EQ(second.startRange, 30.0);
    EXPECT_DOUBLE_EQ(second.endRange, 40.0);
    EXPECT_DOUBLE_EQ(second.azimuth, 90.0);
    EXPECT_DOUBLE_EQ(pictures[0].vectors[0].azimuth, 45.0);
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: Test or error polar "
                                                       "vector, record dropped.")));
    // The dropped test vector is not counted, so the two good ones meet the total of the EOP.
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: EOP received, weather "
                                                       "picture complete: 2 of 2 vector(s).")));

    // Blocks of another category, and invalid ones, are not looked at.
    block->category = 48;
    processor.procAsterixBlock(block.get());
    // The category is put back so that only the valid flag can stop the block this time. It holds
    // a whole picture, so a call that got through would add a second one.
    block->category = 8;
    block->valid = 0;
    processor.procAsterixBlock(block.get());
    processor.procAsterixBlock(nullptr);
    EXPECT_EQ(pictures.size(), 1);
}

// The weather blocks of a real mixed feed reach the processor, and every vector
// of its pictures is the one tshark reads from the same records.
TEST_F(WeatherProcessorTest, RealRecordingAgreesWithTshark)
{
    const std::vector<kit::Octets> blocks =
        kit::blocks_of_category("asterix/mixed_001_002_008_019_020_034_048.ast", 8);
    if (blocks.empty())
        GTEST_SKIP() << "recording mixed_001_002_008_019_020_034_048.ast is not available";
    ASSERT_EQ(blocks.size(), 10u);
    std::vector<kit::Octets> records;
    for (const kit::Octets& octets : blocks) {
        auto block = std::make_unique<ast_datablock_t>();
        ast_datablock_decode_into(block.get(), octets.data(), octets.size(), AST_UAP_STANDARD);
        ASSERT_TRUE(block->valid);
        // Records are gathered in the order in which the processor sees them, so that the replay
        // below walks through the same sequence.
        for (uint64_t i = 0; i < block->record_count; ++i)
            records.push_back(kit::wrap_record(block->records[i]));
        processor.procAsterixBlock(block.get());
    }
    // Checked ahead of the search for tshark, so that a machine without it still tests that
    // pictures come out.
    ASSERT_FALSE(pictures.isEmpty());

    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::vector<kit::FieldLists> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_field_lists(records,
                                        {"asterix.008_000_VALUE", "asterix.008_020_I",
                                         "asterix.008_034_AZ", "asterix.008_034_STR",
                                         "asterix.008_034_ENDR", "asterix.008_100_F"},
                                        &theirs, &error))
        << error;
    // Replays tshark's reading through the rules of the picture: vectors between an
    // SOP and an EOP, ranges in 2^(f-7) NM.
    QList<QList<WeatherProcessor::PolarVector>> expected;
    // These three mirror the processor's state. f lives outside the loop because it carries over
    // to an SOP that brings none.
    QList<WeatherProcessor::PolarVector> open;
    bool isOpen = false;
    int f = 0;
    for (kit::FieldLists& fields : theirs) {
        const int type = std::stoi(fields["asterix.008_000_VALUE"].at(0));
        if (type == 254) {
            isOpen = true;
            // An SOP in an open picture throws away the vectors gathered so far, the rule that
            // SecondSopDiscardsTheOpenPicture tests.
            open.clear();
            if (!fields["asterix.008_100_F"].empty())
                f = std::stoi(fields["asterix.008_100_F"][0]);
        } else if (type == 255 && isOpen) {
            expected.append(open);
            isOpen = false;
        } else if (type == 1 && isOpen) {
            // The AZ, STR and ENDR lists run in parallel: entry n of each belongs to one vector,
            // and at() throws if a list is too short. The intensity stands once per record and
            // goes to all its vectors. Base 0 lets stoul read decimal as well as 0x text.
            const std::vector<std::string>& az = fields["asterix.008_034_AZ"];
            for (size_t n = 0; n < az.size(); ++n)
                open.append({quint8(std::stoi(fields["asterix.008_020_I"].at(0))),
                             std::stoul(fields["asterix.008_034_STR"].at(n), nullptr, 0) *
                                 std::ldexp(1.0, f - 7),
                             std::stoul(fields["asterix.008_034_ENDR"].at(n), nullptr, 0) *
                                 std::ldexp(1.0, f - 7),
                             std::stod(az[n])});
        }
    }
    ASSERT_EQ(pictures.size(), expected.size());
    qsizetype total = 0;
    for (qsizetype p = 0; p < pictures.size(); ++p) {
        // An ASSERT, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(pictures[p].vectors.size(), expected[p].size()) << p;
        for (qsizetype v = 0; v < expected[p].size(); ++v) {
            const WeatherProcessor::PolarVector& ours = pictures[p].vectors[v];
            const WeatherProcessor::PolarVector& want = expected[p][v];
            EXPECT_EQ(ours.intensity, want.intensity);
            EXPECT_DOUBLE_EQ(ours.startRange, want.startRange);
            EXPECT_DOUBLE_EQ(ours.endRange, want.endRange);
            // The expected azimuth was parsed from text, so it need not match to the last bit.
            EXPECT_NEAR(ours.azimuth, want.azimuth, 1e-9);
        }
        total += expected[p].size();
    }
    // Keeps the test from passing on pictures that agree only because all of them are empty.
    EXPECT_GT(total, 0);
}

} // namespace
