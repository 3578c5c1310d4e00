// The road every datagram takes through catalex, per category of each real recording:
// the split of its blocks into records (smart decoding, as the data engine's default
// profile), the split plus the category's disassembly into its flat structure (the
// `_into` form, into one structure per category kept across records as the trackers keep
// theirs), and the split plus the eight generic getters a display asks for. Prints
// records per second of CPU time and the ratio against the figures of the code before
// the disassembly was reworked (kBaseline), and the same for the disassembly alone (its
// time beyond the split's). Recordings that are absent are skipped with a message.
//
// On a machine shared with other builds the rates move by tens of percent; instruction
// counts do not. `--count SOURCE PHASE` makes exactly one pass of one phase and prints
// its record count, so that instructions.sh can run it under callgrind and print
// instructions per record beside the baseline's.
#include "block_file.h"
#include "catalex.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace block_file;

struct Source
{
    const char* key;  // name on the command line and in the output
    const char* file; // under ORVEX_DATA_DIR/asterix
    int category;     // the blocks of this category are taken
    int copies;       // passes of a small file folded into one
};

// Each category of each recording, and the single-block samples of the categories no
// recording carries.
constexpr Source kSources[] = {
    {"cat048_bcn", "cat048_bcn.ast", 48, 1},
    {"cat010_smr", "cat010_smr.ast", 10, 1},
    {"cat021_modes", "cat021_from_modes_capture.ast", 21, 1},
    {"mixed_001", "mixed_001_002_008_019_020_034_048.ast", 1, 20},
    {"mixed_002", "mixed_001_002_008_019_020_034_048.ast", 2, 200},
    {"mixed_008", "mixed_001_002_008_019_020_034_048.ast", 8, 1000},
    {"mixed_019", "mixed_001_002_008_019_020_034_048.ast", 19, 5000},
    {"mixed_020", "mixed_001_002_008_019_020_034_048.ast", 20, 1000},
    {"mixed_034", "mixed_001_002_008_019_020_034_048.ast", 34, 2000},
    {"mixed_048", "mixed_001_002_008_019_020_034_048.ast", 48, 20},
    {"single_004", "single/cat004ed1.4.bin", 4, 10000},
    {"single_062_112", "single/cat062ed1.12.bin", 62, 10000},
    {"single_062_116", "single/cat062ed1.16.bin", 62, 10000},
    {"single_063", "single/cat063ed1.0.bin", 63, 10000},
    {"single_065", "single/cat065ed1.3.bin", 65, 10000},
};

enum Phase
{
    kSplit,
    kDisassembly,
    kGetters,
    kPhases
};
constexpr const char* kPhaseNames[kPhases] = {"split", "disassembly", "getters"};

// Figures of the code before the rework, on the shared 8-core development machine
// under the load of other builds (2026-12-17): records per second of CPU time (which
// move by tens of percent from run to run) and callgrind instructions per record (which
// do not). In the order of kSources; phases split, split + disassembly, split + getters.
struct Baseline
{
    double rate[kPhases];
    double instructions[kPhases];
};
constexpr Baseline kBaseline[] = {
    {{7612617, 1707727, 1045375}, {1465, 3920, 5189}},  // cat048_bcn
    {{8998973, 3077031, 2077651}, {911, 2211, 3738}},   // cat010_smr
    {{10959651, 3589862, 2076348}, {914, 2196, 3738}},  // cat021_modes
    {{9868307, 1873803, 1743688}, {826, 2704, 2612}},   // mixed_001
    {{13734391, 5706719, 2221445}, {509, 1195, 2153}},  // mixed_002
    {{11967080, 1128714, 2563655}, {551, 21763, 2195}}, // mixed_008
    {{11164322, 10724173, 2302289}, {633, 657, 2278}},  // mixed_019
    {{8116648, 1535136, 1493951}, {1106, 3705, 4863}},  // mixed_020
    {{8290021, 1387923, 2629321}, {890, 4219, 2535}},   // mixed_034
    {{9094042, 1784201, 1175070}, {1376, 3834, 5583}},  // mixed_048
    {{11122949, 2286922, 2308764}, {604, 2230, 2248}},  // single_004
    {{1793102, 453685, 574189}, {5714, 29209, 18617}},  // single_062_112
    {{7031862, 1192782, 899476}, {1882, 17898, 6352}},  // single_062_116
    {{9041120, 3423357, 2814325}, {830, 1972, 2475}},   // single_063
    {{16447044, 4550037, 2321841}, {513, 1314, 2158}},  // single_065
};
static_assert(std::size(kBaseline) == std::size(kSources));

