// CRC-24 parity and the one- and two-bit repair.

#include "test_support.h"

#include <random>

using namespace wendrel_test;

namespace {

// A message with only bit k set has the parity of table entry k.
std::string singleBit(unsigned k)
{
    std::string data(14, '\0');
    data[k / 8] = static_cast<char>(0x80 >> (k % 8));
    return data;
}

void flip(std::string& data, unsigned bit)
{
    data[bit / 8] = static_cast<char>(data[bit / 8] ^ (0x80 >> (bit % 8)));
}

// The received parity field: the last 24 bits of the message.
unsigned parityField(const ModeSMessage& m, const std::string& data)
{
    unsigned value = 0;
    for (unsigned k = m.bits() - 24; k < m.bits(); ++k)
        value = value << 1 | ((static_cast<unsigned char>(data[k / 8]) >> (7 - k % 8)) & 1u);
    return value;
}

// Whether `copy` is a repair of `data`, whose parity field read `target`: the
// computed parity must agree with the field, which a repair of one of its own
// bits changes too.
bool agrees(const ModeSMessage& m, const std::string& data, const std::string& copy,
            unsigned target)
{
    return m.calculateParity(copy) == (target ^ parityField(m, data) ^ parityField(m, copy));
}

// The repair pair as the exhaustive search defines it: lowest i, then lowest j.
bool referencePair(const ModeSMessage& m, const std::string& data, unsigned target, unsigned& i,
                   unsigned& j)
{
    for (i = 0; i < m.bits(); ++i)
        for (j = i + 1; j < m.bits(); ++j) {
            std::string copy = data;
            flip(copy, i);
            flip(copy, j);
            if (agrees(m, data, copy, target))
                return true;
        }
    return false;
}

} // namespace

TEST(Parity, TableEntriesFollowTheGenerator)
{
    const DF17Message longMessage;
    struct Case
    {
        unsigned bit;
        unsigned parity;
    };
    for (const Case& c :
         {Case{0, 0x3935EA}, Case{86, 0x001C1B}, Case{87, 0xFFF409}, Case{88, 0}, Case{111, 0}}) {
        EXPECT_EQ(longMessage.calculateParity(singleBit(c.bit)), c.parity) << "bit " << c.bit;
    }
    // A short message uses the last 56 entries: its bit 31 is entry 87.
    const DF11Message shortMessage;
    std::string data(7, '\0');
    data[3] = 1;
    EXPECT_EQ(shortMessage.calculateParity(data), 0xFFF409u);
}

TEST(Parity, SquitterParityEqualsItsParityField)
{
    DF17Message m;
    ASSERT_TRUE(m.decode(bytes("8D4840D6202CC371C32CE0576098")));
    EXPECT_EQ(m.calculatedParity(), 0x576098u);
    EXPECT_EQ(m.calculatedParityHexString(), "576098");
}

TEST(Parity, DecodeNeedsTheWholeMessageAndKeepsExtraBytes)
{
    const std::string good = bytes("8D4840D6202CC371C32CE0576098");
    DF17Message m;
    EXPECT_FALSE(m.decode(good.substr(0, 13)));
    EXPECT_FALSE(m.valid());
    EXPECT_EQ(m.calculatedParity(), 0u);

    ASSERT_TRUE(m.decode(good + '\x55'));
    EXPECT_EQ(m.data().size(), 15u);
    EXPECT_EQ(m.calculatedParity(), 0x576098u);

    std::string shortData = good.substr(0, 13);
    unsigned char bit = 0, bit2 = 0;
    EXPECT_FALSE(m.fixError1Bit(shortData, bit, 0x576098));
    EXPECT_FALSE(m.fixError2Bits(shortData, bit, bit2, 0x576098));
}

// Random valid frames of both lengths with one or two random bits inverted: the
// repair restores the frame, and the pair it picks is the first in search order.
TEST(Parity, RepairRestoresRandomOneAndTwoBitErrors)
{
    std::mt19937 random(20260417);
    const DF17Message longMessage;
    const DF11Message shortMessage;
    for (int round = 0; round < 300; ++round) {
        const bool isLong = round % 2 == 0;
        const ModeSMessage& m = isLong ? static_cast<const ModeSMessage&>(longMessage)
                                       : static_cast<const ModeSMessage&>(shortMessage);
        const unsigned dataBits = m.bits() - 24;
        std::string frame(m.size(), '\0');
        for (char& c : frame)
            c = static_cast<char>(random());
        frame = withParity(frame, 0);
        const unsigned target = m.calculateParity(frame);

        // One bit, anywhere in the data bits.
        const unsigned a = random() % dataBits;
        std::string damaged = frame;
        flip(damaged, a);
        unsigned char bit = 0;
        ASSERT_TRUE(m.fixError1Bit(damaged, bit, target));
        EXPECT_EQ(bit, a);
        EXPECT_EQ(damaged, frame);

        // Two distinct bits: the pair is the one the exhaustive search finds first.
        unsigned b = random() % dataBits;
        while (b == a)
            b = random() % dataBits;
        damaged = frame;
        flip(damaged, a);
        flip(damaged, b);
        unsigned char bit1 = 0, bit2 = 0;
        std::string repaired = damaged;
        ASSERT_TRUE(m.fixError2Bits(repaired, bit1, bit2, target));
        unsigned ri = 0, rj = 0;
        ASSERT_TRUE(referencePair(m, damaged, target, ri, rj));
        EXPECT_EQ(bit1, ri);
        EXPECT_EQ(bit2, rj);
        // The code's distance leaves no other pair for two errors in data bits.
        EXPECT_EQ(bit1, std::min(a, b));
        EXPECT_EQ(bit2, std::max(a, b));
        EXPECT_EQ(repaired, frame);
    }
}

