// Bit fields, ICAO characters, degree-minute-second texts and small memory helpers.
//
// ASTERIX carries every number big-endian. Many fields share their first octet with
// flag bits: a field of n octets may begin k bits into its first octet, so it is
// 8n - k bits wide and its own top bit is its sign when it is signed.
#include "internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using catalex::bits::field_args_ok;
using catalex::bits::low_mask;

// Writes the low 8n - k bits of value; the first k bits of the first octet stay.
void scatter_keep(uint8_t* buffer, int n, uint32_t value, int k)
{
    const int width = 8 * n - k;
    value &= low_mask(width);
    const uint8_t keep = static_cast<uint8_t>(0xFF00u >> k); // k leading ones
    for (int i = n - 1; i >= 0; --i) {
        const uint8_t octet = static_cast<uint8_t>(value & 0xFF);
        buffer[i] = i == 0 ? static_cast<uint8_t>((buffer[0] & keep) | (octet & ~keep)) : octet;
        value >>= 8;
    }
}

} // namespace

extern "C" {

bool ast_read_int_be(int32_t* out, const uint8_t* octets, int n)
{
    return catalex::bits::read_int_be(out, octets, n);
}

bool ast_read_int_be_bits(int32_t* out, const uint8_t* octets, int n, int k)
{
    return catalex::bits::read_int_be_bits(out, octets, n, k);
}

bool ast_read_uint_be(uint32_t* out, const uint8_t* octets, int n)
{
    return catalex::bits::read_uint_be(out, octets, n);
}

bool ast_read_uint_be_bits(uint32_t* out, const uint8_t* octets, int n, int k)
{
    return catalex::bits::read_uint_be_bits(out, octets, n, k);
}

bool ast_write_int_be(uint8_t* buffer, int n, int32_t value)
{
    if (!field_args_ok(buffer, n, 0))
        return false;
    scatter_keep(buffer, n, static_cast<uint32_t>(value), 0);
    return true;
}

void ast_write_int_be_bits(uint8_t* buffer, int n, int32_t value, int k)
{
    if (field_args_ok(buffer, n, k))
        scatter_keep(buffer, n, static_cast<uint32_t>(value), k);
}

void ast_write_uint_be(uint8_t* buffer, int n, uint32_t value)
{
    if (field_args_ok(buffer, n, 0))
        scatter_keep(buffer, n, value, 0);
}

bool ast_write_uint_be_bits(uint8_t* buffer, int n, uint32_t value, int k)
{
    if (!field_args_ok(buffer, n, k))
        return false;
    scatter_keep(buffer, n, value, k);
    return true;
}

// Callsigns travel as ICAO six-bit characters (an IA-5 subset): 1-26 are the
// letters, 32 the space and 48-57 the digits; every other code is unused (0 here).
const char ast_icao_ascii[64] = {0,   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y',
                                 'Z', 0,   0,   0,   0,   0,   ' ', 0,   0,   0,   0,   0,   0,
                                 0,   0,   0,   0,   0,   0,   0,   0,   0,   '0', '1', '2', '3',
                                 '4', '5', '6', '7', '8', '9', 0,   0,   0,   0,   0,   0};

char ast_icao_char_to_ascii(uint8_t code)
{
    return ast_icao_ascii[code & 0x3F];
}

uint8_t ast_ascii_to_icao_char(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint8_t>(c - 'A' + 1);
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(c - 'a' + 1);
    if ((c >= '0' && c <= '9') || c == ' ')
        return static_cast<uint8_t>(c);
    return 0;
}

} // extern "C"

namespace {

// One coordinate split into degrees, minutes, whole seconds and a fraction of a
// second in units of 1/scale. The whole value is rounded once in the smallest unit
// and then split, so a value just below a full minute prints as the next minute and
// never as "60" seconds.
struct Dms
{
    long long degrees;
    int minutes;
    int seconds;
    long long fraction;
};

// Plain coordinates are at most 180 degrees; anything far outside (or not a number)
// has no sensible text and would overflow the integer fields.
constexpr double kMaxDmsDegrees = 1.0e6;

bool split_dms(double value, long long scale, Dms* out)
{
    const double a = std::fabs(value);
    if (!std::isfinite(a) || a > kMaxDmsDegrees)
        return false;
    const long long per_second = scale;
    const long long per_minute = 60 * per_second;
    const long long per_degree = 60 * per_minute;
    const long long total = std::llround(a * static_cast<double>(per_degree));
    out->degrees = total / per_degree;
    out->minutes = static_cast<int>(total % per_degree / per_minute);
    out->seconds = static_cast<int>(total % per_minute / per_second);
    out->fraction = total % per_second;
    return true;
}

char* write_dms(char* buffer, size_t size, double latitude, double longitude, int decimals)
{
    if (buffer == nullptr || size == 0)
        return nullptr;
    buffer[0] = '\0';
    const long long scale = decimals == 0 ? 1 : decimals == 2 ? 100 : 1000000;
    Dms lat;
    Dms lon;
    if (!split_dms(latitude, scale, &lat) || !split_dms(longitude, scale, &lon))
        return buffer;
    const char ns = latitude > 0 ? 'N' : 'S';
    const char ew = longitude > 0 ? 'E' : 'W';
    if (decimals == 0)
        std::snprintf(buffer, size, "%02lld%02d%02d%c%03lld%02d%02d%c", lat.degrees, lat.minutes,
                      lat.seconds, ns, lon.degrees, lon.minutes, lon.seconds, ew);
    else
        std::snprintf(buffer, size, "%02lld%02d%02d.%0*lld%c%03lld%02d%02d.%0*lld%c", lat.degrees,
                      lat.minutes, lat.seconds, decimals, lat.fraction, ns, lon.degrees,
                      lon.minutes, lon.seconds, decimals, lon.fraction, ew);
    return buffer;
}

} // namespace

extern "C" {

char* ast_latlon_to_dms_str(char* buffer, size_t size, double latitude, double longitude)
{
    return write_dms(buffer, size, latitude, longitude, 0);
}

char* ast_latlon_to_dms_str_2dec(char* buffer, size_t size, double latitude, double longitude)
{
    return write_dms(buffer, size, latitude, longitude, 2);
}

char* ast_latlon_to_dms_str_6dec(char* buffer, size_t size, double latitude, double longitude)
{
    return write_dms(buffer, size, latitude, longitude, 6);
}

char* ast_byte_to_bin_str(char* buffer, size_t size, uint8_t octet)
{
    if (buffer == nullptr || size < 9)
        return nullptr;
    for (int bit = 0; bit < 8; ++bit)
        buffer[bit] = (octet & (0x80 >> bit)) ? '1' : '0';
    buffer[8] = '\0';
    return buffer;
}

// Never writes past destination_size, whatever count asks for. Returns 0 when all
// count octets were set, non-zero when the request was cut or had no destination.
int ast_memset_s(void* destination, size_t destination_size, int value, size_t count)
{
    if (destination == nullptr)
        return 1;
    const size_t n = count < destination_size ? count : destination_size;
    std::memset(destination, value, n);
    return n == count ? 0 : 1;
}

char* ast_str_copy(char* destination, const char* source, size_t size)
{
    if (destination == nullptr || size == 0)
        return destination;
    size_t i = 0;
    if (source != nullptr)
        for (; i + 1 < size && source[i] != '\0'; ++i)
            destination[i] = source[i];
    destination[i] = '\0';
    return destination;
}

const char* ast_str_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

} // extern "C"
