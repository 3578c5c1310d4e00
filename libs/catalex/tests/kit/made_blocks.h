// Test kit: blocks made from the profiles and the registry's size rules.
#ifndef CATALEX_TEST_KIT_MADE_BLOCKS_H
#define CATALEX_TEST_KIT_MADE_BLOCKS_H

#include "catalex.h"
#include "hex.h"

#include <vector>

namespace kit {

// Blocks made from the profiles and size rules themselves: for every FRN of every
// category, one record holding I<cat>/010 (when the category has it at FRN 1) and
// the FRN's item filled with one of a few octet patterns. Each pattern drives the
// size rules differently (FX clear or set, a small or large repetition factor or
// length octet, one or several compound subfields); the item is cut where our size
// rule says it ends, so tshark's reading checks that rule.
// unfilled, when given, collects the ids that no pattern could size.
inline std::vector<Octets> items_of_every_frn(int category, ast_uap_t uap,
                                              std::vector<uint32_t>* unfilled = nullptr)
{
    static const std::vector<Octets> patterns = {
        Octets(64, 0x02),
        [] {
            Octets o(300, 0x02);
            o[0] = 0x80;
            return o;
        }(),
        [] {
            Octets o(300, 0x02);
            o[0] = 0x03;
            o[1] = 0x03;
            return o;
        }(),
        [] {
            Octets o(300, 0x00);
            o[0] = 0xE0;
            return o;
        }(),
        [] {
            Octets o(1200, 0x00);
            o[0] = 0x01;
            return o;
        }(),
    };
    std::vector<Octets> blocks;
    const int max = ast_uap_max_frn(uap, category);
    const uint32_t first = ast_uap_get_dataitem(uap, category, 1);
    for (int frn = 2; frn <= max; ++frn) {
        const uint32_t id = ast_uap_get_dataitem(uap, category, frn);
        // RFS items point at further FRNs; they cannot be filled with a pattern.
        if (id == 0 || id % 1000 == AST_ITEM_RFS)
            continue;
        bool filled = false;
        for (const Octets& pattern : patterns) {
            const uint64_t size = ast_dataitem_get_size(pattern.data(), pattern.size(), id);
            if (size == 0 || size >= pattern.size())
                continue;
            filled = true;
            const unsigned fspec_octets = (frn + 6) / 7;
            Octets block{static_cast<uint8_t>(category), 0, 0};
            Octets fspec(fspec_octets, 0);
            ast_fspec_set(fspec.data(), fspec.size(), 1, true);
            ast_fspec_set(fspec.data(), fspec.size(), frn, true);
            for (unsigned o = 0; o + 1 < fspec_octets; ++o)
                fspec[o] |= 0x01;
            block.insert(block.end(), fspec.begin(), fspec.end());
            // The first FRN's item: 2 octets for the SAC/SIC of every category
            // that starts with it.
            const Octets first_item = first % 1000 == 10 ? Octets{0x01, 0x02} : Octets(1, 0x02);
            block.insert(block.end(), first_item.begin(), first_item.end());
            block.insert(block.end(), pattern.begin(),
                         pattern.begin() + static_cast<std::ptrdiff_t>(size));
            block[1] = static_cast<uint8_t>(block.size() >> 8);
            block[2] = static_cast<uint8_t>(block.size());
            blocks.push_back(std::move(block));
        }
        if (!filled && unfilled != nullptr)
            unfilled->push_back(id);
    }
    return blocks;
}

} // namespace kit

#endif
