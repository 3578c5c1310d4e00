// The common typed items and Comm-B registers over any octets. The first octet picks
// the item id (which changes LSBs, bit meanings and 12/16-bit choices), the text size
// and the options; the rest is the item. The same octets are also read as typed values
// (doubles included: NaN, infinities, huge numbers) and handed to every encoder, which
// must refuse what its field cannot hold without undefined conversions.
#include "catalex.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kIds[] = {
    48010, 48140, 21074, 48161, 62040, 48220, 48240, 20245, 48070, 62060, 62120,
    1050,  1060,  48090, 48100, 21131, 10041, 62105, 21902, 21130, 20042, 20202,
    48200, 20105, 21155, 21909, 34020, 34041, 48250, 1130,  48998, 48999, 1997,
};

using Writer = void (*)(char*, size_t, ast_dataitem_t);

constexpr Writer kWriters[] = {
    ast_dataitem_data_source_identifier_get_summary,
    ast_dataitem_data_source_identifier_get_detail_html,
    ast_dataitem_service_id_get_summary,
    ast_dataitem_time_of_day_get_summary,
    ast_dataitem_time_of_day_get_detail_html,
    ast_dataitem_time_of_day_high_get_summary,
    ast_dataitem_time_of_day_high_get_detail_html,
    ast_dataitem_track_number_get_summary,
    ast_dataitem_target_address_get_summary,
    ast_dataitem_target_address_get_detail_html,
    ast_dataitem_aircraft_id_get_summary,
    ast_dataitem_aircraft_id_get_detail_html,
    ast_dataitem_target_id_get_summary,
    ast_dataitem_target_id_get_detail_html,
    ast_dataitem_mode_3a_code_get_summary,
    ast_dataitem_mode_3a_code_get_detail_html,
    ast_dataitem_mode_3a_confidence_get_summary,
    ast_dataitem_mode_3a_confidence_get_detail_html,
    ast_dataitem_mode_c_code_get_summary,
    ast_dataitem_mode_c_code_get_detail_html,
    ast_dataitem_mode_c_confidence_get_summary,
    ast_dataitem_mode_c_confidence_get_detail_html,
    ast_dataitem_position_wgs84_get_summary,
    ast_dataitem_position_wgs84_get_detail_html,
    ast_dataitem_position_wgs84_low_get_summary,
    ast_dataitem_position_wgs84_low_get_detail_html,
    ast_dataitem_position_cartesian_get_summary,
    ast_dataitem_velocity_cartesian_get_summary,
    ast_dataitem_velocity_polar_get_summary,
    ast_dataitem_velocity_polar_get_detail_html,
    ast_dataitem_height_get_summary,
    ast_dataitem_height_get_detail_html,
    ast_dataitem_vertical_rate_get_summary,
    ast_dataitem_vertical_rate_get_detail_html,
    ast_dataitem_vertical_rate_no_re_get_summary,
    ast_dataitem_vertical_rate_no_re_get_detail_html,
    ast_dataitem_sector_number_get_summary,
    ast_dataitem_sector_number_get_detail_html,
    ast_dataitem_antenna_rotation_period_get_summary,
    ast_dataitem_antenna_rotation_period_get_detail_html,
    ast_dataitem_modes_mb_get_summary,
    ast_dataitem_modes_mb_get_detail_html,
    ast_dataitem_binary_data_get_summary,
};

using BdsWriter = void (*)(char*, size_t, ast_bds_t);

constexpr BdsWriter kBdsWriters[] = {
    ast_bds_05_get_detail_html, ast_bds_08_get_detail_html, ast_bds_09_get_detail_html,
    ast_bds_10_get_detail_html, ast_bds_20_get_detail_html, ast_bds_30_get_detail_html,
    ast_bds_40_get_detail_html, ast_bds_50_get_detail_html, ast_bds_60_get_detail_html,
    ast_bds_get_detail_html,
};

// Reads a typed value from the octets and encodes it; nothing may be written when
// the encoder refuses.
template <typename T>
void encode(ast_dataitem_t (*encoder)(uint8_t*, size_t, const T*), const uint8_t* data, size_t size)
{
    if (size < sizeof(T)) {
        return;
    }
    T value;
    std::memcpy(&value, data, sizeof value);
    uint8_t out[16];
    std::memset(out, 0xA5, sizeof out);
    const ast_dataitem_t result = encoder(out, sizeof out, &value);
    if (!result.valid) {
        for (uint8_t octet : out) {
            if (octet != 0xA5) {
                __builtin_trap();
            }
        }
    } else if (result.length > sizeof out || result.data != out) {
        __builtin_trap();
    }
}

