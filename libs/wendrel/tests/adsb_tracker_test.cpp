// The ADS-B tracker: confidence gate, reply handling, track numbers, MOPS
// versions, removal, reports, and the real capture end to end.

#include "adsbtargetreport.h"
#include "adsbtracker.h"
#include "modesdecoder.h"
#include "test_support.h"

#include <cmath>
#include <map>
#include <sstream>

using namespace wendrel_test;

namespace {

// Feeds Mode S frames to an ADSBTracker and checks the targets it returns. The single-case tests
// build frames by hand: the helpers fill in address and parity, decode, then set the confidence
// and time that ModeSDecoder would otherwise supply. Those times are plain milliseconds, so a test
// controls pairing, ageing and removal without waiting. A few tests call the tracker's own methods
// to reach track numbers, the altitude check and target reports. The two file-based tests run
// ModeSDecoder first and the tracker after it, and are skipped when their data file is absent.
constexpr unsigned kAddress = 0x4840D6;

// Despite its name, the hex string has full length and ends in six zero digits, the room for the
// parity. For DF4 and DF5 the address is nowhere else in the frame, so the overlay alone decides
// which target the reply belongs to. DF11 carries its address in the clear and is built with
// overlay 0.
template <typename T>
std::shared_ptr<T> reply(const std::string& hexWithoutParity, unsigned overlay,
                         ModeSMessage::Confidence confidence, unsigned long long t)
{
    auto message = std::make_shared<T>();
    EXPECT_TRUE(message->decode(withParity(bytes(hexWithoutParity), overlay)));
    message->setConfidence(confidence);
    message->setTimeStamp(t);
    return message;
}

// A DF17 of kAddress with the given ME field, rated as the frame decoder does.
std::shared_ptr<DF17Message> squitter(const std::string& me, unsigned long long t,
                                      unsigned address = kAddress)
{
    // 0x8D is format 17 in the upper five bits and capability 5 in the lower three. Four header
    // bytes, seven of ME and three for parity make the 14 bytes of a long frame.
    std::string data = bytes("8D000000") + me + std::string(3, '\0');
    // Each cast keeps the low eight bits: 0x4840D6 becomes 48, 40 and D6.
    data[1] = static_cast<char>(address >> 16);
    data[2] = static_cast<char>(address >> 8);
    data[3] = static_cast<char>(address);
    auto message = std::make_shared<DF17Message>();
    EXPECT_TRUE(message->decode(withParity(data, 0)));
    message->setConfidence(ModeSMessage::ConfidenceHigh);
    message->setTimeStamp(t);
    return message;
}

// The upper five bits of the first byte are the type code: 4 here, 19 for the velocity, 11 for
// both positions. Bit 0x04 of the third byte separates the pair: 0x82 is even, 0x86 is odd.
const std::string kIdentity = bytes("202CC371C32CE0"); // KLM1023
const std::string kVelocity = bytes("99440994083817");
const std::string kEven = bytes("58C382D690C8AC");
const std::string kOdd = bytes("58C386435CC412");

class Tracker : public ::testing::Test
{
protected:
    LogCapture log;
    ADSBTracker tracker;
};

} // namespace

