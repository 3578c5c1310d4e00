// Display texts of categories, message types and surveillance enumerations, and the
// link URLs of the web map services. Every lookup is a bounds check and a table read.
#include "enums_inline.h"
#include "internal.h"

#include <cstdio>

namespace {

template <typename T, size_t N>
constexpr size_t count_of(const T (&)[N])
{
    return N;
}

// A text table indexed by code; a missing entry (null) or a code past the end gives
// the fallback.
template <size_t N>
const char* text_or(const char* const (&table)[N], unsigned code, const char* fallback)
{
    return code < N && table[code] != nullptr ? table[code] : fallback;
}

const char* const kMsgTypes[] = {
    "Unknown",
    "North",
    "Sector",
    "Plot",
    "Track",
    "ADS-B",
    "Mlat",
    "Video",
    "Surface",
    "Measurement Plot",
    "Measurement Track",
    "Sensor Centric Plot",
    "Sensor Centric Track",
    "Track End",
};

// ADS-B emitter categories as I021/020 numbers them; the gaps (7-9, 17-19) are
// reserved numbers and read as unknown. 4 is the wake class between medium and heavy
// (aircraft such as the B757).
struct Emitter
{
    const char* name;
    const char* description;
};

const Emitter kEmitters[] = {
    {"NO_INFO", "No ADS-B Emitter Category Information"},
    {"LIGHT_AIRCRAFT", "Light aircraft (0 - 15500 lbs)"},
    {"SMALL_AIRCRAFT", "Small aircraft (15500 - 75000 lbs)"},
    {"MEDIUM_AIRCRAFT", "Medium aircraft (75000 - 300000 lbs)"},
    {"HIGH_VORTEX_LARGE", "High vortex large"},
    {"HEAVY_AIRCRAFT", "Heavy aircraft (300000+ lbs)"},
    {"HIGH_MANOEUVRABLE_AIRCRAFT", "Highly manoeuvrable and high speed"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"ROTOCRAFT", "Rotocraft"},
    {"GLIDER", "Glider / Sailplane"},
    {"LIGHTER_THAN_AIR", "Lighter-than-air"},
    {"UAV", "Unmanned Aerial Vehicle"},
    {"SPACE_VEHICLE", "Space / Transatmospheric Vehicle"},
    {"ULTRALIGHT", "Ultralight / Handglider / Paraglider"},
    {"PARACHUTIST", "Parachutist / Skydriver"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"SURF_EMG_VEHICLE", "Surface emergency vehicle"},
    {"SURF_SVC_VEHICLE", "Surface service vehicle"},
    {"FIXED_OBSTRUCTION", "Fixed ground or tethered obstruction"},
    {"CLUSTER_OBSTACLE", "Cluster obstacle"},
    {"LINE_OBSTACLE", "Line obstacle"},
};
static_assert(count_of(kEmitters) == AST_EMITTER_CATEGORY_UNKNOWN);

const char* const kSelAltSourceNames[] = {"UNKNOWN", "AC_ALTITUDE", "FCU_MCP_SELECTED",
                                          "FMS_SELECTED"};
const char* const kSelAltSourceDescriptions[] = {
    "Unknown", "Aircraft Altitude", "FCU/MCP Selected Altitude", "FMS Selected Altitude"};

// The plain enumerations: the numbers that from_int keeps (0 to last), the code every
// other number becomes, and the texts by code.
struct PlainEnum
{
    unsigned last;
    unsigned fallback_code;
    const char* const* texts;
    size_t text_count;
    const char* fallback_text;
};

const char* const kCommCap[] = {"NO_COMM", "COMM-A COMM-B", "COMM-A COMM-B UPLINK_ELM",
                                "COMM-A COMM-B UPLINK_ELM DOWNLINK_ELM", "LEVEL_5"};
const char* const kOperStatus[] = {"UNKNOWN", "NOT_OPERATIONAL", "OPERATIONAL", "INVALID"};
const char* const kThreatType[] = {"UNKNOWN", "MODE_S", "MODE_AC"};
const char* const kAltitudeType[] = {"BAROMETRIC_ALTITUDE", "GEOMETRIC_ALTITUDE"};
const char* const kGeoAltSource[] = {"NO_SOURCE",     "GNSS",           "3D_RADAR",
                                     "TRIANGULATION", "COVERAGE",       "SPEED_LOOKUP_TABLE",
                                     "DEFAULT",       "MULTILATERATION"};
const char* const kEmergency[] = {"NO_EMG",  "GENERAL",  "MEDICAL", "MINI_FUEL",
                                  "NO_COMM", "UNLAWFUL", "DOWNED"};
const char* const kIff[] = {nullptr, "FRIEND", "UNKNOWN", "NO_REPLY"};
const char* const kFlightStatus[] = {"AIR", "GND", "AIR_ALR", "GND_ALR", "ALR_SPI", "SPI"};

template <size_t N>
constexpr PlainEnum plain(unsigned last, unsigned fallback_code, const char* const (&texts)[N],
                          const char* fallback_text)
{
    return PlainEnum{last, fallback_code, texts, N, fallback_text};
}

constexpr const char* kUndefined = "UNDEFINED";

const PlainEnum kTransponderCommCap =
    plain(catalex::enums::kCommCapWire.last, catalex::enums::kCommCapWire.fallback_code, kCommCap,
          kUndefined);
const PlainEnum kAcasStatus = plain(3, 8, kOperStatus, kUndefined);
const PlainEnum kThreat = plain(2, 8, kThreatType, kUndefined);
// Text only: the altitude type has no wire mapping of its own.
const PlainEnum kAltType = plain(0, 0, kAltitudeType, kUndefined);
const PlainEnum kGeometricAltSource = plain(7, 0, kGeoAltSource, kUndefined);
// 7 is kept on the wire but has no text of its own.
const PlainEnum kEmergencyStatus =
    plain(catalex::enums::kEmergencyWire.last, catalex::enums::kEmergencyWire.fallback_code,
          kEmergency, kUndefined);
const PlainEnum kIffStatus = plain(3, 0, kIff, "NO_INTERROGATION");
const PlainEnum kRadarFlightStatus =
    plain(catalex::enums::kFlightStatusWire.last, catalex::enums::kFlightStatusWire.fallback_code,
          kFlightStatus, kUndefined);

unsigned from_int(const PlainEnum& e, unsigned n)
{
    return n <= e.last ? n : e.fallback_code;
}

const char* to_str(const PlainEnum& e, unsigned code)
{
    return code < e.text_count && e.texts[code] != nullptr ? e.texts[code] : e.fallback_text;
}

// Web map services. The hosts are the services' public web endpoints; the paths and
// query keys are what each service expects for a marker at a position.
constexpr const char* kGoogleHost = "www.google.com";
constexpr const char* kOpenStreetMapHost = "www.openstreetmap.org";
constexpr const char* kAMapHost = "uri.amap.com";
constexpr const char* kBaiduHost = "api.map.baidu.com";
// Baidu asks callers to name themselves in the src parameter.
constexpr const char* kBaiduSource = "webapp.velmara.catalex";

const char* const kMapServiceNames[] = {nullptr, "Google Maps", "OpenStreetMap", "AMap",
                                        "Baidu Map"};

// Percent-encodes every octet outside the URL's unreserved characters, cut so that
// the result and its terminator fit in size octets without splitting an escape.
void percent_encode(char* out, size_t size, const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    size_t length = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        const size_t need = plain ? 1 : 3;
        if (length + need + 1 > size)
            break;
        if (plain) {
            out[length++] = static_cast<char>(c);
        } else {
            out[length++] = '%';
            out[length++] = kHex[c >> 4];
            out[length++] = kHex[c & 0x0F];
        }
    }
    out[length] = '\0';
}

} // namespace

