// User application profiles: which item stands at each field reference number (FRN)
// of a record's FSPEC. FRN 1 is bit 8 of the first FSPEC octet, FRN 7 its bit 2; bit 1
// of every FSPEC octet is the FX bit that says another octet follows. The same
// category may have several profiles (editions, site variants), so the profile is an
// argument of every decode and encode.
#include "registry_internal.h"

#include <cstddef>

namespace {

// Item numbers as the category layouts print them (leading zeros dropped, since 010
// would be octal here). kSpare marks a spare FRN; 997 to 999 are RFS, REF and SPF;
// 901 to 912 and 951 are the library's own ids of other editions and site items.
constexpr uint16_t kSpare = 0xFFFF;
constexpr uint16_t RFS = AST_ITEM_RFS;
constexpr uint16_t REF = AST_ITEM_REF;
constexpr uint16_t SPF = AST_ITEM_SPF;

struct frn_table_t
{
    int max_frn; // what encoding walks; decoding may reach FRNs beyond it
    const uint16_t* items;
    unsigned count;
    const char* undefined; // log format for an FRN outside the table; null: say nothing
    bool log_frn_zero;
};

template <std::size_t N>
constexpr frn_table_t frn_table(int max_frn, const uint16_t (&items)[N],
                                const char* undefined = nullptr, bool log_frn_zero = false)
{
    return {max_frn, items, static_cast<unsigned>(N), undefined, log_frn_zero};
}

uint32_t item_at(const frn_table_t& table, int category, unsigned frn)
{
    if (frn == 0 || frn > table.count) {
        if (table.undefined != nullptr && (frn != 0 || table.log_frn_zero))
            ast_log(AST_LOG_CRITICAL, table.undefined, static_cast<int>(frn));
        return 0;
    }
    const uint16_t number = table.items[frn - 1];
    return number == kSpare ? 0 : static_cast<uint32_t>(category) * 1000 + number;
}

// ---- the standard profile of every category ----

constexpr uint16_t kStd001[] = {10,  20,  161, 40, 42, 200, 70, 90, 141, 130, 131,
                                120, 170, 210, 50, 80, 100, 60, 30, SPF, RFS, 150};
constexpr uint16_t kStd002[] = {10, 0, 20, 30, 41, 50, 60, 70, 100, 90, 80, kSpare, SPF, RFS};
constexpr uint16_t kStd004[] = {10, 0,  15, 20,  40, 45,  60,  30,     170, 120, 70,
                                76, 74, 75, 100, 35, 171, 110, kSpare, REF, SPF};
constexpr uint16_t kStd008[] = {10, 0, 20, 36, 34, 40, 50, 90, 100, 110, 120, 38, SPF, RFS};
constexpr uint16_t kStd010[] = {10,  0,   20,  140, 41,  40,     42,  200, 202, 161,
                                170, 60,  220, 245, 250, 300,    90,  91,  270, 550,
                                310, 500, 280, 131, 210, kSpare, SPF, REF};
constexpr uint16_t kStd015[] = {10,  0,   15,  20,  30,  145, 161, 170, 50,  270, 300, 400, 600,
                                601, 602, 603, 604, 605, 480, 625, 626, 627, 628, 630, 631};
constexpr uint16_t kStd016[] = {10, 15, 0, 140, 200, 300, 400, 405, 410, 420};
constexpr uint16_t kStd019[] = {10,  0,   140, 550,    551,    552, 553,
                                600, 610, 620, kSpare, kSpare, REF, SPF};
constexpr uint16_t kStd020[] = {10,  20,  140, 41,  42,  161, 170, 70,  202, 90,
                                100, 220, 245, 110, 105, 210, 300, 310, 500, 400,
                                250, 230, 260, 30,  55,  50,  REF, SPF};
constexpr uint16_t kStd023[] = {10,  0,   15,     70,     100,    101, 200,
                                110, 120, kSpare, kSpare, kSpare, REF, SPF};
constexpr uint16_t kStd034[] = {10, 0, 30, 20, 41, 50, 60, 70, 100, 110, 120, 90, REF, SPF};
constexpr uint16_t kStd048[] = {10,  140, 20, 40,  70,  90,  130, 220, 240, 250, 161, 42, 200, 170,
                                210, 30,  80, 100, 110, 120, 230, 260, 55,  50,  65,  60, SPF, REF};
constexpr uint16_t kStd062[] = {10,  kSpare, 15,     70,     105,    100,    185, 210, 60,
                                245, 380,    40,     80,     290,    200,    295, 136, 130,
                                135, 220,    390,    270,    300,    110,    120, 510, 500,
                                340, kSpare, kSpare, kSpare, kSpare, kSpare, REF, SPF};
constexpr uint16_t kStd063[] = {10, 15, 30, 50, 60, 70, 80, 81, 90, 91, 92, kSpare, REF, SPF};
constexpr uint16_t kStd065[] = {10,     0,      15,     30,     20,     40,  50,
                                kSpare, kSpare, kSpare, kSpare, kSpare, REF, SPF};
constexpr uint16_t kStd240[] = {10, 0, 20, 30, 40, 41, 48, 49, 50, 51, 52, 140, REF, SPF};

// ---- CAT021 (ADS-B target reports) by edition ----

constexpr uint16_t kCat021v023[] = {
    10,  903, 30,     130,    80,     140,    905,    906,    230,    145, 150, 151,
    152, 909, 910,    911,    165,    170,    95,     32,     908,    20,  220, 146,
    148, 110, kSpare, kSpare, kSpare, kSpare, kSpare, kSpare, kSpare, REF, SPF};
constexpr uint16_t kCat021v026[] = {10,  903, 30,  902, 80,  140, 905, 906, 230, 145,
                                    150, 151, 152, 909, 910, 911, 165, 170, 95,  32,
                                    908, 20,  220, 146, 148, 110, 70,  904};
// Editions 2.x carry I021/165 as two fixed octets (track angle rate) where the older
// editions have an FX-extended rate of turn: 912 gives it a size rule of its own.
constexpr uint16_t kCat021v21[] = {10,  40,  161,    15,     71,     130,    131,    72,  150, 151,
                                   80,  73,  74,     75,     76,     140,    90,     210, 70,  230,
                                   145, 152, 200,    155,    157,    160,    912,    77,  170, 20,
                                   220, 146, 148,    110,    16,     8,      907,    132, 250, 260,
                                   400, 295, kSpare, kSpare, kSpare, kSpare, kSpare, REF, SPF};
constexpr uint16_t kCat021v27[] = {10,  40,  161,    15,     71,     130,    131,    72,  150, 151,
                                   80,  73,  74,     75,     76,     140,    90,     210, 70,  230,
                                   145, 152, 200,    155,    157,    160,    912,    77,  170, 20,
                                   220, 146, 148,    110,    16,     8,      271,    132, 250, 260,
                                   400, 295, kSpare, kSpare, kSpare, kSpare, kSpare, REF, SPF};

constexpr frn_table_t kCat021Ver023 =
    frn_table(26, kCat021v023, "UAP ADS-B v0.23: Undefined FRN %d", true);
constexpr frn_table_t kCat021Ver026 =
    frn_table(28, kCat021v026, "UAP ADS-B v0.26: Undefined FRN %d", true);
constexpr frn_table_t kCat021Ver21 =
    frn_table(49, kCat021v21, "UAP ADS-B v2.1: Undefined FRN %d", true);
constexpr frn_table_t kCat021Ver27 =
    frn_table(49, kCat021v27, "UAP ADS-B v2.7: Undefined FRN %d", true);

constexpr frn_table_t kStandard[] = {
    frn_table(21, kStd001, "UAP CAT001: Undefined FRN %d"),
    frn_table(14, kStd002, "UAP CAT002: Undefined FRN %d"),
    frn_table(21, kStd004, "UAP CAT004: Undefined FRN %d"),
    frn_table(14, kStd008, "UAP CAT008: Undefined FRN %d"),
    frn_table(28, kStd010, "UAP CAT010: Undefined FRN %d"),
    frn_table(25, kStd015, "UAP CAT015: Undefined FRN %d"),
    frn_table(10, kStd016, "UAP CAT016: Undefined FRN %d"),
    frn_table(14, kStd019, "UAP CAT019: Undefined FRN %d"),
    frn_table(28, kStd020, "UAP CAT020: Undefined FRN %d"),
    kCat021Ver026,
    frn_table(14, kStd023, "UAP CAT023: Undefined FRN %d"),
    frn_table(14, kStd034, "UAP CAT034: Undefined FRN %d"),
    frn_table(28, kStd048, "UAP CAT048: Undefined FRN %d"),
    frn_table(35, kStd062, "UAP CAT062: Undefined FRN %d"),
    frn_table(14, kStd063, "UAP CAT063: Undefined FRN %d"),
    frn_table(14, kStd065, "UAP CAT065: Undefined FRN %d"),
    frn_table(14, kStd240, "UAP CAT240: Undefined FRN %d"),
};

// Category number -> position in kStandard + 1 (0: not a category of the profiles).
constexpr std::array<uint8_t, 256> kStandardIndex = [] {
    constexpr int categories[] = {1, 2, 4, 8, 10, 15, 16, 19, 20, 21, 23, 34, 48, 62, 63, 65, 240};
    static_assert(std::size(categories) == std::size(kStandard));
    std::array<uint8_t, 256> index{};
    for (std::size_t i = 0; i < std::size(categories); ++i)
        index[categories[i]] = static_cast<uint8_t>(i + 1);
    return index;
}();

const frn_table_t* standard_table(int category)
{
    if (category < 0 || category > 255 || kStandardIndex[category] == 0)
        return nullptr;
    return &kStandard[kStandardIndex[category] - 1];
}

int standard_max_frn(int category)
{
    const frn_table_t* table = standard_table(category);
    return table != nullptr ? table->max_frn : 0;
}

uint32_t standard_get_dataitem(int category, unsigned frn)
{
    const frn_table_t* table = standard_table(category);
    if (table == nullptr) {
        ast_log(AST_LOG_CRITICAL, "UAP STD: Unknown category %d", category);
        return 0;
    }
    return item_at(*table, category, frn);
}

// ---- site profiles: their own tables, silent outside them ----

constexpr uint16_t kAsr10ss001[] = {10,  20,  161,    40,     kSpare, 200, 70, 90,
                                    141, 901, kSpare, kSpare, 170,    902, 50};
constexpr uint16_t kAsr10ss002[] = {10, 0, 20, 30, kSpare, 901};
constexpr uint16_t kAsr10ssMk2001[] = {10,  20,  161,    40,     kSpare, 200, 70, 90,
                                       141, 903, kSpare, kSpare, 170,    904, 50};
constexpr uint16_t kAsr10ssMk2002[] = {10, 0, 20, 30, kSpare, 902};
constexpr uint16_t kPlot001[] = {10,  20, 40, 70,  90,     130,    141,    50,     120, 131, 80,
                                 100, 60, 30, 150, kSpare, kSpare, kSpare, kSpare, SPF, RFS};
constexpr uint16_t kThales021[] = {10,  903, 30,  130, 80,  140, 905, 906, 230, 145,
                                   150, 151, 152, 155, 157, 160, 165, 170, 95,  32,
                                   200, 20,  220, 146, 148, 110, 904, 70};

// A profile that owns one or two categories and hands every other one to STANDARD.
struct override_t
{
    int category;
    frn_table_t table;
};

template <const override_t* Overrides, std::size_t N>
struct site_profile
{
    static const frn_table_t* own(int category)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (Overrides[i].category == category)
                return &Overrides[i].table;
        return nullptr;
    }
    static int max_frn(int category)
    {
        const frn_table_t* table = own(category);
        return table != nullptr ? table->max_frn : standard_max_frn(category);
    }
    static uint32_t get_dataitem(int category, unsigned frn)
    {
        const frn_table_t* table = own(category);
        return table != nullptr ? item_at(*table, category, frn)
                                : standard_get_dataitem(category, frn);
    }
    static constexpr ast_uap_t uap{max_frn, get_dataitem};
};

