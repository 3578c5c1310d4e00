// Sizing items through the registry, the step the record splitter takes for every
// item of every record: id -> category table -> row -> size rule. Prints items sized
// per second over the items of a real CAT048 recording (or synthetic records without
// it), for the generic ast_dataitem_get_size and for the bare size rules.
#include "catalex.h"
#include "core/registry_internal.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// CPU time of this thread, so other work on the machine does not count.
double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct ItemAt
{
    const uint8_t* octets;
    uint64_t remaining;
    uint32_t id;
};

std::vector<uint8_t> load(std::string* name)
{
    const std::string path = std::string(ORVEX_DATA_DIR "/asterix/cat048_bcn.ast");
    std::ifstream in(path, std::ios::binary);
    if (in) {
        *name = path;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A typical Mode S radar report: SAC/SIC, time, descriptor, position, Mode 3/A,
    // flight level, plot characteristics, address, identification, BDS, track number,
    // velocity, status, communications capability.
    *name = "synthetic CAT048 blocks";
    static const uint8_t record[] = {0xFF, 0xF7, 0x02, 0x00, 0x01, 0x41, 0x6D, 0xEB, 0xA8, 0x40,
                                     0x49, 0xEC, 0x3F, 0xC4, 0x01, 0x38, 0x05, 0xC8, 0xC0, 0x50,
                                     0x60, 0xAB, 0x4C, 0xBD, 0x49, 0x94, 0xB5, 0x61, 0x78, 0x20,
                                     0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x40, 0x03,
                                     0x97, 0x00, 0x21, 0x38, 0x40, 0x20, 0xFD, 0x40};
    std::vector<uint8_t> file;
    for (int b = 0; b < 40000; ++b) {
        const size_t len = 3 + sizeof record;
        file.insert(file.end(), {48, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len)});
        file.insert(file.end(), std::begin(record), std::end(record));
    }
    return file;
}

// Every item of every record, found once with the profile and the size rules.
std::vector<ItemAt> collect(const std::vector<uint8_t>& file)
{
    std::vector<ItemAt> items;
    size_t p = 0;
    while (p + 3 <= file.size()) {
        const size_t len = static_cast<size_t>(file[p + 1]) << 8 | file[p + 2];
        if (len < 3 || p + len > file.size())
            break;
        const uint8_t* block = file.data() + p;
        uint64_t at = 3;
        while (at < len) {
            const ast_fspec_t fspec = ast_fspec_decode(block + at, len - at);
            if (fspec.valid != 1)
                break;
            uint64_t position = at + fspec.octets;
            bool ok = true;
            for (unsigned frn = 1; frn <= fspec.frn_count && ok; ++frn) {
                if (!ast_fspec_is_set(fspec, frn))
                    continue;
                const uint32_t id = ast_uap_get_dataitem(AST_UAP_STANDARD, block[0], frn);
                const uint64_t size = ast_dataitem_get_size(block + position, len - position, id);
                ok = size > 0;
                items.push_back({block + position, len - position, id});
                position += size;
            }
            if (!ok)
                break;
            at = position;
        }
        p += len;
    }
    return items;
}

template <typename Size>
void measure(const char* label, const std::vector<ItemAt>& items, Size size)
{
    uint64_t total = 0;
    uint64_t count = 0;
    const double start = thread_seconds();
    double elapsed = 0;
    do {
        for (const ItemAt& item : items)
            total += size(item);
        count += items.size();
        elapsed = thread_seconds() - start;
    } while (elapsed < 1.0);
    std::printf("%-40s %8.1f M items/s  (%llu octets sized)\n", label,
                double(count) / elapsed / 1e6, static_cast<unsigned long long>(total));
}

} // namespace

int main()
{
    std::string name;
    const std::vector<uint8_t> file = load(&name);
    const std::vector<ItemAt> items = collect(file);
    std::printf("item sizing: %zu items of %s\n", items.size(), name.c_str());
    measure("ast_dataitem_get_size (registry)", items, [](const ItemAt& item) {
        return ast_dataitem_get_size(item.octets, item.remaining, item.id);
    });
    measure("row lookup + size rule", items, [](const ItemAt& item) {
        return ast_item_row(item.id)->get_size(item.octets, item.remaining);
    });
    return 0;
}
