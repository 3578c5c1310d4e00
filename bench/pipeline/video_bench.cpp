// CAT240 radials of 4096 eight-bit cells through the video processor, from decoded
// block to emitted radial, gathered into batches of 200 ms as the engine does.
// Prints radials per second of CPU time; the target is 20000 (about 20 times a busy
// radar, so an 8x replay keeps up). A released batch hands megabytes back to the
// C library, which by default returns them to the system and faults them in
// again for the next batch; the second figure shows the rate when it keeps them.
#include "memorypolicy.h"
#include "videoprocessor.h"

#include <catalex.h>
#include <video.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main()
{
    constexpr int Cells = 4096;
    constexpr int RecordsPerBlock = 15; // 15 radials of 4 KiB fill most of a block
    std::vector<kit::VideoOctets> records;
    for (int r = 0; r < RecordsPerBlock; ++r) {
        kit::Radial radial;
        radial.block_item = 52;
        radial.start_az = uint16_t(r * 16);
        radial.end_az = uint16_t(r * 16 + 16);
        radial.cells.resize(Cells);
        for (int i = 0; i < Cells; ++i)
            radial.cells[size_t(i)] = (i * 7 + r) & 0xFF;
        records.push_back(radial.record());
    }
    const kit::VideoOctets octets = kit::cat240_block(records);
    auto block = std::make_unique<ast_datablock_t>();

    VideoProcessor processor;
    QList<VideoProcessor::Radial> batch;
    qint64 radials = 0;
    QObject::connect(&processor, &VideoProcessor::radialReady,
                     [&](const VideoProcessor::Radial& radial) {
                         batch.append(radial);
                         // 200 ms of radials at the target rate, then published and released.
                         if (batch.size() == 4000)
                             batch.clear();
                         ++radials;
                     });

    const auto measure = [&](const char* label) {
        radials = 0;
        const double start = threadSeconds();
        double seconds = 0;
        do {
            ast_datablock_decode_into(block.get(), octets.data(), octets.size(), AST_UAP_STANDARD);
            processor.procAsterixBlock(block.get());
            seconds = threadSeconds() - start;
        } while (seconds < 2.0);
        const double rate = double(radials) / seconds;
        std::printf("video processor, %s: %.0f radials/s of %d cells (CPU time, block decode "
                    "included); target 20000: %s\n",
                    label, rate, Cells, rate >= 20000 ? "met" : "MISSED");
    };
    measure("C library defaults");
    keepReleasedMemory();
    measure("as the display terminal runs (released memory kept)");
    return 0;
}
