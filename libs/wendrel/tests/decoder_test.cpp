// The frame decoder: format dispatch, squitter repair and confidence rating
// with the books of confirmed addresses and interrogator codes.

#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "test_support.h"

using namespace wendrel_test;

namespace {

constexpr unsigned long long kStart = 1700000000000ULL; // ms since the epoch
constexpr unsigned kAddress = 0x4840D6;

const std::string kSquitter = bytes("8D4840D6202CC371C32CE0576098");

// Replies of kAddress with the address (or interrogator code) in the parity.
std::string df4(unsigned address = kAddress)
{
    return withParity(bytes("20001838000000"), address);
}
std::string df5()
{
    return withParity(bytes("2A00516D000000"), kAddress);
}
std::string df0Metric()
{
    return withParity(bytes("02E19450000000"), kAddress);
} // M bit set
std::string df11(unsigned address, unsigned ii)
{
    std::string data = bytes("5D00000000000000");
    data.resize(7);
    data[1] = static_cast<char>(address >> 16);
    data[2] = static_cast<char>(address >> 8);
    data[3] = static_cast<char>(address);
    return withParity(data, ii);
}

class Decoder : public ::testing::Test
{
protected:
    FixedClock clock{kStart};
    LogCapture log;
    ModeSDecoder decoder;

    ModeSMessage::Confidence rate(const std::string& data)
    {
        auto message = decoder.decode(ModeSMessage::Downlink, data);
        EXPECT_TRUE(message) << hexOf(data);
        return message ? message->confidence() : ModeSMessage::ConfidenceNone;
    }
};

} // namespace

TEST_F(Decoder, AddressRepliesAreTrustedAfterASquitterConfirmsTheAddress)
{
    EXPECT_EQ(rate(df4()), ModeSMessage::ConfidenceLow);
    EXPECT_EQ(rate(df5()), ModeSMessage::ConfidenceLow);
    EXPECT_EQ(rate(kSquitter), ModeSMessage::ConfidenceHigh);
    EXPECT_EQ(rate(df4()), ModeSMessage::ConfidenceHigh);
    EXPECT_EQ(rate(df4(0x123456)), ModeSMessage::ConfidenceLow);

    // Each trusted reply extends the confirmation by the full 600 s.
    clock.advanceSeconds(590);
    EXPECT_EQ(rate(df5()), ModeSMessage::ConfidenceHigh);
    clock.advanceSeconds(600);
    EXPECT_EQ(rate(df4()), ModeSMessage::ConfidenceHigh);
    clock.advanceSeconds(601);
    EXPECT_EQ(rate(df4()), ModeSMessage::ConfidenceLow);
}

TEST_F(Decoder, MetricAltitudeIsNotTrustedButStillRefreshes)
{
    rate(kSquitter);
    clock.advanceSeconds(500);
    EXPECT_EQ(rate(df0Metric()), ModeSMessage::ConfidenceNone);
    clock.advanceSeconds(500); // 1000 s after the squitter, 500 s after the DF0
    EXPECT_EQ(rate(df4()), ModeSMessage::ConfidenceHigh);
}

TEST_F(Decoder, SquitterRepair)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned> bits;
        const char* logText;
    };
    const std::vector<Case> cases{
        {"one bit in ME", {45}, "Fix 1 bit error in DF-17 message at 45."},
        {"two bits", {9, 70}, "Fix 2 bits error in DF-17 message at 9 and 70."},
        {"three bits", {9, 40, 70}, "Unable to fix error in DF-17 message."},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        std::string damaged = kSquitter;
        for (unsigned bit : c.bits)
            damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (0x80 >> (bit % 8)));
        auto message = decoder.decode(ModeSMessage::Downlink, damaged);
        EXPECT_TRUE(log.contains(c.logText)) << c.name;
        if (c.bits.size() <= 2) {
            ASSERT_TRUE(message) << c.name;
            EXPECT_TRUE(message->valid());
            EXPECT_EQ(message->data(), kSquitter) << c.name;
            EXPECT_EQ(message->icaoAddress(), kAddress);
            EXPECT_EQ(message->confidence(), ModeSMessage::ConfidenceHigh);
        } else {
            EXPECT_FALSE(message) << c.name;
        }
    }
    // Too short to reach the parity field: nothing to repair against.
    log.lines.clear();
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, kSquitter.substr(0, 7)));
    EXPECT_TRUE(log.contains("Unable to fix error in DF-17 message."));
}

