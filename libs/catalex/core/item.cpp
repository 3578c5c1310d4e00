// The generic item interface: every item is sized, decoded, encoded and printed through
// its item id, and the registry tells which functions serve that id.
#include "registry_internal.h"

#include <cstdio>
#include <cstring>

namespace {

// A chain longer than this is not an item but noise; no layout comes close.
constexpr uint64_t kFxChainLimit = 999;

// An FX-extended item: bit 1 of every octet says whether another octet follows. The
// chain is followed to its real end even past the octets the layout knows (newer
// editions add octets), because cutting it would make the next octet start an item.
uint64_t fx_chain_size(const uint8_t* octets, uint64_t remaining, uint64_t max,
                       const char* exceed_format)
{
    if (octets == nullptr || remaining == 0 || max == 0)
        return 0;
    const uint64_t limit = remaining < kFxChainLimit ? remaining : kFxChainLimit;
    for (uint64_t k = 1; k <= limit; ++k) {
        if ((octets[k - 1] & 0x01) == 0)
            return k;
        if (k == max && k < remaining)
            ast_log(AST_LOG_CRITICAL, exceed_format, static_cast<int>(max));
    }
    if (limit == kFxChainLimit && remaining > kFxChainLimit && max != kFxChainLimit)
        ast_log(AST_LOG_CRITICAL, exceed_format, static_cast<int>(kFxChainLimit));
    return 0;
}

// The library's own ids for items of older editions and site profiles, shown as the
// standard item they take the place of.
struct legacy_text_t
{
    uint32_t id;
    const char* text;
};
constexpr legacy_text_t kLegacyTexts[] = {
    {1901, "I001/130"},  {1902, "I001/210"},  {1903, "I001/130"},  {1904, "I001/210"},
    {2901, "I002/050"},  {2902, "I002/050"},  {21902, "I021/130"}, {21903, "I021/040"},
    {21904, "I021/131"}, {21905, "I021/090"}, {21906, "I021/210"}, {21907, "I021/271"},
    {21908, "I021/200"}, {21909, "I021/155"}, {21910, "I021/157"}, {21911, "I021/160"},
    {21912, "I021/165"},
};

const char* legacy_text(uint32_t id)
{
    for (const legacy_text_t& entry : kLegacyTexts)
        if (entry.id == id)
            return entry.text;
    return nullptr;
}

void empty_text(char* buffer, size_t size)
{
    if (buffer != nullptr && size > 0)
        buffer[0] = '\0';
}

// Appends octets as text pieces ("%.2x" or eight bits) separated by blanks; a piece
// that would not fit with its terminating zero is left out with all that follow.
template <typename Piece>
void write_octets(char* buffer, size_t size, const ast_dataitem_t& item, Piece piece)
{
    size_t used = 0;
    for (uint64_t i = 0; i < item.length; ++i) {
        char text[16];
        piece(text, sizeof text, item.data[i]);
        const size_t needed = std::strlen(text) + (i > 0 ? 1 : 0);
        if (used + needed + 1 > size)
            return;
        if (i > 0)
            buffer[used++] = ' ';
        std::memcpy(buffer + used, text, needed - (i > 0 ? 1 : 0) + 1);
        used += needed - (i > 0 ? 1 : 0);
    }
}

} // namespace

