// The record level of a category module as data: one row per member of the flat
// structure (item number, the decoder that fills it, whether assembly carries it). The
// getters' first-item search, the disassembly walk and the assembly request are the same
// for every category and live here once.
#ifndef CATALEX_CORE_FLAT_RECORD_H
#define CATALEX_CORE_FLAT_RECORD_H

#include "internal.h"
#include "items_inline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace catalex::flat {

// The first item of the id in record order, null when the record has none (or is not
// valid).
inline const ast_dataitem_t* first_item(const ast_datarecord_t& record, uint32_t id)
{
    if (record.valid != 1)
        return nullptr;
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i)
        if (record.items[i].id == id)
            return &record.items[i];
    return nullptr;
}

// The typed value of the record's first item of the id; present 0 without one.
template <auto Decode>
auto first_value(const ast_datarecord_t& record, uint32_t id)
{
    const ast_dataitem_t* item = first_item(record, id);
    decltype(Decode(ast_dataitem_t{})) value{};
    if (item != nullptr)
        value = Decode(*item);
    return value;
}

inline ast_sacsic_t sacsic_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_data_source_identifier_decode>(record, id);
    if (!v.present)
        return {0, -1, -1};
    return {1, static_cast<int>(v.sac), static_cast<int>(v.sic)};
}

inline ast_timeofday_t timeofday_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_time_of_day_decode>(record, id);
    if (!v.present)
        return {0, 0, 0, 0, 0};
    return {1, static_cast<int>(v.hour), static_cast<int>(v.minute), static_cast<int>(v.second),
            static_cast<int>(v.millisecond)};
}

// Service messages: only the north marker (1) and sector crossing (2) mean the same in
// every category that carries them.
inline ast_msgtype_value_t service_msgtype_of(const ast_datarecord_t& record, uint32_t id)
{
    const auto v = first_value<ast_dataitem_message_type_decode>(record, id);
    if (v.present && v.message_type == 1)
        return {1, AST_MSGTYPE_NORTH};
    if (v.present && v.message_type == 2)
        return {1, AST_MSGTYPE_SECTOR};
    return {0, AST_MSGTYPE_UNKNOWN};
}

// The getter table of a service message category: SAC/SIC, time of day and message type.
constexpr ast_datarecord_getters_t
service_getters(decltype(ast_datarecord_getters_t::sacsic) sacsic,
                decltype(ast_datarecord_getters_t::timeofday) timeofday,
                decltype(ast_datarecord_getters_t::msgtype) msgtype)
{
    ast_datarecord_getters_t getters{};
    getters.sacsic = sacsic;
    getters.timeofday = timeofday;
    getters.msgtype = msgtype;
    return getters;
}

// How an item fills its member of the flat structure, and how that member becomes zero
// again. A fill finds its member zero or in its absent state (present 0, constants
// set): a large member may then set just its constants instead of clearing itself again.
template <typename Flat>
using FillFn = void (*)(Flat&, const ast_dataitem_t&);
template <typename Flat>
using Clear = void (*)(Flat&);

template <typename Flat>
struct Fill
{
    FillFn<Flat> fill = nullptr;
    Clear<Flat> clear = nullptr; // null for an item that writes no member
    bool overwrites = false;     // writes every field of the member, whatever it held
};

template <typename Flat, auto Field>
void clear_member(Flat& flat)
{
    std::memset(static_cast<void*>(&(flat.*Field)), 0, sizeof(flat.*Field));
}

// A compound member (present, the 35 subfield entries, the subfield count, the decoded
// groups) back to zero, for fills that write the entries up to the count and leave the
// others zero: only those entries and what follows the count are cleared.
template <typename Flat, auto Field>
void clear_compound(Flat& flat)
{
    auto& value = flat.*Field;
    using Value = std::remove_reference_t<decltype(value)>;
    const uint64_t used = std::min<uint64_t>(value.subfield_count, AST_MAX_SUBFIELDS);
    value.present = 0;
    std::memset(static_cast<void*>(value.subfields), 0, used * sizeof(ast_subfield_t));
    std::memset(static_cast<void*>(&value.subfield_count), 0,
                sizeof(Value) - offsetof(Value, subfield_count));
}

