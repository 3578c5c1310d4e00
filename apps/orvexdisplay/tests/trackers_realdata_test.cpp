// Real recordings through the trackers, checked record by record against
// tshark's dissection and PROJ's geod. Sampled, so the binary stays quick.

#include "pipeline/radartracker.h"
#include "pipeline/smrtracker.h"
#include "trackertestkit.h"
#include "tshark_fields.h"
#include "tshark_lists.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace trackerkit;

namespace {

// End points of many geodesics on the sphere of atDistanceAndAzimuth, in one
// run of geod; empty when geod is missing.
struct Geodesic
{
    // Angles are in degrees and range is in metres, the units geod reads on its input lines in
    // this same order.
    double lat, lon, azimuth, range;
};
// Result i belongs to lines[i]. The callers pair the two by position, so the points have to come
// back in input order and in full.
std::vector<QGeoCoordinate> geodDirectAll(const std::vector<Geodesic>& lines)
{
    // mkdtemp writes the final name over the six X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/orvex-geod-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        return {};
    const std::string in = std::string(dir) + "/in.txt", out = std::string(dir) + "/out.txt";
    {
        // The inner scope closes the stream, which flushes the text to disk before geod opens the
        // file.
        std::ofstream text(in);
        // The default of six significant digits would round a range of 123456.7 m to 123457 and
        // use up the centimetre that the tests allow.
        text.precision(12);
        for (const Geodesic& g : lines)
            text << g.lat << ' ' << g.lon << ' ' << g.azimuth << ' ' << g.range << '\n';
    }
    // Equal a and b make the ellipsoid a sphere, so geod and atDistanceAndAzimuth solve the same
    // problem. Nine decimals of a degree are about 0.1 mm on the ground.
    const std::string command =
        "geod +a=6371007.2 +b=6371007.2 -f '%.9f' < '" + in + "' > '" + out + "' 2>/dev/null";
    std::vector<QGeoCoordinate> result;
    if (std::system(command.c_str()) == 0) {
        std::ifstream text(out);
        double lat = 0, lon = 0, back = 0;
        // geod prints latitude, longitude and back azimuth for each line. The third value is read
        // only to reach the next line.
        while (text >> lat >> lon >> back)
            result.emplace_back(lat, lon);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    // A directory can be removed only when it is empty, so the two files go first.
    std::remove(dir);
    // With one point missing, later points would be paired with the wrong lines. A partial result
    // is therefore dropped as a whole, and the callers' size check then fails.
    if (result.size() != lines.size())
        result.clear();
    return result;
}

// The key must be present. Callers test one field of an item with count() and then read its
// neighbours too, as RHO and THETA come from the same item.
double number(const kit::Fields& f, const std::string& key)
{
    return std::strtod(f.at(key).c_str(), nullptr);
}

// Callsigns are padded to eight characters, so "ABC123  " becomes "ABC123". Only trailing spaces
// go.
std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Each sampled record as a block of its own.
std::vector<kit::Octets> sampledRecords(const std::string& file, int category, size_t stride)
{
    std::vector<kit::Octets> out;
    // The index runs on across blocks. With a stride of 16 it picks records 0, 16, 32 and so on of
    // the whole recording; restarting it per block would favour the first record of each block.
    size_t index = 0;
    for (const kit::Octets& octets : kit::blocks_of_category(file, category)) {
        const ast_datablock_t block =
            ast_datablock_decode(octets.data(), octets.size(), AST_UAP_STANDARD);
        // An undecodable block adds no records and does not advance the index.
        for (uint64_t r = 0; block.valid && r < block.record_count; ++r)
            if (index++ % stride == 0)
                out.push_back(kit::wrap_record(block.records[r]));
    }
    return out;
}

// Gives an empty string when the test can run, otherwise the text for GTEST_SKIP. The recording is
// looked for first, then tshark, then geod.
std::string skipReason(const std::string& file)
{
    if (kit::data_file(file).empty())
        return file + " is not under " ORVEX_DATA_DIR;
    std::string why = kit::tshark_missing();
    if (why.empty() && !kit::program_present("geod"))
        why = "PROJ's geod is not installed";
    return why;
}

// Has to equal the location that Session::sensor() gives its sensors: expected positions start
// here, the tracker's start there.
const QGeoCoordinate Origin(41.3, 2.1);

} // namespace

// Adds nothing to Session but a suite name. Session::SetUp makes a new store for each test, so no
// tracks carry over.
class TrackersRealData : public Session
{
};

// Feeds the same records to tshark and to the tracker, then compares the track after each single
// record, while it still holds what that record has just set.
TEST_F(TrackersRealData, Cat048RecordsGiveTheTracksThatTsharkReads)
{
    const std::string file = "asterix/cat048_bcn.ast";
    const std::string why = skipReason(file);
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::vector<kit::Octets> records = sampledRecords(file, 48, 16);
    // At a stride of 16, more than 2000 samples means at least 32001 records in the recording, so
    // a truncated file fails here.
    ASSERT_GT(records.size(), 2000u);
    const std::vector<std::string> fields = {"asterix.048_040_RHO",    "asterix.048_040_THETA",
                                             "asterix.048_070_MODE3A", "asterix.048_090_FL",
                                             "asterix.048_090_G",      "asterix.048_161_TRN",
                                             "asterix.048_220_VALUE",  "asterix.048_240_VALUE"};
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(records, fields, &theirs, &error)) << error;

