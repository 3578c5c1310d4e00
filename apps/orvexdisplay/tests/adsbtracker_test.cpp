// The ADS-B tracker: CAT021 reports and raw Mode S through the library tracker,
// cross-checked on one real capture read both ways.

#include "pipeline/adsbgroundtracker.h"
#include "trackertestkit.h"
#include "tshark_lists.h"

#include "adsbtracker.h"
#include "modesdecoder.h"
#include "modesencapsulation.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

using namespace trackerkit;
using velmara::modes::ModeSDecoder;
using velmara::modes::ModeSEncapsulation;

namespace {

// The Beast capture as frames stamped in milliseconds since the epoch: its
// first frame at the capture's start (2018-04-03 19:02:28 UTC), the rest by
// their 12 MHz counters.
std::vector<std::shared_ptr<ModeSEncapsulation>> captureFrames()
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ModeSEncapsulation::StreamTime time;
    return ModeSEncapsulation::extractBeast(stream, time, 1522782148136ULL);
}

} // namespace

class AdsbTrackerTest : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        tracker = std::make_unique<AdsbTracker>(sensor<AdsbSensorInfo>(), store, &projector);
    }
    std::unique_ptr<AdsbTracker> tracker;
};

TEST_F(AdsbTrackerTest, Cat021ReportsFeedTheirTrackFields)
{
    // Edition 2.1: I021/080 address, /170 callsign, /131 position, /145 level,
    // /146 selected altitude, /155 barometric rate, /160 ground vector, /070 code.
    const std::string full = record(21,
                                    {{10, "0102"},
                                     {80, "4840D6"},
                                     {170, "5054D4C72CF4"},
                                     {131, "0EAF37C000BF258C"},
                                     {145, "0578"},
                                     {146, "8578"},
                                     {155, "0008"},
                                     {160, "08004000"},
                                     {70, "029C"}},
                                    AST_UAP_CAT021_VER21);
    Block first(kit::block(21, {full}), AST_UAP_CAT021_VER21);
    ASSERT_TRUE(first.decoded.valid);
    tracker->procAsterixBlock(&first);
    const QSharedPointer<Track> track = only();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->sensorType(), 6);
    EXPECT_EQ(track->state(), 1);
    EXPECT_EQ(track->icaoAddress(), 0x4840D6u);
    EXPECT_EQ(track->callsign(), "TEST1234");
    EXPECT_TRUE(track->positionValid());
    EXPECT_TRUE(track->mapPointValid());
    EXPECT_EQ(track->altitude(), 35000);
    EXPECT_TRUE(track->selectedAltitudeValid());
    EXPECT_TRUE(track->verticalRateValid());
    EXPECT_EQ(track->verticalRate(), 50);
    EXPECT_EQ(track->verticalTrend(), 1);
    EXPECT_TRUE(track->groundSpeedValid());
    EXPECT_TRUE(track->headingValid());
    EXPECT_EQ(track->mode3A(), 01234);
    EXPECT_EQ(track->trail().size(), 1);

    // An address alone, more than 4000 ms later: the selected altitude and the
    // rate are withdrawn; level, speed and heading, which ground stations send in
    // a part of their reports only, stay until they are as old as the store's
    // delete time.
    clock->advanceMs(4001);
    Block bare(kit::block(21, {record(21, {{10, "0102"}, {80, "4840D6"}}, AST_UAP_CAT021_VER21)}),
               AST_UAP_CAT021_VER21);
    tracker->procAsterixBlock(&bare);
    EXPECT_EQ(store->count(), 1);
    EXPECT_EQ(track->callsign(), "TEST1234");
    EXPECT_TRUE(track->altitudeValid());
    EXPECT_EQ(track->altitude(), 35000);
    EXPECT_TRUE(track->groundSpeedValid());
    EXPECT_TRUE(track->headingValid());
    EXPECT_FALSE(track->selectedAltitudeValid());
    EXPECT_FALSE(track->verticalRateValid());
    EXPECT_EQ(track->verticalTrend(), 0);
    clock->advanceMs(store->deleteTime() - 4000);
    tracker->procAsterixBlock(&bare);
    EXPECT_FALSE(track->altitudeValid());
    EXPECT_FALSE(track->groundSpeedValid());
    EXPECT_FALSE(track->headingValid());

    // No address: nothing.
    Block keyless(kit::block(21, {record(21, {{10, "0102"}, {145, "0578"}}, AST_UAP_CAT021_VER21)}),
                  AST_UAP_CAT021_VER21);
    tracker->procAsterixBlock(&keyless);
    EXPECT_EQ(store->count(), 1);
}

