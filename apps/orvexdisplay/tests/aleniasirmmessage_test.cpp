/*
 * Checks the Alenia SIR-M message parser against octet strings built by hand. Helpers lay out a
 * header and write 16-bit words into the buffer; each test passes it to
 * AleniaSirMRadarMessage::parse and casts the result to the north marker or the data message
 * class. One table covers which lengths, codes and counts are accepted, and the remaining tests
 * pin field positions, scale factors and the marks for absent values. The tests share no state.
 */
#include "pipeline/aleniasirmmessage.h"

#include <gtest/gtest.h>

namespace {

using DataMessage = AleniaSirMRadarDataMessage;
using NorthMarker = AleniaSirMRadarNorthMarkerMessage;

// Takes ints so that octets above 0x7F, such as 0x81, can stand in braces without a narrowing
// error where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int v : values)
        data.append(char(v));
    return data;
}

// The counts are in 16-bit words, six to a plot and fourteen to a track, so a well-formed length
// is 5 + 2 * (plotWords + trackWords): one plot gives 5 + 12 = 17. The length is passed separately
// so that a test can make it disagree with the counts.
QByteArray dataMessage(int plotWords, int trackWords, int length)
{
    QByteArray data = bytes({0x81, 0x24, 0x07, plotWords, trackWords});
    data.resize(length, '\0');
    return data;
}

// Writes the low octet first, and a negative value as two's complement: -64 becomes C0 FF. The
// buffer must already reach at + 1.
void put16(QByteArray& data, int at, int value)
{
    data[at] = char(value & 0xFF);
    data[at + 1] = char((value >> 8) & 0xFF);
}

enum Kind
{
    Null,
    North,
    Data
};

struct Row
{
    const char* name;
    QByteArray data;
    Kind kind;
    int plots = 0;
    int tracks = 0;
};

TEST(AleniaSirMMessage, AcceptsOnlyWellFormedMessages)
{
    // The lengths 15 and 31 agree with their word counts, so those rows are refused because 5 and
    // 13 words make no whole record; the rows of 16 and 18 octets have a good count and a wrong
    // length.
    const Row rows[] = {
        {"two octets", bytes({0x41, 0x01}), Null},
        {"257 octets", dataMessage(0, 0, 257), Null},
        {"north marker of 6 octets", bytes({0x41, 0x01, 0x07, 0, 0, 0}), Null},
        {"north marker of 7 octets", bytes({0x41, 0x01, 0x07, 0, 0, 0, 0}), North},
        {"north marker code 0x0F", bytes({0x41, 0x00, 0x0F, 0, 0, 0, 0}), North},
        {"north marker code 0x17", bytes({0x41, 0x00, 0x17, 0, 0, 0, 0}), Null},
        {"north marker code 0x06", bytes({0x41, 0x00, 0x06, 0, 0, 0, 0}), Null},
        {"unknown type", bytes({0x42, 0x00, 0x07, 0, 0, 0, 0}), Null},
        {"empty data message", bytes({0x81, 0x24, 0x07, 0x00, 0x00}), Data},
        {"data message of 4 octets", bytes({0x81, 0x24, 0x07, 0x00}), Null},
        {"data message code 0x08", bytes({0x81, 0x24, 0x08, 0x00, 0x00}), Null},
        {"one plot", dataMessage(6, 0, 17), Data, 1, 0},
        {"one plot, one octet too many", dataMessage(6, 0, 18), Null},
        {"one plot, one octet short", dataMessage(6, 0, 16), Null},
        {"P = 5", dataMessage(5, 0, 15), Null},
        {"T = 13", dataMessage(0, 13, 31), Null},
        {"two tracks", dataMessage(0, 28, 61), Data, 0, 2},
        {"twelve plots", dataMessage(72, 0, 5 + 2 * 72), Data, 12, 0},
        {"three plots and three tracks", dataMessage(18, 42, 5 + 2 * 60), Data, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QSharedPointer<AleniaSirMRadarMessage> message =
            AleniaSirMRadarMessage::parse(row.data);
        switch (row.kind) {
        case Null:
            EXPECT_TRUE(message.isNull());
            break;
        case North:
            // dynamicCast gives null for an empty pointer as well as for the other class, so this
            // checks acceptance and kind at once.
            EXPECT_TRUE(message.dynamicCast<NorthMarker>());
            break;
        case Data: {
            const auto data = message.dynamicCast<DataMessage>();
            ASSERT_TRUE(data);
            EXPECT_EQ(data->plots.size(), row.plots);
            EXPECT_EQ(data->tracks.size(), row.tracks);
            break;
        }
        }
    }
}

TEST(AleniaSirMMessage, NorthMarkerFields)
{
    auto marker = AleniaSirMRadarMessage::parse(bytes({0x41, 0x01, 0x07, 0, 0, 0, 0}))
                      .dynamicCast<NorthMarker>();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->northNotSynchronized);
    EXPECT_FALSE(marker->clockNotSynchronized);
    EXPECT_EQ(marker->markerCode, 7);
    EXPECT_EQ(marker->timeCount3, 0u);

    // The eleven-octet form adds a 32-bit third count. Low octet first, 10 27 is 0x2710 = 10000
    // and 40 42 0F 00 is 0x000F4240 = 1000000; at 10 ms a count these are 100 s and 10000 s.
    marker = AleniaSirMRadarMessage::parse(
                 bytes({0x41, 0x0E, 0x0F, 0x10, 0x27, 0x64, 0x00, 0x40, 0x42, 0x0F, 0x00}))
                 .dynamicCast<NorthMarker>();
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->northNotSynchronized);
    EXPECT_TRUE(marker->clockNotSynchronized);
    EXPECT_TRUE(marker->statusFlag3);
    EXPECT_TRUE(marker->statusFlag4);
    EXPECT_EQ(marker->markerCode, 15);
    EXPECT_EQ(marker->timeCount1, 10000);
    EXPECT_DOUBLE_EQ(marker->time1Seconds(), 100.0);
    EXPECT_EQ(marker->timeCount2, 100);
    EXPECT_EQ(marker->timeCount3, 1000000u);
    EXPECT_DOUBLE_EQ(marker->time3Seconds(), 10000.0);
}

