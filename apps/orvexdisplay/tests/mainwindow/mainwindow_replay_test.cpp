// Real recordings replayed through the main window as a user replays them: the
// speed chosen in the window's menu, Start pressed, and the track list and the
// map filled as tshark reads the same blocks.
#include "windowkit.h"

#include "filereader.h"
#include "filewriter.h"
#include "pipeline/replayspeed.h"

#include "tshark_fields.h"

#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>

using namespace windowkit;
using velmara::recorvo::DataPacket;
using velmara::recorvo::FileReader;
using velmara::recorvo::FileWriter;
using velmara::recorvo::RecFile;

namespace {

// The record fields that one category gives the track list and the replay.
struct Fields
{
    const char* sac;
    const char* sic;
    const char* address;
    const char* callsign;
    const char* squawk;
    // Times of day in seconds, the first present one counts.
    std::vector<std::string> times;
    // Positions in degrees to centre the view on; empty for polar plots.
    const char* latitude;
    const char* longitude;
};

const Fields Cat048{"asterix.048_010_SAC",
                    "asterix.048_010_SIC",
                    "asterix.048_220_VALUE",
                    "asterix.048_240_VALUE",
                    "asterix.048_070_MODE3A",
                    {"asterix.048_140_VALUE"},
                    nullptr,
                    nullptr};
const Fields Cat021{"asterix.021_010_SAC",
                    "asterix.021_010_SIC",
                    "asterix.021_080_VALUE",
                    "asterix.021_170_VALUE",
                    "asterix.021_070_MODE3A",
                    {"asterix.021_073_VALUE", "asterix.021_071_VALUE", "asterix.021_075_VALUE"},
                    "asterix.021_130_LAT",
                    "asterix.021_130_LON"};

enum class Source
{
    Capture,     // the file itself is replayed
    TimedBlocks, // a minute of its blocks is written as a native recording
};

struct ReplayCase
{
    const char* name;
    const char* file; // under the data folder
    Source source;
    int category;
    const Fields* fields;
    SensorInfo::Type sensor;
    QGeoCoordinate sensorLocation; // polar plots need the radar's place
    QDate date;                    // the recording's day for times of day
};

void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each record of the blocks alone in a block: tshark's per-packet fields then
// belong to one record, and the replay gets the same blocks.
std::vector<kit::Octets> recordsOf(const std::vector<kit::Octets>& blocks, int category)
{
    std::vector<kit::Octets> out;
    const auto block = std::make_unique<ast_datablock_t>();
    for (const kit::Octets& octets : blocks) {
        if (octets.empty() || octets[0] != category)
            continue;
        ast_datablock_smart_decode_into(block.get(), octets.data(), octets.size());
        for (uint64_t r = 0; block->valid && r < block->record_count; ++r)
            out.push_back(kit::wrap_record(block->records[r]));
    }
    return out;
}

// The blocks of every packet of a capture, in order.
std::vector<kit::Octets> captureBlocks(const QString& path)
{
    std::vector<kit::Octets> blocks;
    std::unique_ptr<FileReader> reader(FileReader::create(RecFile::formatFromFileName(path)));
    if (!reader || !reader->open(path, RecFile::formatFromFileName(path)))
        return blocks;
    for (DataPacket p = reader->read();
         p.type != DataPacket::EndOfFile && p.type != DataPacket::ReadError; p = reader->read()) {
        if (p.type == DataPacket::Nothing && p.data.isEmpty() && reader->atEnd())
            break;
        const kit::Octets payload(p.data.begin(), p.data.end());
        for (kit::Octets& b : kit::split_blocks(payload))
            blocks.push_back(std::move(b));
    }
    return blocks;
}

// Times of day of the records; a record without one takes the previous one's.
std::vector<double> timesOfDay(const std::vector<kit::Fields>& theirs, const Fields& fields)
{
    std::vector<double> times;
    double last = -1;
    for (const kit::Fields& f : theirs) {
        for (const std::string& name : fields.times)
            if (const std::string t = field(f, name.c_str()); !t.empty()) {
                last = std::stod(t);
                break;
            }
        times.push_back(last);
    }
    // Records before the first time go with it.
    const auto first = std::find_if(times.begin(), times.end(), [](double t) { return t >= 0; });
    if (first != times.end())
        std::fill(times.begin(), first, *first);
    return times;
}

// Writes the first minute of the records as a native recording, one packet
// per block stamped with its time of day; the records and tshark's reading
// are cut to that minute.
bool writeMinute(const QString& path, const QDate& date, std::vector<kit::Octets>* records,
                 std::vector<kit::Fields>* theirs, const Fields& fields)
{
    const std::vector<double> times = timesOfDay(*theirs, fields);
    if (times.empty() || times.front() < 0)
        return false;
    std::unique_ptr<FileWriter> writer(FileWriter::create(RecFile::BinaryRecording));
    if (!writer || !writer->open(path, RecFile::BinaryRecording))
        return false;
    const QDateTime midnight(date, QTime(0, 0), Qt::UTC);
    size_t count = 0;
    for (; count < records->size() && times[count] < times.front() + 60; ++count) {
        const kit::Octets& r = (*records)[count];
        DataPacket packet(QByteArray(reinterpret_cast<const char*>(r.data()), qsizetype(r.size())));
        packet.type = DataPacket::DateTime;
        packet.time = midnight.addMSecs(qint64(times[count] * 1000));
        if (!writer->write(packet))
            return false;
    }
    records->resize(count);
    theirs->resize(count);
    return writer->close();
}

// What tshark read of one aircraft; the track shows the latest valid values.
struct Expected
{
    std::set<std::string> callsigns;
    std::set<int> squawks;
};

// The sensor most records come from: the one the window is set up for.
std::pair<int, int> commonSensor(const std::vector<kit::Fields>& theirs, const Fields& fields)
{
    std::map<std::pair<int, int>, int> counts;
    for (const kit::Fields& f : theirs) {
        const std::string sac = field(f, fields.sac), sic = field(f, fields.sic);
        if (!sac.empty() && !sic.empty()) // hexadecimal in tshark's reading ("0x14")
            ++counts[{std::stoi(sac, nullptr, 0), std::stoi(sic, nullptr, 0)}];
    }
    std::pair<int, int> best{-1, -1};
    int most = 0;
    for (const auto& [sensor, n] : counts)
        if (n > most) {
            best = sensor;
            most = n;
        }
    return best;
}

// The median position of the records: where the traffic is.
QGeoCoordinate trafficCentre(const std::vector<kit::Fields>& theirs, const Fields& fields)
{
    std::vector<double> latitudes, longitudes;
    for (const kit::Fields& f : theirs) {
        const std::string lat = field(f, fields.latitude), lon = field(f, fields.longitude);
        if (!lat.empty() && !lon.empty()) {
            latitudes.push_back(std::stod(lat));
            longitudes.push_back(std::stod(lon));
        }
    }
    if (latitudes.empty())
        return {};
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return QGeoCoordinate(median(latitudes), median(longitudes));
}

// Pixels of the grab within a small distance of the colour.
int pixelsOf(const QImage& picture, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     60;
        }
    return count;
}