// A real ground station's feed carries the level in 2,584 and the ground vector in
// 1,544 of its 8,928 reports: no track loses a level, speed or heading that its
// aircraft reported within the store's delete time.
TEST_F(AdsbTrackerTest, RealFeedKeepsLevelSpeedAndHeadingBetweenTheReportsThatCarryThem)
{
    const std::vector<kit::Octets> blocks =
        kit::blocks_of_category("asterix/cat021_from_modes_capture.ast", 21);
    if (blocks.empty())
        GTEST_SKIP() << "cat021_from_modes_capture.ast is not under " << ORVEX_DATA_DIR;
    store->setLifetimes(3000, 15000); // the engine's ADS-B defaults
    struct Reported
    {
        qint64 level = -1, speed = -1, heading = -1; // ms on the clock, -1 never
    };
    std::map<uint, Reported> reported;
    const auto fresh = [&](qint64 at, qint64 now) {
        return at >= 0 && now - at <= qint64(store->deleteTime());
    };
    int records = 0, withLevel = 0, withVector = 0, lost = 0;
    double firstSeconds = -1;
    for (const kit::Octets& octets : blocks) {
        ast_datablock_t block = ast_datablock_smart_decode(octets.data(), octets.size());
        if (!block.valid || block.record_count == 0)
            continue;
        const ast_timeofday_t time = ast_datarecord_get_timeofday(block.records[0]);
        if (time.valid) {
            const double seconds =
                time.hour * 3600.0 + time.minute * 60.0 + time.second + time.millisecond / 1000.0;
            if (firstSeconds < 0)
                firstSeconds = seconds;
            clock->setElapsedMs(
                std::max(clock->elapsedMs(), qint64((seconds - firstSeconds) * 1000)));
        }
        const qint64 now = clock->elapsedMs();
        tracker->procAsterixBlock(&block);
        for (uint64_t r = 0; r < block.record_count; ++r) {
            const ast_datarecord_t& record = block.records[r];
            const ast_icaoaddr_value_t address = ast_datarecord_get_icaoaddr(record);
            if (!address.valid)
                continue;
            ++records;
            Reported& sent = reported[uint(address.address)];
            if (ast_datarecord_get_flightlevel(record).valid) {
                sent.level = now;
                ++withLevel;
            }
            if (ast_datarecord_get_speed(record).valid) {
                sent.speed = now;
                ++withVector;
            }
            const ast_heading_t heading = ast_datarecord_get_heading(record);
            if (heading.valid && (heading.heading_valid || heading.track_valid))
                sent.heading = now;
            const QSharedPointer<Track> track = store->trackByIcaoAddress(uint(address.address));
            ASSERT_TRUE(track);
            lost += fresh(sent.level, now) && !track->altitudeValid();
            lost += fresh(sent.speed, now) && !track->groundSpeedValid();
            lost += fresh(sent.heading, now) && !track->headingValid();
        }
    }
    EXPECT_EQ(records, 8928);
    EXPECT_LT(withLevel, records / 2);
    EXPECT_LT(withVector, records / 2);
    EXPECT_EQ(lost, 0);
    std::printf("[adsb] %d CAT021 reports, %d with a level, %d with a ground vector\n", records,
                withLevel, withVector);
}