TEST_F(Tracker, ConfidenceGateAndReplies)
{
    // The same reply is refused at low confidence and accepted at medium. The refused one must
    // leave no target behind, otherwise the track number 1 expected below would not show a first
    // creation.
    EXPECT_FALSE(tracker.procModeSMsg(
        reply<DF4Message>("20001838000000", kAddress, ModeSMessage::ConfidenceLow, 1000)));
    EXPECT_TRUE(tracker.allTargets().empty());
    auto target = tracker.procModeSMsg(
        reply<DF4Message>("20001838000000", kAddress, ModeSMessage::ConfidenceMedium, 1000));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->trackId(), 1u);
    EXPECT_EQ(target->icaoAddr(), kAddress);
    EXPECT_TRUE(target->altitudeBaroValid());
    EXPECT_EQ(target->groundStatus(), ADSBTarget::Airborne);

    // Medium was enough for the DF4 above but is not for a squitter, even though the target
    // already exists.
    auto weak = squitter(kIdentity, 1000);
    weak->setConfidence(ModeSMessage::ConfidenceMedium);
    EXPECT_FALSE(tracker.procModeSMsg(weak));

    // An all-call reply only refreshes an existing target.
    EXPECT_FALSE(tracker.procModeSMsg(
        reply<DF11Message>("5D123456000000", 0, ModeSMessage::ConfidenceHigh, 1100)));
    // 0x5D is format 11 with capability 5, the value expected back. The count is 1 because the
    // reply from the unknown address above was not booked on this target.
    std::string allCall = "5D" + hexOf(bytes("4840D6")) + "000000";
    auto capability =
        tracker.procModeSMsg(reply<DF11Message>(allCall, 0, ModeSMessage::ConfidenceHigh, 1100));
    ASSERT_TRUE(capability);
    EXPECT_EQ(capability->transponderCommCapability(), 5);
    EXPECT_EQ(capability->statisticDfMsgCount(DFMessage::DF11), 1u);

    // An altitude code without altitude stores nothing.
    auto noAltitude = tracker.procModeSMsg(
        reply<DF4Message>("20000000000000", 0x123456, ModeSMessage::ConfidenceHigh, 1200));
    // The DF4 still creates the target. Only the altitude stays unset, so a target alone does not
    // prove a known height.
    ASSERT_TRUE(noAltitude);
    EXPECT_FALSE(noAltitude->altitudeBaroValid());

    auto df18 = std::make_shared<DF18Message>();
    // 0x90 is format 18 with the same identification as kIdentity. High confidence rules out the
    // gate as the reason for the refusal.
    ASSERT_TRUE(df18->decode(withParity(bytes("904840D6202CC371C32CE0000000"), 0)));
    df18->setConfidence(ModeSMessage::ConfidenceHigh);
    EXPECT_FALSE(tracker.procModeSMsg(df18));
    EXPECT_TRUE(log.contains("Unsupported DF-18 message detected."));
}

TEST_F(Tracker, FlightStatusTable)
{
    struct Case
    {
        unsigned fs;
        ADSBTarget::GroundStatus ground;
        bool spi, alert;
    };
    // Flight status 4 and 5 do not say whether the aircraft is on the ground, hence Unknown in
    // those two rows.
    for (const Case c :
         {Case{0, ADSBTarget::Airborne, false, false}, Case{1, ADSBTarget::OnGround, false, false},
          Case{2, ADSBTarget::Airborne, false, true}, Case{3, ADSBTarget::OnGround, false, true},
          Case{4, ADSBTarget::Unknown, true, true}, Case{5, ADSBTarget::Unknown, true, false}}) {
        std::string hex = "28001838000000";
        // 0x28 is format 5 with flight status 0, so replacing the second digit sets the status: 3
        // gives 0x2B.
        hex[1] = "89ABCDEF"[c.fs];
        // Each row uses its own address, so no status is carried over from the row before.
        auto target = tracker.procModeSMsg(
            reply<DF5Message>(hex, 0x100000 + c.fs, ModeSMessage::ConfidenceHigh, 5000));
        ASSERT_TRUE(target);
        EXPECT_EQ(target->groundStatus(), c.ground) << c.fs;
        EXPECT_EQ(target->spiStatus(), c.spi) << c.fs;
        EXPECT_EQ(target->alertStatus(), c.alert) << c.fs;
        EXPECT_TRUE(target->squawkValid());
    }
}

TEST_F(Tracker, AltitudeCheck)
{
    // The steps show the two limits as 4 seconds and 150 feet. A jump of 200 is refused and one of
    // exactly 150 is stored. 12000 is refused 3 s after the last stored value and taken after 4 s.
    // The age counts from the stored value, not from the refused one a second earlier.
    tracker.setAltituteBaroChecking(true, 4, 150);
    auto target = tracker.createTarget(kAddress);
    const unsigned long long t = 100000;
    struct Step
    {
        unsigned long long at;
        int feet;
        int stored;
    };
    tracker.updateTargetAltituteBaro(target, 10000, t);
    for (const Step s : {Step{1000, 10200, 10000}, Step{2000, 10150, 10150},
                         Step{5000, 12000, 10150}, Step{6000, 12000, 12000}}) {
        tracker.updateTargetAltituteBaro(target, s.feet, t + s.at);
        EXPECT_EQ(target->altitudeBaro(), s.stored) << s.at;
    }
}