extern "C" {

// ---- fixed length ----

uint64_t ast_dataitem_get_size_fixed(const uint8_t* octets, uint64_t remaining, uint64_t n)
{
    return octets != nullptr && n > 0 && remaining >= n ? n : 0;
}

#define AST_FIXED_RULE(n)                                                                          \
    uint64_t ast_dataitem_get_size_fixed_##n##_byte(const uint8_t* octets, uint64_t remaining)     \
    {                                                                                              \
        return ast_dataitem_get_size_fixed(octets, remaining, n);                                  \
    }
AST_FIXED_RULE(1)
AST_FIXED_RULE(2)
AST_FIXED_RULE(3)
AST_FIXED_RULE(4)
AST_FIXED_RULE(5)
AST_FIXED_RULE(6)
AST_FIXED_RULE(7)
AST_FIXED_RULE(8)
AST_FIXED_RULE(9)
AST_FIXED_RULE(12)
#undef AST_FIXED_RULE

// ---- FX-extended ----

uint64_t ast_dataitem_get_size_variable(const uint8_t* octets, uint64_t remaining, uint64_t max)
{
    return fx_chain_size(octets, remaining, max, "Dataitem length exceed max: %d");
}

#define AST_VAR_RULE(n)                                                                            \
    uint64_t ast_dataitem_get_size_var_##n##_byte(const uint8_t* octets, uint64_t remaining)       \
    {                                                                                              \
        return ast_dataitem_get_size_variable(octets, remaining, n);                               \
    }
AST_VAR_RULE(1)
AST_VAR_RULE(2)
AST_VAR_RULE(3)
AST_VAR_RULE(4)
AST_VAR_RULE(5)
AST_VAR_RULE(6)
AST_VAR_RULE(8)
AST_VAR_RULE(11)
AST_VAR_RULE(12)
AST_VAR_RULE(16)
AST_VAR_RULE(23)
#undef AST_VAR_RULE

uint64_t ast_dataitem_get_size_var_unlimited(const uint8_t* octets, uint64_t remaining)
{
    return ast_dataitem_get_size_variable(octets, remaining, kFxChainLimit);
}

// ---- repetitive: the first octet is the repetition factor REP ----

uint64_t ast_dataitem_get_size_repeat(const uint8_t* octets, uint64_t remaining, uint64_t element)
{
    if (octets == nullptr || remaining == 0 || element == 0)
        return 0;
    const uint64_t repetitions = octets[0];
    // compared by division so that no product can wrap around
    if (repetitions != 0 && element > (remaining - 1) / repetitions)
        return 0;
    return 1 + repetitions * element;
}

#define AST_REP_RULE(n)                                                                            \
    uint64_t ast_dataitem_get_size_rep_##n##_byte(const uint8_t* octets, uint64_t remaining)       \
    {                                                                                              \
        return ast_dataitem_get_size_repeat(octets, remaining, n);                                 \
    }
AST_REP_RULE(1)
AST_REP_RULE(2)
AST_REP_RULE(3)
AST_REP_RULE(4)
AST_REP_RULE(5)
AST_REP_RULE(6)
AST_REP_RULE(8)
AST_REP_RULE(12)
AST_REP_RULE(15)
AST_REP_RULE(21)
AST_REP_RULE(64)
AST_REP_RULE(256)
#undef AST_REP_RULE

// ---- explicit length: REF and SPF carry their own length, itself included ----

uint64_t ast_dataitem_reserved_expansion_field_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining == 0)
        return 0;
    return octets[0] <= remaining ? octets[0] : 0;
}

uint64_t ast_dataitem_special_purpose_field_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_dataitem_reserved_expansion_field_get_size(octets, remaining);
}

// RFS carries a count N and then N pairs of an FRN and the item of that FRN, so its
// length depends on the record's profile. Only the empty sequence can be sized here;
// refusing the rest keeps the record from being split at a wrong place.
uint64_t ast_dataitem_random_field_sequencing_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining == 0)
        return 0;
    if (octets[0] == 0)
        return 1;
    ast_log(AST_LOG_CRITICAL, "Random field sequencing of %d fields cannot be sized",
            static_cast<int>(octets[0]));
    return 0;
}

// ---- generic item operations ----

ast_dataitem_t ast_dataitem_scan(const uint8_t* octets, uint64_t remaining, uint32_t id)
{
    ast_dataitem_t item{octets, 0, id, 0};
    const uint64_t size = ast_dataitem_get_size(octets, remaining, id);
    if (size > 0) {
        item.length = size;
        item.valid = 1;
    }
    return item;
}

// Every item of every record is sized here while blocks are split, so this takes the
// registry row directly instead of filling a whole operations record.
uint64_t ast_dataitem_get_size(const uint8_t* octets, uint64_t remaining, uint32_t id)
{
    const ast_item_row_t* row = ast_item_row(id);
    if (row == nullptr) {
        ast_dataitem_ops_t ops;
        ast_dataitem_get_ops(&ops, id); // says why there is no size
        return 0;
    }
    return row->get_size(octets, remaining);
}

ast_dataitem_value_t ast_dataitem_decode(void* value, uint64_t size, ast_dataitem_t item)
{
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, item.id);
    if (ops.decode_ex != nullptr)
        return ops.decode_ex(value, size, item);
    char text[10];
    ast_log(AST_LOG_WARNING, "Decoding function not implemented for dataitem %s.",
            ast_dataitem_type_to_str(text, sizeof text, item.id));
    return ast_dataitem_value_t{0, static_cast<int32_t>(item.id), nullptr};
}

ast_dataitem_t ast_dataitem_encode(uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry)
{
    ast_dataitem_t result{destination, 0, static_cast<uint32_t>(entry.id), 0};
    if (destination == nullptr || entry.value == nullptr)
        return result;
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, static_cast<uint32_t>(entry.id));
    if (ops.encode_ex != nullptr)
        return ops.encode_ex(destination, size, entry);
    char text[10];
    ast_log(AST_LOG_WARNING, "Enconding function not implemented for dataitem %s.",
            ast_dataitem_type_to_str(text, sizeof text, static_cast<uint32_t>(entry.id)));
    return result;
}

