/* The data record: an FSPEC, then the items whose FRN bits it sets, in FRN order.
 *
 * Nothing on the wire says how long an item is; only its layout does. So a record
 * is split by asking the profile which item sits at each set FRN and the item's
 * size rule how many octets it takes at that place. A single unknown or truncated
 * item makes the rest of the record, and so the rest of the block, unreadable. */
#include "codec_internal.h"
#include "registry_internal.h"

#include <stdio.h>
#include <string.h>

namespace {

inline void record_start(ast_datarecord_t* record, const uint8_t* data, int category, ast_uap_t uap)
{
    record->data = data;
    record->length = 0;
    record->category = category;
    record->uap = uap;
    record->fspec = ast_fspec_t{nullptr, 0, 0, 0, 0};
    record->item_count = 0;
    record->valid = 0;
}

// The first entry of a request that carries the id, or null.
const ast_dataitem_entry_t* find_entry(const ast_dataitem_entry_t* entries, uint64_t count,
                                       uint32_t id)
{
    if (count > AST_MAX_ITEMS_PER_RECORD)
        count = AST_MAX_ITEMS_PER_RECORD;
    for (uint64_t i = 0; i < count; ++i)
        if (static_cast<uint32_t>(entries[i].id) == id)
            return &entries[i];
    return nullptr;
}

void log_encode_failure(uint32_t id)
{
    if (!ast_log_enabled())
        return;
    char text[16];
    ast_dataitem_type_to_str(text, sizeof text, id);
    ast_log(AST_LOG_DEBUG, "Failed to encode dataitem %s.", text);
}

// Appends to a text that builders write at a given position.
inline char* text_end(char* buffer, size_t size, size_t* room)
{
    const size_t used = strnlen(buffer, size);
    *room = size - used;
    return buffer + used;
}

// What one FRN of one (profile, category) pair leads to: the item id and, when the
// record's own category table has the id, its size rule.
struct FrnSlot
{
    uint32_t id;
    ast_dataitem_get_size_t get_size;
    uint64_t fixed; // octets of a fixed-length item, sized here without a call; else 0
};

// Most items of a report have a fixed length; their size rule is a comparison.
uint64_t fixed_length_of(ast_dataitem_get_size_t rule)
{
    static const struct
    {
        ast_dataitem_get_size_t rule;
        uint64_t octets;
    } fixed[] = {
        {ast_dataitem_get_size_fixed_1_byte, 1}, {ast_dataitem_get_size_fixed_2_byte, 2},
        {ast_dataitem_get_size_fixed_3_byte, 3}, {ast_dataitem_get_size_fixed_4_byte, 4},
        {ast_dataitem_get_size_fixed_5_byte, 5}, {ast_dataitem_get_size_fixed_6_byte, 6},
        {ast_dataitem_get_size_fixed_7_byte, 7}, {ast_dataitem_get_size_fixed_8_byte, 8},
        {ast_dataitem_get_size_fixed_9_byte, 9}, {ast_dataitem_get_size_fixed_12_byte, 12},
    };
    for (const auto& f : fixed)
        if (f.rule == rule)
            return f.octets;
    return 0;
}

// The FRNs of one (profile, category) pair as far as this thread has met them. The
// built-in profiles are fixed tables, so an id once given stays right; only ids
// above 0 are kept, so a spare or undefined FRN is asked (and logged) each time. A
// record then costs one profile call and one registry lookup per FRN the thread has
// not met yet instead of per item. A caller's own profile may answer from state of
// its own, so it is asked every time.
struct FrnMemo
{
    uint32_t (*get_dataitem)(int, unsigned) = nullptr;
    int category = -1;
    bool keep = false; // a built-in profile: slots may be kept
    const ast_category_ops_t* table = nullptr;
    FrnSlot slots[64] = {};
    FrnSlot scratch = {}; // an FRN that is not kept, asked every time
};

bool built_in(uint32_t (*get_dataitem)(int, unsigned))
{
    const ast_uap_t* const profiles[] = {
        &AST_UAP_STANDARD,     &AST_UAP_ASR10SS,       &AST_UAP_ASR10SS_MK2,
        &AST_UAP_CAT001_PLOT,  &AST_UAP_CAT021_VER023, &AST_UAP_CAT021_VER026,
        &AST_UAP_CAT021_VER21, &AST_UAP_CAT021_VER27,  &AST_UAP_MANAGAIR,
        &AST_UAP_THALES,
    };
    for (const ast_uap_t* p : profiles)
        if (p->get_dataitem == get_dataitem)
            return get_dataitem != nullptr;
    return false;
}

thread_local FrnMemo frn_memo;

// The thread's memo, fetched once per record: the compiler would otherwise recompute
// a thread-local address (a call in a shared library) at every use in the loop.
__attribute__((noinline)) FrnMemo& thread_memo()
{
    return frn_memo;
}

inline FrnMemo& memo_for(ast_uap_t uap, int category)
{
    FrnMemo& memo = thread_memo();
    if (memo.get_dataitem != uap.get_dataitem || memo.category != category) {
        memo.get_dataitem = uap.get_dataitem;
        memo.category = category;
        memo.keep = built_in(uap.get_dataitem);
        memo.table = ast_category_ops(category);
        memset(memo.slots, 0, sizeof memo.slots);
    }
    return memo;
}

// The size rule of an id of the memo's category straight from its table; null for
// anything else (an id of another category from a caller's profile, an unknown id),
// which then takes the registry's full road and its log lines.
ast_dataitem_get_size_t direct_size_rule(const FrnMemo& memo, uint32_t id)
{
    const uint32_t number = id - static_cast<uint32_t>(memo.category) * 1000u;
    if (memo.table == nullptr || number >= 1000)
        return nullptr;
    const uint8_t position = memo.table->index[number];
    return position != 0 ? memo.table->rows[position - 1].get_size : nullptr;
}

inline void fill_slot(FrnSlot& slot, const FrnMemo& memo, ast_uap_t uap, int category, unsigned frn)
{
    slot.id = ast_uap_get_dataitem(uap, category, frn);
    slot.get_size = slot.id != 0 ? direct_size_rule(memo, slot.id) : nullptr;
    slot.fixed = fixed_length_of(slot.get_size);
}

inline const FrnSlot& frn_slot(FrnMemo& memo, ast_uap_t uap, int category, unsigned frn)
{
    if (frn > 64 || !memo.keep) {
        fill_slot(memo.scratch, memo, uap, category, frn);
        return memo.scratch;
    }
    FrnSlot& slot = memo.slots[frn - 1];
    if (slot.id == 0)
        fill_slot(slot, memo, uap, category, frn);
    return slot;
}

// Octets of the item at octets, 0 when it cannot be sized inside remaining.
inline uint64_t item_size(const FrnSlot& slot, const uint8_t* octets, uint64_t remaining)
{
    uint64_t size;
    if (slot.fixed != 0)
        size = slot.fixed;
    else if (slot.get_size != nullptr)
        size = slot.get_size(octets, remaining);
    else
        size = ast_dataitem_scan(octets, remaining, slot.id).length;
    // A size rule is trusted only as far as the octets present go.
    return size <= remaining ? size : 0;
}

// The FRN offsets (0 to 6) of the bits set in an FSPEC octet, most significant first:
// a record visits only the FRNs it carries, without bit twiddling per item.
struct FrnBits
{
    uint8_t count;
    uint8_t offset[7];
};

constexpr auto kFrnBits = [] {
    struct Table
    {
        FrnBits of[128];
    } t{};
    for (unsigned v = 0; v < 128; ++v)
        for (unsigned bit = 0; bit < 7; ++bit)
            if (v & (0x40u >> bit))
                t.of[v].offset[t.of[v].count++] = static_cast<uint8_t>(bit);
    return t;
}();

} // namespace

