// Record keywords: fifteen values, one per generic record getter, each with a text form
// for a display column and a reading of a typed text for a filter. Numbers in a filter
// text are read with range checks: a number that does not fit its type, or an octal
// code with an 8 or 9 in it, is not a value and matches nothing.
#include "items_common.h"
#include "registry_internal.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>

using catalex::items::text_format;
using catalex::items::text_reset;

namespace {

struct Keyword
{
    const char* name;
    const char* description;
};
constexpr Keyword kKeywords[AST_KEYWORD_COUNT] = {
    {"SAC/SIC", "SAC/SIC"},
    {"Timestamp Tx", "Timestamp, definition and time zone depends on sensor configuration"},
    {"Type", "Message Type"},
    {"Track Number", "Track Number"},
    {"Mode 3/A", "Mode 3/A"},
    {"Flight Level", "Flight level in foot"},
    {"Selected Altitude", "Selected Altitude in foot"},
    {"Callsign", "Callsign"},
    {"ICAO Address", "ICAO Address"},
    {"WGS84 Coordinates", "WGS-84 coordinate in degree, minute and second"},
    {"Polar Coordinates", "Rho in NM, theta in degree"},
    {"Speed", "Ground speed in Knot"},
    {"Heading", "Heading in degree"},
    {"Cartesian Velocity", "Cartesian or horizontal velocity in meters/second"},
    {"Vertical Rate", "Vertical rate in feet/min"},
};

// Whether the category's getter table holds the getter a keyword rests on.
bool has_getter(const ast_datarecord_getters_t& g, unsigned index)
{
    const void* const getters[AST_KEYWORD_COUNT] = {
        reinterpret_cast<const void*>(g.sacsic),      reinterpret_cast<const void*>(g.timeofday),
        reinterpret_cast<const void*>(g.msgtype),     reinterpret_cast<const void*>(g.tracknum),
        reinterpret_cast<const void*>(g.squawk),      reinterpret_cast<const void*>(g.flightlevel),
        reinterpret_cast<const void*>(g.selaltitude), reinterpret_cast<const void*>(g.callsign),
        reinterpret_cast<const void*>(g.icaoaddr),    reinterpret_cast<const void*>(g.coordinate),
        reinterpret_cast<const void*>(g.polarcoord),  reinterpret_cast<const void*>(g.speed),
        reinterpret_cast<const void*>(g.heading),     reinterpret_cast<const void*>(g.cartesianvel),
        reinterpret_cast<const void*>(g.vrate)};
    return index < AST_KEYWORD_COUNT && getters[index] != nullptr;
}

bool record_has_getter(const ast_datarecord_t& record, unsigned index)
{
    if (record.valid != 1)
        return false;
    const ast_category_ops_t* table = ast_category_ops(record.category);
    return table != nullptr && table->getters != nullptr && has_getter(*table->getters, index);
}

// Every getter's result as the keyword code needs it: valid flag and the fields.
struct Value
{
    bool valid = false;
    ast_sacsic_t sacsic{};
    ast_timeofday_t time{};
    ast_msgtype_value_t type{};
    ast_tracknum_value_t track{};
    ast_squawk_t squawk{};
    ast_double_value_t number{}; // flight level, selected altitude, speed, vertical rate
    ast_callsign_t callsign{};
    ast_icaoaddr_value_t address{};
    ast_coordinate_t coordinate{};
    ast_polarcoord_t polar{};
    ast_heading_t heading{};
    ast_cartesianvel_t velocity{};
};

Value value_of(const ast_datarecord_t& record, unsigned index)
{
    Value v;
    switch (index) {
    case 0:
        v.sacsic = ast_datarecord_get_sacsic(record);
        v.valid = v.sacsic.valid;
        break;
    case 1:
        v.time = ast_datarecord_get_timeofday(record);
        v.valid = v.time.valid;
        break;
    case 2:
        v.type = ast_datarecord_get_msgtype(record);
        v.valid = v.type.valid;
        break;
    case 3:
        v.track = ast_datarecord_get_tracknum(record);
        v.valid = v.track.valid;
        break;
    case 4:
        v.squawk = ast_datarecord_get_squawk(record);
        v.valid = v.squawk.valid;
        break;
    case 5:
        v.number = ast_datarecord_get_flightlevel(record);
        v.valid = v.number.valid;
        break;
    case 6:
        v.number = ast_datarecord_get_selaltitude(record);
        v.valid = v.number.valid;
        break;
    case 7:
        v.callsign = ast_datarecord_get_callsign(record);
        v.valid = v.callsign.valid;
        break;
    case 8:
        v.address = ast_datarecord_get_icaoaddr(record);
        v.valid = v.address.valid;
        break;
    case 9:
        v.coordinate = ast_datarecord_get_wgs84coord(record);
        v.valid = v.coordinate.valid;
        break;
    case 10:
        v.polar = ast_datarecord_get_polarcoord(record);
        v.valid = v.polar.valid;
        break;
    case 11:
        v.number = ast_datarecord_get_speed(record);
        v.valid = v.number.valid;
        break;
    case 12:
        v.heading = ast_datarecord_get_heading(record);
        v.valid = v.heading.valid;
        break;
    case 13:
        v.velocity = ast_datarecord_get_cartesianvel(record);
        v.valid = v.velocity.valid;
        break;
    case 14:
        v.number = ast_datarecord_get_vrate(record);
        v.valid = v.number.valid;
        break;
    default:
        break;
    }
    return v;
}

// ---- reading a filter text ----

// Reads numbers and literal words from the front of a text, the way a user types them:
// blanks before a number are skipped, a literal must follow at once (blanks before it
// only where the caller skips them). Every read that fails leaves the scanner where it
// was.
class Scanner
{
public:
    explicit Scanner(const char* text) : p_(text) {}

