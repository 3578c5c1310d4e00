#include "weatherprocessor.h"

#include <gtest/gtest.h>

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
        QObject::connect(&processor, &WeatherProcessor::pictureReady,
                         [this](const WeatherProcessor::Picture& p) { pictures.append(p); });
        QObject::connect(&processor, &WeatherProcessor::message,
                         [this](LogLevel level, const QString& text) {
                             messages.append({level, text});
                         });
    }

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

    static Record eop(std::optional<int> total = std::nullopt)
    {
        Record r;
        r.messageTypePresent = true;
        r.messageType = 255;
        r.totalPresent = total.has_value();
        r.total = total.value_or(0);
        return r;
    }

    bool logged(LogLevel level, const QString& text) const
    {
        return messages.contains(std::pair{level, text});
    }

    WeatherProcessor processor;
    QList<WeatherProcessor::Picture> pictures;
    QList<std::pair<LogLevel, QString>> messages;

private:
    std::list<std::vector<Record::Vector>> m_vectorLists;
};

TEST_F(WeatherProcessorTest, RangesScaleByTheSopFactor)
{
    struct Row
    {
        int f;
        double start, end;
    };
    const Row rows[] = {{0, 0.078125, 0.15625}, {7, 10, 20}, {8, 20, 40}, {-16, 10.0 / (1 << 23), 20.0 / (1 << 23)}};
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
    processor.procRecord(sop(std::nullopt, 3661.5));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: SOP received (time "
                                                       "of day: 01:01:01.500, scale factor: N/A).")));
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    processor.procRecord(eop());
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_DOUBLE_EQ(pictures[1].vectors[0].startRange, 1.0);
    EXPECT_EQ(pictures[1].timeOfDay, 3661.5);
    EXPECT_EQ(pictures[0].timeOfDay, -1);

    // A new input: the factor belonged to the old sensor, and so did the open picture.
    processor.procRecord(sop(5));
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    processor.reset();
    messages.clear();
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: Polar vectors "
                                                       "received without SOP, record dropped.")));
    processor.procRecord(eop());
    processor.procRecord(sop(std::nullopt));
    processor.procRecord(vectors(1, {{4, 8, 90}}));
    EXPECT_TRUE(logged(LogLevel::Warning, QStringLiteral("Weather Processor: No scaling factor "
                                                         "received, weather vectors dropped.")));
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
    EXPECT_EQ(pictures[0].vectors.size(), 1);
}

TEST_F(WeatherProcessorTest, EopReportsCompleteness)
{
    processor.procRecord(sop(7));
    processor.procRecord(vectors(1, std::vector<Record::Vector>(8)));
    processor.procRecord(eop(10));
    EXPECT_TRUE(logged(LogLevel::Warning, QStringLiteral("Weather Processor: Incomplete weather "
                                                         "picture: 8 of 10 vectors received.")));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: EOP received, weather "
                                                       "picture incomplete: 8 of 10 vector(s).")));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].vectors.size(), 8);

    processor.procRecord(sop(7));
    processor.procRecord(vectors(1, std::vector<Record::Vector>(3)));
    processor.procRecord(eop(3));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: EOP received, weather "
                                                       "picture complete: 3 of 3 vector(s).")));
    processor.procRecord(sop(7));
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
        void (*change)(Record&);
        LogLevel level;
        const char* text;
    };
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
    processor.procRecord(sop(7));
    for (const Row& row : rows) {
        messages.clear();
        Record r = vectors(1, {{1, 2, 3}});
        row.change(r);
        processor.procRecord(r);
        EXPECT_EQ(messages, (QList<std::pair<LogLevel, QString>>{{row.level, QLatin1String(row.text)}}))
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
    r.messageTypePresent = false;
    processor.procRecord(r);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WeatherProcessorTest, VectorMessageCountsThePicture)
{
    processor.procRecord(sop(7));
    processor.procRecord(vectors(5, {{1, 2, 3}, {4, 5, 6}}));
    processor.procRecord(vectors(6, {{1, 2, 3}}));
    EXPECT_TRUE(logged(LogLevel::Debug, QStringLiteral("Weather Processor: 1 polar vector(s) "
                                                       "received (intensity 6, total 3).")));
}

} // namespace
