// The ADS-B target: update rule, global CPR decoding, position quality and
// the report snapshot with its text forms.

#include "adsbtarget.h"
#include "adsbtargetreport.h"
#include "adsbtracker.h"
#include "test_support.h"

#include <cmath>
#include <random>

using namespace wendrel_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The published zone count, computed with trigonometry as the standards write it.
int referenceNL(double lat)
{
    // Beyond 87 degrees a / b exceeds 2, the arc cosine gets an argument below -1 and yields NaN,
    // so the polar zone has to be answered before the formula.
    if (std::fabs(lat) >= 87)
        return 1;
    const double a = 1 - std::cos(kPi / 30);
    const double b = std::pow(std::cos(kPi / 180 * std::fabs(lat)), 2);
    return static_cast<int>(std::floor(2 * kPi / std::acos(1 - a / b)));
}

// One 17-bit latitude and longitude pair, each a fraction of a zone; the zone itself is not part
// of it.
struct Cpr
{
    int yz;
    int xz;
};

// The published CPR encoding of an airborne position, even (i = 0) or odd (1).
Cpr encode(double lat, double lon, int i)
{
    const double scale = 131072.0;
    const double dlat = 360.0 / (60 - i);
    // Subtracting the floor gives a positive remainder for southern latitudes too. For 52.2572 and
    // an even zone of 6 degrees, the fraction 0.70953 of 131072 is 93000.
    const double yz = std::floor(scale * (lat - dlat * std::floor(lat / dlat)) / dlat + 0.5);
    // The zone count comes from the latitude as the receiver will recover it, not from the exact
    // one; near a boundary the two could give different counts.
    const double rlat = dlat * (yz / scale + std::floor(lat / dlat));
    // Near the poles the count is 1, which leaves 0 for an odd frame; the whole circle is then one
    // zone and the division by zero is avoided.
    const int zones = referenceNL(rlat) - i;
    const double dlon = zones > 0 ? 360.0 / zones : 360.0;
    const double xz = std::floor(scale * (lon - dlon * std::floor(lon / dlon)) / dlon + 0.5);
    // Rounding can reach 131072 at the upper end of a zone. The mask turns that into 0, the start
    // of the next zone.
    return {static_cast<int>(yz) & 0x1FFFF, static_cast<int>(xz) & 0x1FFFF};
}

// An airborne position message (type code 11) carrying one CPR frame.
std::shared_ptr<ADSBAirbornePositionMessage> frame(bool even, Cpr cpr, unsigned long long t)
{
    std::string me(7, '\0');
    // The 56 bits as one number: type code in the top five, the format bit at 34 (1 for odd),
    // latitude from 17 and longitude from 0. The altitude bits stay 0, so these frames carry none.
    const unsigned long long bits = (11ULL << 51) | (static_cast<unsigned long long>(!even) << 34) |
                                    (static_cast<unsigned long long>(cpr.yz) << 17) |
                                    static_cast<unsigned long long>(cpr.xz);
    for (int i = 0; i < 7; ++i)
        me[i] = static_cast<char>(bits >> (48 - 8 * i));
    auto message = std::make_shared<ADSBAirbornePositionMessageV0>();
    EXPECT_TRUE(message->decode(me));
    message->setTimeStamp(t);
    return message;
}

// The CPR slots belong to the tracker, which pairs frames within 10 s; the
// older frame goes in first.
struct Pair
{
    Cpr even;
    unsigned long long evenTime;
    Cpr odd;
    unsigned long long oddTime;
};

// With equal times the even frame goes in first, so the odd one is the last to arrive.
void decodePair(ADSBTracker& tracker, const std::shared_ptr<ADSBTarget>& target, const Pair& p)
{
    auto even = frame(true, p.even, p.evenTime);
    auto odd = frame(false, p.odd, p.oddTime);
    if (p.evenTime <= p.oddTime) {
        tracker.procADSBAirbornePositionMsg(target, even);
        tracker.procADSBAirbornePositionMsg(target, odd);
    } else {
        tracker.procADSBAirbornePositionMsg(target, odd);
        tracker.procADSBAirbornePositionMsg(target, even);
    }
}