    void skip_blanks()
    {
        while (std::isspace(static_cast<unsigned char>(*p_)))
            ++p_;
    }

    bool literal(const char* word)
    {
        const char* q = p_;
        for (; *word != '\0'; ++word, ++q)
            if (*q != *word)
                return false;
        p_ = q;
        return true;
    }

    // A whole number in the given base (8, 10 or 16) that fits a long long; for base
    // 16 an optional 0x prefix. Octal refuses the digits 8 and 9 outright.
    bool integer(long long* out, int base)
    {
        const char* q = p_;
        while (std::isspace(static_cast<unsigned char>(*q)))
            ++q;
        bool negative = false;
        if (*q == '+' || *q == '-')
            negative = *q++ == '-';
        if (base == 16 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(q[2])))
            q += 2;
        unsigned long long magnitude = 0;
        int digits = 0;
        for (;; ++q, ++digits) {
            const int d = digit(*q);
            if (d < 0 || d >= base)
                break;
            if (magnitude > (ULLONG_MAX - d) / base)
                return false;
            magnitude = magnitude * base + d;
        }
        if (digits == 0 || (base == 8 && (*q == '8' || *q == '9')))
            return false;
        const unsigned long long limit =
            negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
        if (magnitude > limit)
            return false;
        *out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
        p_ = q;
        return true;
    }

    // A whole number that fits an int.
    bool int_value(int* out)
    {
        const char* start = p_;
        long long v = 0;
        if (!integer(&v, 10) || v < INT_MIN || v > INT_MAX) {
            p_ = start;
            return false;
        }
        *out = static_cast<int>(v);
        return true;
    }

    bool real(double* out)
    {
        char* end = nullptr;
        const double v = std::strtod(p_, &end);
        if (end == p_)
            return false;
        *out = v;
        p_ = end;
        return true;
    }

    // A literal after optional blanks, then a real number: " R:%lf" and the like.
    bool labelled_real(const char* label, double* out)
    {
        const char* start = p_;
        skip_blanks();
        if (literal(label) && real(out))
            return true;
        p_ = start;
        return false;
    }

private:
    static int digit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const char* p_;
};

bool within(double a, double b, double tolerance)
{
    return std::fabs(a - b) < tolerance;
}

// A getter's number in whole feet, or false when it does not fit an int.
bool whole_feet(double value, long long* out)
{
    if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0))
        return false;
    *out = static_cast<long long>(value);
    return true;
}

