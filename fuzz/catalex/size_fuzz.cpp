// Every item size rule of the registry, and the compound rule, on arbitrary octets: a
// size is 0 or fits the octets given, nothing outside them is read, and a compound
// item's own rule agrees with the generic one. The first two octets pick the row.
#include "catalex.h"
#include "core/registry_internal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int categories[] = {1,  2,  4,  8,  10, 15, 16, 19, 20,
                                     21, 23, 34, 48, 62, 63, 65, 240};
    if (size < 2)
        return 0;
    const int category = categories[data[0] % (sizeof categories / sizeof categories[0])];
    const ast_category_ops_t* table = ast_category_ops(category);
    const ast_item_row_t& row = table->rows[data[1] % table->row_count];
    const uint32_t id = static_cast<uint32_t>(category) * 1000 + row.item;
    const uint8_t* octets = data + 2;
    const uint64_t remaining = size - 2;

    const uint64_t length = row.get_size(octets, remaining);
    if (length > remaining)
        __builtin_trap();
    if (ast_dataitem_get_size(octets, remaining, id) != length)
        __builtin_trap();
    if (row.subfields != nullptr &&
        ast_dataitem_subfields_get_size(octets, remaining, id) != length)
        __builtin_trap();
    const ast_dataitem_t item = ast_dataitem_scan(octets, remaining, id);
    if (item.valid != (length > 0 ? 1 : 0) || item.length != length)
        __builtin_trap();
    return 0;
}