// The capture read as raw Mode S and as CAT021 made from it by another decoder
// gives the same aircraft and callsigns.
TEST_F(AdsbTrackerTest, CaptureAndItsCat021AgreeOnAircraftAndCallsigns)
{
    const auto frames = captureFrames();
    const std::vector<kit::Octets> blocks =
        kit::blocks_of_category("asterix/cat021_from_modes_capture.ast", 21);
    if (frames.empty() || blocks.empty())
        GTEST_SKIP() << "capture.beast or cat021_from_modes_capture.ast is not under "
                     << ORVEX_DATA_DIR;
    ModeSDecoder decoder;
    for (const auto& frame : frames)
        if (auto message = decoder.decode(velmara::modes::ModeSMessage::Downlink, frame))
            tracker->procModeSMsg(message);
    std::map<uint, QString> fromModeS;
    for (const SnapshotTrack& t : store->snapshot(0)) {
        const QSharedPointer<Track> track = store->trackById(t.id);
        fromModeS[track->icaoAddress()] = track->callsign();
    }

    auto cat021Store = QSharedPointer<TrackManager>::create();
    cat021Store->setClock(clock);
    AdsbTracker fromAsterix(sensor<AdsbSensorInfo>(), cat021Store, &projector);
    for (const kit::Octets& octets : blocks) {
        ast_datablock_t block = ast_datablock_smart_decode(octets.data(), octets.size());
        fromAsterix.procAsterixBlock(&block);
    }
    int callsigns = 0, positions = 0;
    QStringList unknown;
    for (const SnapshotTrack& t : cat021Store->snapshot(0)) {
        const QSharedPointer<Track> track = cat021Store->trackById(t.id);
        const QSharedPointer<Track> other = store->trackByIcaoAddress(track->icaoAddress());
        if (other.isNull()) {
            unknown << track->icaoAddressText();
            continue;
        }
        if (track->callsignValid() && other->callsignValid()) {
            EXPECT_EQ(track->callsign(), other->callsign());
            ++callsigns;
        }
        positions += track->positionValid() && other->positionValid();
    }
    EXPECT_GT(callsigns, 5);
    // The other decoder's file holds one made-up address (ADBEEF) that no frame carries.
    EXPECT_EQ(unknown, QStringList{"ADBEEF"});
    std::printf("[adsb] %zu addresses from Mode S, %d from CAT021, %d callsigns compared, %d "
                "aircraft with positions both ways\n",
                fromModeS.size(), cat021Store->count(), callsigns, positions);
}

// A replay keeps the frames' own times, years before the wall clock: the
// purge goes by the latest message time, so live targets survive it.
TEST_F(AdsbTrackerTest, PurgeFollowsTheMessagesTimeNotTheWallClock)
{
    const auto frames = captureFrames();
    if (frames.empty())
        GTEST_SKIP() << "capture.beast is not under " << ORVEX_DATA_DIR;
    ModeSDecoder decoder;
    unsigned long long latest = 0;
    // Aircraft heard, and silences long enough for a purge to number one anew.
    std::map<uint, unsigned long long> heardAt;
    unsigned silences = 0;
    for (const auto& frame : frames)
        if (auto message = decoder.decode(velmara::modes::ModeSMessage::Downlink, frame)) {
            tracker->procModeSMsg(message);
            latest = std::max(latest, message->timeStamp());
            const auto [at, first] = heardAt.emplace(message->icaoAddress(), message->timeStamp());
            silences += !first && message->timeStamp() - at->second > 10000;
            at->second = message->timeStamp();
        }
    const auto targets = tracker->libraryTracker().allTargets();
    ASSERT_FALSE(targets.empty());
    // A purge runs at most every 4 s and keeps 10 s: nothing older survives it.
    // An aircraft keeps the library target it got when first heard unless it fell
    // silent for 10 s: a purge by the wall clock would remove them all every 4 s
    // and number them anew.
    for (const auto& target : targets) {
        EXPECT_GE(target->lastUpdate() + 14000, latest);
        EXPECT_LE(target->trackId(), unsigned(heardAt.size()) + silences);
    }
}