bool match_value(const Value& v, unsigned index, const char* text, bool case_sensitive)
{
    Scanner s(text);
    switch (index) {
    case 0: {
        int sac = 0, sic = 0;
        if (!s.int_value(&sac))
            return false;
        if (s.literal("/") && s.int_value(&sic))
            return sac == v.sacsic.sac && sic == v.sacsic.sic;
        return static_cast<long long>(sac) == v.sacsic.sac * 1000LL + v.sacsic.sic;
    }
    case 1: {
        int h = 0, m = 0, sec = 0, ms = 0;
        return s.int_value(&h) && s.literal(":") && s.int_value(&m) && s.literal(":") &&
               s.int_value(&sec) && s.literal(".") && s.int_value(&ms) && h == v.time.hour &&
               m == v.time.minute && sec == v.time.second && ms == v.time.millisecond;
    }
    case 2: {
        const char* type = ast_msgtype_to_str(static_cast<unsigned>(v.type.type));
        return type != nullptr && ast_keyword_match(type, text, case_sensitive);
    }
    case 3: {
        int n = 0;
        return s.int_value(&n) && n == v.track.tracknum;
    }
    case 4: {
        long long code = 0;
        return s.integer(&code, 8) && code == v.squawk.code;
    }
    case 5:
    case 6: {
        long long n = 0, feet = 0;
        if (!s.integer(&n, 10) || !whole_feet(v.number.value, &feet))
            return false;
        if (index == 6)
            return static_cast<double>(n) == v.number.value;
        // flight levels are typed in hundreds of feet
        return n > LLONG_MIN / 100 && n < LLONG_MAX / 100 &&
               static_cast<double>(n * 100) == v.number.value;
    }
    case 7:
        return ast_keyword_match(v.callsign.callsign, text, case_sensitive);
    case 8: {
        long long address = 0;
        return s.integer(&address, 16) && address == v.address.address;
    }
    case 9: {
        double latitude = 0, longitude = 0;
        s.skip_blanks();
        if (!s.real(&latitude))
            return false;
        s.skip_blanks();
        if (!s.literal(","))
            return false;
        s.skip_blanks();
        return s.real(&longitude) && within(latitude, v.coordinate.latitude, 0.000001) &&
               within(longitude, v.coordinate.longitude, 0.000001);
    }
    case 10: {
        double rho = 0, theta = 0;
        return s.labelled_real("R:", &rho) && s.labelled_real("T:", &theta) &&
               within(rho, v.polar.rho, 0.00005) && within(theta, v.polar.theta, 0.005);
    }
    case 11:
    case 14: {
        double n = 0;
        s.skip_blanks();
        return s.real(&n) && within(n, v.number.value, 0.005);
    }
    case 12: {
        const ast_heading_t& h = v.heading;
        double m = 0, t = 0;
        if (s.labelled_real("M:", &m)) {
            if (s.labelled_real("T:", &t))
                return h.heading_valid && h.track_valid && within(m, h.heading, 0.005) &&
                       within(t, h.track, 0.005);
            return h.heading_valid && within(m, h.heading, 0.005);
        }
        return s.labelled_real("T:", &t) && h.track_valid && within(t, h.track, 0.005);
    }
    case 13: {
        double vx = 0, vy = 0;
        return s.labelled_real("VX:", &vx) && s.labelled_real("VY:", &vy) &&
               within(vx, v.velocity.vx, 0.005) && within(vy, v.velocity.vy, 0.005);
    }
    default:
        return false;
    }
}

// ---- writing a value ----