// A value handed back in registers (16 octets at most) leaves its padding as the
// registers held it: cleared, a structure reads the same octet for octet whichever way
// it was filled. Larger values are written in place by their decoders.
template <typename Value>
void clear_padding([[maybe_unused]] Value* value)
{
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
    if constexpr (sizeof(Value) <= 16)
        __builtin_clear_padding(value);
#endif
#endif
}

// The member Field, given the value Decode returns. The value is made in the member
// itself, not in a temporary copied over it.
// Flattened: a decoder the compiler sees is made in place, without a call or a copy of the
// item. A decoder with a store writes a well-formed item's fields straight into the member.
template <typename Flat, auto Field, auto Decode>
[[gnu::always_inline]] inline void fill_in_place(Flat& flat, const ast_dataitem_t& item)
{
    if constexpr (catalex::items::store<Decode> != nullptr) {
        if (catalex::items::store<Decode>(flat.*Field, item)) [[likely]]
            return;
    }
    constexpr auto decode = catalex::items::visible<Decode>;
    using Value = decltype(decode(item));
    auto* member = ::new (static_cast<void*>(&(flat.*Field))) Value(decode(item));
    clear_padding(member);
}

template <typename Flat, auto Field, auto Decode>
[[gnu::flatten]] void fill_by_value(Flat& flat, const ast_dataitem_t& item)
{
    fill_in_place<Flat, Field, Decode>(flat, item);
}

template <typename Flat, auto Field, auto Decode>
constexpr Fill<Flat> by_value = {fill_by_value<Flat, Field, Decode>, clear_member<Flat, Field>,
                                 true};

// A category's fills by item number. Each member gets one bit of the structure's
// `written` mask (items that fill the same member share it), so that a disassembly into
// a structure that held an earlier record clears only the members that record wrote.
// Not constexpr: a table that reaches it does not compile.
inline void more_members_than_mask_bits()
{
    __builtin_trap();
}

template <typename Flat>
struct Fills
{
    // What the walk needs of an item number, side by side: the fill and its member's
    // bit (zero for an item that writes no member).
    struct Slot
    {
        FillFn<Flat> fill = nullptr;
        uint64_t mask = 0;
    };
    std::array<Slot, 1000> slot{};
    std::array<Clear<Flat>, 64> clear{};
    uint64_t members = 0;     // the bits in use
    uint64_t overwritten = 0; // members whose fill needs no clearing before it
    uint64_t clear_first = 0; // members cleared before their first fill: the others

    constexpr void add(unsigned item, Fill<Flat> f)
    {
        slot[item] = {f.fill, 0};
        if (f.clear == nullptr)
            return;
        unsigned b = 0;
        while (b < clear.size() && clear[b] != nullptr && clear[b] != f.clear)
            ++b;
        if (b == clear.size())
            more_members_than_mask_bits();
        const uint64_t mask = uint64_t{1} << b;
        // A member two items fill is cleared first unless both fills overwrite it.
        if (f.overwrites && (clear[b] == nullptr || (overwritten & mask)))
            overwritten |= mask;
        else
            overwritten &= ~mask;
        clear[b] = f.clear;
        slot[item].mask = mask;
        members |= mask;
        clear_first = members & ~overwritten;
    }
};

// The disassembly of every category: each item of a valid record of the category fills
// its member in record order (the later of two items of one id wins) and valid becomes
// 1; another category or an invalid record leaves it zero. Items without a fill go to
// unmapped(id). The structure must hold zeros or an earlier result: the members that
// result wrote (its `written` mask) and this record does not are cleared, so members of
// items the record lacks are zero without rewriting the kilobytes of members that no
// record of the feed carries. Inlined into each category's entry points, where the
// category and its table are constants.
// A category may fill its frequent items itself, inline in its walk: `fill_inline` returns
// false for an item it leaves to the table. It keeps the table's bits with inline_step.
struct NoInlineFills
{
    template <typename Flat>
    bool operator()(Flat&, uint32_t, const ast_dataitem_t&, uint64_t&, uint64_t&) const
    {
        return false;
    }
};

