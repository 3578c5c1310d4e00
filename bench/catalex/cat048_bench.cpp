// CAT048 as the radar tracker reads it: every block split into records, every record
// disassembled into its flat structure. Prints records per second for the split alone
// and for split plus disassembly, so the disassembly's own cost shows.
#include "block_file.h"
#include "catalex.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace block_file;

using Clock = std::chrono::steady_clock;

// Stand-in for a missing recording: one Mode S radar report (SAC/SIC, time,
// descriptor, polar position, Mode 3/A, flight level, plot characteristics, address,
// identification, MB data, track number, velocity, status, capability).
const uint8_t synthetic_record[] = {
    0xFF, 0xF7, 0x02, 0x14, 0x81, 0x38, 0x40, 0x6D, 0xE0, 0x30, 0xA7, 0xBA, 0x34, 0x08,
    0x04, 0x05, 0xC8, 0xFE, 0x18, 0x04, 0xC9, 0x07, 0x2A, 0x0A, 0x04, 0x4A, 0x08, 0xEB,
    0x48, 0xF5, 0x34, 0xC7, 0x58, 0x20, 0x01, 0x00, 0xC8, 0x4E, 0x42, 0x70, 0xA8, 0x00,
    0x00, 0x40, 0x07, 0x83, 0x00, 0x01, 0x0B, 0x96, 0x06, 0x40, 0xF5};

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
                                      AST_UAP_STANDARD);
            invalid += block->valid != 1;
            for (uint64_t r = 0; r < block->record_count; ++r)
                per_record(block->records[r]);
            records += block->record_count;
        }
        ++passes;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 1.0);
    const double rate = records / (thread_seconds() - cpu_start);
    std::printf("%-40s %5d passes %12.0f records/s (CPU time) %llu invalid blocks per pass\n",
                label, passes, rate,
                static_cast<unsigned long long>(invalid / static_cast<uint64_t>(passes)));
    return rate;
}

} // namespace

int main()
{
    std::string name;
    const std::vector<uint8_t> file = load_cat048(synthetic_record, sizeof synthetic_record, &name);
    const std::vector<Span> spans = split(file);
    std::printf("catalex CAT048: %s, %zu blocks, %zu octets\n", name.c_str(), spans.size(),
                file.size());

    const double split_only =
        measure("block split (decode only)", file, spans, [](const ast_datarecord_t&) {});
    uint64_t kept = 0;
    const double with_disassembly = measure("block split + ast_datarecord_048_disassemble", file,
                                            spans, [&](const ast_datarecord_t& r) {
                                                const ast_cat048_t c =
                                                    ast_datarecord_048_disassemble(r);
                                                kept += c.valid + c.i048_040.present;
                                            });
    std::printf("disassembly alone: %.0f ns per record; target 2000000 records/s with "
                "disassembly: %s (checksum %llu)\n",
                1e9 / with_disassembly - 1e9 / split_only,
                with_disassembly >= 2e6 ? "met" : "NOT met", static_cast<unsigned long long>(kept));
    return 0;
}