TEST_F(Decoder, AllCallRatingThroughTheInterrogatorBook)
{
    const unsigned other = 0x3C6586;
    // Unknown address through an unknown interrogator: nothing learnt.
    EXPECT_EQ(rate(df11(other, 22)), ModeSMessage::ConfidenceNone);

    // A confirmed address through interrogator 22 starts its count.
    rate(kSquitter);
    EXPECT_EQ(rate(df11(kAddress, 22)), ModeSMessage::ConfidenceLow);
    for (int count = 2; count <= 9; ++count)
        EXPECT_EQ(rate(df11(kAddress, 22)), ModeSMessage::ConfidenceMedium) << count;
    // Nine replies counted: an unknown address through it is not yet vouched for.
    EXPECT_EQ(rate(df11(other, 22)), ModeSMessage::ConfidenceNone);
    EXPECT_EQ(rate(df11(kAddress, 22)), ModeSMessage::ConfidenceHigh); // the tenth
    // Ten counted: the interrogator vouches for the new address, which is now known.
    EXPECT_EQ(rate(df11(other, 22)), ModeSMessage::ConfidenceHigh);
    EXPECT_EQ(rate(df4(other)), ModeSMessage::ConfidenceHigh);

    // Interrogator code 0 (spontaneous acquisition squitter) is trusted at once
    // once it is fresh in the book.
    EXPECT_EQ(rate(df11(kAddress, 0)), ModeSMessage::ConfidenceLow);
    EXPECT_EQ(rate(df11(kAddress, 0)), ModeSMessage::ConfidenceHigh);

    // An interrogator not heard for more than 60 s starts over.
    clock.advanceSeconds(61);
    EXPECT_EQ(rate(df11(kAddress, 22)), ModeSMessage::ConfidenceLow);

    EXPECT_EQ(rate(df11(kAddress, 85)), ModeSMessage::ConfidenceNone);
    EXPECT_TRUE(log.contains("Invalid interrogator id, II = 85"));
}

TEST_F(Decoder, StaleBookEntriesAreDropped)
{
    for (unsigned address = 1; address <= 50; ++address) {
        std::string squitter = kSquitter;
        squitter[1] = static_cast<char>(address >> 16);
        squitter[2] = static_cast<char>(address >> 8);
        squitter[3] = static_cast<char>(address);
        ASSERT_TRUE(decoder.decode(ModeSMessage::Downlink, withParity(squitter, 0)));
    }
    rate(df11(1, 22));
    EXPECT_EQ(decoder.addressBookSize(), 50u);
    EXPECT_EQ(decoder.interrogatorBookSize(), 1u);

    clock.advanceSeconds(120); // interrogator stale, addresses fresh
    rate(kSquitter);
    EXPECT_EQ(decoder.interrogatorBookSize(), 0u);
    EXPECT_EQ(decoder.addressBookSize(), 51u);

    clock.advanceSeconds(601);
    EXPECT_EQ(rate(df4(1)), ModeSMessage::ConfidenceLow);
    EXPECT_EQ(decoder.addressBookSize(), 0u);
}

TEST_F(Decoder, OtherFormatsAndInputs)
{
    // DF19 with application field 5: valid, no address, low confidence.
    std::string military = kSquitter;
    military[0] = static_cast<char>(0x9D);
    auto message = decoder.decode(ModeSMessage::Downlink, military);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->confidence(), ModeSMessage::ConfidenceLow);
    EXPECT_EQ(message->icaoAddress(), 0u);

    log.lines.clear();
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, std::string()));
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, bytes("2A1A"))); // a Mode A/C reply
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, bytes("A0001838CA3E51")));
    EXPECT_TRUE(log.lines.empty());

    Log::setShowLevel(Log::Debug);
    EXPECT_FALSE(decoder.decode(ModeSMessage::Uplink, kSquitter));
    EXPECT_TRUE(log.contains("Unsupported UF message detected."));
    std::string df12 = kSquitter;
    df12[0] = static_cast<char>(12 << 3);
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, df12));
    EXPECT_TRUE(log.contains("Undefined DF-12 message detected."));
    std::string commD = kSquitter;
    commD[0] = static_cast<char>(0xE0);
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, commD));
    EXPECT_TRUE(log.contains("Undefined DF-24 message detected."));
}

TEST_F(Decoder, TimeStamps)
{
    auto local = decoder.decode(ModeSMessage::Downlink, kSquitter);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSource(), ModeSMessage::TimeSourceLocal);
    EXPECT_EQ(local->timeStamp(), kStart / 1000 * 1000);

    auto frame = std::make_shared<ModeSEncapsulation>();
    frame->setData(kSquitter);
    frame->setTimeStamp(0);
    auto unstamped = decoder.decode(ModeSMessage::Downlink, frame);
    ASSERT_TRUE(unstamped);
    EXPECT_EQ(unstamped->timeSource(), ModeSMessage::TimeSourceLocal);

    frame->setTimeStamp(kStart + 123);
    auto stamped = decoder.decode(ModeSMessage::Downlink, frame);
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->timeSource(), ModeSMessage::TimeSourceFrame);
    EXPECT_EQ(stamped->timeStamp(), kStart + 123);
}