    // Only records with a polar position get a geodesic, so this list can be shorter than records
    // and needs an index of its own. Range is in nautical miles: 10 becomes 18520 m.
    std::vector<Geodesic> lines;
    for (const kit::Fields& f : theirs)
        if (f.count("asterix.048_040_RHO"))
            lines.push_back({Origin.latitude(), Origin.longitude(),
                             number(f, "asterix.048_040_THETA"),
                             number(f, "asterix.048_040_RHO") * 1852.0});
    const std::vector<QGeoCoordinate> expected = geodDirectAll(lines);
    ASSERT_EQ(expected.size(), lines.size());

    RadarTracker tracker(sensor<RadarSensorInfo>(), store, &projector);
    size_t differences = 0, positions = 0, line = 0;
    // Stops once ten differences are counted, so that one systematic error does not fill the log
    // with thousands of records.
    for (size_t i = 0; i < records.size() && differences < 10; ++i) {
        const kit::Fields& f = theirs[i];
        Block block(records[i]);
        tracker.procAsterixBlock(&block);
        QSharedPointer<Track> track;
        // Zero stands for no track number; such a record is looked up by its aircraft address
        // below.
        const int number48 =
            f.count("asterix.048_161_TRN") ? std::stoi(f.at("asterix.048_161_TRN")) : 0;
        // The address is hexadecimal text, hence base 16.
        const uint address = f.count("asterix.048_220_VALUE")
                                 ? uint(std::stoul(f.at("asterix.048_220_VALUE"), nullptr, 16))
                                 : 0;
        track = number48 != 0 ? store->trackByTrackNumber(number48)
                              : store->trackByIcaoAddress(address);
        // The increment never yields zero here, so a mismatch is counted and reported in one
        // condition. The octets in the message allow the record to be replayed alone.
        auto differ = [&](bool same, const char* what) {
            if (!same && ++differences)
                ADD_FAILURE() << "record " << i << ": " << what << "; octets "
                              << kit::to_hex(records[i]);
        };
        differ(!track.isNull(), "no track");
        if (track.isNull())
            continue;
        if (address != 0)
            differ(track->icaoAddress() == address, "address");
        // stoi reads the digits in base ten: the text 7000 must match the int 7000, not 3584, its
        // value in octal.
        if (f.count("asterix.048_070_MODE3A"))
            differ(track->mode3AValid() &&
                       track->mode3A() == std::stoi(f.at("asterix.048_070_MODE3A")),
                   "Mode 3/A");
        if (f.count("asterix.048_090_FL")) {
            // A record without the G field counts as not garbled.
            const bool garbled = f.count("asterix.048_090_G") && f.at("asterix.048_090_G") == "1";
            double fl = number(f, "asterix.048_090_FL");
            // The level has steps of a quarter, so 14 bits span 4096 flight levels and the upper
            // half is negative: 4095.75 is really -0.25, or -25 feet.
            if (fl >= 2048.0) // tshark shows the 14-bit level unsigned
                fl -= 4096.0;
            // A garbled level must leave the track without a valid altitude, although the record
            // carries a number. Otherwise FL 330.25 must give 33025 feet.
            differ(garbled ? !track->altitudeValid()
                           : track->altitudeValid() && track->altitude() == std::lround(fl * 100),
                   "flight level");
        }
        if (f.count("asterix.048_240_VALUE"))
            differ(track->callsign().toStdString() == trimmed(f.at("asterix.048_240_VALUE")),
                   "callsign");
        if (f.count("asterix.048_040_RHO")) {
            ++positions;
            const QGeoCoordinate& geod = expected[line++];
            differ(track->position().distanceTo(geod) < 0.01, "position");
        }
    }
    EXPECT_EQ(differences, 0u);
    std::printf("[cat048] %zu records, %zu positions checked, %d tracks\n", records.size(),
                positions, store->count());
}