// Each test gets its own tracker. Within a test, fresh() gives a target without an earlier
// position, against which a new one could be held back.
class CprDecoding : public ::testing::Test
{
protected:
    ADSBTracker tracker;
    std::shared_ptr<ADSBTarget> fresh() { return std::make_shared<ADSBTarget>(0x40621D); }
};

} // namespace

// Checks the zone count at each transition latitude, against the reference formula, and for NaN,
// which must give a count and not an error.
TEST(ADSBTarget, NLTransitions)
{
    EXPECT_EQ(ADSBTarget::cprNL(87.0), 1);
    EXPECT_EQ(ADSBTarget::cprNL(86.9999), 2);
    EXPECT_EQ(ADSBTarget::cprNL(-10.0), 59);
    EXPECT_EQ(ADSBTarget::cprNL(10.4704713), 58);
    EXPECT_EQ(ADSBTarget::cprNL(std::nan("")), 1);
    // Solves the zone formula for the latitude at which the count drops from n to n - 1; for 59
    // that is about 10.47047. The loop ends at 3 because the last transition, at 87, is covered by
    // the fixed values above.
    for (int n = 59; n >= 3; --n) {
        const double t =
            180 / kPi *
            std::acos(std::sqrt((1 - std::cos(kPi / 30)) / (1 - std::cos(2 * kPi / n))));
        EXPECT_EQ(ADSBTarget::cprNL(t - 1e-6), n) << "below the transition to " << n - 1;
        EXPECT_EQ(ADSBTarget::cprNL(t + 1e-6), n - 1) << "above the transition to " << n - 1;
        EXPECT_EQ(ADSBTarget::cprNL(-(t + 1e-6)), n - 1);
    }
    std::mt19937 random(3);
    for (int k = 0; k < 10000; ++k) {
        const double lat = std::uniform_real_distribution<double>(-90, 90)(random);
        ASSERT_EQ(ADSBTarget::cprNL(lat), referenceNL(lat)) << lat;
    }
}

// The public worked example: the newer frame decides.
TEST_F(CprDecoding, WorkedExample)
{
    struct Case
    {
        unsigned long long evenTime, oddTime;
        double lat, lon;
    };
    // The zone index is floor(59 * 0.70953 - 60 * 0.56578 + 0.5) = 8. The even frame gives 6 *
    // 8.70953 = 52.2572 and the odd one 360/59 * 8.56578 = 52.26578. The third case, with equal
    // times, yields the odd position.
    for (const Case c : {Case{2000, 1000, 52.25720, 3.91937}, Case{1000, 2000, 52.26578, 3.93891},
                         Case{1000, 1000, 52.26578, 3.93891}}) {
        auto target = fresh();
        decodePair(tracker, target, {{93000, 51372}, c.evenTime, {74158, 50194}, c.oddTime});
        ASSERT_TRUE(target->positionValid());
        EXPECT_NEAR(target->latitude(), c.lat, 1e-5);
        EXPECT_NEAR(target->longitude(), c.lon, 1e-5);
        EXPECT_EQ(target->positionLastUpdate(), std::max(c.evenTime, c.oddTime));
    }
}

// Random positions encoded with the published formulas decode back to within
// the resolution of the code, wherever on earth; pairs that straddle a zone
// boundary are refused, never wrong.
TEST_F(CprDecoding, RoundTrip)
{
    // A fixed seed, so a failing position comes back on the next run.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> latitude(-89.9, 89.9), longitude(-180, 180);
    int decoded = 0;
    for (int k = 0; k < 20000; ++k) {
        const double lat = latitude(random), lon = longitude(random);
        auto target = fresh();
        const bool oddNewer = k % 2;
        decodePair(tracker, target,
                   {encode(lat, lon, 0), oddNewer ? 1000ull : 2000ull, encode(lat, lon, 1),
                    oddNewer ? 2000ull : 1000ull});
        if (!target->positionValid())
            continue;
        ++decoded;
        ASSERT_NEAR(target->latitude(), lat, 1e-4) << lat << " " << lon;
        double dLon = std::fabs(target->longitude() - lon);
        // Takes the short way round, so 179.99999 against -179.99999 counts as 0.00002 degrees and
        // not as nearly 360.
        dLon = std::min(dLon, 360 - dLon);
        // Longitude zones get wider towards the poles, and so does the error in degrees. The
        // cosine turns it into a distance comparable with the latitude error.
        ASSERT_LT(dLon * std::cos(lat * kPi / 180), 1e-4) << lat << " " << lon;
    }
    // Bounds the pairs skipped above; otherwise a decoder that refused everything would pass.
    EXPECT_GT(decoded, 19000);
}

