// The item operations registry as data: every category module keeps one table of
// rows (item number, size rule, operations) and hands it out through one function;
// the core maps a category to its table and an item number to its row by index.
#ifndef CATALEX_CORE_REGISTRY_INTERNAL_H
#define CATALEX_CORE_REGISTRY_INTERNAL_H

#include "internal.h"

#include <array>
#include <cstddef>
#include <cstdint>

// How one subfield of a compound item is sized.
enum class ast_subfield_size_kind : uint8_t
{
    spare,   // announced by its bit but carries no octets
    fixed,   // octets
    fx,      // FX-extended subfield, at most `octets` known (ast_subfield_get_size_variable)
    item_fx, // FX-extended with the item rule, at most `octets` known
    rep,     // repetition factor, then REP elements of `octets`
};

struct ast_subfield_size_t
{
    const char* code; // the subfield's short code
    ast_subfield_size_kind kind;
    uint16_t octets;
};

// The subfield writers of a compound item's category module; null until it has them.
// Each answers for every subfield id of its item.
struct ast_subfield_texts_t
{
    const char* (*get_name)(uint32_t subfield_id) = nullptr;
    void (*get_summary)(char* buffer, size_t size, ast_dataitem_t item,
                        uint32_t subfield_id) = nullptr;
    void (*get_detail_html)(char* buffer, size_t size, ast_dataitem_t item,
                            uint32_t subfield_id) = nullptr;
};

// The subfields of one compound item, in the order of the bits of its primary subfield.
struct ast_compound_layout_t
{
    const ast_subfield_size_t* subfields;
    uint8_t count;
    // Bits beyond the layout are logged as "Unsupported Subfield type %d" (I021/110 only).
    bool log_unknown_subfield;
    ast_subfield_texts_t texts{};
    // A primary of one octet that announces nothing measures that octet, whatever the
    // library's empty-FSPEC option says (safety nets send CAT004 compounds so).
    bool empty_primary_is_one_octet = false;
};

// The layout with empty_primary_is_one_octet set.
constexpr ast_compound_layout_t ast_compound_layout_empty_primary(ast_compound_layout_t layout)
{
    layout.empty_primary_is_one_octet = true;
    return layout;
}

template <std::size_t N>
constexpr ast_compound_layout_t ast_compound_layout(const ast_subfield_size_t (&subfields)[N],
                                                    bool log_unknown_subfield = false,
                                                    ast_subfield_texts_t texts = {})
{
    static_assert(N > 0 && N <= AST_MAX_SUBFIELDS);
    return {subfields, static_cast<uint8_t>(N), log_unknown_subfield, texts};
}

// A layout with its category's subfield writers.
template <std::size_t N>
constexpr ast_compound_layout_t ast_compound_layout(const ast_subfield_size_t (&subfields)[N],
                                                    ast_subfield_texts_t texts)
{
    return ast_compound_layout(subfields, false, texts);
}

// One registry row; the operations a category has not built yet stay null. Rows marked
// "size only" are standard items that no module decodes: they are sized by their public
// layout so that records carrying them still split.
struct ast_item_row_t
{
    uint16_t item; // item number 0..999
    ast_dataitem_get_size_t get_size;
    ast_dataitem_get_text_t get_summary = nullptr;
    ast_dataitem_get_text_t get_detail_html = nullptr;
    ast_dataitem_encode_ex_t encode_ex = nullptr;
    ast_dataitem_decode_ex_t decode_ex = nullptr;
    const ast_compound_layout_t* subfields = nullptr; // compound items only
};

using ast_item_index_t = std::array<uint8_t, 1000>;

// Item number -> row position + 1 (0: no row), built at compile time from the rows.
template <std::size_t N>
constexpr ast_item_index_t ast_item_index(const ast_item_row_t (&rows)[N])
{
    static_assert(N < 255);
    ast_item_index_t index{};
    for (std::size_t i = 0; i < N; ++i)
        index[rows[i].item] = static_cast<uint8_t>(i + 1);
    return index;
}

struct ast_category_ops_t
{
    int category;
    ast_dataitem_get_name_t get_name; // titles of every item id of the category
    const ast_item_row_t* rows;
    std::size_t row_count;
    const uint8_t* index;                              // 1000 entries, see ast_item_index
    const ast_datarecord_getters_t* getters = nullptr; // the category's record getters
};