// The ADS-B path: identification, an even/odd pair (decoded within 10 s),
// velocity; GNSS heights are no barometric altitude.
TEST_F(Tracker, SquittersBuildTheTarget)
{
    ASSERT_TRUE(tracker.procModeSMsg(squitter(kIdentity, 1000)));
    tracker.procModeSMsg(squitter(kEven, 2000));
    // Exactly 10 000 ms after the even frame, the longest gap that still pairs.
    auto target = tracker.procModeSMsg(squitter(kOdd, 12000));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->callsign(), "KLM1023 ");
    EXPECT_TRUE(target->positionValid());
    // The newer frame decides the position. Here that is the odd one; the even latitude of the
    // same pair is 52.2572, far outside this tolerance.
    EXPECT_NEAR(target->latitude(), 52.26578, 1e-4);
    // The altitude bits hold 1560 steps of 25 ft from -1000 ft: 39000 - 1000 = 38000.
    EXPECT_EQ(target->altitudeBaro(), 38000);
    // The result is not needed: target is the tracker's live object and shows the new speed. The
    // frame holds 8 kt west and 159 kt south, and sqrt(64 + 25281) is 159.20.
    tracker.procModeSMsg(squitter(kVelocity, 13000));
    EXPECT_NEAR(target->groundSpeed(), 159.20, 0.01);
    EXPECT_TRUE(target->headingValid());
    EXPECT_EQ(target->statisticDfMsgCount(DFMessage::DF17), 4u);
    EXPECT_EQ(target->statisticADSBMsgCount(ADSBMessage::POS_AIR), 2u);

    // 10 001 ms apart: the frames do not pair.
    auto late = tracker.procModeSMsg(squitter(kEven, 1000, 0x111111));
    tracker.procModeSMsg(squitter(kOdd, 11001, 0x111111));
    EXPECT_FALSE(late->positionValid());

    // Type code 20 carries a GNSS height.
    std::string gnss = kEven;
    // Puts type code 20 in the upper five bits and keeps the lower three, so 0x58 becomes 0xA0.
    // The altitude bits are unchanged and would read as 38000 ft if the type code were ignored.
    gnss[0] = static_cast<char>((20 << 3) | (gnss[0] & 7));
    auto height = tracker.procModeSMsg(squitter(gnss, 1000, 0x222222));
    ASSERT_TRUE(height);
    EXPECT_FALSE(height->altitudeBaroValid());
}

TEST_F(Tracker, MopsVersion)
{
    Log::setShowLevel(Log::Debug);
    // Twenty identifications leave version 0 merely assumed; the twenty-first, sent below,
    // confirms it.
    for (int i = 0; i < 20; ++i)
        tracker.procModeSMsg(squitter(kIdentity, 1000 + i));
    auto target = tracker.findTarget(kAddress);
    EXPECT_TRUE(target->mopsVersionAssumed());
    tracker.procModeSMsg(squitter(kIdentity, 2000));
    EXPECT_TRUE(target->mopsVersionConfirmed());
    EXPECT_TRUE(log.contains("MOPS version 0 confirmed."));
    // Aircraft status, subtype 1: counted, then the next squitter un-confirms.
    tracker.procModeSMsg(squitter(bytes("E1000000000000"), 2100));
    EXPECT_TRUE(target->mopsVersionConfirmed());
    tracker.procModeSMsg(squitter(kIdentity, 2200));
    EXPECT_TRUE(target->mopsVersionAssumed());

    // Operational status announcing version number 5: version 2, assumed.
    auto other = tracker.procModeSMsg(squitter(bytes("F800000000A000"), 3000, 0x333333));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->mopsVersion(), MOPSVersion2);
    EXPECT_TRUE(other->mopsVersionAssumed());
    auto two = tracker.procModeSMsg(squitter(bytes("F8000000004000"), 3000, 0x444444));
    EXPECT_EQ(two->mopsVersion(), MOPSVersion2);
    EXPECT_TRUE(two->mopsVersionConfirmed());
}

