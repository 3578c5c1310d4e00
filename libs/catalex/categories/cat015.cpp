// CAT015 non-cooperative surveillance target reports: the registry rows of the category, one per
// item id.
#include "../core/access_internal.h"
#include "../core/registry_internal.h"

namespace {

using enum ast_subfield_size_kind;

// Compound items: the subfields each bit of the primary subfield announces, in order,
// as short code and size.
constexpr ast_subfield_size_t kI015_270[] = {
    {"LEN", fixed, 2},
    {"WDT", fixed, 2},
    {"HGT", fixed, 2},
    {"ORT", fixed, 2},
};
constexpr ast_subfield_size_t kI015_600[] = {
    {"P84", fixed, 8},
    {"HPR", fixed, 5},
    {"HPP", fixed, 5},
};
constexpr ast_subfield_size_t kI015_601[] = {
    {"GH", fixed, 3},  {"RS_GH", fixed, 3},   {"SD_GH", fixed, 3},   {"CI6", fixed, 3},
    {"CI9", fixed, 3}, {"CO_GHHP", fixed, 2}, {"CO_GHHV", fixed, 2}, {"CO_GHHA", fixed, 2},
};
constexpr ast_subfield_size_t kI015_602[] = {
    {"HV", fixed, 5},
    {"RS_HV", fixed, 5},
    {"SD_HV", fixed, 5},
    {"CO_HVHP", fixed, 4},
};
constexpr ast_subfield_size_t kI015_603[] = {
    {"HA", fixed, 3},
    {"SDHA", fixed, 4},
    {"COHAHP", fixed, 4},
    {"COHAHV", fixed, 4},
};
constexpr ast_subfield_size_t kI015_604[] = {
    {"VV", fixed, 3},      {"RS_VV", fixed, 2},   {"SD_VV", fixed, 3},
    {"CO_VVHP", fixed, 2}, {"CO_VVHV", fixed, 2}, {"CO_VVHA", fixed, 2},
};
constexpr ast_subfield_size_t kI015_605[] = {
    {"VA", fixed, 2},     {"RSVA", fixed, 4},   {"COVAHP", fixed, 2},
    {"COVAHV", fixed, 2}, {"COVAHA", fixed, 2},
};
constexpr ast_subfield_size_t kI015_625[] = {
    {"R", fixed, 3},     {"RS_R", fixed, 3},  {"SD_R", fixed, 3}, {"RR", fixed, 3},
    {"RS_RR", fixed, 3}, {"SD_RR", fixed, 4}, {"RA", fixed, 2},   {"SD_RA", fixed, 4},
};
constexpr ast_subfield_size_t kI015_626[] = {
    {"DV", fixed, 3},      {"SD_DV", fixed, 2},   {"DA", fixed, 2},      {"SD_DA", fixed, 3},
    {"CO_DVR", fixed, 1},  {"CO_DVRR", fixed, 1}, {"CO_DVRA", fixed, 1}, {"CO_DAR", fixed, 1},
    {"CO_DARR", fixed, 1}, {"CO_DARA", fixed, 1},
};
constexpr ast_subfield_size_t kI015_627[] = {
    {"AZ", fixed, 2},  {"RS_AZ", fixed, 2},  {"SD_AZ", fixed, 2},
    {"AZR", fixed, 2}, {"SD_AZR", fixed, 3}, {"AZEX", fixed, 4},
};
constexpr ast_subfield_size_t kI015_628[] = {
    {"EL", fixed, 2}, {"RSEL", fixed, 2}, {"SDEL", fixed, 2},
    {"ER", fixed, 2}, {"SDER", fixed, 3}, {"ELEX", fixed, 4},
};
constexpr ast_subfield_size_t kI015_630[] = {
    {"DPP", fixed, 1},
    {"DPS", fixed, 1},
    {"RPP", fixed, 2},
    {"RPS", fixed, 1},
};

constexpr ast_compound_layout_t kI015_270Layout = ast_compound_layout(kI015_270);
constexpr ast_compound_layout_t kI015_600Layout = ast_compound_layout(kI015_600);
constexpr ast_compound_layout_t kI015_601Layout = ast_compound_layout(kI015_601);
constexpr ast_compound_layout_t kI015_602Layout = ast_compound_layout(kI015_602);
constexpr ast_compound_layout_t kI015_603Layout = ast_compound_layout(kI015_603);
constexpr ast_compound_layout_t kI015_604Layout = ast_compound_layout(kI015_604);
constexpr ast_compound_layout_t kI015_605Layout = ast_compound_layout(kI015_605);
constexpr ast_compound_layout_t kI015_625Layout = ast_compound_layout(kI015_625);
constexpr ast_compound_layout_t kI015_626Layout = ast_compound_layout(kI015_626);
constexpr ast_compound_layout_t kI015_627Layout = ast_compound_layout(kI015_627);
constexpr ast_compound_layout_t kI015_628Layout = ast_compound_layout(kI015_628);
constexpr ast_compound_layout_t kI015_630Layout = ast_compound_layout(kI015_630);

// Items the module does not decode: sized by their public layout so that records
// carrying them still split.
uint64_t i015_270_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15270, kI015_270Layout);
}

