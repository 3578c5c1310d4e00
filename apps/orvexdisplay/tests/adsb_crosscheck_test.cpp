// One real Beast capture read two ways, through the Mode S library and as CAT021 made
// from it by an independent decoder, must tell the same story report by report; and the
// multilateration reports of the mixed recording give the tracks that tshark reads.

#include "pipeline/adsbgroundtracker.h"
#include "pipeline/mlattracker.h"
#include "trackertestkit.h"
#include "tshark_fields.h"
#include "tshark_lists.h"

#include "modesdecoder.h"
#include "modesencapsulation.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

using namespace trackerkit;
using velmara::modes::ModeSDecoder;
using velmara::modes::ModeSEncapsulation;
using velmara::modes::ModeSMessage;

namespace {

// Where the Mode S side placed an aircraft, and when (seconds since the first frame).
struct Fix
{
    double time;
    QGeoCoordinate position;
};

// The capture's Mode A/C and Mode S frames read here, in stream order (an escaped
// 0x1A doubles; a frame that another start cuts short is dropped, as the library's
// reader drops it), each stamped `base` plus the milliseconds its 12 MHz counter
// ran since the first frame's; with `counters`, the counters themselves.
ModeSEncapsulation::Frames counterFrames(const std::string& stream, unsigned long long base,
                                         std::vector<unsigned long long>* counters = nullptr)
{
    ModeSEncapsulation::Frames frames;
    unsigned long long first = 0;
    for (size_t i = 0; i + 1 < stream.size(); ++i) {
        if (uint8_t(stream[i]) != 0x1A)
            continue;
        const uint8_t type = uint8_t(stream[i + 1]);
        const size_t length = type == 0x31 ? 2 : type == 0x32 ? 7 : type == 0x33 ? 14 : 0;
        if (length == 0)
            continue;
        std::string body;
        size_t j = i + 2;
        while (body.size() < 7 + length && j < stream.size()) {
            if (uint8_t(stream[j]) == 0x1A) {
                if (j + 1 >= stream.size() || uint8_t(stream[j + 1]) != 0x1A)
                    break;
                ++j;
            }
            body += stream[j++];
        }
        if (body.size() < 7 + length)
            continue;
        unsigned long long counter = 0;
        for (int k = 0; k < 6; ++k)
            counter = counter << 8 | uint8_t(body[k]);
        if (frames.empty())
            first = counter;
        auto frame = std::make_shared<ModeSEncapsulation>();
        frame->setData(body.substr(7));
        frame->setTimeStamp(base + (counter - first) / 12000);
        frames.push_back(std::move(frame));
        if (counters)
            counters->push_back(counter);
        i = j - 1;
    }
    return frames;
}

double secondsOfDay(const ast_timeofday_t& t)
{
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

} // namespace

class AdsbCrossCheck : public Session
{
};

// Every CAT021 position lies within 100 m of the position the Mode S side decoded for
// the same aircraft at the same moment (within a tenth of a second).
TEST_F(AdsbCrossCheck, Cat021PositionsMatchTheModeSPositionsAtTheSameTime)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    const std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Milliseconds since the first frame, so that the library pairs even and odd
    // positions by the receiver's own time.
    const ModeSEncapsulation::Frames frames = counterFrames(stream, 0);
    const std::vector<kit::Octets> blocks =
        kit::blocks_of_category("asterix/cat021_from_modes_capture.ast", 21);
    if (frames.empty() || blocks.empty())
        GTEST_SKIP() << "capture.beast or cat021_from_modes_capture.ast is not under "
                     << ORVEX_DATA_DIR;

    AdsbTracker modes(sensor<AdsbSensorInfo>(), store, &projector);
    modes.setTargetDeletionTime(120);
    ModeSDecoder decoder;
    std::map<uint, std::vector<Fix>> fixes;
    double firstHeard = -1; // the first aircraft heard, which the other file reports first
    for (const auto& frame : frames) {
        const auto message = decoder.decode(ModeSMessage::Downlink, frame);
        if (!message)
            continue;
        modes.procModeSMsg(message);
        const double time = frame->timeStamp() / 1000.0;
        if (firstHeard < 0 && store->count() > 0)
            firstHeard = time;
        for (const SnapshotTrack& t : store->snapshot(0)) {
            const QSharedPointer<Track> track = store->trackById(t.id);
            if (!track->positionValid())
                continue;
            std::vector<Fix>& list = fixes[track->icaoAddress()];
            if (list.empty() || list.back().position != track->position())
                list.push_back({time, track->position()});
        }
    }
    ASSERT_FALSE(fixes.empty());