constexpr override_t kAsr10ss[] = {{1, frn_table(15, kAsr10ss001)}, {2, frn_table(6, kAsr10ss002)}};
constexpr override_t kAsr10ssMk2[] = {{1, frn_table(15, kAsr10ssMk2001)},
                                      {2, frn_table(6, kAsr10ssMk2002)}};
constexpr override_t kCat001Plot[] = {{1, frn_table(21, kPlot001)}};
constexpr override_t kVer023[] = {{21, kCat021Ver023}};
constexpr override_t kVer21[] = {{21, kCat021Ver21}};
constexpr override_t kVer27[] = {{21, kCat021Ver27}};
constexpr override_t kThales[] = {{21, frn_table(28, kThales021)}};

// MANAGAIR adds its custom item 951 at CAT001 FRN 5 (in place of I001/042) and FRN 23,
// and at CAT002 FRN 23; every other FRN, logged or not, is STANDARD's answer (CAT001
// FRN 22 is I001/150 there too).
int managair_max_frn(int category)
{
    return category == 1 || category == 2 ? 23 : standard_max_frn(category);
}

uint32_t managair_get_dataitem(int category, unsigned frn)
{
    if (category == 1 && (frn == 5 || frn == 23))
        return 1951;
    if (category == 2 && frn == 23)
        return 2951;
    return standard_get_dataitem(category, frn);
}

} // namespace

