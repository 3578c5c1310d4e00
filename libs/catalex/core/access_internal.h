// Typed access adapters: every typed decoder returns its own structure and every typed
// encoder takes its own, so each item id gets a pair of adapters of one shape that the
// registry can store. An adapter checks the caller's buffer, calls one typed function,
// copies the value and stamps the item id; nothing else.
#ifndef CATALEX_CORE_ACCESS_INTERNAL_H
#define CATALEX_CORE_ACCESS_INTERNAL_H

#include "internal.h"

#include <cstring>

namespace catalex::access {

// The present flag of a typed value; a split says so by its valid flag.
template <typename Value>
uint8_t present_of(const Value& value)
{
    return value.present;
}
inline uint8_t present_of(const ast_subfields_t& value)
{
    return value.valid;
}

template <typename Value, Value (*Decode)(ast_dataitem_t)>
ast_dataitem_value_t decode(void* value, uint64_t size, ast_dataitem_t item)
{
    ast_dataitem_value_t result{0, static_cast<int32_t>(item.id), nullptr};
    if (value == nullptr || size < sizeof(Value) || item.valid != 1)
        return result;
    const Value decoded = Decode(item);
    std::memcpy(value, &decoded, sizeof(Value));
    result.value = value;
    result.present = present_of(decoded);
    return result;
}

template <typename Value, ast_dataitem_t (*Encode)(uint8_t*, size_t, const Value*)>
ast_dataitem_t encode(uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry)
{
    ast_dataitem_t result{destination, 0, static_cast<uint32_t>(entry.id), 0};
    if (entry.value == nullptr)
        return result;
    result = Encode(destination, static_cast<size_t>(size), static_cast<const Value*>(entry.value));
    result.id = static_cast<uint32_t>(entry.id);
    return result;
}

// The encoders whose scale depends on the item (the WGS-84 positions) get its id.
template <typename Value, ast_dataitem_t (*Encode)(uint8_t*, size_t, const Value*, uint32_t)>
ast_dataitem_t encode_for_item(uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry)
{
    ast_dataitem_t result{destination, 0, static_cast<uint32_t>(entry.id), 0};
    if (entry.value == nullptr)
        return result;
    result = Encode(destination, static_cast<size_t>(size), static_cast<const Value*>(entry.value),
                    static_cast<uint32_t>(entry.id));
    result.id = static_cast<uint32_t>(entry.id);
    return result;
}

} // namespace catalex::access

// ast_dataitem_<ccc>_<iii>_decode_ex from a typed decoder of value type `type`.
#define AST_DECODE_ADAPTER(ccc, iii, type, decoder)                                                \
    extern "C" CATALEX_API ast_dataitem_value_t ast_dataitem_##ccc##_##iii##_decode_ex(            \
        void* value, uint64_t size, ast_dataitem_t item)                                           \
    {                                                                                              \
        return catalex::access::decode<type, decoder>(value, size, item);                          \
    }

// ast_dataitem_<ccc>_<iii>_encode_ex from a typed encoder of value type `type`.
#define AST_ENCODE_ADAPTER(ccc, iii, type, encoder)                                                \
    extern "C" CATALEX_API ast_dataitem_t ast_dataitem_##ccc##_##iii##_encode_ex(                  \
        uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry)                           \
    {                                                                                              \
        return catalex::access::encode<type, encoder>(destination, size, entry);                   \
    }

// Same, for an encoder that also takes the item id.
#define AST_ENCODE_ADAPTER_FOR_ITEM(ccc, iii, type, encoder)                                       \
    extern "C" CATALEX_API ast_dataitem_t ast_dataitem_##ccc##_##iii##_encode_ex(                  \
        uint8_t* destination, uint64_t size, ast_dataitem_entry_t entry)                           \
    {                                                                                              \
        return catalex::access::encode_for_item<type, encoder>(destination, size, entry);          \
    }

// Both adapters of an item bound to the common typed item `name`
// (ast_dataitem_<name>_t, _decode, _encode).
#define AST_COMMON_ADAPTERS(ccc, iii, name)                                                        \
    AST_DECODE_ADAPTER(ccc, iii, ast_dataitem_##name##_t, ast_dataitem_##name##_decode)            \
    AST_ENCODE_ADAPTER(ccc, iii, ast_dataitem_##name##_t, ast_dataitem_##name##_encode)

// The decode adapter alone, for common typed items decoded but not encoded.
#define AST_COMMON_DECODE_ADAPTER(ccc, iii, name)                                                  \
    AST_DECODE_ADAPTER(ccc, iii, ast_dataitem_##name##_t, ast_dataitem_##name##_decode)

// The decode adapter of a compound item delivered as its split (ast_subfields_t).
#define AST_SUBFIELDS_DECODE_ADAPTER(ccc, iii)                                                     \
    AST_DECODE_ADAPTER(ccc, iii, ast_subfields_t, ast_dataitem_subfields_decode)

// Summary writers that take only the text (REF, SPF, RFS) in the registry's shape.
#define AST_TEXT_ONLY_SUMMARY(name)                                                                \
    inline void ast_##name##_summary_of_item(char* buffer, size_t size, ast_dataitem_t)            \
    {                                                                                              \
        ast_dataitem_##name##_get_summary(buffer, size);                                           \
    }

namespace catalex::access {
AST_TEXT_ONLY_SUMMARY(reserved_expansion_field)
AST_TEXT_ONLY_SUMMARY(special_purpose_field)
AST_TEXT_ONLY_SUMMARY(random_field_sequencing)
} // namespace catalex::access

#endif
