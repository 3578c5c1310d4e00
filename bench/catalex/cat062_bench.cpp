// CAT062 as the SDPS tracker reads it: every block split into records, every record
// disassembled into one ast_cat062_t kept across records. Prints records per second of
// split plus disassembly, for a synthetic full system track and, when the data
// directory has them, for the real single-record samples (each repeated).
#include "block_file.h"
#include "catalex.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace block_file;
using Clock = std::chrono::steady_clock;

// A system track with most of what an SDPS sends: source, service, time, WGS-84 and
// Cartesian position and velocity, acceleration, Mode 3/A, aircraft derived data (address,
// callsign, heading, selected altitude, rate, airspeed, Mach), track number and status,
// update and data ages, movement, levels, rate of climb, flight plan, composed track
// number, accuracies and the last measured plot.
const char* const kSyntheticRecord =
    "bf df ef 0e"
    " 0102 07 3a9840 00800000 00400000 010000 ff0000 0064 ff9c 0000 0123"
    " e3 03 01 0c 4b1a2c 0464b1cb3d20 5500 0500 fffb 010a 0062"
    " 1234 01130148"
    " 75 20 10 08 08 20 20"
    " 00"
    " 93 11 41 01 c0 08 08 08 08 08 08 08"
    " 0500 0500 0000"
    " ff a0 0000 41465231323334 40012345 44 42373338 4d 4c465047 45474c4c 0500"
    " 030246"
    " a8 00400060 00700050 01"
    " dc 0102 0a004000 0500 0123 40";

std::vector<uint8_t> octets_of(const char* text)
{
    std::vector<uint8_t> out;
    for (const char* p = text; p[0] != '\0';) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoul(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

// copies blocks of one record (or one whole block) each
std::vector<uint8_t> repeated(const std::vector<uint8_t>& block, int copies)
{
    std::vector<uint8_t> file;
    for (int i = 0; i < copies; ++i)
        file.insert(file.end(), block.begin(), block.end());
    return file;
}

std::vector<uint8_t> block_of_record(const std::vector<uint8_t>& record)
{
    const size_t len = 3 + record.size();
    std::vector<uint8_t> block{62, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len)};
    block.insert(block.end(), record.begin(), record.end());
    return block;
}

double measure(const char* label, const std::vector<uint8_t>& file, bool disassemble = true)
{
    const std::vector<Span> spans = split(file);
    auto block = std::make_unique<ast_datablock_t>();
    auto track = std::make_unique<ast_cat062_t>();
    uint64_t records = 0, invalid = 0, checksum = 0;
    int passes = 0;
    const auto start = Clock::now();
    const double cpu_start = thread_seconds();
    double seconds = 0;
    do {
        for (const Span& s : spans) {
            ast_datablock_decode_into(block.get(), file.data() + s.offset, s.length,
                                      AST_UAP_STANDARD);
            invalid += block->valid != 1;
            for (uint64_t r = 0; disassemble && r < block->record_count; ++r) {
                ast_datarecord_062_disassemble(track.get(), &block->records[r]);
                checksum +=
                    track->valid + track->i062_040.track_number + track->i062_380.adr.present;
            }
            records += block->record_count;
        }
        ++passes;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 1.0);
    const double rate = records / (thread_seconds() - cpu_start);
    std::printf(
        "%-44s %5d passes %12.0f records/s (CPU time), %llu invalid blocks, checksum %llu\n", label,
        passes, rate, static_cast<unsigned long long>(invalid),
        static_cast<unsigned long long>(checksum));
    return rate;
}

} // namespace

int main()
{
    std::printf("catalex CAT062: block split + ast_datarecord_062_disassemble (sizeof ast_cat062_t "
                "%zu octets)\n",
                sizeof(ast_cat062_t));
    const std::vector<uint8_t> synthetic = block_of_record(octets_of(kSyntheticRecord));
    const std::vector<uint8_t> file = repeated(synthetic, 20000);
    const double split_only = measure("synthetic full system track, split only", file, false);
    const double rate = measure("synthetic full system track", file);
    std::printf("disassembly alone: %.0f ns per record\n", 1e9 / rate - 1e9 / split_only);
    for (const char* name : {"cat062ed1.12.bin", "cat062ed1.16.bin"}) {
        const std::string path =
            (std::filesystem::path(ORVEX_DATA_DIR "/asterix/single/") / name).string();
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::printf("%s: not available, skipped\n", path.c_str());
            continue;
        }
        const std::vector<uint8_t> block{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        measure(name, repeated(block, 20000));
    }
    std::printf("target 1000000 records/s with disassembly: %s\n", rate >= 1e6 ? "met" : "NOT met");
    return 0;
}