// The bookkeeping of item Number before its inline fill, as the walk does it for a table
// fill, with the member's bit a constant: a member its fill overwrites is never cleared.
template <typename Flat, const Fills<Flat>& F, unsigned Number>
[[gnu::always_inline]] inline void inline_step(Flat& flat, uint64_t& written, uint64_t& pending)
{
    constexpr uint64_t mask = F.slot[Number].mask;
    static_assert(F.slot[Number].fill != nullptr && mask != 0);
    written |= mask;
    if constexpr ((F.clear_first & mask) != 0) {
        if ((pending & mask) != 0) {
            F.clear[static_cast<unsigned>(__builtin_ctzll(mask))](flat);
            pending &= ~mask;
        }
    }
}

// Item Number filled inline by Decode into Field, the same fill as the table's.
template <typename Flat, const Fills<Flat>& F, unsigned Number, auto Field, auto Decode>
[[gnu::always_inline]] inline void inline_fill(Flat& flat, const ast_dataitem_t& item,
                                               uint64_t& written, uint64_t& pending)
{
    static_assert(F.slot[Number].fill == &fill_by_value<Flat, Field, Decode>);
    inline_step<Flat, F, Number>(flat, written, pending);
    fill_in_place<Flat, Field, Decode>(flat, item);
}

template <typename Flat, typename Unmapped, typename Inline = NoInlineFills>
[[gnu::always_inline]] inline void refill(Flat& flat, const ast_datarecord_t& record, int category,
                                          const Fills<Flat>& fills, Unmapped unmapped,
                                          Inline fill_inline = {})
{
    uint64_t dirty = flat.written;
    // Bits no disassembly sets: memory that never held a result.
    if ((dirty & ~fills.members) != 0) [[unlikely]] {
        std::memset(static_cast<void*>(&flat), 0, sizeof flat);
        dirty = 0;
    }
    flat.valid = 0;
    uint64_t written = 0;
    // Members of the earlier result to clear before this record's first fill of them.
    uint64_t pending = dirty & fills.clear_first;
    const bool ours = record.valid == 1 && record.category == category;
    const uint64_t count =
        ours ? std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD) : 0;
    const uint32_t base = static_cast<uint32_t>(category) * 1000;
    const ast_dataitem_t* item = record.items;
    const ast_dataitem_t* const end = item + count;
    if constexpr (requires {
                      fill_inline.prefix(flat, item, end, base, written, pending, unmapped);
                  })
        item = fill_inline.prefix(flat, item, end, base, written, pending, unmapped);
    for (; item != end; ++item) {
        const uint32_t number = item->id - base;
        if (fill_inline(flat, number, *item, written, pending))
            continue;
        if (number >= 1000 || fills.slot[number].fill == nullptr) [[unlikely]] {
            unmapped(item->id);
            continue;
        }
        const typename Fills<Flat>::Slot& slot = fills.slot[number];
        written |= slot.mask;
        if ((slot.mask & pending) != 0) {
            fills.clear[static_cast<unsigned>(__builtin_ctzll(slot.mask))](flat);
            pending &= ~slot.mask;
        }
        slot.fill(flat, *item);
    }
    for (dirty &= ~written; dirty != 0; dirty &= dirty - 1)
        fills.clear[static_cast<unsigned>(__builtin_ctzll(dirty))](flat);
    flat.written = written;
    flat.valid = ours ? 1 : 0;
}

// The by-value forms: the same on a structure cleared whole.
template <typename Flat, typename Unmapped>
void disassemble_into(Flat& flat, const ast_datarecord_t& record, int category,
                      const Fills<Flat>& fills, Unmapped unmapped)
{
    std::memset(static_cast<void*>(&flat), 0, sizeof flat);
    refill(flat, record, category, fills, unmapped);
}

// A category's members as a list of types: item Number filled by Decode into Field. The
// list gives both the fill table and a walk that makes every decoder inline in a switch
// over the item numbers (the compiler turns the chain of comparisons into one).
template <unsigned Number, auto Field, auto Decode>
struct Row
{
};

