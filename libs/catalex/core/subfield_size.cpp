// Sizing compound items. A compound item starts with a primary subfield: FX-chained
// octets read like a record's FSPEC, whose bit k (from bit 8 of the first octet,
// skipping every FX bit) announces subfield k. The announced subfields follow in bit
// order, each sized by its entry in the item's layout (kept with the category's rows).
#include "registry_internal.h"

namespace {

const ast_compound_layout_t* compound_layout(uint32_t id)
{
    const ast_item_row_t* row = ast_item_row(id);
    return row != nullptr ? row->subfields : nullptr;
}

} // namespace

uint64_t ast_compound_get_size(const uint8_t* octets, uint64_t remaining, uint32_t id,
                               const ast_compound_layout_t& layout)
{
    if (layout.empty_primary_is_one_octet && octets != nullptr && remaining >= 1 && octets[0] == 0)
        return 1;
    const ast_fspec_t primary = ast_fspec_decode(octets, remaining);
    if (primary.valid != 1)
        return 0;
    uint64_t total = primary.octets;
    // Only the announced subfields are visited, in bit order: bits 8 to 2 of each primary
    // octet, from the top.
    for (uint64_t octet = 0; octet < primary.octets; ++octet)
        for (unsigned bits = primary.data[octet] & 0xFEu; bits != 0;) {
            const unsigned from_top = static_cast<unsigned>(__builtin_clz(bits)) - 24;
            bits &= ~(0x80u >> from_top);
            const unsigned frn = static_cast<unsigned>(7 * octet) + from_top + 1;
            // A subfield this layout does not know has no known size: everything after it
            // would be misread, so the item is refused.
            if (frn > layout.count) {
                if (layout.log_unknown_subfield)
                    ast_log(AST_LOG_CRITICAL, "Unsupported Subfield type %d",
                            static_cast<int>(id * 1000 + frn));
                return 0;
            }
            const ast_subfield_size_t& subfield = layout.subfields[frn - 1];
            if (subfield.kind == ast_subfield_size_kind::spare)
                continue;
            const uint64_t size = ast_subfield_size_of(subfield, octets + total, remaining - total);
            // An announced subfield that ends early cannot be skipped either.
            if (size == 0 || size > remaining - total)
                return 0;
            total += size;
        }
    return total;
}

uint64_t ast_subfield_layout_get_size(const uint8_t* octets, uint64_t remaining,
                                      uint32_t subfield_id)
{
    const ast_compound_layout_t* layout = compound_layout(subfield_id / 1000);
    const uint32_t number = subfield_id % 1000;
    if (layout == nullptr || number == 0 || number > layout->count)
        return 0;
    return ast_subfield_size_of(layout->subfields[number - 1], octets, remaining);
}

extern "C" {

uint64_t ast_subfield_get_size_variable(const uint8_t* octets, uint64_t remaining, uint64_t max)
{
    if (octets == nullptr || remaining == 0 || max == 0)
        return 0;
    // As for FX-extended items: a chain longer than the layout knows is followed to its
    // end, so the next subfield starts where it really does.
    for (uint64_t k = 1; k <= remaining && k <= 999; ++k) {
        if ((octets[k - 1] & 0x01) == 0)
            return k;
        if (k == max && k < remaining)
            ast_log(AST_LOG_CRITICAL, "Subfield length exceed max: %d", static_cast<int>(max));
    }
    return 0;
}

uint64_t ast_dataitem_subfields_get_size(const uint8_t* octets, uint64_t remaining, uint32_t id)
{
    const ast_compound_layout_t* layout = compound_layout(id);
    if (layout == nullptr || octets == nullptr)
        return 0;
    return ast_compound_get_size(octets, remaining, id, *layout);
}

} // extern "C"