TEST(AleniaSirMMessage, DataHeader)
{
    auto message = AleniaSirMRadarMessage::parse(bytes({0x81, 0x24, 0x07, 0x00, 0x00}))
                       .dynamicCast<DataMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->azimuthSector, 4);
    EXPECT_TRUE(message->azimuthSectorValid);
    EXPECT_TRUE(message->statusFlagA);
    EXPECT_TRUE(message->statusFlagB);
    EXPECT_EQ(message->messageCode, 7);

    QByteArray data = dataMessage(6, 14, 5 + 40);
    data[1] = char(0xCF);
    message = AleniaSirMRadarMessage::parse(data).dynamicCast<DataMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->azimuthSector, 15);
    EXPECT_FALSE(message->azimuthSectorValid);
    EXPECT_FALSE(message->statusFlagA);
    EXPECT_FALSE(message->statusFlagB);
    // The two count octets also read as one word with the plot count high, 6 * 256 + 14 = 1550,
    // the opposite octet order to put16.
    EXPECT_EQ(message->countWord, 6 * 256 + 14);
}

TEST(AleniaSirMMessage, PlotRecordFields)
{
    QByteArray data = dataMessage(6, 0, 17);
    put16(data, 5, 0x6B05); // detection 3, field2 1, field3 3, flag1, flag2
    // Positions count 1/32 km, so -64 / 32 = -2; altitudes count 10 m.
    put16(data, 7, -64);    // X -2 km
    put16(data, 9, 320);    // Y 10 km
    put16(data, 11, 1000);  // 10000 m
    data[13] = char(0x34);  // Mode 3/A 1234
    data[14] = char(0x12);
    put16(data, 15,
          0xA000 | 0x0500 | 0x0060 | 0x0009); // flags 3 and 4, field4 5, status 3, field5 9
    const auto message = AleniaSirMRadarMessage::parse(data).dynamicCast<DataMessage>();
    ASSERT_TRUE(message);
    const DataMessage::PlotRecord& plot = message->plots.at(0);
    EXPECT_EQ(plot.detectionType, 3);
    EXPECT_EQ(plot.field2, 1);
    EXPECT_EQ(plot.field3, 3);
    EXPECT_TRUE(plot.flag1);
    EXPECT_TRUE(plot.flag2);
    EXPECT_DOUBLE_EQ(plot.xKm(), -2.0);
    EXPECT_DOUBLE_EQ(plot.yKm(), 10.0);
    EXPECT_DOUBLE_EQ(plot.altitudeMetres(), 10000.0);
    // The factor is 3.28084 feet per metre; dividing by 0.3048 would give 32808.399 and miss this
    // tolerance.
    EXPECT_NEAR(plot.altitudeFeet(), 32808.4, 1e-6);
    EXPECT_TRUE(plot.flag3);
    EXPECT_TRUE(plot.flag4);
    EXPECT_EQ(plot.field4, 5);
    EXPECT_EQ(plot.field5, 9);
    EXPECT_TRUE(plot.mode3AValid());
    // Each hex digit of 0x1234 is one octal digit of the code: 1 * 512 + 2 * 64 + 3 * 8 + 4 = 668.
    EXPECT_EQ(plot.mode3A(), 668);
    EXPECT_EQ(plot.mode3AText(), QStringLiteral("1234"));
}

