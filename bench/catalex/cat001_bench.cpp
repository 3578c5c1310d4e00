// CAT001 as the radar tracker reads it, beside CAT048: every block split into records
// (CAT001 through smart decoding, which picks the plot or track layout per record), every
// record disassembled into its flat structure. Prints records per second for both.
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

// Stand-ins for a missing recording: a CAT001 plot and track, a CAT048 report.
const uint8_t synthetic_plot[] = {0xFE, 0x14, 0x02, 0x20, 0x10, 0x00, 0x40, 0x00,
                                  0x0A, 0x3C, 0x01, 0x90, 0x0A, 0x12, 0x40};
const uint8_t synthetic_track[] = {0xFF, 0xC4, 0x14, 0x02, 0xA0, 0x01, 0x23, 0x10, 0x00,
                                   0x40, 0x00, 0xFF, 0xC0, 0x00, 0x40, 0x01, 0x00, 0x20,
                                   0x00, 0x0A, 0x3C, 0x01, 0x90, 0x12, 0x40, 0x40};
const uint8_t synthetic_048[] = {0xFD, 0x00, 0x14, 0x02, 0x40, 0x6D, 0xE0, 0x30, 0x40,
                                 0x10, 0x00, 0x40, 0x00, 0x0A, 0x3C, 0x01, 0x90};

// The CAT001 blocks of the mixed recording, else blocks of plots and tracks.
std::vector<uint8_t> load_cat001(std::string* name)
{
    const std::string path =
        std::string(ORVEX_DATA_DIR "/asterix/mixed_001_002_008_019_020_034_048.ast");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file;
    if (in) {
        const std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        for (const Span& s : split(all))
            if (all[s.offset] == 1)
                file.insert(file.end(), all.begin() + static_cast<std::ptrdiff_t>(s.offset),
                            all.begin() + static_cast<std::ptrdiff_t>(s.offset + s.length));
        *name = path + " (CAT001 blocks)";
        return file;
    }
    *name = "synthetic CAT001 blocks";
    for (int b = 0; b < 20000; ++b) {
        const size_t len = 3 + sizeof synthetic_plot + sizeof synthetic_track;
        file.insert(file.end(), {1, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len)});
        file.insert(file.end(), std::begin(synthetic_plot), std::end(synthetic_plot));
        file.insert(file.end(), std::begin(synthetic_track), std::end(synthetic_track));
    }
    return file;
}

// Whole passes over the file for at least a second; decode splits one block, per_record
// runs on each record.
template <typename Decode, typename PerRecord>
double measure(const char* label, const std::vector<uint8_t>& file, Decode decode,
               PerRecord per_record)
{
    const std::vector<Span> spans = split(file);
    auto block = std::make_unique<ast_datablock_t>();
    uint64_t records = 0, invalid = 0;
    int passes = 0;
    const auto start = Clock::now();
    const double cpu_start = thread_seconds();
    do {
        for (const Span& s : spans) {
            decode(block.get(), file.data() + s.offset, s.length);
            invalid += block->valid != 1;
            for (uint64_t r = 0; r < block->record_count; ++r)
                per_record(block->records[r]);
            records += block->record_count;
        }
        ++passes;
    } while (std::chrono::duration<double>(Clock::now() - start).count() < 1.0);
    const double rate = records / (thread_seconds() - cpu_start);
    std::printf("%-52s %5d passes %12.0f records/s (CPU time) %llu invalid blocks per pass\n",
                label, passes, rate,
                static_cast<unsigned long long>(invalid / static_cast<uint64_t>(passes)));
    return rate;
}

} // namespace

int main()
{
    std::string name001, name048;
    const std::vector<uint8_t> cat001 = load_cat001(&name001);
    const std::vector<uint8_t> cat048 = load_cat048(synthetic_048, sizeof synthetic_048, &name048);
    std::printf("catalex CAT001: %s, %zu octets\ncatalex CAT048: %s, %zu octets\n", name001.c_str(),
                cat001.size(), name048.c_str(), cat048.size());

    uint64_t kept = 0;
    const double rate001 = measure(
        "CAT001 smart decode + ast_datarecord_001_disassemble", cat001,
        [](ast_datablock_t* b, const uint8_t* o, size_t n) {
            ast_datablock_smart_decode_into(b, o, n);
        },
        [&](const ast_datarecord_t& r) {
            const ast_cat001_t c = ast_datarecord_001_disassemble(r);
            kept += c.valid + c.i001_040.present;
        });
    const double rate048 = measure(
        "CAT048 decode + ast_datarecord_048_disassemble", cat048,
        [](ast_datablock_t* b, const uint8_t* o, size_t n) {
            ast_datablock_decode_into(b, o, n, AST_UAP_STANDARD);
        },
        [&](const ast_datarecord_t& r) {
            const ast_cat048_t c = ast_datarecord_048_disassemble(r);
            kept += c.valid + c.i048_040.present;
        });
    std::printf("CAT001 %.0f records/s beside CAT048 %.0f records/s (ratio %.2f, checksum %llu)\n",
                rate001, rate048, rate001 / rate048, static_cast<unsigned long long>(kept));
    return 0;
}
