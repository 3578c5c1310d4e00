// Splitting a recording of raw ASTERIX blocks into records and items, as the data
// pipeline does for every datagram: one reused block, the _into forms, no typed
// decoding. Prints records per second and MB/s for the plain decode with a fixed
// profile and for smart decoding.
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

// Stand-in for a missing recording: one typical radar report (SAC/SIC, time,
// descriptor, polar position, Mode 3/A, flight level, address, identification,
// track number, velocity, status), about what a Mode S radar sends.
const uint8_t synthetic_record[] = {0xFF, 0xD3, 0x02, 0x00, 0x01, 0x41, 0x6D, 0xEB, 0xA8,
                                    0x40, 0x49, 0xEC, 0x3F, 0xC4, 0x01, 0x38, 0x05, 0xC8,
                                    0xAB, 0x4C, 0xBD, 0x49, 0x94, 0xB5, 0x61, 0x78, 0x20,
                                    0x03, 0x97, 0x00, 0x21, 0x38, 0x40, 0x20, 0xFD};

template <typename Decode>
void measure(const char* label, const std::vector<uint8_t>& file, const std::vector<Span>& spans,
             Decode decode)
{
    auto block = std::make_unique<ast_datablock_t>();
    uint64_t records = 0, items = 0, octets = 0, invalid = 0;
    int passes = 0;
    const auto start = Clock::now();
    const double cpu_start = thread_seconds();
    double seconds = 0;
    // Whole passes over the file until a second has gone by.
    do {
        for (const Span& s : spans) {
            decode(block.get(), file.data() + s.offset, s.length);
            if (!block->valid)
                ++invalid;
            records += block->record_count;
            for (uint64_t r = 0; r < block->record_count; ++r)
                items += block->records[r].item_count;
        }
        octets += file.size();
        ++passes;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 1.0);
    const double cpu = thread_seconds() - cpu_start;
    std::printf("%-34s %6d passes %12.0f records/s %9.1f MB/s (CPU time; wall clock %.0f "
                "records/s) %6.2f items/record %llu invalid\n",
                label, passes, records / cpu, octets / cpu / 1e6, records / seconds,
                records ? double(items) / double(records) : 0.0,
                static_cast<unsigned long long>(invalid / static_cast<uint64_t>(passes)));
}

} // namespace

int main()
{
    std::string name;
    const std::vector<uint8_t> file = load_cat048(synthetic_record, sizeof synthetic_record, &name);
    const std::vector<Span> spans = split(file);
    std::printf("catalex block split: %s, %zu blocks, %zu octets\n", name.c_str(), spans.size(),
                file.size());

    measure("ast_datablock_decode_into", file, spans,
            [](ast_datablock_t* b, const uint8_t* o, size_t n) {
                ast_datablock_decode_into(b, o, n, AST_UAP_STANDARD);
            });
    measure("ast_datablock_smart_decode_into", file, spans,
            [](ast_datablock_t* b, const uint8_t* o, size_t n) {
                ast_datablock_smart_decode_into(b, o, n);
            });
    return 0;
}
