/* The data record: an FSPEC, then the items whose FRN bits it sets, in FRN order.
 *
 * Nothing on the wire says how long an item is; only its layout does. So a record
 * is split by asking the profile which item sits at each set FRN and the item's
 * size rule how many octets it takes at that place. A single unknown or truncated
 * item makes the rest of the record, and so the rest of the block, unreadable. */
#include "codec_internal.h"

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

} // namespace

bool ast_record_decode_into(ast_datarecord_t* record, const uint8_t* octets, uint64_t length,
                            int category, ast_uap_t uap)
{
    record_start(record, octets, category, uap);
    const ast_fspec_t fspec = ast_fspec_decode(octets, length);
    if (!fspec.valid)
        return false;
    record->fspec = fspec;

    // Walk the FSPEC octet by octet and visit only the set bits: most records set a
    // handful of FRNs out of 28 or more.
    uint64_t p = fspec.octets;
    uint64_t count = 0;
    for (uint64_t o = 0; o < fspec.octets; ++o) {
        unsigned bits = octets[o] & 0xFEu;
        while (bits != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_clz(bits) - 24); // 0 for 0x80
            bits &= ~(0x80u >> bit);
            const unsigned frn = static_cast<unsigned>(o * 7 + bit + 1);
            const uint32_t id = ast_uap_get_dataitem(uap, category, frn);
            if (count == AST_MAX_ITEMS_PER_RECORD) {
                // Size it first: only a record that could go on is "too many".
                if (!ast_dataitem_scan(octets + p, length - p, id).valid) {
                    record->item_count = count;
                    return false;
                }
                ast_log(AST_LOG_PANIC, "Too many dataitems in record: %zu",
                        static_cast<size_t>(AST_MAX_ITEMS_PER_RECORD));
                record->item_count = count;
                return false;
            }
            ast_dataitem_t& item = record->items[count];
            item = ast_dataitem_scan(octets + p, length - p, id);
            // A size rule is trusted only as far as the octets present go.
            if (!item.valid || item.length == 0 || item.length > length - p) {
                item.valid = 0;
                record->item_count = count;
                return false;
            }
            ++count;
            p += item.length;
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

    // The FSPEC runs up to the octet of the highest FRN written; every octet but
    // the last carries FX.
    const uint64_t k = (slots[used - 1].frn - 1) / 7 + 1;
    if (destination == nullptr || size < k)
        return record;
    memset(destination, 0, k);
    for (uint64_t i = 0; i < used; ++i)
        ast_fspec_set(destination, k, slots[i].frn, true);
    for (uint64_t o = 0; o + 1 < k; ++o)
        destination[o] |= 0x01;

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
        at = text_end(buffer, size, &room);
        ast_html_table_row(at, room, false, id, name, length, summary, AST_HTML_TABLE_END_OF_ROW);
    }
    at = text_end(buffer, size, &room);
    ast_html_table_end(at, room);
}

} // extern "C"
