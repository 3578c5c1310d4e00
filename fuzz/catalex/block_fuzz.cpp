// Any octets at all, as a received datagram would bring them: the block decoders
// must never read outside the input, loop without end or crash. The first octet
// picks the profile for the plain decode so every profile's tables get walked.
#include "catalex.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const ast_uap_t* profile(uint8_t pick)
{
    static const ast_uap_t profiles[] = {
        AST_UAP_STANDARD,     AST_UAP_CAT001_PLOT,  AST_UAP_CAT021_VER023, AST_UAP_CAT021_VER026,
        AST_UAP_CAT021_VER21, AST_UAP_CAT021_VER27, AST_UAP_ASR10SS,       AST_UAP_ASR10SS_MK2,
        AST_UAP_THALES,       AST_UAP_MANAGAIR,
    };
    return &profiles[pick % (sizeof profiles / sizeof profiles[0])];
}

// Every decoded record and item must lie inside the input.
void check(const ast_datablock_t& block, const uint8_t* data, size_t size)
{
    const uint8_t* end = data + size;
    if (block.record_count > AST_MAX_RECORDS_PER_BLOCK)
        __builtin_trap();
    for (uint64_t r = 0; r < block.record_count; ++r) {
        const ast_datarecord_t& record = block.records[r];
        if (!record.valid || record.item_count > AST_MAX_ITEMS_PER_RECORD)
            __builtin_trap();
        if (record.data < data || record.data + record.length > end)
            __builtin_trap();
        for (uint64_t i = 0; i < record.item_count; ++i) {
            const ast_dataitem_t& item = record.items[i];
            if (item.length == 0 || item.data < data || item.data + item.length > end)
                __builtin_trap();
        }
    }
    if (!block.valid)
        return;
    if (block.len > size)
        __builtin_trap();

    // A valid block copied through the modify path with nothing to replace must come
    // out octet for octet the same, and stay inside its destination.
    static uint8_t out[AST_MAX_BLOCK_LENGTH];
    static const ast_modify_request_t none{};
    const ast_datablock_t copy = ast_datablock_modify(out, block.len, &block, &none);
    if (!copy.valid || copy.len != block.len || __builtin_memcmp(out, data, copy.len) != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto block = std::make_unique<ast_datablock_t>();
    if (size == 0)
        return 0;
    const ast_uap_t uap = *profile(data[0]);
    const uint8_t* octets = data + 1;
    const size_t n = size - 1;

    ast_datablock_decode_into(block.get(), octets, n, uap);
    check(*block, octets, n);
    // The by-value form must say the same as the one that fills a reused block.
    const ast_datablock_t by_value = ast_datablock_decode(octets, n, uap);
    if (by_value.valid != block->valid || by_value.record_count != block->record_count)
        __builtin_trap();

    ast_datablock_smart_decode_into(block.get(), octets, n);
    check(*block, octets, n);
    const ast_datablock_t smart = ast_datablock_smart_decode(octets, n);
    if (smart.valid != block->valid || smart.record_count != block->record_count)
        __builtin_trap();

    ast_datablock_001_mixuap_decode_into(block.get(), octets, n);
    check(*block, octets, n);
    return 0;
}