TEST_F(Tracker, TrackNumbers)
{
    for (unsigned a = 1; a <= 4; ++a)
        tracker.createTarget(a);
    // Removal takes effect only when track number and address both belong to the same target.
    ASSERT_TRUE(tracker.killTarget(3, 3));
    EXPECT_FALSE(tracker.killTarget(99, 4)); // wrong number: kept
    EXPECT_FALSE(tracker.findTarget(3));
    EXPECT_TRUE(tracker.findTarget(4));
    // Numbering runs on from the last one given, so the freed 3 is not reused yet.
    EXPECT_EQ(tracker.createTarget(10)->trackId(), 5u);

    // Fill every number; the next address finds none, known ones still work.
    ADSBTracker full;
    // Numbers run from 1 to 4095. 0 is what getNextTrackId returns when none is free.
    for (unsigned a = 1; a <= 4095; ++a)
        ASSERT_EQ(full.createTarget(a)->trackId(), a);
    EXPECT_FALSE(full.createTarget(5000));
    EXPECT_EQ(full.getNextTrackId(), 0u);
    EXPECT_TRUE(full.createTarget(17));
    // Freed numbers are found again after the wrap.
    full.killTarget(7, 7);
    full.killTarget(2000, 2000);
    EXPECT_FALSE(full.findTarget(7));
    EXPECT_EQ(full.findTarget(8)->trackId(), 8u);
    // The search goes upwards from the start after the wrap, so 7 is found before 2000.
    EXPECT_EQ(full.createTarget(6000)->trackId(), 7u);
    EXPECT_EQ(full.createTarget(6001)->trackId(), 2000u);

    // Address 1 held number 1 until here. Getting it again shows that reset drops the targets as
    // well as the counter.
    tracker.reset();
    EXPECT_EQ(tracker.createTarget(99)->trackId(), 1u);
}

TEST_F(Tracker, Removal)
{
    tracker.procModeSMsg(squitter(kIdentity, 1000, 1));
    tracker.procModeSMsg(squitter(kIdentity, 1001, 2));
    // The start is exclusive and the end inclusive: only the target of 1001 is later than 1000,
    // and only that of 1000 lies in (999, 1000]. killTargets(1000) removes exactly what
    // allTargetsSince(1000) leaves out.
    EXPECT_EQ(tracker.allTargetsSince(1000).size(), 1u);
    EXPECT_EQ(tracker.allTargetsSince(999, 1000).size(), 1u);
    const auto killed = tracker.killTargets(1000);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]->icaoAddr(), 1u);
    EXPECT_EQ(tracker.allTargets().size(), 1u);
    EXPECT_FALSE(tracker.findTarget(1));
    EXPECT_EQ(tracker.findTarget(2)->icaoAddr(), 2u);
    EXPECT_NE(tracker.createTarget(1), killed[0]); // a new target, not the killed one
}

TEST_F(Tracker, TargetReports)
{
    auto report = std::make_shared<ADSBTargetReport>();
    // Without a valid address there is no target to assign the report to.
    EXPECT_FALSE(tracker.procTargetReport(report));
    report->setIcaoAddress(kAddress);
    report->setIcaoAddressValid(true);
    report->setLastUpdate(5000);
    report->setCallsign("ABC123");
    report->setCallsignLastUpdate(4000);
    report->setCallsignLastChange(3000);
    // Octal literal: the four digits are the squawk as it is spoken.
    report->setSquawk(01234);
    report->setSquawkLastUpdate(4500);
    auto target = tracker.procTargetReport(report);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->trackId(), 0u); // the report's number is not valid
    EXPECT_EQ(target->callsign(), "ABC123");
    EXPECT_EQ(target->callsignLastChange(), 3000u);
    EXPECT_EQ(target->squawk(), 01234u);

    // A report's track number held by another target is not taken.
    auto other = tracker.createTarget(0x111111);
    // The address in the report is unchanged, so the same target is updated and only the wish for
    // a number differs. A taken number is refused, while the free 77 replaces the one it had.
    report->setTrackId(other->trackId());
    report->setTrackIdValid(true);
    target = tracker.procTargetReport(report);
    EXPECT_NE(target->trackId(), other->trackId());
    report->setTrackId(77);
    EXPECT_EQ(tracker.procTargetReport(report)->trackId(), 77u);
}