extern "C" {

const ast_uap_t AST_UAP_STANDARD = {standard_max_frn, standard_get_dataitem};
const ast_uap_t AST_UAP_ASR10SS = site_profile<kAsr10ss, std::size(kAsr10ss)>::uap;
const ast_uap_t AST_UAP_ASR10SS_MK2 = site_profile<kAsr10ssMk2, std::size(kAsr10ssMk2)>::uap;
const ast_uap_t AST_UAP_CAT001_PLOT = site_profile<kCat001Plot, std::size(kCat001Plot)>::uap;
const ast_uap_t AST_UAP_CAT021_VER023 = site_profile<kVer023, std::size(kVer023)>::uap;
// Edition 0.26 is the standard profile's CAT021.
const ast_uap_t AST_UAP_CAT021_VER026 = {standard_max_frn, standard_get_dataitem};
const ast_uap_t AST_UAP_CAT021_VER21 = site_profile<kVer21, std::size(kVer21)>::uap;
const ast_uap_t AST_UAP_CAT021_VER27 = site_profile<kVer27, std::size(kVer27)>::uap;
const ast_uap_t AST_UAP_MANAGAIR = {managair_max_frn, managair_get_dataitem};
const ast_uap_t AST_UAP_THALES = site_profile<kThales, std::size(kThales)>::uap;

int ast_uap_max_frn(ast_uap_t uap, int category)
{
    return uap.max_frn != nullptr ? uap.max_frn(category) : 0;
}

uint32_t ast_uap_get_dataitem(ast_uap_t uap, int category, unsigned frn)
{
    return uap.get_dataitem != nullptr ? uap.get_dataitem(category, frn) : 0;
}

} // extern "C"