// Same method as for CAT048, but this range is already in metres and goes to geod unscaled.
TEST_F(TrackersRealData, Cat010RecordsGiveTheSurfaceTracksThatTsharkReads)
{
    const std::string file = "asterix/cat010_smr.ast";
    const std::string why = skipReason(file);
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::vector<kit::Octets> records = sampledRecords(file, 10, 32);
    ASSERT_GT(records.size(), 1000u);
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(
        records, {"asterix.010_040_RHO", "asterix.010_040_TH", "asterix.010_161_TRK"}, &theirs,
        &error))
        << error;
    // The condition has to stay the exact opposite of the skip in the loop below, which takes one
    // expected point for each record it does not skip.
    std::vector<Geodesic> lines;
    for (const kit::Fields& f : theirs)
        if (f.count("asterix.010_040_RHO") && f.count("asterix.010_161_TRK"))
            lines.push_back({Origin.latitude(), Origin.longitude(), number(f, "asterix.010_040_TH"),
                             number(f, "asterix.010_040_RHO")});
    const std::vector<QGeoCoordinate> expected = geodDirectAll(lines);
    ASSERT_EQ(expected.size(), lines.size());

    SmrTracker tracker(sensor<SmrSensorInfo>(), store, &projector);
    size_t differences = 0, line = 0;
    for (size_t i = 0; i < records.size() && differences < 10; ++i) {
        const kit::Fields& f = theirs[i];
        Block block(records[i]);
        const int before = store->count();
        tracker.procAsterixBlock(&block);
        // A record without a track number or polar position must not alter the number of tracks; a
        // change adds one to the differences.
        if (!f.count("asterix.010_161_TRK") || !f.count("asterix.010_040_RHO")) {
            differences += store->count() != before;
            continue;
        }
        const QSharedPointer<Track> track =
            store->trackByTrackNumber(std::stoi(f.at("asterix.010_161_TRK")));
        // Advances before the checks, so a failing record still uses up its own point and the next
        // one stays aligned.
        const QGeoCoordinate& geod = expected[line++];
        // The null test comes first because the other conditions dereference the track.
        if (track.isNull() || !track->smr() || track->sensorType() != 8 ||
            track->position().distanceTo(geod) >= 0.01) {
            ++differences;
            ADD_FAILURE() << "record " << i << "; octets " << kit::to_hex(records[i]);
        }
    }
    EXPECT_EQ(differences, 0u);
    std::printf("[cat010] %zu records, %zu positions checked, %d tracks\n", records.size(), line,
                store->count());
}

// The legacy radar feed: every CAT001, CAT002 and CAT034 record of the mixed
// recording goes through without harm; CAT001 tracks are spot-checked and the
// service messages give one antenna event each.
TEST_F(TrackersRealData, MixedRadarFeedIsHandledAndSpotChecked)
{
    const std::string file = "asterix/mixed_001_002_008_019_020_034_048.ast";
    const std::string path = kit::data_file(file);
    // Expected positions come from Qt's own atDistanceAndAzimuth here, so only the recording is
    // needed, not tshark or geod.
    if (path.empty())
        GTEST_SKIP() << file << " is not under " ORVEX_DATA_DIR;
    RadarTracker tracker(sensor<RadarSensorInfo>(), store, &projector);
    // Both spies must be attached before the first block, as they count only signals sent after
    // that.
    QSignalSpy rotated(&tracker, &RadarTracker::antennaRotated);
    QSignalSpy north(&tracker, &RadarTracker::antennaNorthCrossed);
    size_t serviceRecords = 0, checked = 0;
    for (kit::Octets& octets : kit::split_blocks(kit::read_file(path))) {
        // The first octet of an ASTERIX data block is its category.
        const int category = octets[0];
        if (category != 1 && category != 2 && category != 34 && category != 48)
            continue;
        // CAT001 has separate layouts for plots and tracks, so it goes through a decoder of its
        // own; the other categories use the standard profile.
        ast_datablock_t block =
            category == 1 ? ast_datablock_001_mixuap_decode(octets.data(), octets.size())
                          : ast_datablock_decode(octets.data(), octets.size(), AST_UAP_STANDARD);
        // The tracker gets the whole block, valid or not, before any record of it is compared.
        tracker.procAsterixBlock(&block);
        for (uint64_t r = 0; block.valid && r < block.record_count; ++r) {
            if (category == 1) {
                const ast_cat001_t c = ast_datarecord_001_disassemble(block.records[r]);
                if (!c.valid || !c.i001_161.present || !c.i001_040.present)
                    continue;
                // The record may be followed by a later one of the same number in
                // this block; only the last of the block is compared.
                bool later = false;
                // For track numbers 7, 9, 7 the first record is passed over and the other two are
                // compared. A later record counts even when it has no position.
                for (uint64_t n = r + 1; n < block.record_count; ++n) {
                    const ast_cat001_t d = ast_datarecord_001_disassemble(block.records[n]);
                    later |=
                        d.i001_161.present && d.i001_161.track_number == c.i001_161.track_number;
                }
                if (later)
                    continue;
                const QSharedPointer<Track> track =
                    store->trackByTrackNumber(int(c.i001_161.track_number));
                ASSERT_TRUE(track);
                const QGeoCoordinate at =
                    Origin.atDistanceAndAzimuth(c.i001_040.rho * 1852.0, c.i001_040.theta);
                EXPECT_LT(track->position().distanceTo(at), 0.01);
                ++checked;
            } else if (category != 48) {
                ++serviceRecords;
            }
        }
    }
    // Guards against passing because nearly all records were skipped.
    EXPECT_GT(checked, 100u);
    // An upper bound, since a service message may announce something other than a north or sector
    // crossing.
    EXPECT_EQ(size_t(rotated.count() + north.count()) <= serviceRecords, true);
    EXPECT_GT(north.count(), 0);
    std::printf("[mixed] %zu CAT001 positions checked, %zu service records: %d sector, %d north\n",
                checked, serviceRecords, int(rotated.count()), int(north.count()));
}