template <unsigned Number, auto Field, auto Decode>
constexpr unsigned number_of(Row<Number, Field, Decode>)
{
    return Number;
}

// Item number -> the row's position in the list, counted from 1; 0 for a number without
// a row.
template <typename... Rows>
constexpr std::array<uint8_t, 1000> positions_of()
{
    static_assert(sizeof...(Rows) < 255);
    std::array<uint8_t, 1000> out{};
    uint8_t position = 0;
    ((out[number_of(Rows{})] = ++position), ...);
    return out;
}

template <typename Flat, typename... Rows>
struct RowList
{
    template <unsigned Number, auto Field, auto Decode>
    static constexpr void add(Fills<Flat>& out, Row<Number, Field, Decode>)
    {
        out.add(Number, by_value<Flat, Field, Decode>);
    }

    static constexpr Fills<Flat> fills()
    {
        Fills<Flat> out;
        (add(out, Rows{}), ...);
        return out;
    }

    // The inline walk's step for the fills F made of this list. An item number goes
    // through a table to its row's position in the list, so that the rows are a dense
    // switch (one indirect jump) rather than a search over sparse item numbers.
    template <const Fills<Flat>& F>
    struct Inline
    {
        static constexpr std::array<uint8_t, 1000> kPosition = positions_of<Rows...>();

        template <size_t Position, unsigned Number, auto Field, auto Decode>
        [[gnu::always_inline]] static bool one(Row<Number, Field, Decode>, Flat& flat,
                                               unsigned position, const ast_dataitem_t& item,
                                               uint64_t& written, uint64_t& pending)
        {
            if (position != Position)
                return false;
            inline_fill<Flat, F, Number, Field, Decode>(flat, item, written, pending);
            return true;
        }

        template <size_t... Positions>
        [[gnu::always_inline]] static bool any(std::index_sequence<Positions...>, Flat& flat,
                                               unsigned position, const ast_dataitem_t& item,
                                               uint64_t& written, uint64_t& pending)
        {
            return (one<Positions + 1>(Rows{}, flat, position, item, written, pending) || ...);
        }

        [[gnu::always_inline]] bool operator()(Flat& flat, uint32_t number,
                                               const ast_dataitem_t& item, uint64_t& written,
                                               uint64_t& pending) const
        {
            if (number >= kPosition.size())
                return false;
            return any(std::index_sequence_for<Rows...>{}, flat, kPosition[number], item, written,
                       pending);
        }
    };
};

// The walk of a record in the order of a profile's FRNs: Order lists the item numbers
// of the category's profile (a number without a row is an item without a member). Each
// FRN's item is taken when it is the record's next item: two instructions for an FRN the
// record lacks instead of a search for every item it has. A record in another order goes
// on from its first item out of that order through the table.
template <typename Flat, const Fills<Flat>& F, typename List, unsigned... Order>
struct InOrder;

template <typename Flat, const Fills<Flat>& F, typename... Rows, unsigned... Order>
struct InOrder<Flat, F, RowList<Flat, Rows...>, Order...>
{
    static constexpr std::array<uint8_t, 1000> kPosition = positions_of<Rows...>();

    template <unsigned Number, auto Field, auto Decode>
    [[gnu::always_inline]] static void fill_row(Row<Number, Field, Decode>, Flat& flat,
                                                const ast_dataitem_t& item, uint64_t& written,
                                                uint64_t& pending)
    {
        inline_fill<Flat, F, Number, Field, Decode>(flat, item, written, pending);
    }

    // True once the record's last item is taken: the FRNs after it are not looked at.
    template <unsigned Number, typename Unmapped>
    [[gnu::always_inline]] static bool
    take(Flat& flat, const ast_dataitem_t*& item, const ast_dataitem_t* end, uint32_t& id,
         uint32_t base, uint64_t& written, uint64_t& pending, Unmapped& unmapped)
    {
        static_assert(Number < 1000);
        if (id != base + Number)
            return false;
        constexpr unsigned position = kPosition[Number];
        if constexpr (position == 0)
            unmapped(id);
        else
            fill_row(std::tuple_element_t<position - 1, std::tuple<Rows...>>{}, flat, *item,
                     written, pending);
        ++item;
        if (item == end)
            return true;
        id = item->id;
        return false;
    }