// The search order and the parity field: a parity already right needs no
// repair, and errors inside the parity field are repaired like any other.
TEST(Parity, RepairPicksTheFirstCandidateInSearchOrder)
{
    const DF17Message m;
    const std::string frame = bytes("8D4840D6202CC371C32CE0576098");
    const unsigned target = 0x576098;

    struct Case
    {
        const char* name;
        std::vector<unsigned> damage;
    };
    const std::vector<Case> cases{
        {"no damage", {}},
        {"bit 40", {40}},
        {"bits 3 and 87", {3, 87}},
        {"bits 0 and 1", {0, 1}},
        {"parity bit 90", {90}},
        {"parity bit 111", {111}},
        {"bits 40 and 100", {40, 100}},
        {"bits 88 and 111", {88, 111}},
    };
    for (const Case& c : cases) {
        std::string damaged = frame;
        for (unsigned bit : c.damage)
            flip(damaged, bit);
        unsigned ri = 0, rj = 0;
        const bool expectPair = referencePair(m, damaged, target, ri, rj);
        std::string repaired = damaged;
        unsigned char bit1 = 0, bit2 = 0;
        ASSERT_EQ(m.fixError2Bits(repaired, bit1, bit2, target), expectPair) << c.name;
        if (expectPair) {
            EXPECT_EQ(bit1, ri) << c.name;
            EXPECT_EQ(bit2, rj) << c.name;
        }

        // One bit: the first bit whose inversion makes parity and field agree.
        int expectBit = -1;
        for (unsigned k = 0; k < m.bits() && expectBit < 0; ++k) {
            std::string copy = damaged;
            flip(copy, k);
            if (agrees(m, damaged, copy, target))
                expectBit = static_cast<int>(k);
        }
        repaired = damaged;
        unsigned char bit = 0;
        ASSERT_EQ(m.fixError1Bit(repaired, bit, target), expectBit >= 0) << c.name;
        if (expectBit >= 0) {
            EXPECT_EQ(bit, expectBit) << c.name;
        }
    }
}

TEST(Parity, RepairFailsWhenNoInversionExplainsTheParity)
{
    const DF17Message m;
    std::string damaged = bytes("8D4840D6202CC371C32CE0576098");
    for (unsigned bit : {10u, 30u, 50u, 70u})
        flip(damaged, bit);
    const std::string before = damaged;
    unsigned char bit = 7, bit1 = 7, bit2 = 7;
    // Four errors are beyond a two-bit repair unless another pair happens to fit;
    // either way the answer must agree with the exhaustive search.
    unsigned ri = 0, rj = 0;
    const bool pairExists = referencePair(m, damaged, 0x576098, ri, rj);
    EXPECT_EQ(m.fixError2Bits(damaged, bit1, bit2, 0x576098), pairExists);
    if (!pairExists) {
        EXPECT_EQ(damaged, before);
        EXPECT_EQ(bit1, 7);
    }
    damaged = before;
    EXPECT_FALSE(m.fixError1Bit(damaged, bit, 0x576098));
    EXPECT_EQ(damaged, before);
    EXPECT_EQ(bit, 7);
}

// Every one- and two-bit error of real squitters is repaired to the frame that
// was sent, wherever the bits lie, and a three-bit error is never "repaired"
// into another frame.
TEST(Parity, RealSquittersRepairEveryOneAndTwoBitError)
{
    const auto frames = captureSquitters(300);
    if (frames.empty())
        GTEST_SKIP() << "capture.beast not found under " << ORVEX_DATA_DIR << "/modes";
    const DF17Message m;
    std::mt19937 random(11);
    for (const std::string& frame : frames) {
        for (unsigned i = 0; i < 112; ++i) {
            std::string damaged = frame;
            flip(damaged, i);
            unsigned char bit = 0;
            ASSERT_TRUE(m.fixError1Bit(damaged, bit, parityField(m, damaged))) << i;
            ASSERT_EQ(damaged, frame) << "bit " << i;
            ASSERT_EQ(bit, i);
            for (unsigned j = i + 1; j < 112; ++j) {
                std::string two = frame;
                flip(two, i);
                flip(two, j);
                unsigned char bit1 = 0, bit2 = 0;
                const unsigned field = parityField(m, two);
                ASSERT_FALSE(m.fixError1Bit(two, bit1, field)) << i << " " << j;
                ASSERT_TRUE(m.fixError2Bits(two, bit1, bit2, field)) << i << " " << j;
                ASSERT_EQ(two, frame) << "bits " << i << " and " << j;
            }
        }
        for (int round = 0; round < 200; ++round) {
            std::string damaged = frame;
            const unsigned a = random() % 112;
            unsigned b = random() % 112, c = random() % 112;
            while (b == a)
                b = random() % 112;
            while (c == a || c == b)
                c = random() % 112;
            flip(damaged, a);
            flip(damaged, b);
            flip(damaged, c);
            const unsigned field = parityField(m, damaged);
            std::string copy = damaged;
            unsigned char bit1 = 0, bit2 = 0;
            EXPECT_FALSE(m.fixError1Bit(copy, bit1, field));
            EXPECT_FALSE(m.fixError2Bits(copy, bit1, bit2, field));
        }
    }
}
