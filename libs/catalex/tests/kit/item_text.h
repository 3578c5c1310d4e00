// Test kit: one item over test octets and the texts the registry gives for it.
#ifndef CATALEX_TEST_KIT_ITEM_TEXT_H
#define CATALEX_TEST_KIT_ITEM_TEXT_H

#include "catalex.h"
#include "hex.h"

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

inline std::string detail_of(const ast_dataitem_t& item)
{
    std::vector<char> text(32768);
    ast_dataitem_get_detail_html(text.data(), text.size(), item);
    return text.data();
}

// The data cells of one detail table row, as the HTML builders write them.
inline std::string row(std::initializer_list<const char*> cells)
{
    std::string out;
    for (const char* c : cells)
        out += std::string("<td>") + c + "</td>";
    return out;
}

// The one-line text and the HTML detail of one subfield of a compound item.
inline std::string subfield_summary_of(const ast_dataitem_t& item, uint32_t subfield_id)
{
    char text[256];
    ast_subfield_get_summary(text, sizeof text, item, subfield_id);
    return text;
}

inline std::string subfield_detail_of(const ast_dataitem_t& item, uint32_t subfield_id)
{
    std::vector<char> text(16384);
    ast_subfield_get_detail_html(text.data(), text.size(), item, subfield_id);
    return text.data();
}

} // namespace kit

#endif