    template <typename Unmapped>
    [[gnu::always_inline]] const ast_dataitem_t*
    prefix(Flat& flat, const ast_dataitem_t* item, const ast_dataitem_t* end, uint32_t base,
           uint64_t& written, uint64_t& pending, Unmapped& unmapped) const
    {
        if (item == end)
            return item;
        uint32_t id = item->id;
        (take<Order>(flat, item, end, id, base, written, pending, unmapped) || ...);
        return item;
    }

    bool operator()(Flat&, uint32_t, const ast_dataitem_t&, uint64_t&, uint64_t&) const
    {
        return false;
    }
};

// The `_into` forms: a null record clears the structure, a null structure gives null.
template <typename Flat, typename Unmapped, typename Inline = NoInlineFills>
[[gnu::always_inline]] inline Flat* refill_at(const ast_datarecord_t* record, Flat* flat,
                                              int category, const Fills<Flat>& fills,
                                              Unmapped unmapped, Inline fill_inline = {})
{
    if (flat == nullptr)
        return nullptr;
    if (record == nullptr) {
        std::memset(static_cast<void*>(flat), 0, sizeof *flat);
        return flat;
    }
    refill(*flat, *record, category, fills, unmapped, fill_inline);
    return flat;
}

// One member of a flat structure.
template <typename Flat>
struct Member
{
    uint16_t item; // item number
    Fill<Flat> fill;
    bool assembled; // carried by the assembly
    const uint8_t* (*present)(const Flat&);
    const void* (*value)(const Flat&);
};

// The member Field, filled by Decode.
template <typename Flat, auto Field, auto Decode>
constexpr Member<Flat> member(uint16_t item, bool assembled)
{
    return {item, by_value<Flat, Field, Decode>, assembled,
            [](const Flat& flat) { return &(flat.*Field).present; },
            [](const Flat& flat) -> const void* { return &(flat.*Field); }};
}

// The fills of a member table.
template <typename Flat, size_t N>
constexpr Fills<Flat> fills_of(const Member<Flat> (&members)[N])
{
    Fills<Flat> out;
    for (const Member<Flat>& m : members)
        out.add(m.item, m.fill);
    return out;
}

// An item without a member is logged, by default at DEBUG: on a live feed of target
// reports every record of a site profile carries one, and a warning per record would
// drown the log.
inline auto unmapped_at(int log_level)
{
    return [log_level](uint32_t id) {
        if (!ast_log_enabled())
            return;
        char text[10];
        ast_log(log_level, "Failed to disassemble dataitem : %s.",
                ast_dataitem_type_to_str(text, sizeof text, id));
    };
}

template <typename Flat>
Flat disassemble(const ast_datarecord_t& record, int category, const Fills<Flat>& fills,
                 int log_level = AST_LOG_DEBUG)
{
    Flat flat;
    disassemble_into(flat, record, category, fills, unmapped_at(log_level));
    return flat;
}

// Encodes the present members that assembly carries, in member order; the record
// encoder writes them in the profile's FRN order.
template <typename Flat, size_t N>
ast_datarecord_t assemble(uint8_t* buffer, size_t size, const Flat& flat, ast_uap_t uap,
                          int category, const Member<Flat> (&members)[N])
{
    static_assert(N <= AST_MAX_ITEMS_PER_RECORD);
    ast_datarecord_request_t request;
    request.category = category;
    request.uap = uap;
    request.entry_count = 0;
    for (const Member<Flat>& m : members) {
        if (!m.assembled || *m.present(flat) != 1)
            continue;
        request.entries[request.entry_count++] = ast_dataitem_entry_t{
            1, static_cast<int32_t>(category * 1000 + m.item), const_cast<void*>(m.value(flat))};
    }
    return ast_datarecord_encode(buffer, size, &request);
}

} // namespace catalex::flat

#endif
