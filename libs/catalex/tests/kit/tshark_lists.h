// Test kit: every occurrence of named fields, per packet, as tshark reads them.
//
// Where tshark_fields.h keeps the first occurrence of a field, this keeps them all (a
// sequence item's vectors, say): for each block, each asked field's values in wire order.
#ifndef CATALEX_TEST_KIT_TSHARK_LISTS_H
#define CATALEX_TEST_KIT_TSHARK_LISTS_H

#include "hex.h"
#include "tshark.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kit {

// Field name -> its values in wire order; a field the packet lacks is absent.
using FieldLists = std::map<std::string, std::vector<std::string>>;

inline bool tshark_field_lists(const std::vector<Octets>& blocks,
                               const std::vector<std::string>& fields, std::vector<FieldLists>* out,
                               std::string* error)
{
    std::string arguments = "-T fields -E occurrence=a -E aggregator=, -E separator=/t";
    for (const auto& f : fields)
        arguments += " -e " + f;
    std::string text;
    if (!run_tshark(blocks, arguments, &text, error))
        return false;
    out->clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        FieldLists packet;
        std::istringstream columns(line);
        std::string column;
        for (size_t f = 0; f < fields.size() && std::getline(columns, column, '\t'); ++f) {
            if (column.empty())
                continue;
            std::istringstream values(column);
            std::string value;
            while (std::getline(values, value, ','))
                packet[fields[f]].push_back(value);
        }
        out->push_back(std::move(packet));
    }
    if (out->size() != blocks.size()) {
        *error = "tshark returned " + std::to_string(out->size()) + " packets for " +
                 std::to_string(blocks.size()) + " blocks";
        return false;
    }
    return true;
}

// The blocks of one category in a file of raw blocks; empty when the file is absent.
inline std::vector<Octets> blocks_of_category(const std::string& relative, int category)
{
    std::vector<Octets> out;
    const std::string path = data_file(relative);
    if (path.empty())
        return out;
    for (auto& b : split_blocks(read_file(path)))
        if (b[0] == category)
            out.push_back(std::move(b));
    return out;
}

} // namespace kit

#endif
