// Test kit: one item over octets, its texts through the registry, and the table row of
// an item case (octets, the summary they give, parts their detail must hold, a look at
// the typed value) that the category tests share.
#ifndef CATALEX_TEST_KIT_ITEMS_H
#define CATALEX_TEST_KIT_ITEMS_H

#include "catalex.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kit {

// A sized item of the id over the octets (which must outlive it).
inline ast_dataitem_t item_of(uint32_t id, const Octets& octets)
{
    return ast_dataitem_t{octets.data(), octets.size(), id, 1};
}

inline std::string summary_of(const ast_dataitem_t& item)
{
    char text[256];
    ast_dataitem_get_summary(text, sizeof text, item);
    return text;
}

inline std::string detail_of(const ast_dataitem_t& item, size_t size = 16384)
{
    std::vector<char> text(size);
    ast_dataitem_get_detail_html(text.data(), text.size(), item);
    return text.data();
}

// The data cells of one table row.
inline std::string row(std::initializer_list<const char*> cells)
{
    std::string out;
    for (const char* c : cells)
        out += std::string("<td>") + c + "</td>";
    return out;
}

struct ItemCase
{
    const char* what;
    uint32_t id;
    const char* octets;
    const char* summary;
    std::vector<std::string> detail_parts;
    std::function<void(const ast_dataitem_t&)> check;
};

inline void PrintTo(const ItemCase& c, std::ostream* os)
{
    *os << c.what;
}

// The registry sizes the octets whole; summary, detail and value are as the case says.
inline void expect_item(const ItemCase& c)
{
    const Octets octets = hex(c.octets);
    const ast_dataitem_t item = item_of(c.id, octets);
    EXPECT_EQ(ast_dataitem_get_size(octets.data(), octets.size(), c.id), octets.size());
    EXPECT_EQ(summary_of(item), c.summary);
    const std::string detail = detail_of(item);
    for (const auto& part : c.detail_parts)
        EXPECT_NE(detail.find(part), std::string::npos) << part << "\nin " << detail;
    if (c.check)
        c.check(item);
}

// The parameterised test of a category's item table; one file defines its body, every
// category instantiates it with its own cases.
class ItemTable : public ::testing::TestWithParam<ItemCase>
{
};

} // namespace kit

#endif
