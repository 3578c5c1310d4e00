// The SDPS tracker over hand-built CAT062 system track records.

#include "pipeline/sdpstracker.h"
#include "trackertestkit.h"
#include "tshark_fields.h"

#include <QLineF>

using namespace trackerkit;

namespace {

// 40 N 3.5 W as I062/105 counts of 180/2^25 degrees.
const std::string Wgs84 = "0071C71CFFF60B61";
// Each half is a signed 24-bit count of 0.5 m: 0007D0 is 2000 counts, hence 1000 m.
const std::string East1000 = "0007D0000000"; // I062/100 X = 1000 m, Y = 0
// I062/380 with ADR 4840D6, ID "TEST1234" and SAL 5000 ft.
const std::string Derived = "C4"
                            "4840D6"
                            "5054D4C72CF4"
                            "E0C8";

} // namespace

// The base class supplies the tracker, the store, the clock and feed(), which returns the track
// its record updated. The tests take the sensor to stand at 40 N 3.5 W. GoogleTest builds a new
// fixture for each test, so the ignore and wrap flags set on one tracker don't carry over.
class SdpsTrackerTest : public LocatedTrackerSession<SdpsSensorInfo, SdpsTracker, 62>
{
};

// The Cartesian offset becomes a geodetic position before it is projected: at
// 40 N, 1000 m east lies 1000 m from the sensor, not 1000 m on the Mercator plane.
TEST_F(SdpsTrackerTest, CartesianOffsetLiesItsDistanceFromTheSensor)
{
    // With no I062/105 in the record, the position can come only from the Cartesian offset.
    const QSharedPointer<Track> track = feed({{10, "0102"}, {40, "0005"}, {100, East1000}});
    ASSERT_TRUE(track);
    double distance = 0, azimuth = 0;
    // The distance is measured back from the result by an independent geodesic solver, so an error
    // in the tracker's own conversion can't cancel itself out.
    if (!geodInverse(40.0, -3.5, track->position().latitude(), track->position().longitude(),
                     &distance, &azimuth))
        GTEST_SKIP() << "PROJ's geod is not installed";
    EXPECT_NEAR(distance, 1000.0, 0.01);
    EXPECT_NEAR(azimuth, 90.0, 1e-6);
    EXPECT_EQ(track->mapPoint(), projected(track->position()));
}

TEST_F(SdpsTrackerTest, PositionFlagsAndLongitudeWrap)
{
    // With both items present they serve different outputs: the position follows I062/105 and the
    // map point follows I062/100. The two lie about 1000 m apart here, so a mix-up would show.
    const QSharedPointer<Track> track =
        feed({{10, "0102"}, {40, "0005"}, {105, Wgs84}, {100, East1000}});
    ASSERT_TRUE(track);
    // One count is about 5.4e-6 degrees, so the tolerance allows for the rounding of the encoded
    // position.
    EXPECT_NEAR(track->position().latitude(), 40.0, 1e-5);
    EXPECT_NEAR(track->position().longitude(), -3.5, 1e-5);
    const QGeoCoordinate east = QGeoCoordinate(40.0, -3.5).atDistanceAndAzimuth(1000, 90);
    EXPECT_NEAR(QLineF(track->mapPoint(), projected(east)).length(), 0.0, 1e-6);

    tracker->setIgnoreCartesianCoordinates(true);
    // The record repeats track number 5, so it updates the track already held and the returned
    // pointer isn't needed.
    feed({{10, "0102"}, {40, "0005"}, {105, Wgs84}, {100, East1000}});
    EXPECT_EQ(track->mapPoint(), projected(track->position()));

    // A negative count is corrected by 2^25 counts only when asked: -90 becomes 90; a
    // positive count stays.
    const struct
    {
        bool wrap;
        std::string longitude;
        // FF000000 is -2^24 counts, or -90 degrees; adding 2^25 counts, which is 180 degrees,
        // gives 90. 00800000 is 2^23 counts, or 45 degrees.
        double degrees;
    } wraps[] = {{false, "FF000000", -90.0}, {true, "FF000000", 90.0}, {true, "00800000", 45.0}};
    for (const auto& w : wraps) {
        tracker->setCorrectLongitudeWrap(w.wrap);
        feed({{10, "0102"}, {40, "0005"}, {105, "0071C71C" + w.longitude}});
        EXPECT_NEAR(track->position().longitude(), w.degrees, 1e-9) << w.longitude;
    }

    // Neither item: position and map point stay.
    tracker->setIgnoreWgs84Coordinates(true);
    // The last wrap case left the track at 45 E while the next record says 3.5 W, so using either
    // ignored item would move the point.
    const QPointF before = track->mapPoint();
    feed({{10, "0102"}, {40, "0005"}, {105, Wgs84}, {100, East1000}});
    EXPECT_EQ(track->mapPoint(), before);
}