bool ast_record_decode_into(ast_datarecord_t* record, const uint8_t* octets, uint64_t length,
                            int category, ast_uap_t uap)
{
    record_start(record, octets, category, uap);
    const ast_fspec_t fspec = ast_fspec_read(octets, length);
    if (!fspec.valid)
        return false;
    record->fspec = fspec;
    FrnMemo& memo = memo_for(uap, category);

    // Walk the FSPEC octet by octet and visit only the set bits: most records set a
    // handful of FRNs out of 28 or more.
    uint64_t p = fspec.octets;
    uint64_t count = 0;
    for (uint64_t o = 0; o < fspec.octets; ++o) {
        const FrnBits& bits = kFrnBits.of[octets[o] >> 1];
        for (unsigned b = 0; b < bits.count; ++b) {
            const unsigned frn = static_cast<unsigned>(o * 7 + bits.offset[b] + 1);
            const FrnSlot& slot = frn_slot(memo, uap, category, frn);
            const uint64_t size = item_size(slot, octets + p, length - p);
            if (size == 0) {
                record->item_count = count;
                return false;
            }
            if (count == AST_MAX_ITEMS_PER_RECORD) {
                ast_log(AST_LOG_PANIC, "Too many dataitems in record: %zu",
                        static_cast<size_t>(AST_MAX_ITEMS_PER_RECORD));
                record->item_count = count;
                return false;
            }
            ast_dataitem_t& item = record->items[count++];
            item.data = octets + p;
            item.length = size;
            item.id = slot.id;
            item.valid = 1;
            p += size;
        }
    }
    record->item_count = count;
    record->length = p;
    record->valid = 1;
    return true;
}

