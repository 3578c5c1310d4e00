// What the block benchmarks share: the thread's CPU clock, a recording of raw ASTERIX
// blocks (or a synthetic stand-in built from one record) and its split into blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace block_file {

// CPU time of this thread: on a machine busy with other work the wall clock would
// count the time the thread waited for a core.
inline double thread_seconds()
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

// The CAT048 recording when the data directory has it, otherwise 40000 CAT048 blocks
// of one copy of record each. *name says which was used.
inline std::vector<uint8_t> load_cat048(const uint8_t* record, size_t record_size,
                                        std::string* name)
{
    const std::string path = std::string(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast");
    std::ifstream in(path, std::ios::binary);
    if (in) {
        *name = path;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }
    *name = "synthetic CAT048 blocks";
    std::vector<uint8_t> file;
    for (int b = 0; b < 40000; ++b) {
        const size_t len = 3 + record_size;
        file.push_back(48);
        file.push_back(static_cast<uint8_t>(len >> 8));
        file.push_back(static_cast<uint8_t>(len));
        file.insert(file.end(), record, record + record_size);
    }
    return file;
}

// Block boundaries from the length fields; stops at the first block that does not fit.
inline std::vector<Span> split(const std::vector<uint8_t>& file)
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

} // namespace block_file