ast_dataitem_t ast_dataitem_copy(uint8_t* destination, uint64_t size, ast_dataitem_t item)
{
    ast_dataitem_t result{destination, 0, 0, 0};
    if (item.valid != 1 || destination == nullptr || item.data == nullptr || size < item.length)
        return result;
    std::memmove(destination, item.data, item.length);
    result.length = item.length;
    result.id = item.id;
    result.valid = item.valid;
    return result;
}

char* ast_dataitem_type_to_str(char* buffer, size_t size, uint32_t id)
{
    if (buffer == nullptr || size == 0)
        return nullptr;
    if (const char* text = legacy_text(id)) {
        std::snprintf(buffer, size, "%s", text);
        return buffer;
    }
    const unsigned category = id / 1000;
    const unsigned number = id % 1000;
    switch (number) {
    case AST_ITEM_RFS:
        std::snprintf(buffer, size, "I%03u/RFS", category);
        break;
    case AST_ITEM_REF:
        std::snprintf(buffer, size, "I%03u/REF", category);
        break;
    case AST_ITEM_SPF:
        std::snprintf(buffer, size, "I%03u/SPF", category);
        break;
    default:
        std::snprintf(buffer, size, "I%03u/%03u", category, number);
        break;
    }
    return buffer;
}

const char* ast_dataitem_get_name(uint32_t id)
{
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, id);
    return ops.get_name != nullptr ? ops.get_name(id) : "UNKNOWN NAME";
}

void ast_dataitem_get_summary(char* buffer, size_t size, ast_dataitem_t item)
{
    if (buffer == nullptr || size == 0)
        return;
    std::snprintf(buffer, size, "%s", "NOT_IMPLEMENTED");
    if (item.valid != 1)
        return;
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, item.id);
    if (ops.get_summary != nullptr)
        ops.get_summary(buffer, size, item);
}

void ast_dataitem_get_detail_html(char* buffer, size_t size, ast_dataitem_t item)
{
    empty_text(buffer, size);
    if (buffer == nullptr || size == 0 || item.valid != 1)
        return;
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, item.id);
    if (ops.get_detail_html != nullptr)
        ops.get_detail_html(buffer, size, item);
}

void ast_dataitem_get_detail_html_dummy(char* buffer, size_t size)
{
    empty_text(buffer, size);
}

void ast_dataitem_detail_html_none(char* buffer, size_t size, ast_dataitem_t)
{
    ast_dataitem_get_detail_html_dummy(buffer, size);
}

void ast_dataitem_get_hex_str(char* buffer, size_t size, ast_dataitem_t item)
{
    empty_text(buffer, size);
    if (buffer == nullptr || size == 0 || item.valid != 1 || item.data == nullptr)
        return;
    write_octets(buffer, size, item, [](char* text, size_t capacity, uint8_t octet) {
        std::snprintf(text, capacity, "%.2x", octet);
    });
}

void ast_dataitem_get_bin_str(char* buffer, size_t size, ast_dataitem_t item)
{
    empty_text(buffer, size);
    if (buffer == nullptr || size == 0 || item.data == nullptr)
        return;
    write_octets(buffer, size, item, [](char* text, size_t capacity, uint8_t octet) {
        if (ast_byte_to_bin_str(text, capacity, octet) == nullptr)
            text[0] = '\0';
    });
}

void ast_dataitem_get_hex_html(char* buffer, size_t size, ast_dataitem_t item)
{
    empty_text(buffer, size);
    if (buffer == nullptr || size == 0 || item.valid != 1 || item.data == nullptr)
        return;
    ast_html_hex_table(buffer, size, item.data, item.length);
}

void ast_dataitem_get_bin_html(char* buffer, size_t size, ast_dataitem_t item)
{
    empty_text(buffer, size);
    if (buffer == nullptr || size == 0 || item.valid != 1 || item.data == nullptr)
        return;
    ast_html_bin_table(buffer, size, item.data, item.length);
}

int ast_dataitem_get_capabilities(uint32_t id)
{
    ast_dataitem_ops_t ops;
    ast_dataitem_get_ops(&ops, id);
    int capabilities = 0;
    if (ops.decode_ex != nullptr)
        capabilities |= AST_CAPABILITY_DECODE;
    if (ops.get_summary != nullptr)
        capabilities |= AST_CAPABILITY_SUMMARY;
    if (ops.get_detail_html != nullptr && ops.get_detail_html != ast_dataitem_detail_html_none)
        capabilities |= AST_CAPABILITY_DETAIL;
    if (ops.encode_ex != nullptr)
        capabilities |= AST_CAPABILITY_ENCODE;
    return capabilities;
}

} // extern "C"