ast_dataitem_t wgs84_for_item(uint8_t* buffer, size_t size,
                              const ast_dataitem_position_wgs84_t* value)
{
    return ast_dataitem_position_wgs84_encode_for_item(buffer, size, value, 10041);
}

void decode_all(ast_dataitem_t item)
{
    (void)ast_dataitem_message_type_decode(item);
    (void)ast_dataitem_data_source_identifier_decode(item);
    (void)ast_dataitem_time_of_day_high_decode(item);
    (void)ast_dataitem_track_number_decode(item);
    (void)ast_dataitem_target_id_decode(item);
    (void)ast_dataitem_position_wgs84_decode(item);
    (void)ast_dataitem_position_wgs84_low_decode(item);
    (void)ast_dataitem_position_cartesian_decode(item);
    (void)ast_dataitem_velocity_cartesian_decode(item);
    (void)ast_dataitem_reserved_expansion_field_decode(item);
    (void)ast_dataitem_special_purpose_field_decode(item);
    (void)ast_dataitem_random_field_sequencing_decode(item);
    const ast_dataitem_modes_mb_t mb = ast_dataitem_modes_mb_decode(item);
    for (uint64_t i = 0; mb.present && i < mb.count; ++i) {
        const ast_bds_t& bds = mb.bds[i];
        if (bds.data < item.data || bds.data + bds.length > item.data + item.length) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const uint8_t pick = data[0];
    const uint8_t* payload = data + 1;
    const size_t length = size - 1;

    if (pick & 0x80) {
        ast_library_set_option(AST_OPTION_FLIP_NEGATIVE_LONGITUDE);
    } else {
        ast_library_reset_option();
    }
    const ast_dataitem_t item{payload, length, kIds[pick % (sizeof kIds / sizeof kIds[0])], 1};
    decode_all(item);

    // Small texts exercise the cutting, large ones the whole output.
    static char text[8192];
    const size_t text_size = (pick & 0x40) ? sizeof text : (pick % 97);
    for (Writer writer : kWriters) {
        writer(text, text_size, item);
        if (text_size > 0 && std::memchr(text, '\0', text_size) == nullptr) {
            __builtin_trap();
        }
    }

    // The same octets as Comm-B registers of the code in the octet after the MB data.
    if (length >= 7) {
        const ast_bds_t bds = ast_bds_decode(payload, length, length > 7 ? payload[7] : pick);
        (void)ast_bds_05_decode(bds);
        (void)ast_bds_09_decode(bds);
        for (BdsWriter writer : kBdsWriters) {
            writer(text, text_size, bds);
        }
    }

    encode(ast_dataitem_message_type_encode, payload, length);
    encode(ast_dataitem_data_source_identifier_encode, payload, length);
    encode(ast_dataitem_service_id_encode, payload, length);
    encode(ast_dataitem_time_of_day_encode, payload, length);
    encode(ast_dataitem_track_number_encode, payload, length);
    encode(ast_dataitem_target_address_encode, payload, length);
    encode(ast_dataitem_aircraft_id_encode, payload, length);
    encode(ast_dataitem_mode_3a_code_encode, payload, length);
    encode(ast_dataitem_mode_3a_confidence_encode, payload, length);
    encode(ast_dataitem_mode_c_code_encode, payload, length);
    encode(ast_dataitem_mode_c_confidence_encode, payload, length);
    encode(ast_dataitem_position_wgs84_encode, payload, length);
    encode(wgs84_for_item, payload, length);
    encode(ast_dataitem_position_wgs84_low_encode, payload, length);
    encode(ast_dataitem_velocity_polar_encode, payload, length);
    encode(ast_dataitem_vertical_rate_encode, payload, length);
    encode(ast_dataitem_vertical_rate_no_re_encode, payload, length);
    encode(ast_dataitem_sector_number_encode, payload, length);
    encode(ast_dataitem_antenna_rotation_period_encode, payload, length);
    return 0;
}
