// CAT062 system track data: the registry rows of the category, one per item id.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI062_110[] = {
    {"SUM", fixed, 1}, {"PMN", fixed, 4}, {"POS", fixed, 6}, {"GA", fixed, 2},
    {"EM1", fixed, 2}, {"TOS", fixed, 1}, {"XP", fixed, 1},
};
constexpr ast_subfield_size_t kI062_290[] = {
    {"TRK", fixed, 1}, {"PSR", fixed, 1}, {"SSR", fixed, 1}, {"MDS", fixed, 1}, {"ADS", fixed, 2},
    {"ES", fixed, 1},  {"VDL", fixed, 1}, {"UAT", fixed, 1}, {"LOP", fixed, 1}, {"MLT", fixed, 1},
};
constexpr ast_subfield_size_t kI062_295[] = {
    {"MFL", fixed, 1}, {"MD1", fixed, 1}, {"MD2", fixed, 1}, {"MDA", fixed, 1}, {"MD4", fixed, 1},
    {"MD5", fixed, 1}, {"MHG", fixed, 1}, {"IAS", fixed, 1}, {"TAS", fixed, 1}, {"SAL", fixed, 1},
    {"FSS", fixed, 1}, {"TID", fixed, 1}, {"COM", fixed, 1}, {"SAB", fixed, 1}, {"ACS", fixed, 1},
    {"BVR", fixed, 1}, {"GVR", fixed, 1}, {"RAN", fixed, 1}, {"TAR", fixed, 1}, {"TAN", fixed, 1},
    {"GSP", fixed, 1}, {"VUN", fixed, 1}, {"MET", fixed, 1}, {"EMC", fixed, 1}, {"POS", fixed, 1},
    {"GAL", fixed, 1}, {"PUN", fixed, 1}, {"MB", fixed, 1},  {"IAR", fixed, 1}, {"MAC", fixed, 1},
    {"BPS", fixed, 1},
};
constexpr ast_subfield_size_t kI062_340[] = {
    {"SID", fixed, 2}, {"POS", fixed, 4}, {"HEI", fixed, 2},
    {"MDC", fixed, 2}, {"MDA", fixed, 2}, {"TYP", fixed, 1},
};
constexpr ast_subfield_size_t kI062_380[] = {
    {"ADR", fixed, 3}, {"ID", fixed, 6},  {"MHG", fixed, 2}, {"IAS", fixed, 2}, {"TAS", fixed, 2},
    {"SAL", fixed, 2}, {"FSS", fixed, 2}, {"TIS", fx, 1},    {"TID", rep, 15},  {"COM", fixed, 2},
    {"SAB", fixed, 2}, {"ACS", fixed, 7}, {"BVR", fixed, 2}, {"GVR", fixed, 2}, {"RAN", fixed, 2},
    {"TAR", fixed, 2}, {"TAN", fixed, 2}, {"GSP", fixed, 2}, {"VUN", fixed, 1}, {"MET", fixed, 8},
    {"EMC", fixed, 1}, {"POS", fixed, 6}, {"GAL", fixed, 2}, {"PUN", fixed, 1}, {"MB", rep, 8},
    {"IAR", fixed, 2}, {"MAC", fixed, 2}, {"BPS", fixed, 2},
};
constexpr ast_subfield_size_t kI062_390[] = {
    {"TAG", fixed, 2}, {"CSN", fixed, 7}, {"IFI", fixed, 4}, {"FCT", fixed, 1}, {"TAC", fixed, 4},
    {"WTC", fixed, 1}, {"DEP", fixed, 4}, {"DST", fixed, 4}, {"RDS", fixed, 3}, {"CFL", fixed, 2},
    {"CTL", fixed, 2}, {"TOD", rep, 4},   {"AST", fixed, 6}, {"STS", fixed, 1}, {"STD", fixed, 7},
    {"STA", fixed, 7}, {"PEM", fixed, 2}, {"PEC", fixed, 7},
};
constexpr ast_subfield_size_t kI062_500[] = {
    {"APC", fixed, 4}, {"COV", fixed, 2}, {"APW", fixed, 4}, {"AGA", fixed, 1},
    {"ABA", fixed, 1}, {"ATV", fixed, 2}, {"AA", fixed, 2},  {"ARC", fixed, 1},
};

