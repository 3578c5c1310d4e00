// Test kit: every occurrence of named fields, per packet, as tshark reads them.
//
// Where tshark_fields.h keeps the first occurrence of a field, this keeps them all (a
// sequence item's vectors, say): for each block, each asked field's values in wire order.
#ifndef CATALEX_TEST_KIT_TSHARK_LISTS_H
#define CATALEX_TEST_KIT_TSHARK_LISTS_H

#include "hex.h"
#include "tshark.h"
#include "tshark_fields.h"

#include <map>
#include <memory>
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

// Every record of the blocks, each wrapped alone in a block (for tshark's per-packet
// fields) beside its flat structure from the category's disassembly.
template <typename Flat>
struct Disassembled
{
    std::vector<Octets> records;
    std::vector<std::unique_ptr<Flat>> flats;
};

template <typename Flat, Flat (*Disassemble)(ast_datarecord_t)>
Disassembled<Flat> disassemble_all(const std::vector<Octets>& blocks)
{
    Disassembled<Flat> out;
    const auto block = std::make_unique<ast_datablock_t>();
    for (const Octets& b : blocks) {
        ast_datablock_decode_into(block.get(), b.data(), b.size(), AST_UAP_STANDARD);
        EXPECT_EQ(block->valid, 1) << to_hex(b);
        for (uint64_t i = 0; i < block->record_count; ++i) {
            out.records.push_back(wrap_record(block->records[i]));
            out.flats.push_back(std::make_unique<Flat>(Disassemble(block->records[i])));
            EXPECT_EQ(out.flats.back()->valid, 1);
        }
    }
    return out;
}

} // namespace kit

#endif