TEST_F(SdpsTrackerTest, LevelsRatesAndTrend)
{
    struct Case
    {
        // Items added to the bare record. Levels count quarters of a flight level (0190 is 400, so
        // FL 100) and rates count 6.25 ft/min (FF60 is -160, so -1000). I062/136 is preferred to
        // I062/135, and VERT to the sign of the rate: a climb flag beside a negative rate still
        // gives trend 2, while the rate alone gives 3.
        std::vector<std::pair<int, std::string>> items;
        bool altitudeValid;
        int altitude;
        int trend;
    };
    // 136 FL 100, 135 FL 90 (QNH bit in the first), 220 -1000 ft/min, 200 VERT climb.
    const Case cases[] = {
        {{{136, "0190"}, {135, "0168"}}, true, 10000, 0},
        {{{135, "0168"}}, true, 9000, 0},
        {{{135, "8168"}}, false, 0, 0},
        {{{220, "FF60"}, {200, "04"}}, false, 0, 2},
        {{{220, "FF60"}}, false, 0, 3},
        {{{200, "0C"}}, false, 0, 0},
    };
    // All cases feed the same track, so their order matters: an invalid altitude after a valid one
    // shows that a record without a usable level clears the old value.
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> items = {{10, "0102"}, {40, "0005"}};
        items.insert(items.end(), c.items.begin(), c.items.end());
        const QSharedPointer<Track> track = feed(items);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->altitudeValid(), c.altitudeValid) << c.items.front().second;
        EXPECT_EQ(track->altitude(), c.altitude) << c.items.front().second;
        EXPECT_EQ(track->verticalTrend(), c.trend) << c.items.front().second;
    }
    const QSharedPointer<Track> track = store->trackByTrackNumber(5);
    // The last case had no I062/220, so this rate is held over from the case before it, even
    // though the trend went back to 0.
    EXPECT_EQ(track->verticalRate(), -1000);
    // Aircraft-reported values age out after 10 s of the engine's clock.
    feed({{10, "0102"}, {40, "0005"}, {380, Derived}});
    EXPECT_TRUE(track->selectedAltitudeValid());
    EXPECT_EQ(track->selectedAltitude(), 5000);
    // One millisecond past the limit. The next record carries neither I062/380 nor I062/220, so
    // nothing renews the selected altitude or the rate.
    clock->advanceMs(10001);
    feed({{10, "0102"}, {40, "0005"}});
    EXPECT_FALSE(track->selectedAltitudeValid());
    EXPECT_FALSE(track->verticalRateValid());
}

