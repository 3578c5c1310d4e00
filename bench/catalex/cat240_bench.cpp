// CAT240 as the video processor reads it: every radial of 1024 cells disassembled and
// unpacked into one reused value array. Prints radials per second for the unpacking
// alone, for disassembly plus unpacking, and for the whole road from the data block,
// at each cell width. Radials are made with the test kit (no public video recording).
#include "../../libs/catalex/tests/kit/video.h"
#include "block_file.h"
#include "catalex.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kCells = 1024;
constexpr size_t kRadialsPerBlock = 8;

// Runs step over and over for at least a second; returns calls per CPU second.
template <typename Step>
double rate_of(Step step)
{
    uint64_t calls = 0;
    const auto start = Clock::now();
    const double cpu_start = block_file::thread_seconds();
    do {
        for (int i = 0; i < 1000; ++i)
            calls += step();
    } while (Clock::now() - start < std::chrono::seconds(1));
    return calls / (block_file::thread_seconds() - cpu_start);
}

} // namespace

int main()
{
    std::printf("catalex CAT240: radials of %zu cells, one reused array of int32 values\n", kCells);
    bool met = true;
    for (uint8_t res : {1, 2, 3, 4}) {
        kit::Radial radial;
        radial.resolution = res;
        radial.block_item = res == 4 ? 52 : 51;
        radial.cells.resize(kCells);
        for (size_t i = 0; i < kCells; ++i)
            radial.cells[i] = static_cast<int32_t>((i * 7) % (1u << radial.bits()));
        std::vector<kit::VideoOctets> records(kRadialsPerBlock, radial.record());
        const kit::VideoOctets block = kit::cat240_block(records);

        auto decoded = std::make_unique<ast_datablock_t>();
        ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
        const ast_cat240_t flat = ast_datarecord_240_disassemble(decoded->records[0]);
        std::vector<int32_t> values(65536);
        uint64_t checksum = 0;

        const double unpack = rate_of([&] {
            const ast_video_vector_t v =
                ast_datarecord_240_get_vector(&flat, values.data(), values.size());
            checksum += static_cast<uint64_t>(values[v.cell_count - 1]);
            return v.valid;
        });
        const double with_disassembly = rate_of([&] {
            const ast_cat240_t c = ast_datarecord_240_disassemble(decoded->records[0]);
            const ast_video_vector_t v =
                ast_datarecord_240_get_vector(&c, values.data(), values.size());
            checksum += static_cast<uint64_t>(values[v.cell_count - 1]);
            return v.valid;
        });
        const double whole = rate_of([&] {
            ast_datablock_decode_into(decoded.get(), block.data(), block.size(), AST_UAP_STANDARD);
            uint64_t good = 0;
            for (uint64_t r = 0; r < decoded->record_count; ++r) {
                const ast_cat240_t c = ast_datarecord_240_disassemble(decoded->records[r]);
                good += ast_datarecord_240_get_vector(&c, values.data(), values.size()).valid;
            }
            return good;
        });
        std::printf("%2u-bit cells: get_vector %10.0f radials/s, disassemble + get_vector "
                    "%10.0f radials/s, block + disassemble + get_vector %10.0f radials/s\n",
                    radial.bits(), unpack, with_disassembly, whole);
        met = met && with_disassembly >= 1e6;
        if (checksum == 0)
            std::printf("(checksum 0)\n");
    }
    std::printf("target 1000000 radials/s of 1024 cells with disassembly: %s\n",
                met ? "met" : "NOT met");
    return 0;
}
