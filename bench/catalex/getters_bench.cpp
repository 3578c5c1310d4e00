// Cost of the record getters a display asks for every target report: SAC/SIC,
// callsign, aircraft address, WGS-84 position, flight level, heading, speed and
// vertical rate, all eight through the generic getters, per decoded record. Records
// come from the shared recordings (CAT048 radar, CAT021 ADS-B), or from a synthetic
// record of each category when the recordings are absent. A category whose getters
// have not been built yet still prints its figure: the cost of the fallbacks.
#include "catalex.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// CPU time of this thread, so that other work on the machine does not count.
double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

constexpr size_t kMaxRecords = 20000;

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> synthetic_blocks(int category, const std::vector<uint8_t>& record)
{
    std::vector<uint8_t> file;
    for (int b = 0; b < 2000; ++b) {
        const size_t len = 3 + record.size();
        file.push_back(static_cast<uint8_t>(category));
        file.push_back(static_cast<uint8_t>(len >> 8));
        file.push_back(static_cast<uint8_t>(len));
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

// Every valid record of the category in the blocks, up to kMaxRecords.
std::vector<ast_datarecord_t> records_of(const std::vector<uint8_t>& file, int category)
{
    std::vector<ast_datarecord_t> out;
    auto block = std::make_unique<ast_datablock_t>();
    size_t p = 0;
    while (p + 3 <= file.size() && out.size() < kMaxRecords) {
        const size_t len = size_t(file[p + 1]) << 8 | file[p + 2];
        if (len < 3 || p + len > file.size())
            break;
        if (file[p] == category) {
            ast_datablock_smart_decode_into(block.get(), file.data() + p, len);
            for (uint64_t r = 0; block->valid == 1 && r < block->record_count; ++r)
                if (block->records[r].valid == 1 && out.size() < kMaxRecords)
                    out.push_back(block->records[r]);
        }
        p += len;
    }
    return out;
}

struct Source
{
    int category;
    const char* file;
    std::vector<uint8_t> synthetic_record;
};

void measure(const Source& source)
{
    const std::string path =
        (std::filesystem::path(ORVEX_DATA_DIR "/asterix/") / source.file).string();
    std::vector<uint8_t> file = read_file(path);
    std::string name = path;
    if (file.empty()) {
        file = synthetic_blocks(source.category, source.synthetic_record);
        name = "synthetic CAT" + std::to_string(source.category) + " records";
    }
    // The records are kept alive with the file they point into.
    const std::vector<ast_datarecord_t> records = records_of(file, source.category);
    if (records.empty()) {
        std::printf("CAT%03d getters: no records in %s\n", source.category, name.c_str());
        return;
    }
    double sink = 0;
    size_t answered = 0;
    size_t calls = 0;
    const double start = thread_seconds();
    double elapsed = 0;
    do {
        for (const ast_datarecord_t& r : records) {
            const ast_sacsic_t s = ast_datarecord_get_sacsic(r);
            const ast_callsign_t c = ast_datarecord_get_callsign(r);
            const ast_icaoaddr_value_t a = ast_datarecord_get_icaoaddr(r);
            const ast_coordinate_t p = ast_datarecord_get_wgs84coord(r);
            const ast_double_value_t f = ast_datarecord_get_flightlevel(r);
            const ast_heading_t h = ast_datarecord_get_heading(r);
            const ast_double_value_t v = ast_datarecord_get_speed(r);
            const ast_double_value_t z = ast_datarecord_get_vrate(r);
            sink += s.sac + c.callsign[0] + a.address + p.latitude + f.value + h.track + v.value +
                    z.value;
            answered +=
                s.valid + c.valid + a.valid + p.valid + f.valid + h.valid + v.valid + z.valid;
        }
        calls += records.size();
        elapsed = thread_seconds() - start;
    } while (elapsed < 0.5);
    std::printf("CAT%03d getters: %.0f ns per record for all eight (%zu records of %s; "
                "%.1f of 8 answered per record; checksum %.3g)\n",
                source.category, elapsed / double(calls) * 1e9, records.size(), name.c_str(),
                double(answered) / double(calls), sink);
}

} // namespace

int main()
{
    const Source sources[] = {
        // I048/010, 140, 020, 040, 070, 090, 220, 240, 161, 200: a Mode S radar report.
        {48, "cat048_bcn.ast", {0xFD, 0xF7, 0x02, 0x00, 0x01, 0x41, 0x6D, 0xEB, 0xA8,
                                0x40, 0x49, 0xEC, 0x3F, 0xC4, 0x01, 0x38, 0x05, 0xC8,
                                0xAB, 0x4C, 0xBD, 0x49, 0x94, 0xB5, 0x61, 0x78, 0x20,
                                0x03, 0x97, 0x00, 0x21, 0x38, 0x40, 0x20}},
        // I021/010, 040, 161, 015, 071, 130, 131: an ADS-B report of edition 0.26.
        {21, "cat021_from_modes_capture.ast", {0xF1, 0x01, 0x00, 0x00, 0x0A, 0x0B, 0x00,
                                               0x00, 0x40, 0x2D, 0xC8, 0x12, 0x34, 0x56,
                                               0x00, 0x10, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Source& source : sources)
        measure(source);
    return 0;
}