namespace {

// The UDP payloads of an Ethernet/IPv4 pcap file, in order.
std::vector<kit::Octets> udpPayloads(const std::string& path)
{
    const kit::Octets file = kit::read_file(path);
    std::vector<kit::Octets> out;
    // A pcap file opens with a 24-octet header, and each packet has 16 octets of its own before
    // the data.
    size_t at = 24;
    while (at + 16 <= file.size()) {
        // The captured length sits at offset 8 and is read as little-endian: 3C 01 00 00 gives
        // 316. The file must have been written in that byte order.
        const size_t captured = size_t(file[at + 8]) | size_t(file[at + 9]) << 8 |
                                size_t(file[at + 10]) << 16 | size_t(file[at + 11]) << 24;
        const size_t start = at + 16;
        // Moves to the next packet before the checks, so that continue cannot visit the same one
        // twice.
        at = start + captured;
        // 42 octets are the smallest Ethernet, IPv4 and UDP headers together. A shorter packet, or
        // one cut off by the end of the file, ends the reading.
        if (at > file.size() || captured < 14 + 20 + 8)
            break;
        const size_t ip = start + 14;
        // The low four bits give the IPv4 header length in 32-bit words: 0x45 means 5, so 20
        // octets.
        const size_t udp = ip + size_t(file[ip] & 0x0F) * 4;
        // Protocol 17 is UDP. The length is tested again because IPv4 options can push the UDP
        // header past the captured data.
        if (file[ip + 9] != 17 || udp + 8 > at)
            continue;
        out.emplace_back(file.begin() + long(udp + 8), file.begin() + long(at));
    }
    return out;
}

} // namespace

// Both readings are reduced to a string of tokens, "N " for north and "S" plus azimuth for a
// sector, so one comparison checks number, order and values.
TEST_F(TrackersRealData, PcapAntennaEventsMatchItsCat034Messages)
{
    const std::string path = kit::data_file("asterix/cat034_048.pcap");
    if (path.empty())
        GTEST_SKIP() << "cat034_048.pcap is not under " ORVEX_DATA_DIR;
    const std::string why = kit::tshark_missing();
    if (!why.empty())
        GTEST_SKIP() << why;
    // tshark's reading: one line per CAT034 record, message type and azimuth.
    const std::string command = "tshark -r '" + path +
                                "' -d udp.port==21111-22135,asterix -T fields -E occurrence=a "
                                "-E aggregator=, -e asterix.034_000_VALUE -e asterix.034_020_VALUE "
                                "2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string expected;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Packets without CAT034 leave both fields empty, which prints as a lone tab.
        if (text.empty() || text == "\t")
            continue;
        const size_t tab = text.find('\t');
        const std::string type = text.substr(0, tab);
        const std::string azimuth = tab == std::string::npos ? "" : text.substr(tab + 1);
        // A line of 2, tab, 45 adds "S45 ". Message types other than 1 and 2 add nothing.
        expected += type == "1" ? "N " : type == "2" ? "S" + azimuth + " " : "";
    }
    pclose(pipe);

    RadarTracker tracker(sensor<RadarSensorInfo>(), store, &projector);
    std::string ours;
    QObject::connect(&tracker, &RadarTracker::antennaNorthCrossed, [&] { ours += "N "; });
    // QString::number keeps six significant digits, so 354.375 gives "S354.375 ". This has to
    // match tshark's text character for character.
    QObject::connect(&tracker, &RadarTracker::antennaRotated, [&](double azimuth) {
        ours += "S" + QString::number(azimuth).toStdString() + " ";
    });
    // One datagram can hold several blocks, so each payload is split before decoding.
    for (const kit::Octets& payload : udpPayloads(path))
        for (const kit::Octets& octets : kit::split_blocks(payload)) {
            Block block(octets);
            tracker.procAsterixBlock(&block);
        }
    // Two empty strings would compare equal, so at least one event is required.
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, expected);
    std::printf("[cat034] antenna events: %s\n", ours.c_str());
}