bool write_value(char* buffer, size_t size, const Value& v, unsigned index, int flags)
{
    switch (index) {
    case 0:
        text_format(buffer, size, "%.3d/%.3d", v.sacsic.sac, v.sacsic.sic);
        return true;
    case 1:
        text_format(buffer, size, "%02d:%02d:%02d.%03d", v.time.hour, v.time.minute, v.time.second,
                    v.time.millisecond);
        return true;
    case 2: {
        const char* type = ast_msgtype_to_str(static_cast<unsigned>(v.type.type));
        if (type == nullptr)
            return false;
        text_format(buffer, size, "%s", type);
        return true;
    }
    case 3:
        text_format(buffer, size, "%d", v.track.tracknum);
        return true;
    case 4:
        text_format(buffer, size, "%.4o%s%s", static_cast<unsigned>(v.squawk.code) & 07777u,
                    v.squawk.garbled ? "G" : "", v.squawk.not_last_scan ? "S" : "");
        return true;
    case 5:
    case 6: {
        long long feet = 0;
        if (!whole_feet(v.number.value, &feet))
            return false;
        text_format(buffer, size, "%.5lld", feet);
        return true;
    }
    case 7:
        text_format(buffer, size, "%s", v.callsign.callsign);
        return true;
    case 8:
        text_format(buffer, size, "%.6X", static_cast<unsigned>(v.address.address) & 0xFFFFFFu);
        return true;
    case 9: {
        const double lat = v.coordinate.latitude, lon = v.coordinate.longitude;
        if (flags & AST_KEYWORD_DMS_6DEC)
            ast_latlon_to_dms_str_6dec(buffer, size, lat, lon);
        else if (flags & AST_KEYWORD_DMS_2DEC)
            ast_latlon_to_dms_str_2dec(buffer, size, lat, lon);
        else if (flags & AST_KEYWORD_DEGREES)
            text_format(buffer, size, "%09.6f, %010.6f", lat, lon);
        else
            ast_latlon_to_dms_str(buffer, size, lat, lon);
        return true;
    }
    case 10:
        text_format(buffer, size, "R:%08.4f T:%06.2f", v.polar.rho, v.polar.theta);
        return true;
    case 11:
        text_format(buffer, size, "%04.2f", v.number.value);
        return true;
    case 12: {
        const ast_heading_t& h = v.heading;
        if (!h.heading_valid && !h.track_valid)
            return false;
        if (h.heading_valid && h.track_valid)
            text_format(buffer, size, "M:%06.2f T:%06.2f", h.heading, h.track);
        else if (h.heading_valid)
            text_format(buffer, size, "M:%06.2f", h.heading);
        else
            text_format(buffer, size, "T:%06.2f", h.track);
        return true;
    }
    case 13:
        text_format(buffer, size, "VX:%+07.2f VY:%+07.2f", v.velocity.vx, v.velocity.vy);
        return true;
    case 14:
        text_format(buffer, size, "%+08.2f", v.number.value);
        return true;
    default:
        return false;
    }
}

void copy_text(char* buffer, size_t size, unsigned index, const char* Keyword::*field)
{
    if (!text_reset(buffer, size))
        return;
    if (index < AST_KEYWORD_COUNT)
        ast_str_copy(buffer, kKeywords[index].*field, size);
    buffer[size - 1] = '\0';
}

} // namespace

extern "C" {

void ast_keyword_name(char* buffer, size_t size, unsigned index)
{
    copy_text(buffer, size, index, &Keyword::name);
}

void ast_keyword_description(char* buffer, size_t size, unsigned index)
{
    copy_text(buffer, size, index, &Keyword::description);
}

bool ast_keyword_match(const char* text, const char* pattern, bool case_sensitive)
{
    if (text == nullptr || pattern == nullptr)
        return false;
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto word_end = [&](char c) { return c == '\0' || blank(c); };
    while (blank(*text))
        ++text;
    while (blank(*pattern))
        ++pattern;
    for (; !word_end(*text) && !word_end(*pattern); ++text, ++pattern) {
        const unsigned char a = static_cast<unsigned char>(*text);
        const unsigned char b = static_cast<unsigned char>(*pattern);
        if (case_sensitive ? a != b : std::tolower(a) != std::tolower(b))
            return false;
    }
    return word_end(*text) && word_end(*pattern);
}

bool ast_datarecord_supports_keyword(int category, unsigned index)
{
    const ast_category_ops_t* table = ast_category_ops(category);
    return table != nullptr && table->getters != nullptr && has_getter(*table->getters, index);
}

bool ast_datarecord_contain_keyword(ast_datarecord_t record, unsigned index)
{
    if (record.valid != 1 || index >= AST_KEYWORD_COUNT)
        return false;
    return value_of(record, index).valid;
}

bool ast_datarecord_get_keyword(char* buffer, size_t size, ast_datarecord_t record, unsigned index,
                                int flags)
{
    if (buffer == nullptr || size == 0 || !record_has_getter(record, index))
        return false;
    const Value v = value_of(record, index);
    return v.valid && write_value(buffer, size, v, index, flags);
}

bool ast_datarecord_match_keyword(ast_datarecord_t record, unsigned index, const char* text,
                                  bool case_sensitive)
{
    if (text == nullptr || !record_has_getter(record, index))
        return false;
    const Value v = value_of(record, index);
    return v.valid && match_value(v, index, text, case_sensitive);
}

} // extern "C"