TEST_F(SdpsTrackerTest, IdentityStatusAndVelocity)
{
    // The flight plan's callsign wins over the aircraft's; CNF gives tentative; the CH bit
    // of I062/060 is kept as smoothed.
    const QSharedPointer<Track> track = feed({{10, "0102"},
                                              {40, "0005"},
                                              {380, Derived},
                                              {80, "02"},
                                              {60, "2FFF"},
                                              {390, "40"
                                                    "4146523132332B"},
                                              {185, "0000FFD8"}});
    ASSERT_TRUE(track);
    EXPECT_EQ(track->callsign(), "AFR123+");
    EXPECT_EQ(track->sensorType(), 9);
    EXPECT_EQ(track->state(), 0);
    EXPECT_EQ(track->mode3A(), 07777);
    EXPECT_TRUE(track->mode3ASmoothed());
    EXPECT_NEAR(track->heading(), 180.0, 1e-9);
    EXPECT_NEAR(track->groundSpeed(), 19.438, 1e-3);

    // A bare record changes the sensor type and state and drops the ground speed, but the callsign
    // stays until another one arrives.
    feed({{10, "0102"}, {40, "0005"}});
    EXPECT_EQ(track->sensorType(), 10);
    EXPECT_EQ(track->state(), 1);
    EXPECT_EQ(track->callsign(), "AFR123+");
    EXPECT_FALSE(track->groundSpeedValid());

    // Without a track number the address finds the track; the aircraft's callsign now.
    feed({{10, "0102"}, {380, Derived}});
    EXPECT_EQ(store->trackByIcaoAddress(0x4840D6), track);
    EXPECT_EQ(track->callsign(), "TEST1234");
    EXPECT_EQ(store->count(), 1);

    QSignalSpy messages(tracker.get(), &Tracker::message);
    // Track number 0 counts as no number, and there is no I062/380 to fall back on.
    Block keyless(62, {record(62, {{10, "0102"}, {40, "0000"}})});
    tracker->procAsterixBlock(&keyless);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][1].toString(),
              "SDPS Tracker: CAT062 message has neither valid track number (I062/040) nor "
              "valid Mode-S address (I062/380/ADR), ignore.");
    EXPECT_EQ(store->count(), 1);

    // Blocks of other categories change nothing.
    Block other(48, {record(48, {{10, "0102"}, {161, "0006"}})});
    tracker->procAsterixBlock(&other);
    EXPECT_EQ(store->count(), 1);
}

// Real system track messages, each record in a block of its own, against tshark.
TEST_F(SdpsTrackerTest, RealSystemTracksAgreeWithTshark)
{
    std::vector<kit::Octets> records;
    for (const char* f : {"asterix/single/cat062ed1.12.bin", "asterix/single/cat062ed1.16.bin"}) {
        const std::string path = kit::data_file(f);
        if (path.empty())
            GTEST_SKIP() << "recording " << f << " is not available (ORVEX_DATA_DIR)";
        for (const kit::Octets& octets : kit::split_blocks(kit::read_file(path))) {
            Block block(octets);
            ASSERT_TRUE(block.decoded.valid);
            for (uint64_t i = 0; i < block.decoded.record_count; ++i)
                records.push_back(kit::wrap_record(block.decoded.records[i]));
        }
    }
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::string p = "asterix.062_";
    std::vector<std::string> fields;
    for (const char* f : {"040_VALUE", "105_LAT", "105_LON", "136_VALUE", "060_MODE3A",
                          "380_ADR_VALUE", "390_CS_VALUE"})
        fields.push_back(p + f);
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(records, fields, &theirs, &error)) << error;
    // Trailing padding spaces don't count as a difference between callsigns.
    const auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const kit::Fields& f = theirs[i];
        Block block(records[i]);
        tracker->procAsterixBlock(&block);
        // Base 0 lets stol accept both decimal and 0x-prefixed text.
        const QSharedPointer<Track> track =
            store->trackByTrackNumber(int(std::stol(f.at(p + "040_VALUE"), nullptr, 0)));
        ASSERT_TRUE(track) << i;
        EXPECT_NEAR(track->position().latitude(), std::stod(f.at(p + "105_LAT")), 1e-9);
        EXPECT_NEAR(track->position().longitude(), std::stod(f.at(p + "105_LON")), 1e-9);
        // tshark's value is in flight levels, the track's in feet.
        EXPECT_EQ(track->altitude(), std::lround(std::stod(f.at(p + "136_VALUE")) * 100));
        EXPECT_EQ(track->mode3A(), std::stoi(f.at(p + "060_MODE3A")));
        // These two items are optional in a record, and at() would throw on a missing field.
        if (f.count(p + "380_ADR_VALUE")) {
            EXPECT_EQ(track->icaoAddress(), std::stoul(f.at(p + "380_ADR_VALUE"), nullptr, 0));
        }
        if (f.count(p + "390_CS_VALUE")) {
            EXPECT_EQ(trimmed(track->callsign().toStdString()), trimmed(f.at(p + "390_CS_VALUE")));
        }
    }
    // Holds only while every record in the recordings has its own track number; a repeated one
    // would update a track instead of adding one.
    EXPECT_EQ(store->count(), int(records.size()));
}