TEST(AleniaSirMMessage, TrackRecordFields)
{
    // Only the second record is filled, so a wrong record stride shows: it starts at 5 + 28 = 33,
    // and the first stays all zero.
    QByteArray data = dataMessage(0, 28, 61);
    // Second record, at offset 33.
    const int at = 33;
    put16(data, at, 0xFABC);                                // number 0xABC
    put16(data, at + 2, 0x4000 | 0x0400 | 0x0020 | 0x0001); // primary, flag1, climbing, coasting
    put16(data, at + 4, 32);
    put16(data, at + 6, -32);
    // -32768 marks a velocity or an altitude as absent, here and at offset 12, while the Y
    // velocity between them stays present.
    put16(data, at + 8, -32768);
    put16(data, at + 10, 2097);
    put16(data, at + 12, -32768);
    data[at + 14] = char(0x00); // Mode 3/A 7700
    data[at + 15] = char(0x77);
    put16(data, at + 16, 0x9000 | 0x0060);
    put16(data, at + 18, 0xFFFF);
    put16(data, at + 20, 0xFFFF);
    put16(data, at + 22, 0xA000 | 0x0123);
    put16(data, at + 24, -15);
    data[at + 26] = char(-2);
    data[at + 27] = char(100);
    const auto message = AleniaSirMRadarMessage::parse(data).dynamicCast<DataMessage>();
    ASSERT_TRUE(message);
    ASSERT_EQ(message->tracks.size(), 2);
    const DataMessage::TrackRecord& first = message->tracks.at(0);
    EXPECT_EQ(first.trackNumber, 0);
    EXPECT_FALSE(first.mode3AValid());
    EXPECT_TRUE(first.mode3AText().isEmpty());
    EXPECT_FALSE(first.verticalRatePresent);

    const DataMessage::TrackRecord& track = message->tracks.at(1);
    EXPECT_EQ(track.trackNumber, 0xABC);
    EXPECT_EQ(track.detectionType, 2);
    EXPECT_TRUE(track.flags[0]);
    EXPECT_EQ(track.verticalTrend, 2);
    EXPECT_TRUE(track.coasting);
    EXPECT_DOUBLE_EQ(track.xKm(), 1.0);
    EXPECT_DOUBLE_EQ(track.yKm(), -1.0);
    EXPECT_FALSE(track.vxPresent);
    EXPECT_TRUE(track.vyPresent);
    // One count is 100000 / 2097152 m/s, about 0.0477, so 2097 gives just under 100 m/s.
    EXPECT_DOUBLE_EQ(track.vyMetresPerSecond(), 2097 * 100000.0 / 2097152);
    EXPECT_FALSE(track.altitudePresent);
    EXPECT_EQ(track.altitudeMetres(), 0.0);
    EXPECT_EQ(track.mode3A(), 4032);
    EXPECT_EQ(track.mode3AText(), QStringLiteral("7700"));
    EXPECT_TRUE(track.flags[6]);
    EXPECT_FALSE(track.flags[7]);
    EXPECT_FALSE(track.flags[8]);
    EXPECT_TRUE(track.flags[9]);
    // The all-ones words show the field widths: 12 bits for field6 and 14 for field7.
    EXPECT_EQ(track.field6, 0xFFF);
    EXPECT_EQ(track.field7, 0x3FFF);
    EXPECT_TRUE(track.cancelled);
    EXPECT_FALSE(track.flags[10]);
    EXPECT_TRUE(track.flags[11]);
    EXPECT_EQ(track.timeField, 0x123);
    EXPECT_DOUBLE_EQ(track.timeSeconds(), 2.91);
    EXPECT_TRUE(track.verticalRatePresent);
    EXPECT_DOUBLE_EQ(track.verticalRateMetresPerSecond(), -1.5);
    EXPECT_EQ(track.byteValue1, 100);
    EXPECT_EQ(track.byteValue2, -2);
}

TEST(AleniaSirMMessage, AltitudeCounts)
{
    QByteArray data = dataMessage(0, 14, 33);
    data[5 + 12] = char(0x00);
    data[5 + 13] = char(0x80);
    // Copies the record: the message is a temporary released at the end of this statement, and a
    // reference into it would dangle.
    auto track = AleniaSirMRadarMessage::parse(data).dynamicCast<DataMessage>()->tracks.at(0);
    EXPECT_FALSE(track.altitudePresent);
    EXPECT_EQ(track.altitudeFeet(), 0.0);
    data[5 + 12] = char(0xE8);
    data[5 + 13] = char(0x03);
    track = AleniaSirMRadarMessage::parse(data).dynamicCast<DataMessage>()->tracks.at(0);
    EXPECT_TRUE(track.altitudePresent);
    EXPECT_EQ(track.altitude, 1000);
    EXPECT_DOUBLE_EQ(track.altitudeMetres(), 10000.0);
}

} // namespace