constexpr ast_compound_layout_t kI062_110Layout = ast_compound_layout(kI062_110);
constexpr ast_compound_layout_t kI062_290Layout = ast_compound_layout(kI062_290);
constexpr ast_compound_layout_t kI062_295Layout = ast_compound_layout(kI062_295);
constexpr ast_compound_layout_t kI062_340Layout = ast_compound_layout(kI062_340);
constexpr ast_compound_layout_t kI062_380Layout = ast_compound_layout(kI062_380);
constexpr ast_compound_layout_t kI062_390Layout = ast_compound_layout(kI062_390);
constexpr ast_compound_layout_t kI062_500Layout = ast_compound_layout(kI062_500);

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_062_010_encode_ex,
     .decode_ex = ast_dataitem_062_010_decode_ex},
    {.item = 15,
     .get_size = ast_dataitem_get_size_fixed_1_byte,
     .get_summary = ast_dataitem_service_id_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_062_015_encode_ex,
     .decode_ex = ast_dataitem_062_015_decode_ex},
    {.item = 40,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_062_040_encode_ex,
     .decode_ex = ast_dataitem_062_040_decode_ex},
    {.item = 60,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_062_060_encode_ex,
     .decode_ex = ast_dataitem_062_060_decode_ex},
    {.item = 70,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_062_070_encode_ex,
     .decode_ex = ast_dataitem_062_070_decode_ex},
    {80, ast_dataitem_get_size_var_6_byte},
    {.item = 100,
     .get_size = ast_dataitem_get_size_fixed_6_byte,
     .get_summary = ast_dataitem_position_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_100_decode_ex},
    {.item = 105,
     .get_size = ast_dataitem_get_size_fixed_8_byte,
     .get_summary = ast_dataitem_position_wgs84_get_summary,
     .get_detail_html = ast_dataitem_position_wgs84_get_detail_html,
     .decode_ex = ast_dataitem_062_105_decode_ex},
    {.item = 110,
     .get_size = ast_dataitem_062_110_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_110Layout},
    {.item = 120,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_mode_3a_code_get_summary,
     .get_detail_html = ast_dataitem_mode_3a_code_get_detail_html,
     .encode_ex = ast_dataitem_062_120_encode_ex,
     .decode_ex = ast_dataitem_062_120_decode_ex},
    {130, ast_dataitem_get_size_fixed_2_byte},
    {135, ast_dataitem_get_size_fixed_2_byte},
    {136, ast_dataitem_get_size_fixed_2_byte},
    {.item = 185,
     .get_size = ast_dataitem_get_size_fixed_4_byte,
     .get_summary = ast_dataitem_velocity_cartesian_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_185_decode_ex},
    {200, ast_dataitem_get_size_fixed_1_byte},
    {210, ast_dataitem_get_size_fixed_2_byte},
    {220, ast_dataitem_get_size_fixed_2_byte},
    {.item = 245,
     .get_size = ast_dataitem_get_size_fixed_7_byte,
     .get_summary = ast_dataitem_target_id_get_summary,
     .get_detail_html = ast_dataitem_target_id_get_detail_html,
     .decode_ex = ast_dataitem_062_245_decode_ex},
    {270, ast_dataitem_get_size_var_3_byte},
    {.item = 290,
     .get_size = ast_dataitem_062_290_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_290Layout},
    {.item = 295,
     .get_size = ast_dataitem_062_295_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_295Layout},
    {300, ast_dataitem_get_size_fixed_1_byte},
    {.item = 340,
     .get_size = ast_dataitem_062_340_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_340Layout},
    {.item = 380,
     .get_size = ast_dataitem_062_380_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_380Layout},
    {.item = 390,
     .get_size = ast_dataitem_062_390_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_390Layout},
    {.item = 500,
     .get_size = ast_dataitem_062_500_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI062_500Layout},
    {510, ast_dataitem_062_510_get_size},
    {.item = AST_ITEM_REF,
     .get_size = ast_dataitem_reserved_expansion_field_get_size,
     .get_summary = catalex::access::ast_reserved_expansion_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_REF_decode_ex},
    {.item = AST_ITEM_SPF,
     .get_size = ast_dataitem_special_purpose_field_get_size,
     .get_summary = catalex::access::ast_special_purpose_field_summary_of_item,
     .get_detail_html = ast_dataitem_detail_html_none,
     .decode_ex = ast_dataitem_062_SPF_decode_ex},
};

} // namespace

AST_CATEGORY_OPS(062, 62, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(062, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(062, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(062, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_decode)
AST_ENCODE_ADAPTER(062, 015, ast_dataitem_service_id_t, ast_dataitem_service_id_encode)
AST_DECODE_ADAPTER(062, 040, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER(062, 040, ast_dataitem_track_number_t, ast_dataitem_track_number_encode)
AST_DECODE_ADAPTER(062, 060, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(062, 060, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(062, 070, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(062, 070, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(062, 100, ast_dataitem_position_cartesian_t,
                   ast_dataitem_position_cartesian_decode)
AST_DECODE_ADAPTER(062, 105, ast_dataitem_position_wgs84_t, ast_dataitem_position_wgs84_decode)
AST_DECODE_ADAPTER(062, 120, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_decode)
AST_ENCODE_ADAPTER(062, 120, ast_dataitem_mode_3a_code_t, ast_dataitem_mode_3a_code_encode)
AST_DECODE_ADAPTER(062, 185, ast_dataitem_velocity_cartesian_t,
                   ast_dataitem_velocity_cartesian_decode)
AST_DECODE_ADAPTER(062, 245, ast_dataitem_target_id_t, ast_dataitem_target_id_decode)
AST_DECODE_ADAPTER(062, REF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_reserved_expansion_field_decode)
AST_DECODE_ADAPTER(062, SPF, ast_dataitem_reserved_expansion_field_t,
                   ast_dataitem_special_purpose_field_decode)

extern "C" {

uint64_t ast_dataitem_062_110_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62110, kI062_110Layout);
}

uint64_t ast_dataitem_062_290_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62290, kI062_290Layout);
}

uint64_t ast_dataitem_062_295_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62295, kI062_295Layout);
}

uint64_t ast_dataitem_062_340_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62340, kI062_340Layout);
}

uint64_t ast_dataitem_062_380_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62380, kI062_380Layout);
}

uint64_t ast_dataitem_062_390_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62390, kI062_390Layout);
}

uint64_t ast_dataitem_062_500_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 62500, kI062_500Layout);
}

// I062/510 composed track number: 3-octet elements (system unit, track number); bit 1
// of an element's third octet says another element follows. A chain that the data end
// inside is refused rather than cut, since the octets after a cut would be misread.
uint64_t ast_dataitem_062_510_get_size(const uint8_t* octets, uint64_t remaining)
{
    if (octets == nullptr || remaining < 3)
        return 0;
    uint64_t size = 3;
    while ((octets[size - 1] & 0x01) != 0) {
        if (size + 3 > remaining)
            return 0;
        size += 3;
    }
    return size;
}

} // extern "C"
