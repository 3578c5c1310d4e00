/* Smart decoding: finding the profile by trial.
 *
 * A block does not say which user application profile its sender follows. Under a
 * wrong profile some FRN usually leads to a spare slot or to an item of another
 * size, and the records then fail to end exactly at LEN, so "the whole block decodes
 * validly" is a usable test. A stream keeps its profile, so each thread remembers
 * the one that worked last and tries it first. */
#include "codec_internal.h"

#include <string.h>

namespace {

// The thread's last profile; empty until the thread's first smart decode.
thread_local ast_uap_t last_uap{nullptr, nullptr};

const ast_uap_t* trial_order(size_t* count)
{
    static const ast_uap_t order[] = {
        AST_UAP_STANDARD,     AST_UAP_CAT001_PLOT,  AST_UAP_CAT021_VER023, AST_UAP_CAT021_VER026,
        AST_UAP_CAT021_VER21, AST_UAP_CAT021_VER27, AST_UAP_ASR10SS,       AST_UAP_ASR10SS_MK2,
        AST_UAP_THALES,       AST_UAP_MANAGAIR,
    };
    *count = sizeof order / sizeof order[0];
    return order;
}

inline bool same_profile(ast_uap_t a, ast_uap_t b)
{
    return a.get_dataitem == b.get_dataitem;
}

inline ast_uap_t empty_uap()
{
    return ast_uap_t{nullptr, nullptr};
}

// Every profile tried says why the block does not fit it; only the outcome is news.
struct Trial
{
    Trial() { ast_log_trial_enter(); }
    ~Trial() { ast_log_trial_leave(); }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;
};

} // namespace

extern "C" {

void ast_datablock_001_mixuap_decode_into(ast_datablock_t* block, const uint8_t* octets,
                                          uint64_t size)
{
    if (block == nullptr)
        return;
    ast_block_reset(block, octets, AST_UAP_STANDARD);
    if (octets == nullptr || size < 3)
        return;
    block->category = octets[0];
    if (block->category != 1)
        return;
    const uint64_t len = (static_cast<uint64_t>(octets[1]) << 8) | octets[2];
    if (size < len)
        return;
    block->len = len;
    block->body_length = len >= 3 ? len - 3 : 0;

    uint64_t p = 3;
    uint64_t count = 0;
    while (p < len) {
        // CAT001 plots and tracks share a category but not a UAP. The TYP bit, the
        // top bit of I001/020 (FRN 2, right behind the two octets of I001/010),
        // tells which one the record follows.
        const ast_fspec_t fspec = ast_fspec_decode(octets + p, size - p);
        if (!fspec.valid || !ast_fspec_is_set(fspec, 2)) {
            block->record_count = count;
            return;
        }
        const uint64_t typ_at = p + fspec.octets + 2;
        if (typ_at >= size) {
            block->record_count = count;
            return;
        }
        const ast_uap_t uap = (octets[typ_at] & 0x80) ? AST_UAP_STANDARD : AST_UAP_CAT001_PLOT;
        if (count == AST_MAX_RECORDS_PER_BLOCK) {
            ast_datarecord_t extra;
            if (ast_record_decode_into(&extra, octets + p, size - p, 1, uap))
                ast_log(AST_LOG_PANIC, "Number of datarecords %zu exceeds the limit %u.",
                        static_cast<size_t>(AST_MAX_RECORDS_PER_BLOCK + 1),
                        AST_MAX_RECORDS_PER_BLOCK);
            block->record_count = count;
            return;
        }
        ast_datarecord_t& record = block->records[count];
        if (!ast_record_decode_into(&record, octets + p, size - p, 1, uap))
            break;
        ++count;
        p += record.length;
    }
    block->record_count = count;
    block->valid = p == len ? 1 : 0;
}

ast_datablock_t ast_datablock_001_mixuap_decode(const uint8_t* octets, uint64_t size)
{
    ast_datablock_t block;
    memset(&block, 0, sizeof block);
    ast_datablock_001_mixuap_decode_into(&block, octets, size);
    return block;
}

void ast_datablock_smart_decode_into(ast_datablock_t* block, const uint8_t* octets, uint64_t size)
{
    if (block == nullptr)
        return;
    // Only the header is cleared: the record slots up to the record count are all
    // rewritten by whichever decode runs last, and clearing ~100 KB per block would
    // cost more than the decode.
    ast_block_reset(block, nullptr, empty_uap());
    if (octets == nullptr || size < 3)
        return;

    const Trial trial;
    if (octets[0] == 1) {
        ast_datablock_001_mixuap_decode_into(block, octets, size);
        if (block->valid)
            return;
    }
    if (last_uap.get_dataitem == nullptr && last_uap.max_frn == nullptr)
        last_uap = AST_UAP_STANDARD;
    ast_datablock_decode_into(block, octets, size, last_uap);
    if (block->valid)
        return;

    size_t count = 0;
    const ast_uap_t* order = trial_order(&count);
    for (size_t i = 0; i < count; ++i) {
        if (same_profile(last_uap, order[i]))
            continue;
        last_uap = order[i];
        ast_datablock_decode_into(block, octets, size, last_uap);
        if (block->valid)
            return;
    }
}

ast_datablock_t ast_datablock_smart_decode(const uint8_t* octets, uint64_t size)
{
    ast_datablock_t block;
    memset(&block, 0, sizeof block);
    ast_datablock_smart_decode_into(&block, octets, size);
    return block;
}

} // extern "C"
