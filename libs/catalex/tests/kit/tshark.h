// Test kit: a second opinion on how blocks split into records and items.
//
// Each block is wrapped as one UDP datagram to the ASTERIX port 8600 by text2pcap,
// dissected by tshark with `-T json -x` (the -x adds, for every field, a "<name>_raw"
// array [hex, offset, length, mask, type]) and read back as, per block, the list of
// records and, per record, the item names and lengths in wire order.
#ifndef CATALEX_TEST_KIT_TSHARK_H
#define CATALEX_TEST_KIT_TSHARK_H

#include "catalex.h"
#include "hex.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kit {

struct ItemView
{
    std::string name; // "I048/010", "I021/REF"
    uint64_t length = 0;
    bool operator==(const ItemView&) const = default;
};
struct RecordView
{
    std::vector<ItemView> items;
    bool operator==(const RecordView&) const = default;
};
struct BlockView
{
    int category = -1;
    uint64_t length = 0;
    std::vector<RecordView> records;
};

inline std::string describe(const RecordView& r)
{
    std::string out;
    for (const auto& i : r.items)
        out += i.name + "(" + std::to_string(i.length) + ") ";
    return out;
}

// Our own decode in the same shape.
inline BlockView view_of(const ast_datablock_t& block)
{
    BlockView v;
    v.category = block.category;
    v.length = block.len;
    for (uint64_t r = 0; r < block.record_count; ++r) {
        RecordView rv;
        const ast_datarecord_t& record = block.records[r];
        for (uint64_t i = 0; i < record.item_count; ++i) {
            char name[16];
            ast_dataitem_type_to_str(name, sizeof name, record.items[i].id);
            rv.items.push_back({name, record.items[i].length});
        }
        v.records.push_back(std::move(rv));
    }
    return v;
}

// ---- a small JSON reader that keeps duplicate keys in order (tshark repeats
// "asterix.message" once per record inside one object) ----
struct Json
{
    enum Kind
    {
        Null,
        Text,
        Number,
        Array,
        Object
    } kind = Null;
    std::string text; // string contents, or the number / literal as written
    std::vector<std::string> keys;
    std::vector<Json> values; // array elements, or object values beside keys

    const Json* find(const std::string& key) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return &values[i];
        return nullptr;
    }
};

