// The frame decoder: format dispatch, squitter repair and confidence rating
// with the books of confirmed addresses and interrogator codes.

#include "modesdecoder.h"
#include "modesencapsulation.h"
#include "test_support.h"

#include <bit>
#include <random>
#include <set>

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

// One wrong bit is repaired wherever it lies, the parity field included; two
// wrong bits only for an address already confirmed, and such a repair never
// confirms an address by itself.
TEST_F(Decoder, SquitterRepair)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned> bits;
        bool addressKnown;
        const char* logText;
        bool repaired;
    };
    const std::vector<Case> cases{
        {"one bit in ME", {45}, false, "Fix 1 bit error in DF-17 message at 45.", true},
        {"parity bit 90", {90}, false, "Fix 1 bit error in DF-17 message at 90.", true},
        {"parity bit 100", {100}, false, "Fix 1 bit error in DF-17 message at 100.", true},
        {"parity bit 111", {111}, false, "Fix 1 bit error in DF-17 message at 111.", true},
        {"two bits, known address",
         {9, 70},
         true,
         "Fix 2 bits error in DF-17 message at 9 and 70.",
         true},
        {"data and parity bit, known address",
         {40, 100},
         true,
         "Fix 2 bits error in DF-17 message at 40 and 100.",
         true},
        {"two parity bits, known address",
         {88, 111},
         true,
         "Fix 2 bits error in DF-17 message at 88 and 111.",
         true},
        {"two bits, unknown address",
         {40, 100},
         false,
         "Fix 2 bits error in DF-17 message refused: address 4840D6 not confirmed.",
         false},
        {"three bits", {9, 40, 70}, true, "Unable to fix error in DF-17 message.", false},
    };
    for (const Case& c : cases) {
        ModeSDecoder fresh;
        if (c.addressKnown) {
            ASSERT_TRUE(fresh.decode(ModeSMessage::Downlink, kSquitter));
        }
        log.lines.clear();
        std::string damaged = kSquitter;
        for (unsigned bit : c.bits)
            damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (0x80 >> (bit % 8)));
        auto message = fresh.decode(ModeSMessage::Downlink, damaged);
        EXPECT_TRUE(log.contains(c.logText)) << c.name;
        if (c.repaired) {
            ASSERT_TRUE(message) << c.name;
            EXPECT_TRUE(message->valid());
            EXPECT_EQ(message->data(), kSquitter) << c.name;
            EXPECT_EQ(message->icaoAddress(), kAddress);
            EXPECT_EQ(message->confidence(), ModeSMessage::ConfidenceHigh);
        } else {
            EXPECT_FALSE(message) << c.name;
        }
        EXPECT_EQ(fresh.addressBookSize(), c.bits.size() == 1 || c.addressKnown ? 1u : 0u)
            << c.name;
    }
    // Too short to reach the parity field: nothing to repair against.
    log.lines.clear();
    EXPECT_FALSE(decoder.decode(ModeSMessage::Downlink, kSquitter.substr(0, 7)));
    EXPECT_TRUE(log.contains("Unable to fix error in DF-17 message."));
}

// A DF18 squitter with a control field above 0 carries an address that is not
// an ICAO one: the message is trusted, the address is not confirmed by it.
TEST_F(Decoder, NonIcaoSquittersConfirmNoAddress)
{
    struct Case
    {
        unsigned cf;
        bool confirms;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{5, false}}) {
        ModeSDecoder fresh;
        std::string df18 = kSquitter;
        df18[0] = static_cast<char>(18 << 3 | c.cf);
        df18 = withParity(df18, 0);
        auto message = fresh.decode(ModeSMessage::Downlink, df18);
        ASSERT_TRUE(message) << "CF " << c.cf;
        EXPECT_EQ(message->confidence(), ModeSMessage::ConfidenceHigh);
        auto reply = fresh.decode(ModeSMessage::Downlink, df4());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->confidence(),
                  c.confirms ? ModeSMessage::ConfidenceHigh : ModeSMessage::ConfidenceLow)
            << "CF " << c.cf;
    }
}

// Random frames that look like squitters: a two-bit repair is accepted only for
// an address that was confirmed before, and none of them confirms a new one.
TEST_F(Decoder, TwoBitRepairsInventNoAircraft)
{
    Log::setShowLevel(Log::Warning);
    std::mt19937 random(200000);
    std::set<unsigned> known;
    for (int i = 0; i < 20; ++i) {
        std::string frame = kSquitter;
        const unsigned address = random() & 0xFFFFFF;
        frame[1] = static_cast<char>(address >> 16);
        frame[2] = static_cast<char>(address >> 8);
        frame[3] = static_cast<char>(address);
        ASSERT_TRUE(decoder.decode(ModeSMessage::Downlink, withParity(frame, 0)));
        known.insert(address);
    }
    const std::vector<unsigned> knownList(known.begin(), known.end());
    std::set<unsigned> newlyConfirmed;
    int twoBitRepairs = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string frame(14, '\0');
        for (char& c : frame)
            c = static_cast<char>(random());
        frame[0] = '\x8D';
        if (i % 2 == 0) {
            // A known address with random contents makes two-bit repairs reachable.
            const unsigned address = knownList[random() % knownList.size()];
            frame[1] = static_cast<char>(address >> 16);
            frame[2] = static_cast<char>(address >> 8);
            frame[3] = static_cast<char>(address);
            if (i % 4 == 0) {
                frame = withParity(frame, 0);
                for (int k = 0; k < 2; ++k) {
                    const unsigned bit = 5 + random() % 107; // the format stays DF17
                    frame[bit / 8] = static_cast<char>(frame[bit / 8] ^ (0x80 >> (bit % 8)));
                }
            }
        }
        auto message = decoder.decode(ModeSMessage::Downlink, frame);
        if (!message)
            continue;
        int changed = 0;
        for (std::size_t k = 0; k < 14; ++k)
            changed += std::popcount(
                static_cast<unsigned>(static_cast<unsigned char>(message->data()[k] ^ frame[k])));
        if (changed == 2) {
            ++twoBitRepairs;
            EXPECT_TRUE(known.count(message->icaoAddress())) << hexOf(frame);
        } else if (!known.count(message->icaoAddress())) {
            newlyConfirmed.insert(message->icaoAddress());
        }
    }
    EXPECT_GT(twoBitRepairs, 1000);
    EXPECT_EQ(decoder.addressBookSize(), known.size() + newlyConfirmed.size());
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