// The blocks of the source's category, the file repeated `copies` times.
std::vector<uint8_t> blocks_of(const Source& source, bool* found)
{
    const std::string path =
        (std::filesystem::path(ORVEX_DATA_DIR "/asterix") / source.file).string();
    std::ifstream in(path, std::ios::binary);
    *found = bool(in);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    std::vector<uint8_t> one;
    for (const Span& s : split(file))
        if (file[s.offset] == source.category)
            one.insert(one.end(), file.begin() + long(s.offset),
                       file.begin() + long(s.offset + s.length));
    std::vector<uint8_t> out;
    for (int i = 0; i < source.copies; ++i)
        out.insert(out.end(), one.begin(), one.end());
    return out;
}

// One flat structure per category, kept across records as the trackers keep theirs and
// filled by the `_into` forms, the fastest the library offers.
struct Flats
{
    ast_cat001_t cat001;
    ast_cat002_t cat002;
    ast_cat004_t cat004;
    ast_cat008_t cat008;
    ast_cat010_t cat010;
    ast_cat015_t cat015;
    ast_cat020_t cat020;
    ast_cat021_t cat021;
    ast_cat034_t cat034;
    ast_cat048_t cat048;
    ast_cat062_t cat062;
    ast_cat063_t cat063;
    ast_cat065_t cat065;
    ast_cat240_t cat240;
};

// The valid flag of the record's flat structure, -1 for a category without one.
int disassemble(Flats& f, const ast_datarecord_t& r)
{
    switch (r.category) {
    case 1:
        return ast_datarecord_001_disassemble_into(&r, &f.cat001)->valid;
    case 2:
        return ast_datarecord_002_disassemble_into(&r, &f.cat002)->valid;
    case 4:
        return ast_datarecord_004_disassemble_into(&r, &f.cat004)->valid;
    case 8:
        return ast_datarecord_008_disassemble_into(&r, &f.cat008)->valid;
    case 10:
        return ast_datarecord_010_disassemble_into(&r, &f.cat010)->valid;
    case 15:
        return ast_datarecord_015_disassemble_into(&r, &f.cat015)->valid;
    case 20:
        return ast_datarecord_020_disassemble_into(&r, &f.cat020)->valid;
    case 21:
        return ast_datarecord_021_disassemble_into(&r, &f.cat021)->valid;
    case 34:
        return ast_datarecord_034_disassemble_into(&r, &f.cat034)->valid;
    case 48:
        return ast_datarecord_048_disassemble_into(&r, &f.cat048)->valid;
    case 62:
        return ast_datarecord_062_disassemble_into(&r, &f.cat062)->valid;
    case 63:
        return ast_datarecord_063_disassemble_into(&r, &f.cat063)->valid;
    case 65:
        return ast_datarecord_065_disassemble_into(&r, &f.cat065)->valid;
    case 240:
        return ast_datarecord_240_disassemble_into(&r, &f.cat240)->valid;
    default:
        return -1;
    }
}

int getters(const ast_datarecord_t& r)
{
    return ast_datarecord_get_sacsic(r).valid + ast_datarecord_get_callsign(r).valid +
           ast_datarecord_get_icaoaddr(r).valid + ast_datarecord_get_wgs84coord(r).valid +
           ast_datarecord_get_flightlevel(r).valid + ast_datarecord_get_heading(r).valid +
           ast_datarecord_get_speed(r).valid + ast_datarecord_get_vrate(r).valid;
}

struct Pass
{
    uint64_t records = 0;
    int64_t checksum = 0; // keeps the work from being left out
};