// Defines the category's table function from its rows and title function.
#define AST_CATEGORY_OPS(ccc, category, get_name, rows)                                            \
    const ast_category_ops_t* ast_cat##ccc##_ops(void)                                             \
    {                                                                                              \
        static constexpr ast_item_index_t item_index = ast_item_index(rows);                       \
        static constexpr ast_category_ops_t ops{category, get_name, rows, std::size(rows),         \
                                                item_index.data()};                                \
        return &ops;                                                                               \
    }

// The same with the category's record getter table.
#define AST_CATEGORY_OPS_WITH_GETTERS(ccc, category, get_name, rows, getters)                      \
    const ast_category_ops_t* ast_cat##ccc##_ops(void)                                             \
    {                                                                                              \
        static constexpr ast_item_index_t item_index = ast_item_index(rows);                       \
        static constexpr ast_category_ops_t ops{category,        get_name,          rows,          \
                                                std::size(rows), item_index.data(), &getters};     \
        return &ops;                                                                               \
    }

const ast_category_ops_t* ast_cat001_ops(void);
const ast_category_ops_t* ast_cat002_ops(void);
const ast_category_ops_t* ast_cat004_ops(void);
const ast_category_ops_t* ast_cat008_ops(void);
const ast_category_ops_t* ast_cat010_ops(void);
const ast_category_ops_t* ast_cat015_ops(void);
const ast_category_ops_t* ast_cat016_ops(void);
const ast_category_ops_t* ast_cat019_ops(void);
const ast_category_ops_t* ast_cat020_ops(void);
const ast_category_ops_t* ast_cat021_ops(void);
const ast_category_ops_t* ast_cat023_ops(void);
const ast_category_ops_t* ast_cat034_ops(void);
const ast_category_ops_t* ast_cat048_ops(void);
const ast_category_ops_t* ast_cat062_ops(void);
const ast_category_ops_t* ast_cat063_ops(void);
const ast_category_ops_t* ast_cat065_ops(void);
const ast_category_ops_t* ast_cat240_ops(void);

// The detail writer of items without a detail of their own: the empty text.
extern "C" void ast_dataitem_detail_html_none(char* buffer, size_t size, ast_dataitem_t item);

// The table of a category, null for a category without one.
const ast_category_ops_t* ast_category_ops(int category);
// The row of an item id, null for an unknown id; logs nothing.
const ast_item_row_t* ast_item_row(uint32_t id);

// Compound size against a known layout (the body of ast_dataitem_subfields_get_size).
uint64_t ast_compound_get_size(const uint8_t* octets, uint64_t remaining, uint32_t id,
                               const ast_compound_layout_t& layout);
// The layout of a compound item id, null for any other id.
const ast_compound_layout_t* ast_compound_layout_of(uint32_t id);

// The split of ast_dataitem_subfields_decode made straight into a typed value's entries
// (AST_MAX_SUBFIELDS of them, zero before) and count, without a split copied over: false
// where that split is not valid, with the entries zero again and the count untouched.
bool ast_subfields_split_into(ast_subfield_t* entries, uint64_t* count, const ast_dataitem_t& item);

// Size of one subfield by its layout entry; 0 for a subfield number outside the layout.
uint64_t ast_subfield_layout_get_size(const uint8_t* octets, uint64_t remaining,
                                      uint32_t subfield_id);

// Size of one subfield by its layout entry, for modules that split with a layout at hand.
inline uint64_t ast_subfield_size_of(const ast_subfield_size_t& subfield, const uint8_t* octets,
                                     uint64_t remaining)
{
    switch (subfield.kind) {
    case ast_subfield_size_kind::spare:
        return 0;
    case ast_subfield_size_kind::fixed:
        return subfield.octets;
    case ast_subfield_size_kind::fx:
        return ast_subfield_get_size_variable(octets, remaining, subfield.octets);
    case ast_subfield_size_kind::item_fx:
        return ast_dataitem_get_size_variable(octets, remaining, subfield.octets);
    case ast_subfield_size_kind::rep:
        return ast_dataitem_get_size_repeat(octets, remaining, subfield.octets);
    }
    return 0;
}

#endif
