// Downlink-format messages against worked examples and real replies. Expected
// values were worked out by hand from the bit layouts; the addresses of the AP
// replies come from a separate long-division CRC.

#include "test_support.h"

#include <fstream>
#include <memory>
#include <sstream>

using namespace wendrel_test;

namespace {

template <typename T>
std::unique_ptr<DFMessage> decoded(const std::string& hex)
{
    auto message = std::make_unique<T>();
    message->decode(bytes(hex));
    return message;
}

} // namespace

TEST(DFMessage, WorkedExamplesAndRealReplies)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<DFMessage> message;
        unsigned address;
        const char* description;
    };
    std::vector<Case> cases;
    // Extended squitter, identification of KLM1023 (a textbook example).
    cases.push_back({"DF17", decoded<DF17Message>("8D4840D6202CC371C32CE0576098"), 0x4840D6,
                     "CA: 5; AA: 4840D6; ME: 202CC371C32CE0"});
    // All-call reply answering interrogator 22 (a textbook example).
    cases.push_back({"DF11", decoded<DF11Message>("5D484FDEA248F5"), 0x484FDE,
                     "CA: 5; AA: 484FDE; PI: A248F5"});
    // Real replies from the capture; their addresses also send good squitters.
    cases.push_back({"DF0", decoded<DF0Message>("02E1941026BC90"), 0x780C5D, "VS: AIR; AC: 31000"});
    cases.push_back({"DF16", decoded<DF16Message>("80A18498902583B6A913421BF699"), 0x504DD9,
                     "VS: AIR; AC: 6400"});
    // Surveillance and Comm-B replies (textbook examples).
    cases.push_back({"DF4", decoded<DF4Message>("20001838CA3E51"), 0xDBBD0A, "FS: AIR; AC: 38000"});
    cases.push_back(
        {"DF5", decoded<DF5Message>("2A00516D492B80"), 0x510AF9, "FS: AIR, ALERT; ID: 0356"});
    cases.push_back({"DF20", decoded<DF20Message>("A0001838CA3E51F0A8000047A6D8"), 0xEF64FF,
                     "FS: AIR; AC: 38000"});
    cases.push_back({"DF21", decoded<DF21Message>("A8001EBCFFFB23286004A73F6A5B"), 0x48548E,
                     "FS: AIR; ID: 7333"});
    for (const Case& c : cases) {
        EXPECT_TRUE(c.message->valid()) << c.name;
        EXPECT_EQ(c.message->icaoAddress(), c.address) << c.name;
        EXPECT_EQ(c.message->description(), c.description) << c.name;
        EXPECT_EQ(c.message->downlinkFormatName(), "DF-" + std::string(c.name + 2));
        EXPECT_EQ(c.message->modeSMsgTypeName(), "Downlink");
    }
    EXPECT_EQ(static_cast<DF11Message&>(*cases[1].message).constFieldPI().interrogatorId(), 0x16u);
    EXPECT_EQ(static_cast<DF16Message&>(*cases[3].message).constFieldMV().dataHexString(),
              "902583B6A91342");
    EXPECT_EQ(static_cast<DF21Message&>(*cases[7].message).constFieldMB().dataHexString(),
              "FFFB23286004A7");
    EXPECT_EQ(cases[0].message->fields().size(), 4u);
    EXPECT_EQ(cases[1].message->fields().size(), 3u);
}

TEST(DFMessage, FormatAndLengthChecks)
{
    LogCapture log;
    const std::string squitter = bytes("8D4840D6202CC371C32CE0576098");

    DF18Message wrongFormat;
    EXPECT_FALSE(wrongFormat.decode(squitter));
    EXPECT_TRUE(log.contains("DF format mismatch."));
    EXPECT_TRUE(log.contains("[DFMessage"));

    log.lines.clear();
    DF16Message tooShort;
    EXPECT_FALSE(tooShort.decode(squitter.substr(0, 7)));
    EXPECT_TRUE(log.lines.empty());

    // First bits 1 1: Comm-D, format 24, which no class takes.
    DF20Message commD;
    std::string extended = squitter;
    extended[0] = static_cast<char>(0xC5);
    EXPECT_FALSE(commD.decode(extended));
    EXPECT_EQ(DFMessage::downlinkFormatByCode(31), DFMessage::DF24);
    EXPECT_EQ(DFMessage::downlinkFormatName(DFMessage::downlinkFormatByCode(31)), "DF-24");
    EXPECT_EQ(DF5Message().downlinkFormatName(), "DF-5");
    EXPECT_EQ(DF5Message().DFMessage::description(), "Mode-S DF-5 Message");
    EXPECT_EQ(DF5Message().ModeSMessage::description(), "Mode-S Downlink Format Message");
}