// One pass of the phase over the blocks; not inlined, so that callgrind's
// --toggle-collect can count it alone.
[[gnu::noinline]] void run_phase(Phase phase, const std::vector<uint8_t>& blocks,
                                 const std::vector<Span>& spans, ast_datablock_t& block,
                                 Flats& flats, Pass& pass)
{
    for (const Span& s : spans) {
        ast_datablock_smart_decode_into(&block, blocks.data() + s.offset, s.length);
        pass.records += block.record_count;
        for (uint64_t r = 0; phase != kSplit && r < block.record_count; ++r)
            pass.checksum += phase == kDisassembly ? disassemble(flats, block.records[r])
                                                   : getters(block.records[r]);
    }
}

// Records per second of CPU time over whole passes lasting at least half a second.
double rate_of(Phase phase, const std::vector<uint8_t>& blocks, const std::vector<Span>& spans,
               ast_datablock_t& block, Flats& flats, int64_t* checksum)
{
    Pass pass;
    const double start = thread_seconds();
    double seconds = 0;
    do {
        run_phase(phase, blocks, spans, block, flats, pass);
        seconds = thread_seconds() - start;
    } while (seconds < 0.5);
    *checksum += pass.checksum;
    return double(pass.records) / seconds;
}

int count_one(const char* key, const char* phase_name)
{
    for (size_t i = 0; i < std::size(kSources); ++i) {
        if (std::strcmp(kSources[i].key, key) != 0)
            continue;
        for (int p = 0; p < kPhases; ++p) {
            if (std::strcmp(kPhaseNames[p], phase_name) != 0)
                continue;
            bool found = false;
            const std::vector<uint8_t> blocks = blocks_of(kSources[i], &found);
            auto block = std::make_unique<ast_datablock_t>();
            auto flats = std::make_unique<Flats>();
            Pass pass;
            run_phase(Phase(p), blocks, split(blocks), *block, *flats, pass);
            std::printf("records %llu baseline %.0f checksum %lld\n",
                        static_cast<unsigned long long>(pass.records), kBaseline[i].instructions[p],
                        static_cast<long long>(pass.checksum));
            return found ? 0 : 2;
        }
    }
    std::fprintf(
        stderr, "usage: catalex_disassembly [--list | --count SOURCE split|disassembly|getters]\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0)
        return count_one(argv[2], argv[3]);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Source& source : kSources)
            std::printf("%s\n", source.key);
        return 0;
    }
    if (argc != 1)
        return count_one("", "");
    std::printf("catalex split, split + disassembly (the _into forms), split + 8 getters, and the "
                "disassembly alone: records/s of CPU time (ratio to the baseline); "
                "bench/catalex/instructions.sh prints instructions per record\n");
    auto block = std::make_unique<ast_datablock_t>();
    auto flats = std::make_unique<Flats>();
    int64_t checksum = 0;
    for (size_t i = 0; i < std::size(kSources); ++i) {
        const Source& source = kSources[i];
        bool found = false;
        const std::vector<uint8_t> blocks = blocks_of(source, &found);
        if (!found || blocks.empty()) {
            std::printf("%-16s %s/asterix/%s: %s, skipped\n", source.key, ORVEX_DATA_DIR,
                        source.file, found ? "no block of the category" : "not available");
            continue;
        }
        const std::vector<Span> spans = split(blocks);
        std::printf("%-16s", source.key);
        double rates[kPhases];
        for (int p = 0; p < kPhases; ++p) {
            rates[p] = rate_of(Phase(p), blocks, spans, *block, *flats, &checksum);
            const double base = kBaseline[i].rate[p];
            std::printf(" %s %9.0f (x%.2f)", kPhaseNames[p], rates[p],
                        base > 0 ? rates[p] / base : 0.0);
        }
        // The disassembly's own share: the time per record beyond the split.
        const double now = 1 / rates[kDisassembly] - 1 / rates[kSplit];
        const double before = 1 / kBaseline[i].rate[kDisassembly] - 1 / kBaseline[i].rate[kSplit];
        if (now > 0 && before > 0)
            std::printf(" disassembly alone %9.0f (x%.2f)", 1 / now, before / now);
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("checksum %lld\n", static_cast<long long>(checksum));
    return 0;
}