// Ground stations and Mode S targets repeat a position many times: the trail
// gets a dot only when the position moves, while every report keeps the track
// fresh.
TEST_F(AdsbTrackerTest, TrailGainsADotOnlyWhenThePositionChanges)
{
    const auto report = [](const char* position) {
        std::vector<std::pair<int, std::string>> items{{10, "0102"}, {80, "4840D6"}};
        if (position != nullptr)
            items.push_back({131, position});
        return Block(kit::block(21, {record(21, items, AST_UAP_CAT021_VER21)}),
                     AST_UAP_CAT021_VER21);
    };
    const struct
    {
        const char* position;
        int dots;
    } steps[] = {{"0EAF37C000BF258C", 1}, {"0EAF37C000BF258C", 1}, {nullptr, 1},
                 {"0EAF38C000BF268C", 2}, {"0EAF38C000BF268C", 2}, {"0EAF37C000BF258C", 3}};
    for (const auto& step : steps) {
        clock->advanceMs(1000);
        Block block = report(step.position);
        tracker->procAsterixBlock(&block);
        const QSharedPointer<Track> track = only();
        ASSERT_TRUE(track);
        EXPECT_EQ(track->trail().size(), step.dots) << (step.position ? step.position : "none");
        EXPECT_EQ(track->lastUpdate(), clock->utcNow());
    }

    const auto frames = captureFrames();
    if (frames.empty())
        GTEST_SKIP() << "capture.beast is not under " << ORVEX_DATA_DIR;
    store->clear();
    ModeSDecoder decoder;
    std::map<uint, std::pair<double, double>> last;
    int moves = 0, messages = 0;
    for (const auto& frame : frames) {
        auto message = decoder.decode(velmara::modes::ModeSMessage::Downlink, frame);
        if (!message)
            continue;
        tracker->procModeSMsg(message);
        const QSharedPointer<Track> track = store->trackByIcaoAddress(message->icaoAddress());
        if (track.isNull() || !track->positionValid())
            continue;
        ++messages;
        const std::pair<double, double> at{track->latitude(), track->longitude()};
        const auto [it, first] = last.emplace(message->icaoAddress(), at);
        if (first || it->second != at)
            ++moves;
        it->second = at;
    }
    int dots = 0;
    for (const SnapshotTrack& t : store->snapshot(0)) {
        const QList<TrailPoint> trail = store->trackById(t.id)->trail();
        dots += int(trail.size());
        for (qsizetype i = 1; i < trail.size(); ++i)
            EXPECT_NE(trail[i].position, trail[i - 1].position) << t.icaoAddressText.toStdString();
    }
    EXPECT_EQ(dots, moves);
    EXPECT_LT(dots * 2, messages);
}

