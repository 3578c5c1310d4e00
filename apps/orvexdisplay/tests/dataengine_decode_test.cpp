// The data engine's decoding paths, fed through a real UDP socket: envelopes,
// block splitting, the SAC/SIC check, dispatch by category, the four Mode S
// framings and the SIR-M path.
#include "engineharness.h"
#include "enginetestkit.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QUdpSocket>

namespace {

using namespace engineharness;
using enginetestkit::freePort;
using enginetestkit::udpConfig;

// Texts that stand for a new openInput between two units, with the case's
// sensor or with an ADS-B one.
const QByteArray Reopen = "reopen";
const QByteArray ReopenAsAdsb = "reopen as ADS-B";

// A real DF17 airborne identification squitter with a correct parity.
constexpr char Df17[] = "8d4840d6202cc371c32ce0576098";

QByteArray beastFrame()
{
    return QByteArray::fromHex(QByteArray("1a33") + "0000000000aa" + "20" + Df17);
}

struct DecodeCase
{
    const char* name;
    std::function<void(Config&)> setup;
    QList<QByteArray> units;
    int blocks = 0;
    int modeS = 0;
    int sirM = 0;
    QStringList lines = {}; // log lines that must come, in this order, among others
    QStringList absent = {};
    int sensorType = SensorInfo::Radar;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodingPaths : public ::testing::TestWithParam<DecodeCase>
{
};

// Sends each unit as one datagram and waits until the engine has read it.
void sendDrained(EngineHarness& harness, QUdpSocket& sender, quint16 port, const QByteArray& unit)
{
    sender.writeDatagram(unit, QHostAddress::LocalHost, port);
    ASSERT_TRUE(harness.waitDrained());
}

TEST_P(DecodingPaths, ReachTheirReceivers)
{
    const DecodeCase& c = GetParam();
    EngineHarness harness;
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    const quint16 port = freePort();
    Config config = udpConfig(port);
    c.setup(config);
    qulonglong session = 1;
    harness.open(config, sensorOf(c.sensorType, 1.0), session);
    harness.sync();
    QUdpSocket sender;
    for (const QByteArray& unit : c.units) {
        if (unit == Reopen || unit == ReopenAsAdsb) {
            harness.close();
            harness.open(config, sensorOf(unit == Reopen ? c.sensorType : SensorInfo::Adsb, 1.0),
                         ++session);
            harness.sync();
            continue;
        }
        sendDrained(harness, sender, port, unit);
    }
    harness.sync();
    TrackerLog seen;
    harness.onEngineThread([&] { seen = harness.trackerLog; });
    EXPECT_EQ(seen.blocks.size(), c.blocks);
    EXPECT_EQ(seen.modeSMessages.size(), c.modeS);
    EXPECT_EQ(seen.sirMMessages, c.sirM);
    for (const QByteArray& message : seen.modeSMessages)
        EXPECT_EQ(message.toHex(), QByteArray(Df17));

    const QStringList messages = messagesOf(logs);
    qsizetype from = 0;
    for (const QString& line : c.lines) {
        const qsizetype at = messages.indexOf(line, from);
        EXPECT_GE(at, 0) << "missing or out of order: " << line.toStdString();
        from = at < 0 ? from : at + 1;
    }
    for (const QString& line : c.absent)
        EXPECT_FALSE(messages.contains(line)) << line.toStdString();
}

const QString SacSicLine =
    QStringLiteral("ASTERIX data block with SAC/SIC %1/%2 does not match the "
                   "configured sensor SAC/SIC 0/1, dropped.");
const QString SirMWarning = QStringLiteral("Failed to decode Alenia SIR-M message (%1 bytes), "
                                           "further failures are logged as debug.");
const QString CategoryLine =
    QStringLiteral("ASTERIX %1 data cannot be tracked with the configured %2 sensor, it is "
                   "dropped; choose a sensor of the kind that sends it.");
const QString SirMDebug = QStringLiteral("Failed to decode Alenia SIR-M message (%1 bytes).");

const auto asterix = [](int format) {
    return [format](Config& c) { c.processorAsterixFormat = format; };
};
const auto verifySacSic = [](Config& c) {
    c.processorAsterixVerifySacSic = true;
    c.sensorSac = 0;
    c.sensorSic = 1;
};
const auto modeS = [](int framing) {
    return [framing](Config& c) {
        c.processorType = ProcessorType::Adsb1090Es;
        c.processorModeSEncapsulation = velmara::modes::ModeSEncapsulation::Format(framing);
    };
};
const auto sirM = [](int format) {
    return [format](Config& c) {
        c.processorType = ProcessorType::AleniaSirM;
        c.processorAleniaSirMFormat = format;
    };
};

// Blocks of one CAT048 record carrying only I048/010 (SAC, SIC).
QByteArray cat048From(int sac, int sic)
{
    return QByteArray::fromHex("30000680").append(char(sac)).append(char(sic));
}

INSTANTIATE_TEST_SUITE_P(
    DataEngine, DecodingPaths,
    ::testing::Values(
        DecodeCase{"rawTwoBlocksAndStrayOctets",
                   asterix(AsterixFormat::RawDatablock),
                   {cat048From(1, 2) + cat048From(1, 3) + QByteArray::fromHex("3000")},
                   2},
        DecodeCase{
            "hdlcHeaderOnly", asterix(AsterixFormat::HdlcFrame), {QByteArray::fromHex("ff03")}},
        DecodeCase{"hdlcFrame",
                   asterix(AsterixFormat::HdlcFrame),
                   {QByteArray::fromHex("ff03") + cat048From(1, 2)},
                   1},
        DecodeCase{"managAirTwentyOctets",
                   asterix(AsterixFormat::ManagAirMessage),
                   {QByteArray(16, '\0') + QByteArray::fromHex("30000480")}},
        DecodeCase{"managAirMessage",
                   asterix(AsterixFormat::ManagAirMessage),
                   {QByteArray(16, '\x11') + cat048From(1, 2)},
                   1},
        DecodeCase{"sacSicOncePerPairAndSession",
                   verifySacSic,
                   {cat048From(0, 2), cat048From(0, 2), cat048From(0, 3), cat048From(0, 1), Reopen,
                    cat048From(0, 2)},
                   1,
                   0,
                   0,
                   {SacSicLine.arg(0).arg(2), SacSicLine.arg(0).arg(3), SacSicLine.arg(0).arg(2)}},
        DecodeCase{
            "blockWithoutSacSicPasses", verifySacSic, {QByteArray::fromHex("30000740000001")}, 1},
        DecodeCase{"sacSicCheckOff", asterix(AsterixFormat::RawDatablock), {cat048From(9, 9)}, 1},
        // CAT065 decodes but has no receiver; a category the codec does not
        // know at all (CAT007) is an invalid block and ends the unit silently.
        DecodeCase{"unsupportedCategory",
                   asterix(AsterixFormat::RawDatablock),
                   {QByteArray::fromHex("410006800102300006800102"),
                    QByteArray::fromHex("070006800102300006800102")},
                   1,
                   0,
                   0,
                   {QStringLiteral("Unsupported ASTERIX catetory received: I065")},
                   {QStringLiteral("Unsupported ASTERIX catetory received: I007")}},
        // A category that the sensor's tracker does not take: said once a session.
        DecodeCase{"categoryTheSensorDoesNotTake",
                   asterix(AsterixFormat::RawDatablock),
                   {cat048From(1, 2), cat048From(1, 3), Reopen, cat048From(1, 2)},
                   0,
                   0,
                   0,
                   {CategoryLine.arg("CAT048", "ADS-B"), CategoryLine.arg("CAT048", "ADS-B")},
                   {},
                   SensorInfo::Adsb},
        // What the tracker of one session took, the next session's asks anew.
        DecodeCase{"categoryAskedOfEachSessionsTracker",
                   asterix(AsterixFormat::RawDatablock),
                   {cat048From(1, 2), ReopenAsAdsb, cat048From(1, 2)},
                   1,
                   0,
                   0,
                   {CategoryLine.arg("CAT048", "ADS-B")}},
        // CAT004 goes to the safety-net alert processor, whose lines the engine relays.
        DecodeCase{"safetyNetToTheAlertProcessor",
                   asterix(AsterixFormat::RawDatablock),
                   {QByteArray::fromHex("040007c0010263")},
                   0,
                   0,
                   0,
                   {QStringLiteral("Unsupported CAT004 message type: %1 (099)")
                        .arg(QString::fromLatin1(ast_snet_message_type_get_id(99)))}},
        DecodeCase{
            "processorTypeOutOfRange", [](Config& c) { c.processorType = 3; }, {cat048From(1, 2)}},
        DecodeCase{"modeSRawHex", modeS(1), {QByteArray(Df17) + "\n"}, 0, 1},
        DecodeCase{"modeSRawBinary", modeS(2), {QByteArray::fromHex(Df17)}, 0, 1},
        DecodeCase{"modeSAvr", modeS(3), {"*" + QByteArray(Df17) + ";\n"}, 0, 1},
        DecodeCase{"modeSBeast", modeS(4), {beastFrame()}, 0, 1},
        // Junk never wedges a stream: what a framing keeps of it stays small.
        DecodeCase{"modeSHexAfterJunkWithoutLineEnds",
                   modeS(1),
                   {QByteArray(60000, 'A'), QByteArray(60000, 'B'), "\n" + QByteArray(Df17) + "\n"},
                   0,
                   1},
        DecodeCase{"modeSBeastAfterJunk",
                   modeS(4),
                   {QByteArray(60000, '\x1A'), QByteArray(60000, '\x33'), beastFrame()},
                   0,
                   1},
        DecodeCase{"modeSBeastCutInHalf",
                   modeS(4),
                   {beastFrame().first(11), beastFrame().sliced(11)},
                   0,
                   1,
                   0,
                   {QStringLiteral("Failed to extract Mode-S encapsulation.")}},
        // Too many wrong bits for the decoder to repair.
        DecodeCase{"modeSBadParity",
                   modeS(2),
                   {QByteArray::fromHex("8d4840d6202cc371c32ce0570000")},
                   0,
                   0,
                   0,
                   {QStringLiteral("Failed to decode Mode-S message.")}},
        DecodeCase{"sirMNorthMarker",
                   sirM(AleniaSirMFormat::RawRadarData),
                   {QByteArray::fromHex("41010700000000")},
                   0,
                   0,
                   1},
        DecodeCase{"sirMInHdlcFrame",
                   sirM(AleniaSirMFormat::HdlcFrame),
                   {QByteArray::fromHex("ff0341010700000000")},
                   0,
                   0,
                   1},
        DecodeCase{"sirMInManagAirMessage",
                   sirM(AleniaSirMFormat::ManagAirMessage),
                   {QByteArray(16, '\0') + QByteArray::fromHex("41010700000000")},
                   0,
                   0,
                   1},
        DecodeCase{"sirMFailuresWarnOncePerSession",
                   sirM(AleniaSirMFormat::HdlcFrame),
                   {QByteArray::fromHex("ff034101"), QByteArray::fromHex("ff0342"), Reopen,
                    QByteArray::fromHex("ff034101")},
                   0,
                   0,
                   0,
                   {SirMWarning.arg(4), SirMDebug.arg(3), SirMWarning.arg(4)},
                   {SirMDebug.arg(4)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a known framing no frame would ever leave the stream buffer.
TEST(DataEngine, ModeSWithUnknownFramingIsRefused)
{
    EngineHarness harness;
    QSignalSpy events(harness.events.get(), &EngineEvents::sessionEvent);
    QSignalSpy logs(harness.events.get(), &EngineEvents::logMessage);
    Config config = udpConfig(0);
    modeS(0)(config);
    harness.open(config, sensorOf(SensorInfo::Adsb, 1.0), 7);
    harness.sync();
    EXPECT_EQ(eventsOf(events), QStringList{"failed 7"});
    EXPECT_TRUE(messagesOf(logs).contains(
        QStringLiteral("Mode-S encapsulation is unknown, choose one of hex, bin, avr or beast.")));
}

} // namespace