TEST_F(Tracker, AircraftTableFailuresAreValues)
{
    // AircraftDB itself throws for a missing file; through the tracker the failure arrives as
    // false and a log line.
    EXPECT_FALSE(tracker.setAircraftDbFile(std::string(ORVEX_TEST_SOURCE_DIR "/no/such.csv")));
    EXPECT_FALSE(tracker.saveAircraftDb()); // the file was remembered but its folder is missing
    EXPECT_TRUE(log.contains("Unable to"));
}

// The real capture, framed, decoded and tracked: every squitter position lies
// within reach of the receiver and callsigns are plausible.
TEST(TrackerCapture, CaptureTracksEndToEnd)
{
    std::string stream = readCapture();
    if (stream.empty())
        GTEST_SKIP() << "capture.beast not found under " << ORVEX_DATA_DIR << "/modes";
    Log::setShowLevel(Log::Error);
    ModeSDecoder decoder;
    ADSBTracker tracker;
    int updates = 0;
    for (const auto& frame : ModeSEncapsulation::extractBeast(stream)) {
        auto message = decoder.decode(ModeSMessage::Downlink, frame);
        // The decoder may return null and the tracker may refuse a message, so updates counts only
        // what reached a target.
        if (message && message->valid() && tracker.procModeSMsg(message))
            ++updates;
    }
    Log::setShowLevel(Log::Info);
    const auto targets = tracker.allTargets();
    int positions = 0, callsigns = 0, speeds = 0;
    // The bounds start reversed so that the first position sets both. Without positions the
    // spreads would be negative and pass the limits below, which is why the number of positions is
    // checked too.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const auto& t : targets) {
        if (t->positionValid()) {
            ++positions;
            minLat = std::min(minLat, t->latitude());
            maxLat = std::max(maxLat, t->latitude());
            minLon = std::min(minLon, t->longitude());
            maxLon = std::max(maxLon, t->longitude());
        }
        if (t->callsignValid()) {
            ++callsigns;
            EXPECT_EQ(t->callsign().size(), 8u);
            EXPECT_EQ(t->callsign().find('?'), std::string::npos) << t->callsign();
        }
        speeds += t->groundSpeedValid() && t->groundSpeed() < 700;
    }
    std::printf("[capture] %d tracker updates, %zu targets, %d with position, %d with callsign, "
                "%d with speed; latitudes %.2f..%.2f, longitudes %.2f..%.2f\n",
                updates, targets.size(), positions, callsigns, speeds, minLat, maxLat, minLon,
                maxLon);
    EXPECT_GE(positions, 8);
    EXPECT_GE(callsigns, 8);
    // One receiver sees about 250 NM around it: about 8 degrees of latitude.
    EXPECT_LT(maxLat - minLat, 10.0);
    // Wider than the latitude limit because meridians converge: 500 NM are 8.3 degrees of
    // latitude, but about 13.5 of longitude at 52 degrees north.
    EXPECT_LT(maxLon - minLon, 16.0);
}