TEST(DFMessage, SquitterParityDecidesValidityAndAddress)
{
    LogCapture log;
    std::string damaged = bytes("8D4840D6202CC371C32CE0576098");
    damaged[6] = static_cast<char>(damaged[6] ^ 0x01);
    DF17Message m;
    EXPECT_FALSE(m.decode(damaged));
    EXPECT_EQ(m.icaoAddress(), 0u);
    EXPECT_TRUE(log.contains("Parity check failed."));
    EXPECT_TRUE(log.contains("[DF17Message"));

    // The same squitter as DF18 (control field 0) and DF19 (application field 0).
    std::string asDF18 = bytes("8D4840D6202CC371C32CE0576098");
    asDF18[0] = static_cast<char>(0x90);
    DF18Message df18;
    ASSERT_TRUE(df18.decode(withParity(asDF18, 0)));
    EXPECT_EQ(df18.icaoAddress(), 0x4840D6u);
    EXPECT_EQ(df18.description(), "CF: 0; AA: 4840D6; ME: 202CC371C32CE0");

    std::string asDF19 = asDF18;
    asDF19[0] = static_cast<char>(0x98);
    DF19Message df19;
    ASSERT_TRUE(df19.decode(withParity(asDF19, 0)));
    EXPECT_EQ(df19.icaoAddress(), 0x4840D6u);
    EXPECT_EQ(df19.fields().size(), 4u);

    // Application field 3: military use, only AF is decoded and the message is
    // valid without an address, whatever the parity.
    log.lines.clear();
    asDF19[0] = static_cast<char>(0x9B);
    DF19Message military;
    EXPECT_TRUE(military.decode(asDF19));
    EXPECT_EQ(military.icaoAddress(), 0u);
    EXPECT_EQ(military.fields().size(), 1u);
    EXPECT_TRUE(log.contains("AF = 3, reserved for military applications."));
}

TEST(DFMessage, AddressParityOfAZeroAddress)
{
    // A DF4 whose AP equals the parity of its first 32 bits belongs to address 0.
    DF4Message m;
    ASSERT_TRUE(m.decode(withParity(bytes("20001838000000"), 0)));
    EXPECT_EQ(m.icaoAddress(), 0u);
    EXPECT_EQ(m.icaoAddressHexString(), "00");
}

TEST(DFMessage, RealSquittersDecodeWithTheirAddress)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/adsb_messages.csv"));
    if (!in)
        GTEST_SKIP() << "adsb_messages.csv not found under " << ORVEX_DATA_DIR << "/modes";
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // time,"28 hex digits","address",type code
        const auto q1 = line.find('"');
        const auto q2 = line.find('"', q1 + 1);
        const auto q3 = line.find('"', q2 + 1);
        const auto q4 = line.find('"', q3 + 1);
        ASSERT_NE(q4, std::string::npos) << line;
        const std::string hex = line.substr(q1 + 1, q2 - q1 - 1);
        const unsigned address = std::stoul(line.substr(q3 + 1, q4 - q3 - 1), nullptr, 16);
        DF17Message m;
        ASSERT_TRUE(m.decode(bytes(hex))) << hex;
        EXPECT_EQ(m.icaoAddress(), address) << hex;
        EXPECT_EQ(m.dataHexString(), hex);
        EXPECT_EQ(m.constFieldME().dataHexString(), hex.substr(8, 14));
        ++count;
    }
    EXPECT_EQ(count, 2000);
}