    // The CAT021 positions in file order, with their addresses and times.
    struct Report
    {
        uint address;
        double time;
        QGeoCoordinate position;
    };
    std::vector<Report> reports;
    for (const kit::Octets& octets : blocks) {
        const ast_datablock_t block = ast_datablock_smart_decode(octets.data(), octets.size());
        for (uint64_t r = 0; block.valid && r < block.record_count; ++r) {
            const ast_datarecord_t& record = block.records[r];
            const ast_icaoaddr_value_t address = ast_datarecord_get_icaoaddr(record);
            const ast_coordinate_t position = ast_datarecord_get_wgs84coord(record);
            const ast_timeofday_t time = ast_datarecord_get_timeofday(record);
            if (address.valid && position.valid && time.valid)
                reports.push_back({uint(address.address), secondsOfDay(time),
                                   QGeoCoordinate(position.latitude, position.longitude)});
        }
    }
    ASSERT_FALSE(reports.empty());
    ASSERT_GE(firstHeard, 0);
    // The other decoder's clock starts elsewhere: its first report and the first
    // aircraft heard give the offset between the two time scales.
    double firstReport = -1;
    for (const kit::Octets& octets : blocks) {
        const ast_datablock_t block = ast_datablock_smart_decode(octets.data(), octets.size());
        if (!block.valid || block.record_count == 0)
            continue;
        const ast_timeofday_t time = ast_datarecord_get_timeofday(block.records[0]);
        if (time.valid) {
            firstReport = secondsOfDay(time);
            break;
        }
    }
    ASSERT_GE(firstReport, 0);
    const double offset = firstReport - firstHeard;

    size_t compared = 0, unmatched = 0;
    double worst = 0;
    for (const Report& report : reports) {
        const auto found = fixes.find(report.address);
        if (found == fixes.end()) {
            ++unmatched;
            continue;
        }
        // the Mode S fix nearest in time, within a tenth of a second
        const Fix* nearest = nullptr;
        for (const Fix& fix : found->second)
            if (nearest == nullptr || std::fabs(fix.time + offset - report.time) <
                                          std::fabs(nearest->time + offset - report.time))
                nearest = &fix;
        if (std::fabs(nearest->time + offset - report.time) > 0.1) {
            ++unmatched;
            continue;
        }
        const double distance = nearest->position.distanceTo(report.position);
        EXPECT_LT(distance, 100.0)
            << QString::number(report.address, 16).toStdString() << " at " << report.time;
        worst = std::max(worst, distance);
        ++compared;
    }
    EXPECT_GT(compared, reports.size() / 2);
    std::printf("[adsb] %zu CAT021 positions compared with Mode S fixes at the same time, %zu "
                "without one, largest distance %.1f m\n",
                compared, unmatched, worst);
}