// More aircraft than the tracker keeps at hand, reported twice in different
// orders, then some of their tracks removed from the store or all of them
// cleared: every report lands on the store's own track under its address.
TEST_F(AdsbTrackerTest, EveryReportReachesTheStoresTrackOfItsAddress)
{
    constexpr int Aircraft = 3000;
    // Addresses spread over the 24 bits, as the world's allocations are.
    const auto addressOf = [](int i) { return uint(0x100001 + i * 0x1357) & 0xFFFFFF; };
    const auto squawkOf = [&](int i, int round) {
        return int((addressOf(i) + uint(round)) & 07777);
    };
    const auto feed = [&](const std::vector<int>& aircraft, int round) {
        for (size_t first = 0; first < aircraft.size(); first += 40) {
            kit::Octets octets{21, 0, 0};
            for (size_t k = first; k < std::min(first + 40, aircraft.size()); ++k) {
                char address[7], squawk[5];
                std::snprintf(address, sizeof address, "%06X", addressOf(aircraft[k]));
                std::snprintf(squawk, sizeof squawk, "%04X", squawkOf(aircraft[k], round));
                const kit::Octets one = kit::hex(
                    record(21, {{10, "0102"}, {80, address}, {70, squawk}}, AST_UAP_CAT021_VER21));
                octets.insert(octets.end(), one.begin(), one.end());
            }
            octets[1] = uint8_t(octets.size() >> 8);
            octets[2] = uint8_t(octets.size());
            Block block(std::move(octets), AST_UAP_CAT021_VER21);
            ASSERT_TRUE(block.decoded.valid);
            tracker->procAsterixBlock(&block);
        }
    };
    const auto check = [&](const std::vector<int>& aircraft, int round) {
        int wrong = 0;
        for (int i : aircraft) {
            const QSharedPointer<Track> track = store->trackByIcaoAddress(addressOf(i));
            wrong +=
                track.isNull() || !track->mode3AValid() || track->mode3A() != squawkOf(i, round);
        }
        return wrong;
    };
    std::vector<int> all(Aircraft);
    for (int i = 0; i < Aircraft; ++i)
        all[size_t(i)] = i;
    feed(all, 0);
    std::vector<int> reversed(all.rbegin(), all.rend());
    feed(reversed, 1);
    EXPECT_EQ(store->count(), Aircraft);
    EXPECT_EQ(check(all, 1), 0);

    // A removed track gets no further report; its address gets a new track.
    std::vector<QSharedPointer<Track>> removed;
    std::vector<int> some;
    for (int i = 0; i < Aircraft; i += 7) {
        removed.push_back(store->trackByIcaoAddress(addressOf(i)));
        store->removeTrack(removed.back());
        some.push_back(i);
    }
    feed(some, 2);
    EXPECT_EQ(store->count(), Aircraft);
    EXPECT_EQ(check(some, 2), 0);
    for (const QSharedPointer<Track>& track : removed)
        EXPECT_EQ(track->mode3A(), int((track->icaoAddress() + 1) & 07777));

    const QSharedPointer<Track> before = store->trackByIcaoAddress(addressOf(1));
    store->clear();
    feed(all, 3);
    EXPECT_EQ(store->count(), Aircraft);
    EXPECT_EQ(check(all, 3), 0);
    EXPECT_EQ(before->mode3A(), squawkOf(1, 1));
}

namespace {

// A DF17 identification squitter of the address with the callsign, its parity
// (CRC-24, generator 0x1FFF409) computed here.
std::string identification(uint address, const char* callsign)
{
    static constexpr char charset[] =
        "#ABCDEFGHIJKLMNOPQRSTUVWXYZ##### ###############0123456789######";
    quint64 characters = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = callsign[std::min<size_t>(size_t(i), std::strlen(callsign))];
        const char* at = c == '\0' ? nullptr : std::strchr(charset, c);
        characters = characters << 6 | quint64(at == nullptr ? 32 : at - charset);
    }
    std::string frame{char(0x8D), char(address >> 16), char(address >> 8), char(address), 0x20};
    for (int shift = 40; shift >= 0; shift -= 8)
        frame += char(characters >> shift);
    uint crc = 0;
    for (const char octet : frame) {
        crc ^= uint(uchar(octet)) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x1FFF409;
        }
    }
    frame += char(crc >> 16);
    frame += char(crc >> 8);
    frame += char(crc);
    return frame;
}

} // namespace

// Most messages repeat the callsign; a new one shows at once, also a second
// one within the same millisecond.
TEST_F(AdsbTrackerTest, CallsignChangesReachTheTrack)
{
    ModeSDecoder decoder;
    const struct
    {
        unsigned long long timeMs;
        const char* sent;
        const char* shown;
    } steps[] = {{1000, "KLM1023", "KLM1023"}, {1500, "KLM1023", "KLM1023"},
                 {2000, "KLM1024", "KLM1024"}, {2000, "KLM1025", "KLM1025"},
                 {2000, "KLM1025", "KLM1025"}, {2600, "KLM1023", "KLM1023"},
                 {2600, "KLM1024", "KLM1024"}, {3000, "KLM1024", "KLM1024"}};
    for (const auto& step : steps) {
        auto message = decoder.decode(velmara::modes::ModeSMessage::Downlink,
                                      identification(0x4840D6, step.sent), step.timeMs);
        ASSERT_TRUE(message) << step.sent;
        tracker->procModeSMsg(message);
        const QSharedPointer<Track> track = store->trackByIcaoAddress(0x4840D6);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->callsign(), step.shown) << step.timeMs << " " << step.sent;
    }
}