// Pairs that cannot be a position: a latitude beyond the pole, and a position
// that no aircraft could have reached from the last one.
TEST_F(CprDecoding, RefusesImpossiblePositions)
{
    auto beyondPole = fresh();
    // Fractions 0.5 and 0.225 give zone index 16, and both frames agree on a latitude of about 99
    // degrees. The pair is consistent, so its range is the one thing that rules it out.
    decodePair(tracker, beyondPole, {{65536, 0}, 1000, {29491, 0}, 2000});
    EXPECT_FALSE(beyondPole->positionValid());

    // Pairs 20 s apart, so that no frame pairs with one of the previous pair.
    auto target = fresh();
    const auto at = [&](double lat, double lon, unsigned long long t) {
        decodePair(tracker, target, {encode(lat, lon, 0), t, encode(lat, lon, 1), t + 500});
    };
    at(52.0, 4.0, 1000);
    ASSERT_TRUE(target->positionValid());
    at(52.04, 4.04, 21000); // about 3 NM in 20 s
    EXPECT_NEAR(target->latitude(), 52.04, 1e-3);
    at(40.0, -3.0, 41000); // 800 NM in 20 s: held back
    EXPECT_NEAR(target->latitude(), 52.04, 1e-3);
    // The time is that of the second pair's odd frame, 21000 + 500: a position held back does not
    // refresh the stored one's age either.
    EXPECT_EQ(target->positionLastUpdate(), 21500u);
    at(40.01, -3.0, 61000); // agrees with the held-back one: the stored one was wrong
    EXPECT_NEAR(target->latitude(), 40.01, 1e-3);
}

// A setter moves the update time on each call and the change time when the value differs; a change
// is logged once there was a value before.
TEST(ADSBTarget, UpdateRuleAndLogLines)
{
    LogCapture log;
    ADSBTarget target(0x4840D6);
    EXPECT_FALSE(target.callsignValid());
    EXPECT_FALSE(target.positionValid());
    EXPECT_FALSE(target.squawkValid());
    EXPECT_FALSE(target.nacpValid());
    EXPECT_EQ(target.mopsVersion(), MOPSVersion0);
    EXPECT_TRUE(target.mopsVersionAssumed());

    target.setCallsign("KLM1023 ", 10);
    EXPECT_EQ(target.callsignLastChange(), 10u);
    EXPECT_TRUE(log.lines.empty());
    target.setCallsign("KLM1023 ", 20);
    EXPECT_EQ(target.callsignLastChange(), 10u);
    EXPECT_EQ(target.callsignLastUpdate(), 20u);
    target.setCallsign("KLM1024 ", 30);
    EXPECT_TRUE(log.contains("Callsign Change old = KLM1023  new = KLM1024 "));
    EXPECT_EQ(target.callsignLastChange(), 30u);

    // 0 is a real squawk for the target: being set makes it valid, not its value.
    target.setSquawk(0, 5);
    EXPECT_TRUE(target.squawkValid());
    EXPECT_EQ(target.squawkLastChange(), 5u);
    target.setSquawk(07700, 6);
    target.setSquawk(01200, 7);
    EXPECT_TRUE(log.contains("Squawk Change old = 7700 new = 1200"));

    // Setting the status to Unknown makes it valid but does not count as a change, so the change
    // time stays 0.
    target.setGroundStatus(ADSBTarget::Unknown, 9);
    EXPECT_TRUE(target.groundStatusValid());
    EXPECT_EQ(target.groundStatusLastChange(), 0u);
}

