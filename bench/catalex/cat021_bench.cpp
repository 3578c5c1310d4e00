// CAT021 as the ADS-B tracker reads it: every block split into records, every record
// disassembled into a flat structure and asked the getters the tracker uses. Prints
// records per second for the split alone and with each of the record-level paths.
#include "block_file.h"
#include "catalex.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace block_file;

using Clock = std::chrono::steady_clock;

// Stand-in for a missing recording: one edition 2.1 report (SAC/SIC, descriptor, track
// number, position, address, time of reception, geometric altitude, quality, Mode 3/A,
// flight level, ground vector, transmission time, identification, emitter category).
const uint8_t synthetic_record[] = {
    0xE5, 0x19, 0x6B, 0x0B, 0xC0, 0x01, 0x02, 0x00, 0x01, 0x23, 0x20, 0x00, 0x00, 0x10, 0x00,
    0x00, 0x3C, 0x4A, 0x5B, 0x12, 0x34, 0x56, 0x06, 0x40, 0x41, 0x00, 0x0A, 0x3B, 0x01, 0x90,
    0x00, 0x64, 0x40, 0x00, 0x12, 0x34, 0x56, 0x48, 0x13, 0x76, 0x82, 0x08, 0x20, 0x03,
};

std::vector<uint8_t> load_cat021(std::string* name)
{
    const std::string path = std::string(ORVEX_DATA_DIR "/asterix/cat021_from_modes_capture.ast");
    std::ifstream in(path, std::ios::binary);
    if (in) {
        *name = path;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }
    *name = "synthetic CAT021 blocks";
    std::vector<uint8_t> file;
    for (int b = 0; b < 40000; ++b) {
        const size_t len = 3 + sizeof synthetic_record;
        file.push_back(21);
        file.push_back(static_cast<uint8_t>(len >> 8));
        file.push_back(static_cast<uint8_t>(len));
        file.insert(file.end(), std::begin(synthetic_record), std::end(synthetic_record));
    }
    return file;
}

// Whole passes over the file for at least a second; per_record runs on each record.
template <typename PerRecord>
double measure(const char* label, const std::vector<uint8_t>& file, const std::vector<Span>& spans,
               PerRecord per_record)
{
    auto block = std::make_unique<ast_datablock_t>();
    uint64_t records = 0, invalid = 0;
    int passes = 0;
    const auto start = Clock::now();
    const double cpu_start = thread_seconds();
    double seconds = 0;
    do {
        for (const Span& s : spans) {
            ast_datablock_decode_into(block.get(), file.data() + s.offset, s.length,
                                      AST_UAP_CAT021_VER21);
            invalid += block->valid != 1;
            for (uint64_t r = 0; r < block->record_count; ++r)
                per_record(block->records[r]);
            records += block->record_count;
        }
        ++passes;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 1.0);
    const double rate = records / (thread_seconds() - cpu_start);
    std::printf("%-48s %5d passes %12.0f records/s (CPU time) %llu invalid blocks per pass\n",
                label, passes, rate,
                static_cast<unsigned long long>(invalid / static_cast<uint64_t>(passes)));
    return rate;
}

} // namespace

int main()
{
    std::string name;
    const std::vector<uint8_t> file = load_cat021(&name);
    const std::vector<Span> spans = split(file);
    std::printf("catalex CAT021: %s, %zu blocks, %zu octets\n", name.c_str(), spans.size(),
                file.size());

    uint64_t kept = 0;
    const double split_only =
        measure("block split (decode only)", file, spans, [](const ast_datarecord_t&) {});
    const double any = measure("block split + ast_datarecord_021_disassemble", file, spans,
                               [&](const ast_datarecord_t& r) {
                                   const ast_cat021_t c = ast_datarecord_021_disassemble(r);
                                   kept += c.valid + c.i021_080.present;
                               });
    const double v21 = measure("block split + ast_datarecord_021_v21_disassemble", file, spans,
                               [&](const ast_datarecord_t& r) {
                                   const ast_cat021_v21_t c = ast_datarecord_021_v21_disassemble(r);
                                   kept += c.valid + c.i021_080.present;
                               });
    measure("block split + the tracker's getters", file, spans, [&](const ast_datarecord_t& r) {
        kept += ast_datarecord_get_icaoaddr(r).valid + ast_datarecord_get_wgs84coord(r).valid +
                ast_datarecord_get_flightlevel(r).valid + ast_datarecord_get_speed(r).valid +
                ast_datarecord_get_heading(r).valid + ast_datarecord_get_callsign(r).valid +
                ast_datarecord_021_get_squawk(r).valid + ast_datarecord_get_vrate(r).valid;
    });
    const double slowest = any < v21 ? any : v21;
    std::printf("disassembly alone: %.0f ns per record (ast_cat021_t), %.0f ns (v2.1); target "
                "2000000 records/s with disassembly: %s (checksum %llu)\n",
                1e9 / any - 1e9 / split_only, 1e9 / v21 - 1e9 / split_only,
                slowest >= 2e6 ? "met" : "NOT met", static_cast<unsigned long long>(kept));
    return 0;
}