// The capture's frames with the times the Beast framing gives them, and with times
// counted here from their 12 MHz counters: every position the ADS-B tracker makes
// lies within 2 m of the other's. Read as seconds and nanoseconds, the counters
// once paired frames more than 10 s apart and put aircraft up to 990 m off. The
// capture holds every frame twice, the copy up to a quarter of a second later:
// the framing gives each once, where the copy's time would run backwards.
TEST_F(AdsbCrossCheck, FramingTimesGiveThePositionsOfTheReceiversCounter)
{
    std::ifstream in(std::string(ORVEX_DATA_DIR "/modes/capture.beast"), std::ios::binary);
    std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr unsigned long long start = 1522782148136ULL; // 2018-04-03 19:02:28.136 UTC
    std::vector<unsigned long long> counters;
    const ModeSEncapsulation::Frames theirs = counterFrames(stream, start, &counters);
    // Read as a receiver's feed: a tenth of a second's worth at a time.
    ModeSEncapsulation::StreamTime streamTime;
    ModeSEncapsulation::Frames ours;
    std::string buffer;
    for (size_t at = 0; at < stream.size(); at += 2048) {
        buffer.append(stream, at, 2048);
        const unsigned long long now = ours.empty() ? start : ours.back()->timeStamp() + 100;
        for (auto& frame :
             ModeSEncapsulation::extract(buffer, ModeSEncapsulation::Beast, streamTime, now))
            ours.push_back(frame);
    }
    if (ours.empty())
        GTEST_SKIP() << "capture.beast is not under " << ORVEX_DATA_DIR;
    EXPECT_EQ(streamTime.form(), ModeSEncapsulation::StampForm::Counter12MHz);

    // The framing keeps the first of each frame, at its counter's time or, when it
    // comes out of order, at the latest time before it.
    std::vector<bool> kept(theirs.size());
    std::set<std::pair<unsigned long long, std::string>> seen;
    size_t next = 0;
    unsigned long long latest = 0, held = 0;
    for (size_t i = 0; i < theirs.size(); ++i) {
        kept[i] = seen.emplace(counters[i], theirs[i]->constData()).second;
        if (!kept[i])
            continue;
        latest = std::max(latest, theirs[i]->timeStamp());
        held = std::max(held, latest - theirs[i]->timeStamp());
        ASSERT_LT(next, ours.size());
        EXPECT_EQ(ours[next]->constData(), theirs[i]->constData()) << "frame " << i;
        EXPECT_EQ(ours[next]->timeStamp(), latest) << "frame " << i;
        ++next;
    }
    EXPECT_EQ(next, ours.size());
    EXPECT_EQ(ours.size(), seen.size());
    EXPECT_EQ(streamTime.dropped(), theirs.size() - ours.size());
    EXPECT_LE(held, 60u); // out of order by little more than the blink of an eye
    std::printf("[adsb] %zu of %zu frames given, %llu repeats dropped, out of order by up to "
                "%llu ms\n",
                ours.size(), theirs.size(), streamTime.dropped(), held);

    auto otherStore = QSharedPointer<TrackManager>::create();
    otherStore->setClock(clock);
    AdsbTracker mine(sensor<AdsbSensorInfo>(), store, &projector);
    AdsbTracker other(sensor<AdsbSensorInfo>(), otherStore, &projector);
    ModeSDecoder decoder;
    const kit::Octets known = kit::hex("8d71be3458b503d68959447b8903");
    size_t compared = 0, knownSeen = 0;
    double worst = 0;
    for (size_t i = 0, k = 0; i < theirs.size(); ++i) {
        const auto reference = decoder.decode(ModeSMessage::Downlink, theirs[i]);
        if (reference && reference->valid())
            other.procModeSMsg(reference);
        if (!kept[i])
            continue;
        const auto message = decoder.decode(ModeSMessage::Downlink, ours[k++]);
        if (!message || !message->valid())
            continue;
        mine.procModeSMsg(message);
        const std::string& data = theirs[i]->constData();
        if (data.size() != 14)
            continue;
        const uint address = uint8_t(data[1]) << 16 | uint8_t(data[2]) << 8 | uint8_t(data[3]);
        const QSharedPointer<Track> track = store->trackByIcaoAddress(address);
        const QSharedPointer<Track> expected = otherStore->trackByIcaoAddress(address);
        if (!track || !expected || !expected->positionValid())
            continue;
        ASSERT_TRUE(track->positionValid()) << "frame " << i;
        const double distance = track->position().distanceTo(expected->position());
        const kit::Octets octets(data.begin(), data.end());
        EXPECT_LT(distance, 2.0) << "frame " << i << ": " << kit::to_hex(octets);
        worst = std::max(worst, distance);
        ++compared;
        if (octets == known) {
            ++knownSeen;
            EXPECT_LT(track->position().distanceTo(QGeoCoordinate(59.75702, 32.09216)), 2.0);
        }
    }
    EXPECT_GT(compared, 1000u);
    EXPECT_EQ(knownSeen, 1u);
    std::printf("[adsb] %zu positions from the framing's times compared with the counter's, "
                "largest distance %.2f m\n",
                compared, worst);
}

// The CAT020 records of the mixed recording through the MLAT tracker: each record's
// track has the number, position and code that tshark reads in that record.
TEST_F(AdsbCrossCheck, MlatRecordsGiveTheTracksThatTsharkReads)
{
    const std::vector<kit::Octets> blocks =
        kit::blocks_of_category("asterix/mixed_001_002_008_019_020_034_048.ast", 20);
    if (blocks.empty())
        GTEST_SKIP() << "the mixed recording is not under " << ORVEX_DATA_DIR;
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    std::vector<kit::Octets> records;
    for (const kit::Octets& octets : blocks) {
        const ast_datablock_t block =
            ast_datablock_decode(octets.data(), octets.size(), AST_UAP_STANDARD);
        for (uint64_t r = 0; block.valid && r < block.record_count; ++r)
            records.push_back(kit::wrap_record(block.records[r]));
    }
    ASSERT_EQ(records.size(), 10u);
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(records,
                                   {"asterix.020_161_TRN", "asterix.020_041_LAT",
                                    "asterix.020_041_LON", "asterix.020_070_MODE3A"},
                                   &theirs, &error))
        << error;
    auto info = sensor<MlatSensorInfo>();
    MlatTracker tracker(info, store, &projector);
    size_t checked = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + kit::to_hex(records[i]));
        Block block(records[i]);
        ASSERT_TRUE(block.decoded.valid);
        tracker.procAsterixBlock(&block);
        const kit::Fields& f = theirs[i];
        if (!f.count("asterix.020_161_TRN"))
            continue;
        const QSharedPointer<Track> track =
            store->trackByTrackNumber(std::stoi(f.at("asterix.020_161_TRN")));
        ASSERT_TRUE(track);
        if (f.count("asterix.020_041_LAT")) {
            ASSERT_TRUE(track->positionValid());
            const QGeoCoordinate at(std::stod(f.at("asterix.020_041_LAT")),
                                    std::stod(f.at("asterix.020_041_LON")));
            EXPECT_LT(track->position().distanceTo(at), 0.01);
        }
        if (f.count("asterix.020_070_MODE3A")) {
            EXPECT_TRUE(track->mode3AValid());
            EXPECT_EQ(track->mode3A(), std::stoi(f.at("asterix.020_070_MODE3A")));
        }
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}