TEST(ADSBTarget, QualityIndicators)
{
    ADSBTarget v0(1);
    v0.updateQualityIndicators(11, 100);
    EXPECT_EQ(v0.nucp(), 7);
    EXPECT_EQ(v0.nic(), 8);
    EXPECT_EQ(v0.pic(), 11);
    EXPECT_EQ(v0.nacp(), 8);
    EXPECT_EQ(v0.sil(), 2);
    // Type code 22 gives no quality in version 0. The indicators become 0 and their update time
    // still moves, so 0 here is a received value and not an absent one.
    v0.updateQualityIndicators(22, 200);
    EXPECT_EQ(v0.nucp() + v0.nic() + v0.pic() + v0.nacp() + v0.sil(), 0);
    EXPECT_EQ(v0.nucpLastUpdate(), 200u);

    // A different version forgets every indicator, NACp and SIL included.
    v0.updateQualityIndicators(9, 300);
    v0.setMOPSVersion(MOPSVersion2, 400);
    EXPECT_FALSE(v0.nucpValid());
    EXPECT_FALSE(v0.nicValid());
    EXPECT_FALSE(v0.picValid());
    EXPECT_FALSE(v0.nacpValid());
    EXPECT_FALSE(v0.silValid());
    // Setting a version does not by itself clear the mark that it was assumed.
    EXPECT_TRUE(v0.mopsVersionAssumed());

    ADSBTarget v2(2);
    v2.setMOPSVersion(MOPSVersion2, 1);
    v2.setNICSupplementA(false, 1);
    v2.setNICSupplementB(true, 1);
    v2.updateQualityIndicators(13, 2);
    EXPECT_EQ(v2.nucp(), 5);
    EXPECT_EQ(v2.nic(), 6);
    EXPECT_EQ(v2.pic(), 9);
    ADSBTarget v2b(3);
    v2b.setMOPSVersion(MOPSVersion2, 1);
    v2b.setNICSupplementB(true, 1);
    // Same type code and supplement B as above, but A was never received: NUCp falls from 5 to 4
    // and PIC from 9 to 7. A supplement that is absent is not the same as one received as 0.
    v2b.updateQualityIndicators(13, 2);
    EXPECT_EQ(v2b.nucp(), 4);
    EXPECT_EQ(v2b.pic(), 7);

    // Versions 1 and 2 by type code and received supplements (-1: never received).
    struct Row
    {
        MOPSVersion version;
        unsigned tc;
        int a, b, c;
        unsigned nucp, nic, pic;
    };
    for (const Row r :
         {Row{MOPSVersion1, 11, 1, -1, -1, 7, 9, 12}, Row{MOPSVersion1, 11, 0, 1, -1, 7, 8, 11},
          Row{MOPSVersion1, 8, -1, -1, -1, 0, 0, 0}, Row{MOPSVersion1, 13, 0, -1, -1, 5, 6, 8},
          Row{MOPSVersion1, 16, 1, -1, -1, 2, 3, 4}, Row{MOPSVersion2, 8, 1, -1, 0, 5, 6, 9},
          Row{MOPSVersion2, 8, 0, -1, 1, 4, 6, 7}, Row{MOPSVersion2, 11, 1, 0, -1, 7, 8, 11},
          Row{MOPSVersion2, 16, -1, 1, -1, 2, 3, 4}, Row{MOPSVersion2, 18, 1, 1, 1, 0, 0, 0}}) {
        // The version goes in first, because changing it clears the indicators. Supplements marked
        // -1 are not set at all, which keeps them distinct from a received 0.
        ADSBTarget target(5);
        target.setMOPSVersion(r.version, 1);
        if (r.a >= 0)
            target.setNICSupplementA(r.a, 1);
        if (r.b >= 0)
            target.setNICSupplementB(r.b, 1);
        if (r.c >= 0)
            target.setNICSupplementC(r.c, 1);
        target.updateQualityIndicators(static_cast<unsigned char>(r.tc), 2);
        EXPECT_EQ(target.nucp(), r.nucp) << r.version << " " << r.tc;
        EXPECT_EQ(target.nic(), r.nic) << r.version << " " << r.tc;
        EXPECT_EQ(target.pic(), r.pic) << r.version << " " << r.tc;
    }

    // NUCr belongs to version 0 only.
    ADSBTarget nucr(4);
    nucr.setNUCr(5, 10);
    EXPECT_TRUE(nucr.nucrValid());
    nucr.setMOPSVersion(MOPSVersion1, 11);
    EXPECT_FALSE(nucr.nucrValid());
    // Ignored outside version 0. The old 5 can still be read although it is no longer valid, so
    // callers must check nucrValid() first.
    nucr.setNUCr(6, 12);
    EXPECT_EQ(nucr.nucr(), 5);
}