bool idle(const QWidget& w)
{
    return action(w, "actStart")->isEnabled() && !action(w, "actStop")->isEnabled();
}

class MainWindowReplay : public ::testing::TestWithParam<ReplayCase>
{
};

TEST_P(MainWindowReplay, RecordingFillsTheTrackListAndTheMapAsTsharkReadsIt)
{
    const ReplayCase& c = GetParam();
    const std::string file = kit::data_file(std::string("asterix/") + c.file);
    if (file.empty())
        GTEST_SKIP() << "asterix/" << c.file << " is not under " ORVEX_DATA_DIR;
    if (const std::string why = kit::tshark_missing(); !why.empty())
        GTEST_SKIP() << why;
    const Fields& fields = *c.fields;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString recording = QString::fromStdString(file);
    std::vector<kit::Octets> records =
        recordsOf(c.source == Source::Capture ? captureBlocks(recording)
                                              : kit::split_blocks(kit::read_file(file)),
                  c.category);
    if (c.source == Source::TimedBlocks)
        records.resize(std::min<size_t>(records.size(), 20000)); // well past a minute
    ASSERT_FALSE(records.empty());
    std::vector<std::string> names{fields.sac, fields.sic, fields.address, fields.callsign,
                                   fields.squawk};
    names.insert(names.end(), fields.times.begin(), fields.times.end());
    if (fields.latitude)
        names.insert(names.end(), {fields.latitude, fields.longitude});
    std::vector<kit::Fields> theirs;
    std::string error;
    ASSERT_TRUE(kit::tshark_fields(records, names, &theirs, &error)) << error;
    if (c.source == Source::TimedBlocks) {
        recording = dir.filePath(QStringLiteral("minute.reb"));
        ASSERT_TRUE(writeMinute(recording, c.date, &records, &theirs, fields));
    }

    const auto [sac, sic] = commonSensor(theirs, fields);
    ASSERT_GE(sac, 0);
    std::map<std::string, Expected> expected;
    for (const kit::Fields& f : theirs) {
        const std::string a = field(f, fields.address);
        if (a.empty() || std::stoi(field(f, fields.sac), nullptr, 0) != sac ||
            std::stoi(field(f, fields.sic), nullptr, 0) != sic)
            continue;
        Expected& e = expected[addressText(a)];
        if (const std::string cs = trimmed(field(f, fields.callsign)); !cs.empty())
            e.callsigns.insert(cs);
        if (const std::string m = field(f, fields.squawk); !m.empty())
            e.squawks.insert(std::stoi(m)); // decimal in tshark's reading
    }
    ASSERT_GE(expected.size(), 5u);

    Config config;
    config.mapTileService = false;
    config.inputComm = InputMethod::RecordingFile;
    config.inputFileName = QFileInfo(recording);
    config.processorType = ProcessorType::Asterix;
    config.processorAsterixVerifySacSic = true;
    config.sensorType = c.sensor;
    config.sensorName = QStringLiteral("Replayed sensor");
    config.sensorSac = quint8(sac);
    config.sensorSic = quint8(sic);
    const QGeoCoordinate centre =
        c.sensorLocation.isValid() ? c.sensorLocation : trafficCentre(theirs, fields);
    ASSERT_TRUE(centre.isValid());
    config.sensorLocation = centre;
    config.displayCenterCoordinate = centre;
    writeSettings(config);
    MainWindow window;
    window.show();
    window.init();
    window.resize(1000, 800);

    // The fastest speed the window's menu offers.
    QAction* fastest = nullptr;
    for (QAction* a : action(window, "actReplaySpeed")->menu()->actions())
        if (a->data().toInt() == ReplaySpeed::Max)
            fastest = a;
    ASSERT_NE(fastest, nullptr);
    fastest->trigger();
    EXPECT_EQ(action(window, "actReplaySpeed")->text(), QStringLiteral("Speed (Max)"));

    // The map before any track: what symbol-coloured pixels it has of its own.
    QWidget* canvas = child<QWidget>(window, "geoWidget");
    const QColor symbol = window.config().trackSymbolColor;
    const int background = pixelsOf(canvas->grab().toImage(), symbol);

    action(window, "actStart")->trigger();
    QAbstractItemModel* model = child<QTableView>(window, "tblTrackList")->model();
    const auto column = [&](int row, int col) {
        return model->index(row, col).data().toString().toStdString();
    };
    // Rows of the data's aircraft; a track that ended in the minute is gone again.
    const auto known = [&] {
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += expected.count(addressText(column(row, 2))) != 0;
        return rows;
    };
    const int enough = int(expected.size()) * 3 / 4;
    ASSERT_TRUE(eventually([&] { return known() >= enough; }, 20000))
        << known() << " known rows of " << model->rowCount() << " for " << expected.size()
        << " aircraft; log:\n"
        << logText(window).toStdString();
    // Callsigns come late in a track's life: wait until most rows show one.
    int withCallsign = 0;
    for (const auto& [address, e] : expected)
        withCallsign += !e.callsigns.empty();
    const auto named = [&] {
        int rows = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            rows += column(row, 3) != "-------";
        return rows;
    };
    EXPECT_TRUE(eventually([&] { return named() >= withCallsign * 3 / 4; }, 5000))
        << named() << " rows with a callsign for " << withCallsign << " aircraft";

    std::set<std::string> numbers;
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::string number = column(row, 0);
        EXPECT_EQ(number.size(), 4u) << number;
        EXPECT_TRUE(numbers.insert(number).second) << "NUM " << number << " twice";
        const std::string address = addressText(column(row, 2));
        if (address == "------")
            continue; // a radar track without Mode S: nothing to match it by
        const auto found = expected.find(address);
        if (found == expected.end()) {
            ADD_FAILURE() << "row " << number << " (" << address << " " << column(row, 3)
                          << ") is no aircraft of the data";
            continue;
        }
        const Expected& e = found->second;
        if (const std::string callsign = column(row, 3); callsign != "-------") {
            EXPECT_TRUE(e.callsigns.count(callsign)) << address << " shows " << callsign;
        }
        if (const std::string squawk = column(row, 4); squawk.rfind("----", 0) != 0) {
            EXPECT_TRUE(e.squawks.count(std::stoi(squawk.substr(0, 4), nullptr, 8)))
                << address << " shows squawk " << squawk;
        }
    }

    // Track symbols on the map, centred on the traffic: a few pixels each.
    const auto symbolPixels = [&] {
        return pixelsOf(canvas->grab().toImage(), symbol) - background;
    };
    EXPECT_TRUE(eventually([&] { return symbolPixels() >= 3 * enough; }, 5000))
        << symbolPixels() << " symbol pixels for " << enough << " tracks";

    if (!idle(window))
        action(window, "actStop")->trigger();
    EXPECT_TRUE(eventually([&] { return idle(window); }));
}

// Barcelona's radar, where its CAT048 tracks are measured from.
const QGeoCoordinate Barcelona(41.3, 2.1);
// The capture does not say where its radar stands; plots go around any place.
const QGeoCoordinate Zagreb(45.8, 16.0);

INSTANTIATE_TEST_SUITE_P(
    RealData, MainWindowReplay,
    ::testing::Values(ReplayCase{"RadarCapture", "cat034_048.pcap", Source::Capture, 48, &Cat048,
                                 SensorInfo::Radar, Zagreb, QDate()},
                      ReplayCase{"RadarMinute", "cat048_bcn.ast", Source::TimedBlocks, 48, &Cat048,
                                 SensorInfo::Radar, Barcelona, QDate(2023, 5, 2)},
                      ReplayCase{"AdsbMinute", "cat021_from_modes_capture.ast", Source::TimedBlocks,
                                 21, &Cat021, SensorInfo::Adsb, QGeoCoordinate(),
                                 QDate(2018, 4, 3)}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

} // namespace
