// Splitting a recording of raw ASTERIX blocks into records and items, as the data
// pipeline does for every datagram: one reused block, the _into forms, no typed
// decoding. Prints records per second and MB/s for the plain decode with a fixed
// profile and for smart decoding.
#include "catalex.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this thread: on a machine busy with other work the wall clock would
// count the time the thread waited for a core.
double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Span
{
    size_t offset;
    size_t length;
};

std::vector<uint8_t> load_recording(std::string* name)
{
    const std::string path = std::string(ORVEX_DATA_DIR) + "/asterix/cat048_bcn.ast";
    std::ifstream in(path, std::ios::binary);
    if (in) {
        *name = path;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }
    // No recording: CAT048 blocks of one typical radar report each (SAC/SIC, time,
    // descriptor, polar position, Mode 3/A, flight level, address, identification,
    // track number, velocity, status), about what a Mode S radar sends.
    *name = "synthetic CAT048 blocks";
    static const uint8_t record[] = {0xFF, 0xD3, 0x02, 0x00, 0x01, 0x41, 0x6D, 0xEB, 0xA8,
                                     0x40, 0x49, 0xEC, 0x3F, 0xC4, 0x01, 0x38, 0x05, 0xC8,
                                     0xAB, 0x4C, 0xBD, 0x49, 0x94, 0xB5, 0x61, 0x78, 0x20,
                                     0x03, 0x97, 0x00, 0x21, 0x38, 0x40, 0x20, 0xFD};
    std::vector<uint8_t> file;
    for (int b = 0; b < 40000; ++b) {
        const size_t len = 3 + sizeof record;
        file.push_back(48);
        file.push_back(static_cast<uint8_t>(len >> 8));
        file.push_back(static_cast<uint8_t>(len));
        file.insert(file.end(), std::begin(record), std::end(record));
    }
    return file;
}

std::vector<Span> split(const std::vector<uint8_t>& file)
{
    std::vector<Span> spans;
    size_t p = 0;
    while (p + 3 <= file.size()) {
        const size_t len = static_cast<size_t>(file[p + 1]) << 8 | file[p + 2];
        if (len < 3 || p + len > file.size())
            break;
        spans.push_back({p, len});
        p += len;
    }
    return spans;
}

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
    const std::vector<uint8_t> file = load_recording(&name);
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