// The report built from a target, then the limits and text forms of a report filled by hand.
TEST(ADSBTarget, ReportSnapshotAndTexts)
{
    ADSBTarget target(0xAB);
    target.setLastUpdate(1000);
    target.setCallsign("ABC123", 900);
    target.setSquawk(07700, 900);
    target.setPosition(39.9075, 116.3975, 950);
    target.setNICSupplementA(true, 900);
    target.setNUCr(3, 900);
    const auto report = target.report();
    EXPECT_TRUE(report->valid());
    // The address is padded to six places with spaces, not zeros, and has at least two digits, as
    // the 00 further down shows.
    EXPECT_EQ(report->icaoAddressString(), "    AB");
    EXPECT_EQ(report->squawkString(), "7700");
    // Degrees, minutes and seconds: 0.9075 degrees is 54 minutes 27 seconds, and 0.3975 is 23
    // minutes 51 seconds.
    EXPECT_EQ(report->positionString(), "395427N1162351E");
    EXPECT_TRUE(report->nucrValid());
    EXPECT_FALSE(report->nicSuppAValid()); // version 0 has no supplements
    EXPECT_FALSE(report->emitterCategoryValid());

    ADSBTargetReport r;
    EXPECT_FALSE(r.valid());
    r.setIcaoAddressValid(true);
    EXPECT_EQ(r.icaoAddressString(), "    00");
    EXPECT_FALSE(r.valid());
    // Unlike in the target, a squawk of 0 is not valid in a report. The upper limit is 4095, octal
    // 7777; 4096 is kept and printed but not valid.
    r.setSquawk(0);
    EXPECT_FALSE(r.squawkValid());
    r.setSquawk(4095);
    EXPECT_TRUE(r.squawkValid());
    r.setSquawk(4096);
    EXPECT_FALSE(r.squawkValid());
    EXPECT_EQ(r.squawkString(), "10000");
    r.setPosition(90, -180);
    EXPECT_TRUE(r.positionValid());
    r.setPosition(90.000001, 0);
    EXPECT_FALSE(r.positionValid());
    r.setPosition(std::nan(""), 0);
    EXPECT_FALSE(r.positionValid());
    r.setPosition(0, 0);
    // Zero takes the letters S and W; a value has to be above zero to get N or E.
    EXPECT_EQ(r.positionString(), "000000S0000000W");
    r.setPosition(-33.8568, -0.5);
    EXPECT_EQ(r.positionString(), "335124S0003000W");

    // 0 stands for no time and gives no text, so the first printable instant is one millisecond.
    EXPECT_EQ(ADSBTargetReport::timeToString(0), "");
    EXPECT_EQ(ADSBTargetReport::timeToString(1), "1970-01-01T00:00:00.001Z");
    EXPECT_EQ(ADSBTargetReport::timeToString(86399999), "1970-01-01T23:59:59.999Z");
    EXPECT_EQ(ADSBTargetReport::timeToString(1522782148123ULL), "2018-04-03T19:02:28.123Z");
    EXPECT_FALSE(ADSBTargetReport::timeToString(~0ULL).empty());
}