extern "C" {

char* ast_category_to_str(char* text, size_t size, unsigned category)
{
    if (text == nullptr || size == 0)
        return nullptr;
    std::snprintf(text, size, "I%03u", category);
    return text;
}

const char* ast_msgtype_to_str(unsigned type)
{
    return text_or(kMsgTypes, type, nullptr);
}

unsigned ast_emitter_category_from_int(unsigned n)
{
    return n < count_of(kEmitters) && kEmitters[n].name != nullptr ? n
                                                                   : AST_EMITTER_CATEGORY_UNKNOWN;
}

const char* ast_emitter_category_to_str(unsigned code, int form)
{
    const bool known = code < count_of(kEmitters) && kEmitters[code].name != nullptr;
    if (form == 1)
        return known ? kEmitters[code].description : "Reserved / Unknown emitter category";
    if (form == 0 && known)
        return kEmitters[code].name;
    return "UNKNOWN_EMITTER";
}

unsigned ast_selected_altitude_source_from_int(unsigned n)
{
    return n <= 3 ? n : 0;
}

const char* ast_selected_altitude_source_to_str(unsigned code, int form)
{
    if (form == 0)
        return text_or(kSelAltSourceNames, code, "UNDEFINED");
    if (form == 1)
        return text_or(kSelAltSourceDescriptions, code, "Undefined");
    return "UNDEFINED";
}

unsigned ast_transponder_comm_cap_from_int(unsigned n)
{
    return from_int(kTransponderCommCap, n);
}
const char* ast_transponder_comm_cap_to_str(unsigned code)
{
    return to_str(kTransponderCommCap, code);
}
unsigned ast_acas_status_from_int(unsigned n)
{
    return from_int(kAcasStatus, n);
}
const char* ast_acas_status_to_str(unsigned code)
{
    return to_str(kAcasStatus, code);
}
unsigned ast_multi_navids_status_from_int(unsigned n)
{
    return from_int(kAcasStatus, n);
}
const char* ast_multi_navids_status_to_str(unsigned code)
{
    return to_str(kAcasStatus, code);
}
unsigned ast_diff_correction_status_from_int(unsigned n)
{
    return from_int(kAcasStatus, n);
}
const char* ast_diff_correction_status_to_str(unsigned code)
{
    return to_str(kAcasStatus, code);
}
unsigned ast_threat_type_from_int(unsigned n)
{
    return from_int(kThreat, n);
}
const char* ast_threat_type_to_str(unsigned code)
{
    return to_str(kThreat, code);
}
const char* ast_altitude_type_to_str(unsigned code)
{
    return to_str(kAltType, code);
}
unsigned ast_geometric_altitude_source_from_int(unsigned n)
{
    return from_int(kGeometricAltSource, n);
}
const char* ast_geometric_altitude_source_to_str(unsigned code)
{
    return to_str(kGeometricAltSource, code);
}
unsigned ast_emergency_status_from_int(unsigned n)
{
    return from_int(kEmergencyStatus, n);
}
const char* ast_emergency_status_to_str(unsigned code)
{
    return to_str(kEmergencyStatus, code);
}
unsigned ast_iff_status_from_int(unsigned n)
{
    return from_int(kIffStatus, n);
}
const char* ast_iff_status_to_str(unsigned code)
{
    return to_str(kIffStatus, code);
}
unsigned ast_radar_flight_status_from_int(unsigned n)
{
    return from_int(kRadarFlightStatus, n);
}
const char* ast_radar_flight_status_to_str(unsigned code)
{
    return to_str(kRadarFlightStatus, code);
}

const char* ast_map_get_service_name(unsigned service)
{
    return text_or(kMapServiceNames, service, "No Map");
}

bool ast_map_get_link_url(char* url, size_t size, unsigned service, double latitude,
                          double longitude)
{
    if (url == nullptr || size == 0)
        return false;
    switch (service) {
    case AST_MAP_GOOGLE:
        std::snprintf(url, size, "https://%s/maps/place/%f,%f", kGoogleHost, latitude, longitude);
        return true;
    case AST_MAP_OPENSTREETMAP:
        std::snprintf(url, size, "https://%s/?mlat=%f&mlon=%f", kOpenStreetMapHost, latitude,
                      longitude);
        return true;
    case AST_MAP_AMAP:
        // AMap takes the position as longitude first.
        std::snprintf(url, size, "https://%s/marker?position=%f,%f", kAMapHost, longitude,
                      latitude);
        return true;
    case AST_MAP_BAIDU: {
        // The marker's title and content are the position in degrees, minutes and
        // seconds; as query values they are percent-encoded.
        char dms[20];
        char query_text[3 * sizeof dms];
        ast_latlon_to_dms_str(dms, sizeof dms, latitude, longitude);
        percent_encode(query_text, sizeof query_text, dms);
        std::snprintf(url, size,
                      "https://%s/marker?location=%f,%f&title=%s&content=%s&output=html"
                      "&coord_type=wgs84&src=%s",
                      kBaiduHost, latitude, longitude, query_text, query_text, kBaiduSource);
        return true;
    }
    default:
        return false;
    }
}

} // extern "C"