extern "C" {

ast_datarecord_t ast_datarecord_decode(const uint8_t* octets, uint64_t length, int category,
                                       ast_uap_t uap)
{
    ast_datarecord_t record;
    ast_record_decode_into(&record, octets, length, category, uap);
    return record;
}

ast_datarecord_t ast_datarecord_encode(uint8_t* destination, uint64_t size,
                                       const ast_datarecord_request_t* request)
{
    ast_datarecord_t record;
    memset(&record, 0, sizeof record);
    if (request == nullptr)
        return record;
    record.data = destination;
    record.category = request->category;
    record.uap = request->uap;

    // First pass: which entry goes to which FRN. An id may stand at two FRNs of a
    // profile and is then written twice, so count against the item limit.
    struct Slot
    {
        unsigned frn;
        const ast_dataitem_entry_t* entry;
    } slots[AST_MAX_ITEMS_PER_RECORD];
    uint64_t used = 0;
    const int max = ast_uap_max_frn(request->uap, request->category);
    for (int n = 1; n <= max; ++n) {
        const uint32_t id = ast_uap_get_dataitem(request->uap, request->category, n);
        if (id == 0)
            continue;
        const ast_dataitem_entry_t* entry = find_entry(request->entries, request->entry_count, id);
        if (entry == nullptr)
            continue;
        if (used == AST_MAX_ITEMS_PER_RECORD) {
            ast_log(AST_LOG_PANIC, "Too many dataitems in record: %zu",
                    static_cast<size_t>(AST_MAX_ITEMS_PER_RECORD));
            return record;
        }
        slots[used++] = Slot{static_cast<unsigned>(n), entry};
    }
    if (used == 0) {
        ast_log(AST_LOG_DEBUG, "Failed to encode FSPEC.");
        return record;
    }

    unsigned frns[AST_MAX_ITEMS_PER_RECORD];
    for (uint64_t i = 0; i < used; ++i)
        frns[i] = slots[i].frn;
    const uint64_t k = ast_fspec_write(destination, size, frns, used);
    if (k == 0)
        return record;

    uint64_t p = k;
    for (uint64_t i = 0; i < used; ++i) {
        const ast_dataitem_t item = ast_dataitem_encode(destination + p, size - p, *slots[i].entry);
        if (!item.valid || item.length > size - p) {
            log_encode_failure(static_cast<uint32_t>(slots[i].entry->id));
            return record;
        }
        record.items[record.item_count++] = item;
        p += item.length;
    }
    record.length = p;
    record.valid = 1;
    return record;
}

ast_datarecord_t ast_datarecord_copy(uint8_t* destination, uint64_t size,
                                     const ast_datarecord_t* record)
{
    ast_datarecord_t copy;
    memset(&copy, 0, sizeof copy);
    copy.data = destination;
    if (record == nullptr)
        return copy;
    copy.category = record->category;
    copy.uap = record->uap;
    copy.item_count = record->item_count;
    if (size < record->length || record->item_count > AST_MAX_ITEMS_PER_RECORD)
        return copy;

    copy.fspec = ast_fspec_copy(destination, size, record->fspec);
    if (!copy.fspec.valid)
        return copy;
    uint64_t p = copy.fspec.octets;
    for (uint64_t i = 0; i < record->item_count; ++i) {
        copy.items[i] = ast_dataitem_copy(destination + p, size - p, record->items[i]);
        if (!copy.items[i].valid)
            return copy;
        p += copy.items[i].length;
    }
    if (p != record->length)
        return copy;
    copy.length = p;
    copy.valid = 1;
    return copy;
}

ast_datarecord_t ast_datarecord_modify(uint8_t* destination, uint64_t size,
                                       const ast_datarecord_t* record,
                                       const ast_modify_request_t* request)
{
    ast_datarecord_t result;
    memset(&result, 0, sizeof result);
    result.data = destination;
    if (record == nullptr || request == nullptr)
        return result;
    result.category = record->category;
    result.uap = record->uap;
    if (record->item_count > AST_MAX_ITEMS_PER_RECORD)
        return result;

    result.fspec = ast_fspec_copy(destination, size, record->fspec);
    if (!result.fspec.valid)
        return result;
    uint64_t p = result.fspec.octets;
    for (uint64_t i = 0; i < record->item_count; ++i) {
        const ast_dataitem_t& source = record->items[i];
        const ast_dataitem_entry_t* entry =
            find_entry(request->entries, request->entry_count, source.id);
        ast_dataitem_t& item = result.items[i];
        item = entry != nullptr ? ast_dataitem_encode(destination + p, size - p, *entry)
                                : ast_dataitem_copy(destination + p, size - p, source);
        if (!item.valid || item.length > size - p)
            return result;
        result.item_count = i + 1;
        p += item.length;
    }
    result.length = p;
    result.valid = 1;
    return result;
}

void ast_datarecord_get_hex_html(char* buffer, size_t size, const ast_datarecord_t* record)
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = '\0';
    if (record == nullptr || !record->valid || record->data == nullptr)
        return;
    ast_html_hex_table(buffer, size, record->data, record->length);
}