class JsonReader
{
public:
    explicit JsonReader(const std::string& s) : s_(s) {}
    bool parse(Json* out)
    {
        if (!value(out, 0))
            return false;
        skip();
        return p_ == s_.size();
    }

private:
    void skip()
    {
        while (p_ < s_.size() &&
               (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t'))
            ++p_;
    }
    bool string(std::string* out)
    {
        if (p_ >= s_.size() || s_[p_] != '"')
            return false;
        ++p_;
        while (p_ < s_.size() && s_[p_] != '"') {
            if (s_[p_] == '\\') {
                if (++p_ >= s_.size())
                    return false;
                const char c = s_[p_];
                if (c == 'u') {
                    if (p_ + 4 >= s_.size())
                        return false;
                    out->push_back('?'); // names and hex never need it
                    p_ += 4;
                } else {
                    out->push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
                }
                ++p_;
            } else {
                out->push_back(s_[p_++]);
            }
        }
        if (p_ >= s_.size())
            return false;
        ++p_;
        return true;
    }
    bool value(Json* out, int depth)
    {
        if (depth > 200)
            return false;
        skip();
        if (p_ >= s_.size())
            return false;
        const char c = s_[p_];
        if (c == '"') {
            out->kind = Json::Text;
            return string(&out->text);
        }
        if (c == '[' || c == '{') {
            const bool object = c == '{';
            out->kind = object ? Json::Object : Json::Array;
            ++p_;
            skip();
            if (p_ < s_.size() && s_[p_] == (object ? '}' : ']')) {
                ++p_;
                return true;
            }
            for (;;) {
                skip();
                if (object) {
                    out->keys.emplace_back();
                    if (!string(&out->keys.back()))
                        return false;
                    skip();
                    if (p_ >= s_.size() || s_[p_++] != ':')
                        return false;
                }
                out->values.emplace_back();
                if (!value(&out->values.back(), depth + 1))
                    return false;
                skip();
                if (p_ >= s_.size())
                    return false;
                if (s_[p_] == ',') {
                    ++p_;
                    continue;
                }
                if (s_[p_] == (object ? '}' : ']')) {
                    ++p_;
                    return true;
                }
                return false;
            }
        }
        out->kind = Json::Number;
        while (p_ < s_.size() && s_[p_] != ',' && s_[p_] != ']' && s_[p_] != '}' && s_[p_] != ' ' &&
               s_[p_] != '\n')
            out->text.push_back(s_[p_++]);
        return !out->text.empty();
    }

    const std::string& s_;
    size_t p_ = 0;
};

// "asterix.048_010_raw", "asterix.021_V0_23_RE_raw" -> "I048/010", "I021/REF".
inline bool item_name_of(const std::string& key, std::string* name)
{
    static const std::regex pattern(R"(asterix\.(\d{3})_(?:V\d+_\d+_)?(\d{3}|RE|SP|RFS)_raw)");
    std::smatch m;
    if (!std::regex_match(key, m, pattern))
        return false;
    std::string item = m[2];
    if (item == "RE")
        item = "REF";
    else if (item == "SP")
        item = "SPF";
    *name = "I" + std::string(m[1]) + "/" + item;
    return true;
}

inline RecordView record_of(const Json& message)
{
    RecordView r;
    for (size_t i = 0; i < message.keys.size(); ++i) {
        std::string name;
        const Json& raw = message.values[i];
        if (!item_name_of(message.keys[i], &name) || raw.kind != Json::Array ||
            raw.values.size() < 3)
            continue;
        r.items.push_back({name, std::strtoull(raw.values[2].text.c_str(), nullptr, 10)});
    }
    return r;
}

inline void blocks_of_layer(const Json& asterix, std::vector<BlockView>* out)
{
    if (asterix.kind == Json::Array) {
        for (const auto& a : asterix.values)
            blocks_of_layer(a, out);
        return;
    }
    BlockView b;
    for (size_t i = 0; i < asterix.keys.size(); ++i) {
        const std::string& key = asterix.keys[i];
        const Json& v = asterix.values[i];
        if (key == "asterix.category")
            b.category = std::atoi(v.text.c_str());
        else if (key == "asterix.length")
            b.length = std::strtoull(v.text.c_str(), nullptr, 10);
        else if (key == "asterix.message" && v.kind == Json::Object)
            b.records.push_back(record_of(v));
    }
    out->push_back(std::move(b));
}

inline bool program_present(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Empty when both programs are there, else why not.
inline std::string tshark_missing()
{
    if (!program_present("tshark"))
        return "tshark is not installed";
    if (!program_present("text2pcap"))
        return "text2pcap is not installed";
    return {};
}

// Writes the blocks as UDP datagrams to port 8600 (text2pcap), runs tshark on them with
// the given arguments and returns what tshark printed in *output.
inline bool run_tshark(const std::vector<Octets>& blocks, const std::string& arguments,
                       std::string* output, std::string* error)
{
    char dir_template[] = "/tmp/catalex-tshark-XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) {
        *error = "cannot make a temporary folder";
        return false;
    }
    const std::string base(dir);
    const std::string dump = base + "/blocks.txt", pcap = base + "/blocks.pcap",
                      json = base + "/blocks.json";
    {
        // text2pcap's input: each packet's octets as hex lines, offsets restarting at 0.
        std::ofstream text(dump);
        char offset[24];
        for (const auto& b : blocks) {
            for (size_t i = 0; i < b.size(); i += 16) {
                std::snprintf(offset, sizeof offset, "%06zx ", i);
                const size_t n = std::min<size_t>(16, b.size() - i);
                text << offset << to_hex(b.data() + i, n) << "\n";
            }
        }
    }
    const std::string command = "text2pcap -q -u 8600,8600 '" + dump + "' '" + pcap +
                                "' >/dev/null 2>&1 && tshark -r '" + pcap + "' " + arguments +
                                " > '" + json + "' 2>/dev/null";
    const int rc = std::system(command.c_str());
    std::stringstream content;
    content << std::ifstream(json).rdbuf();
    std::remove(dump.c_str());
    std::remove(pcap.c_str());
    std::remove(json.c_str());
    rmdir(dir);
    if (rc != 0) {
        *error = "text2pcap or tshark failed: " + command;
        return false;
    }
    *output = content.str();
    return true;
}

// Dissects every block as its own datagram; out gets one view per block, in order.
// prefs are tshark preferences such as "asterix.i021_version:Version 2.4".
inline bool tshark_dissect(const std::vector<Octets>& blocks, const std::vector<std::string>& prefs,
                           std::vector<BlockView>* out, std::string* error)
{
    std::string arguments = "-T json -x -J asterix";
    for (const auto& p : prefs)
        arguments += " -o '" + p + "'";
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
        const Json* source = packet.find("_source");
        const Json* layers = source ? source->find("layers") : nullptr;
        const Json* asterix = layers ? layers->find("asterix") : nullptr;
        if (asterix == nullptr) {
            out->push_back({});
            continue;
        }
        std::vector<BlockView> views;
        blocks_of_layer(*asterix, &views);
        out->push_back(views.empty() ? BlockView{} : views.front());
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