uint64_t i015_603_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15603, kI015_603Layout);
}

uint64_t i015_605_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15605, kI015_605Layout);
}

uint64_t i015_628_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15628, kI015_628Layout);
}

uint64_t i015_630_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15630, kI015_630Layout);
}

// item (number without its leading zeros), size rule, then summary, detail, encoder and
// decoder: null until the module has them
constexpr ast_item_row_t kRows[] = {
    {0, ast_dataitem_get_size_fixed_1_byte},
    {.item = 10,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_data_source_identifier_get_summary,
     .get_detail_html = ast_dataitem_data_source_identifier_get_detail_html,
     .encode_ex = ast_dataitem_015_010_encode_ex,
     .decode_ex = ast_dataitem_015_010_decode_ex},
    {15, ast_dataitem_get_size_fixed_1_byte}, // size only: service identification
    {20, ast_dataitem_get_size_var_1_byte},
    {30, ast_dataitem_get_size_var_unlimited}, // size only: warning/error conditions
    {50, ast_dataitem_get_size_fixed_2_byte},  // size only: update period
    {.item = 145,
     .get_size = ast_dataitem_get_size_fixed_3_byte,
     .get_summary = ast_dataitem_time_of_day_get_summary,
     .get_detail_html = ast_dataitem_time_of_day_get_detail_html,
     .encode_ex = ast_dataitem_015_145_encode_ex,
     .decode_ex = ast_dataitem_015_145_decode_ex},
    {.item = 161,
     .get_size = ast_dataitem_get_size_fixed_2_byte,
     .get_summary = ast_dataitem_track_number_get_summary,
     .get_detail_html = ast_dataitem_detail_html_none,
     .encode_ex = ast_dataitem_015_161_encode_ex,
     .decode_ex = ast_dataitem_015_161_decode_ex},
    {170, ast_dataitem_get_size_var_2_byte}, // FX-extended: its bit 1 announces more octets
    // size only: target size and orientation
    {.item = 270, .get_size = i015_270_get_size, .subfields = &kI015_270Layout},
    {300, ast_dataitem_get_size_rep_2_byte},
    {400, ast_dataitem_get_size_fixed_5_byte},
    {480, ast_dataitem_get_size_rep_5_byte},
    {.item = 600,
     .get_size = ast_dataitem_015_600_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_600Layout},
    {.item = 601,
     .get_size = ast_dataitem_015_601_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_601Layout},
    {.item = 602,
     .get_size = ast_dataitem_015_602_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_602Layout},
    // size only: horizontal acceleration
    {.item = 603, .get_size = i015_603_get_size, .subfields = &kI015_603Layout},
    {.item = 604,
     .get_size = ast_dataitem_015_604_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_604Layout},
    // size only: vertical acceleration
    {.item = 605, .get_size = i015_605_get_size, .subfields = &kI015_605Layout},
    {.item = 625,
     .get_size = ast_dataitem_015_625_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_625Layout},
    {.item = 626,
     .get_size = ast_dataitem_015_626_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_626Layout},
    {.item = 627,
     .get_size = ast_dataitem_015_627_get_size,
     .get_summary = ast_dataitem_subfields_get_summary,
     .get_detail_html = ast_dataitem_subfields_get_detail_html,
     .subfields = &kI015_627Layout},
    // size only: elevation information
    {.item = 628, .get_size = i015_628_get_size, .subfields = &kI015_628Layout},
    // size only: path quality
    {.item = 630, .get_size = i015_630_get_size, .subfields = &kI015_630Layout},
    {631, ast_dataitem_get_size_rep_8_byte}, // size only: contour
};

} // namespace

AST_CATEGORY_OPS(015, 15, nullptr, kRows)

// Typed access: each item bound to a common typed item reaches it through its own
// adapter pair, which stamps the item id.
AST_DECODE_ADAPTER(015, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_decode)
AST_ENCODE_ADAPTER(015, 010, ast_dataitem_data_source_identifier_t,
                   ast_dataitem_data_source_identifier_encode)
AST_DECODE_ADAPTER(015, 145, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_decode)
AST_ENCODE_ADAPTER(015, 145, ast_dataitem_time_of_day_t, ast_dataitem_time_of_day_encode)
AST_DECODE_ADAPTER(015, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_decode)
AST_ENCODE_ADAPTER(015, 161, ast_dataitem_track_number_t, ast_dataitem_track_number_encode)

extern "C" {

uint64_t ast_dataitem_015_600_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15600, kI015_600Layout);
}

uint64_t ast_dataitem_015_601_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15601, kI015_601Layout);
}

uint64_t ast_dataitem_015_602_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15602, kI015_602Layout);
}

uint64_t ast_dataitem_015_604_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15604, kI015_604Layout);
}

uint64_t ast_dataitem_015_625_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15625, kI015_625Layout);
}

uint64_t ast_dataitem_015_626_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15626, kI015_626Layout);
}

uint64_t ast_dataitem_015_627_get_size(const uint8_t* octets, uint64_t remaining)
{
    return ast_compound_get_size(octets, remaining, 15627, kI015_627Layout);
}

} // extern "C"