// The real ADS-B messages file: each even/odd pair within 10 s gives the
// position that an independent reference decoding of that pair gives.
TEST(TrackerCapture, MessagesFilePositionsAgreeWithTheReference)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/adsb_messages.csv"));
    if (!in)
        GTEST_SKIP() << "adsb_messages.csv not found under " << ORVEX_DATA_DIR << "/modes";
    Log::setShowLevel(Log::Error);
    ModeSDecoder decoder;
    ADSBTracker tracker;
    struct Frame
    {
        int yz = 0, xz = 0;
        // 0 means that no frame of this parity has arrived yet.
        unsigned long long t = 0;
    };
    std::map<unsigned, std::array<Frame, 2>> frames; // [even, odd] per address
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string seconds, hex;
        std::getline(cells, seconds, ',');
        std::getline(cells, hex, ',');
        hex = hex.substr(1, 28);
        // Only whole seconds are read. The running count fills the milliseconds, so stamps within
        // one second can differ: second 12 after 345 comparisons gives 12345.
        const unsigned long long t = std::stoull(seconds) * 1000 + compared % 1000;
        auto message = decoder.decode(ModeSMessage::Downlink, bytes(hex), t);
        if (!message)
            continue;
        auto target = tracker.procModeSMsg(message);
        ASSERT_TRUE(target);
        const std::string me = bytes(hex).substr(4, 7);
        const unsigned tc = static_cast<unsigned char>(me[0]) >> 3;
        // Only airborne positions with barometric altitude are compared. The other messages have
        // already gone through the tracker.
        if (tc < 9 || tc > 18)
            continue;
        const bool odd = me[2] & 0x04;
        // Joins 2, 8 and 7 bits to a 17-bit latitude. Bytes 82 D6 90 give 65536 + 27392 + 72 =
        // 93000. The casts stop a negative char from spreading its sign bits.
        const int yz = ((me[2] & 0x03) << 15) | (static_cast<unsigned char>(me[3]) << 7) |
                       (static_cast<unsigned char>(me[4]) >> 1);
        const int xz = ((me[4] & 0x01) << 16) | (static_cast<unsigned char>(me[5]) << 8) |
                       static_cast<unsigned char>(me[6]);
        auto& pair = frames[message->icaoAddress()];
        pair[odd] = {yz, xz, t};
        const Frame& e = pair[0];
        const Frame& o = pair[1];
        // The times are unsigned, so the smaller is subtracted from the larger to avoid a wrap.
        // The limit matches the tracker's.
        if (!e.t || !o.t || (e.t > o.t ? e.t - o.t : o.t - e.t) > 10000)
            continue;
        // Reference: the published global decoding, with the trigonometric NL.
        const double s = 131072.0;
        // Latitude zone index: for 93000 even and 74158 odd, 1037520 / 131072 + 0.5 is 8.4, so j
        // is 8 and lat0 is 6 * (8 + 0.7095) = 52.2572.
        const double j = std::floor((59.0 * e.yz - 60.0 * o.yz) / s + 0.5);
        // Never negative for a positive n, unlike std::fmod: mod(-1, 60) is 59.
        auto mod = [](double a, double n) { return a - n * std::floor(a / n); };
        double lat0 = 6.0 * (mod(j, 60) + e.yz / s), lat1 = 360.0 / 59 * (mod(j, 59) + o.yz / s);
        lat0 -= lat0 >= 270 ? 360 : 0;
        lat1 -= lat1 >= 270 ? 360 : 0;
        auto nl = [](double lat) {
            const double a = 1 - std::cos(M_PI / 30);
            return static_cast<int>(
                std::floor(2 * M_PI / std::acos(1 - a / std::pow(std::cos(M_PI / 180 * lat), 2))));
        };
        // Frames from different longitude zone counts give no common longitude, so nothing is
        // expected of such a pair.
        if (nl(lat0) != nl(lat1))
            continue;
        const bool evenNewer = e.t > o.t;
        const int n = nl(evenNewer ? lat0 : lat1);
        // An odd frame divides the circle into one zone fewer; the lower bound of 1 keeps the
        // division valid near the poles.
        const int ni = std::max(evenNewer ? n : n - 1, 1);
        const double m = std::floor((e.xz * (n - 1.0) - o.xz * n) / s + 0.5);
        double lon = 360.0 / ni * (mod(m, ni) + (evenNewer ? e.xz : o.xz) / s);
        lon -= lon > 180 ? 360 : 0;
        ASSERT_TRUE(target->positionValid());
        EXPECT_NEAR(target->latitude(), evenNewer ? lat0 : lat1, 1e-9) << hex;
        EXPECT_NEAR(target->longitude(), lon, 1e-9) << hex;
        ++compared;
    }
    Log::setShowLevel(Log::Info);
    // The loop skips many lines without failing, so this proves that it compared something.
    EXPECT_GT(compared, 500);
}
