// CAT240 radials of 4096 eight-bit cells through the video processor, from decoded
// block to emitted radial. Prints radials per second of CPU time; the target is
// 20000 (about 20 times a busy radar, so an 8x replay keeps up).
#include "videoprocessor.h"

#include <catalex.h>
#include <video.h>

#include <ctime>
#include <cstdio>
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
    qint64 radials = 0, cells = 0;
    QObject::connect(&processor, &VideoProcessor::radialReady,
                     [&](const VideoProcessor::Radial& radial) {
                         // The engine gathers radials into a batch for the next publication.
                         batch.append(radial);
                         if (batch.size() == 1024)
                             batch.clear();
                         ++radials;
                         cells += radial.amplitudes.size();
                     });

    const double start = threadSeconds();
    double seconds = 0;
    do {
        ast_datablock_decode_into(block.get(), octets.data(), octets.size(), AST_UAP_STANDARD);
        processor.procAsterixBlock(block.get());
        seconds = threadSeconds() - start;
    } while (seconds < 2.0);
    const double rate = radials / seconds;
    std::printf("video processor: %lld radials of %d cells (block decode included): %.0f "
                "radials/s CPU time; target 20000: %s (%lld cells)\n",
                static_cast<long long>(radials), Cells, rate, rate >= 20000 ? "met" : "MISSED",
                static_cast<long long>(cells));
    return 0;
}
