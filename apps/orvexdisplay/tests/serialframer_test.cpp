// Raw ASTERIX over a serial line after damage: noise between blocks, a burst
// over a block, a damaged LEN. Each costs only the blocks it touched.
#include "pipeline/serialframer.h"

#include <catalex.h>

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QRandomGenerator>

#include <memory>

namespace {

// CAT048 blocks of one to five records with I048/010, 140, 020 and 040.
QByteArray cat048Block(QRandomGenerator& random)
{
    const int records = 1 + int(random.bounded(5));
    QByteArray body;
    for (int i = 0; i < records; ++i) {
        body.append(char(0xF0));
        for (int octet = 0; octet < 10; ++octet)
            body.append(char(random.bounded(256)));
        body[body.size() - 5] = char(body[body.size() - 5] & 0xFE); // I048/020 without FX
    }
    const int length = 3 + int(body.size());
    return QByteArray(1, char(48)) + char(length >> 8) + char(length & 0xFF) + body;
}

struct Decoder
{
    std::unique_ptr<ast_datablock_t> block = std::make_unique<ast_datablock_t>();
    bool operator()(QByteArrayView octets)
    {
        ast_datablock_decode_into(block.get(), reinterpret_cast<const uint8_t*>(octets.data()),
                                  uint64_t(octets.size()), AST_UAP_STANDARD);
        return block->valid && block->len == uint64_t(octets.size());
    }
};

struct Outcome
{
    int lost = 0;  // sent blocks that never came out whole
    int extra = 0; // units that were no sent block
};

// Feeds the line in reads of 1 to 64 octets and matches the units against
// the blocks sent.
Outcome frame(const QByteArray& line, const QList<QByteArray>& sent, QRandomGenerator& random)
{
    auto decoder = std::make_shared<Decoder>();
    SerialFramer framer(SerialFramer::RawBlocks,
                        [decoder](QByteArrayView b) { return (*decoder)(b); });
    QHash<QByteArray, int> expected;
    for (const QByteArray& block : sent)
        ++expected[block];
    Outcome outcome;
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype read = qMin<qsizetype>(1 + random.bounded(64), line.size() - at);
        framer.feed(QByteArrayView(line).sliced(at, read), [&](QByteArrayView unit) {
            auto found = expected.find(unit.toByteArray());
            if (found == expected.end() || found.value() == 0)
                ++outcome.extra;
            else
                --found.value();
        });
        at += read;
    }
    for (const int left : expected)
        outcome.lost += left;
    return outcome;
}

enum class Damage
{
    NoiseBetween, // random octets inserted between two blocks
    NoiseOver,    // random octets written over a block from its start
    LenRaised,    // the high octet of one LEN raised by 0xF0
    LenLowered,   // one LEN made shorter than its block by the burst's length
};

struct BurstCase
{
    Damage damage;
    int burstOctets;
    int maxLost; // blocks the damage touches
};

class SerialFramerBursts : public ::testing::TestWithParam<BurstCase>
{
};

TEST_P(SerialFramerBursts, OneBurstLosesOnlyWhatItTouches)
{
    const BurstCase c = GetParam();
    QRandomGenerator random(quint32(int(c.damage) * 1000 + c.burstOctets));
    int lost = 0;
    int extra = 0;
    for (int trial = 0; trial < 20; ++trial) {
        QList<QByteArray> sent;
        for (int i = 0; i < 900; ++i)
            sent << cat048Block(random);
        // The line runs a while before the burst: the first block of a line
        // is only taken once the second confirms it.
        const int hit = 10 + int(random.bounded(100));
        QByteArray line;
        for (int i = 0; i < sent.size(); ++i) {
            QByteArray block = sent[i];
            if (i == hit) {
                QByteArray noise;
                for (int n = 0; n < c.burstOctets; ++n)
                    noise.append(char(random.bounded(256)));
                switch (c.damage) {
                case Damage::NoiseBetween:
                    line += noise;
                    break;
                case Damage::NoiseOver:
                    block.replace(0, qMin(noise.size(), block.size()), noise.left(block.size()));
                    break;
                case Damage::LenRaised:
                    block[1] = char(block[1] | 0xF0);
                    break;
                case Damage::LenLowered:
                    block[2] =
                        char(quint8(block[2]) - qMin(c.burstOctets, int(quint8(block[2])) - 3));
                    break;
                }
            }
            line += block;
        }
        const Outcome outcome = frame(line, sent, random);
        EXPECT_LE(outcome.lost, c.maxLost) << "trial " << trial;
        lost += outcome.lost;
        extra += outcome.extra;
    }
    EXPECT_LE(extra, 1) << "units made of noise";
    RecordProperty("lost", lost);
}

INSTANTIATE_TEST_SUITE_P(
    DataEngine, SerialFramerBursts,
    ::testing::Values(BurstCase{Damage::NoiseBetween, 1, 0}, BurstCase{Damage::NoiseBetween, 2, 0},
                      BurstCase{Damage::NoiseBetween, 3, 0}, BurstCase{Damage::NoiseBetween, 17, 0},
                      BurstCase{Damage::NoiseBetween, 64, 0},
                      BurstCase{Damage::NoiseBetween, 200, 0}, BurstCase{Damage::NoiseOver, 1, 1},
                      BurstCase{Damage::NoiseOver, 3, 1}, BurstCase{Damage::NoiseOver, 40, 1},
                      BurstCase{Damage::NoiseOver, 200, 1}, BurstCase{Damage::LenRaised, 0, 1},
                      BurstCase{Damage::LenLowered, 1, 1}, BurstCase{Damage::LenLowered, 9, 1}));

} // namespace
