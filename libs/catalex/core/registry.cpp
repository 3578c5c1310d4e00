// The item operations registry: item id -> the operations of that item. The rows
// live with their category (categories/catNNN.cpp); this file only dispatches, by
// category number and then by item number, both by index. Every item of every record
// passes through here while a block is split.
#include "registry_internal.h"

const ast_category_ops_t* ast_category_ops(int category)
{
    switch (category) {
    case 1:
        return ast_cat001_ops();
    case 2:
        return ast_cat002_ops();
    case 4:
        return ast_cat004_ops();
    case 8:
        return ast_cat008_ops();
    case 10:
        return ast_cat010_ops();
    case 15:
        return ast_cat015_ops();
    case 16:
        return ast_cat016_ops();
    case 19:
        return ast_cat019_ops();
    case 20:
        return ast_cat020_ops();
    case 21:
        return ast_cat021_ops();
    case 23:
        return ast_cat023_ops();
    case 34:
        return ast_cat034_ops();
    case 48:
        return ast_cat048_ops();
    case 62:
        return ast_cat062_ops();
    case 63:
        return ast_cat063_ops();
    case 65:
        return ast_cat065_ops();
    case 240:
        return ast_cat240_ops();
    default:
        return nullptr;
    }
}

namespace {

const ast_item_row_t* row_of(const ast_category_ops_t* table, uint32_t id)
{
    if (table == nullptr)
        return nullptr;
    const uint8_t position = table->index[id % 1000];
    return position != 0 ? &table->rows[position - 1] : nullptr;
}

// Category number -> table, filled once; the tables themselves are constants.
const std::array<const ast_category_ops_t*, 256>& tables()
{
    static const std::array<const ast_category_ops_t*, 256> all = [] {
        std::array<const ast_category_ops_t*, 256> out{};
        for (int category = 0; category < 256; ++category)
            out[category] = ast_category_ops(category);
        return out;
    }();
    return all;
}

const ast_category_ops_t* table_of(uint32_t id)
{
    const uint32_t category = id / 1000;
    return category <= 255 ? tables()[category] : nullptr;
}

} // namespace

const ast_item_row_t* ast_item_row(uint32_t id)
{
    return row_of(table_of(id), id);
}

extern "C" ast_dataitem_ops_t* ast_dataitem_get_ops(ast_dataitem_ops_t* ops, uint32_t id)
{
    if (ops == nullptr)
        return nullptr;
    *ops = ast_dataitem_ops_t{};
    const ast_category_ops_t* table = table_of(id);
    const ast_item_row_t* row = row_of(table, id);
    if (row == nullptr) {
        // Id 0 is what a profile gives for a spare FRN: not worth a line.
        if (id != 0 && ast_log_enabled()) {
            char text[10];
            ast_log(AST_LOG_CRITICAL, "Unsupported dataitem %s",
                    ast_dataitem_type_to_str(text, sizeof text, id));
        }
        return ops;
    }
    ops->get_size = row->get_size;
    ops->get_name = table->get_name;
    ops->get_summary = row->get_summary;
    ops->get_detail_html = row->get_detail_html;
    ops->encode_ex = row->encode_ex;
    ops->decode_ex = row->decode_ex;
    return ops;
}
