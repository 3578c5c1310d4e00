// Typed access and compound-item splits over any octets. The first two octets pick an
// item id among every id that decodes (compound items among them), the third a text
// size; the rest is the item. The split must stay inside the item, texts must stay
// terminated inside their buffer, and a decoded value must go back through the
// encoder without a write past the output.
#include "catalex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const std::vector<uint32_t>& decodable_ids()
{
    static const std::vector<uint32_t> ids = [] {
        std::vector<uint32_t> out;
        for (uint32_t category :
             {1u, 2u, 4u, 8u, 10u, 15u, 16u, 19u, 20u, 21u, 23u, 34u, 48u, 62u, 63u, 65u, 240u})
            for (uint32_t number = 0; number < 1000; ++number)
                if (ast_dataitem_get_capabilities(category * 1000 + number) != 0 ||
                    ast_dataitem_subfields_get_number(category * 1000 + number) != 0)
                    out.push_back(category * 1000 + number);
        return out;
    }();
    return ids;
}

void check_text(const char* text, size_t size)
{
    if (size > 0 && std::memchr(text, '\0', size) == nullptr)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const std::vector<uint32_t>& ids = decodable_ids();
    const uint32_t id = ids[(size_t(data[0]) << 8 | data[1]) % ids.size()];
    const uint8_t pick = data[2];
    const size_t text_size = (pick & 0x80) ? 16384 : pick;
    // The item in a buffer of its own size, so that a read past it is caught.
    const size_t length = size - 3;
    std::vector<uint8_t> octets(data + 3, data + size);
    const ast_dataitem_t item{octets.data(), length, id, 1};

    const ast_subfields_t split = ast_dataitem_subfields_decode(item);
    if (split.count > AST_MAX_SUBFIELDS)
        __builtin_trap();
    for (uint64_t i = 0; split.valid && i < split.count; ++i) {
        const ast_subfield_t& s = split.subfields[i];
        if (s.present && (s.data < octets.data() || s.data + s.length > octets.data() + length))
            __builtin_trap();
    }

    static char text[16384];
    ast_dataitem_subfields_get_summary(text, text_size, item);
    check_text(text, text_size);
    ast_dataitem_subfields_get_detail_html(text, text_size, item);
    check_text(text, text_size);
    ast_dataitem_get_summary(text, text_size, item);
    check_text(text, text_size);
    ast_dataitem_get_detail_html(text, text_size, item);
    check_text(text, text_size);
    if (split.valid && split.count > 0) {
        const uint32_t subfield = split.subfields[pick % split.count].id;
        ast_subfield_get_summary(text, text_size, item, subfield);
        check_text(text, text_size);
        ast_subfield_get_detail_html(text, text_size, item, subfield);
        check_text(text, text_size);
        ast_subfield_get_bin_html(text, text_size, split.subfields[pick % split.count]);
        check_text(text, text_size);
    }

    // Decoded value back through the encoder: never beyond the output it is given.
    alignas(16) static uint8_t value[65536];
    const ast_dataitem_value_t v = ast_dataitem_decode(value, sizeof value, item);
    if (v.present && v.value != value)
        __builtin_trap();
    if (v.present) {
        static uint8_t out[4096 + 16];
        std::memset(out, 0xA5, sizeof out);
        const ast_dataitem_t written = ast_dataitem_encode(out, 4096, v);
        if (written.valid && written.length > 4096)
            __builtin_trap();
        for (size_t i = 4096; i < sizeof out; ++i)
            if (out[i] != 0xA5)
                __builtin_trap();
    }
    return 0;
}
