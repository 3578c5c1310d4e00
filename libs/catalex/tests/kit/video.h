// Test kit: CAT240 video records made from their parts. No public recording of radar
// video exists, so the tests, the benchmark and the fuzz seeds build their radials here.
#ifndef CATALEX_TEST_KIT_VIDEO_H
#define CATALEX_TEST_KIT_VIDEO_H

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

using VideoOctets = std::vector<uint8_t>;

// A record of the standard CAT240 profile from (FRN, item octets) pairs in any order.
inline VideoOctets cat240_record(std::vector<std::pair<int, VideoOctets>> items)
{
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const int highest = items.empty() ? 1 : items.back().first;
    VideoOctets fspec(static_cast<size_t>((highest + 6) / 7), 0);
    for (const auto& [frn, octets] : items)
        fspec[static_cast<size_t>((frn - 1) / 7)] |= static_cast<uint8_t>(0x80 >> ((frn - 1) % 7));
    for (size_t i = 0; i + 1 < fspec.size(); ++i)
        fspec[i] |= 1;
    VideoOctets out = fspec;
    for (const auto& item : items)
        out.insert(out.end(), item.second.begin(), item.second.end());
    return out;
}

inline VideoOctets be(uint64_t value, int octets)
{
    VideoOctets out;
    for (int i = octets - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

// Packs cell values of `bits` bits, most significant first, padded with zeros to whole
// REP units of `unit` octets.
inline VideoOctets pack_cells(const std::vector<int32_t>& cells, unsigned bits, uint64_t unit)
{
    const uint64_t used = (cells.size() * bits + 7) / 8;
    VideoOctets out((used + unit - 1) / unit * unit, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const uint64_t bit = i * bits;
        out[bit / 8] |=
            static_cast<uint8_t>((cells[i] & ((1 << bits) - 1)) << (8 - bits - bit % 8));
    }
    return out;
}

// One video message (I240/000 = 2) as a radar sends it; every part can be left out or
// made wrong by the test that needs it.
struct Radial
{
    std::optional<uint8_t> message_type = 2;
    uint8_t sac = 7, sic = 9;
    std::optional<uint32_t> msg_index = 42;
    bool nano = true, femto = false;
    uint16_t start_az = 0x4000, end_az = 0x4020;
    uint32_t start_cell = 100, cell_duration = 400; // 400 ns: 60 m per cell
    std::optional<uint8_t> resolution = 4;
    bool compression = false;
    std::optional<std::pair<uint16_t, uint32_t>> counters; // NB_VB, NB_CELLS; none: derived
    bool counters_derived = true;                          // from the cells when none given
    int block_item = 50;                                   // 50, 51 or 52
    std::optional<uint8_t> rep;                            // none: from the packed cells
    std::vector<int32_t> cells;
    std::optional<uint32_t> time_of_day = 128 * 3600; // 01:00:00

    unsigned bits() const
    {
        const uint8_t r = resolution.value_or(4);
        return r >= 2 && r <= 4 ? 1u << (r - 1) : 1u;
    }
    uint64_t unit() const { return block_item == 50 ? 4 : block_item == 51 ? 64 : 256; }

    VideoOctets record() const
    {
        std::vector<std::pair<int, VideoOctets>> items;
        items.push_back({1, {sac, sic}});
        if (message_type)
            items.push_back({2, {*message_type}});
        if (msg_index)
            items.push_back({3, be(*msg_index, 4)});
        auto header = [&] {
            VideoOctets h = be(start_az, 2);
            for (auto part : {be(end_az, 2), be(start_cell, 4), be(cell_duration, 4)})
                h.insert(h.end(), part.begin(), part.end());
            return h;
        };
        if (nano)
            items.push_back({5, header()});
        if (femto)
            items.push_back({6, header()});
        if (resolution)
            items.push_back({7, {static_cast<uint8_t>(compression ? 0x80 : 0), *resolution}});
        const VideoOctets packed = pack_cells(cells, bits(), unit());
        if (counters) {
            VideoOctets c = be(counters->first, 2);
            const VideoOctets n = be(counters->second, 3);
            c.insert(c.end(), n.begin(), n.end());
            items.push_back({8, c});
        } else if (counters_derived) {
            VideoOctets c = be((cells.size() * bits() + 7) / 8, 2);
            const VideoOctets n = be(cells.size(), 3);
            c.insert(c.end(), n.begin(), n.end());
            items.push_back({8, c});
        }
        if (block_item != 0) {
            VideoOctets b{rep.value_or(static_cast<uint8_t>(packed.size() / unit()))};
            b.insert(b.end(), packed.begin(), packed.end());
            items.push_back({block_item == 50 ? 9 : block_item == 51 ? 10 : 11, b});
        }
        if (time_of_day)
            items.push_back({12, be(*time_of_day, 3)});
        return cat240_record(std::move(items));
    }
};

// A block of CAT240 records back to back.
inline VideoOctets cat240_block(const std::vector<VideoOctets>& records)
{
    VideoOctets out{240, 0, 0};
    for (const auto& r : records)
        out.insert(out.end(), r.begin(), r.end());
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size());
    return out;
}

} // namespace kit

#endif
