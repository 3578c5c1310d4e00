// Test kit: tshark's reading of named fields, for comparing decoded values.
//
// Give it blocks that hold one record each (wrap_record makes one from any record):
// tshark's `-T json -e <field>` lists every occurrence of a field in a packet as one
// array, which only lines up with records when a packet holds a single record.
#ifndef CATALEX_TEST_KIT_TSHARK_FIELDS_H
#define CATALEX_TEST_KIT_TSHARK_FIELDS_H

#include "catalex.h"
#include "hex.h"
#include "tshark.h"

#include <map>
#include <string>
#include <vector>

namespace kit {

// Field name ("asterix.048_040_RHO") -> its text; a field the record lacks is absent.
using Fields = std::map<std::string, std::string>;

// A block holding only the record.
inline Octets wrap_record(const ast_datarecord_t& r)
{
    const size_t len = 3 + r.length;
    Octets b{static_cast<uint8_t>(r.category), static_cast<uint8_t>(len >> 8),
             static_cast<uint8_t>(len)};
    b.insert(b.end(), r.data, r.data + r.length);
    return b;
}

// Dissects every block as its own UDP datagram to port 8600 and keeps the first
// occurrence of each asked field; out gets one entry per block, in order.
inline bool tshark_fields(const std::vector<Octets>& blocks, const std::vector<std::string>& fields,
                          std::vector<Fields>* out, std::string* error)
{
    std::string arguments = "-T json";
    for (const auto& f : fields)
        arguments += " -e " + f;
    std::string text;
    if (!run_tshark(blocks, arguments, &text, error))
        return false;
    Json root;
    if (!JsonReader(text).parse(&root) || root.kind != Json::Array) {
        *error = "tshark's JSON could not be read";
        return false;
    }
    out->clear();
    for (const auto& packet : root.values) {
        Fields f;
        const Json* source = packet.find("_source");
        const Json* layers = source ? source->find("layers") : nullptr;
        for (size_t i = 0; layers != nullptr && i < layers->keys.size(); ++i) {
            const Json& v = layers->values[i];
            if (v.kind == Json::Array && !v.values.empty())
                f[layers->keys[i]] = v.values.front().text;
        }
        out->push_back(std::move(f));
    }
    if (out->size() != blocks.size()) {
        *error = "tshark returned " + std::to_string(out->size()) + " packets for " +
                 std::to_string(blocks.size()) + " blocks";
        return false;
    }
    return true;
}

} // namespace kit

#endif