void ast_datarecord_get_detail_html(char* buffer, size_t size, const ast_datarecord_t* record)
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = '\0';
    if (record == nullptr)
        return;

    size_t room = 0;
    ast_html_table_begin(text_end(buffer, size, &room), room);
    char* at = text_end(buffer, size, &room);
    ast_html_table_row(at, room, true, "Dataitem", "Name", "Size", "Summary",
                       AST_HTML_TABLE_END_OF_ROW);
    const uint64_t count = record->item_count > AST_MAX_ITEMS_PER_RECORD ? AST_MAX_ITEMS_PER_RECORD
                                                                         : record->item_count;
    for (uint64_t i = 0; i < count; ++i) {
        const ast_dataitem_t& item = record->items[i];
        char id[10];
        char name[128];
        char length[24];
        char summary[256];
        ast_dataitem_type_to_str(id, sizeof id, item.id);
        ast_html_escape(name, sizeof name, ast_dataitem_get_name(item.id));
        snprintf(length, sizeof length, "%.2zu", static_cast<size_t>(item.length));
        ast_dataitem_get_summary(summary, sizeof summary, item);
        // Summaries are plain text and may carry the sender's characters (I240/030).
        char escaped[sizeof summary * 5];
        ast_html_escape(escaped, sizeof escaped, summary);
        at = text_end(buffer, size, &room);
        ast_html_table_row(at, room, false, id, name, length, escaped, AST_HTML_TABLE_END_OF_ROW);
    }
    at = text_end(buffer, size, &room);
    ast_html_table_end(at, room);
}

} // extern "C"
