/*
 * Implements the report setters that derive a validity flag from the value, and the conversions of
 * report values to text. The setters store what they are given even when it is out of range and
 * let the flag tell whether it counts. The text functions only read the report, and of these just
 * the address string consults a flag; for the others the caller checks validity first.
 */
#include "adsbtargetreport.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace velmara::modes {

void ADSBTargetReport::setCallsign(const std::string& callsign)
{
    _callsign = callsign;
    _callsignValid = !callsign.empty();
}

void ADSBTargetReport::setEmitterCategory(const unsigned char& category)
{
    _emitterCategory = category;
    _emitterCategoryValid = true;
}

void ADSBTargetReport::setSquawk(const unsigned& squawk)
{
    _squawk = squawk;
    // 4095 is octal 7777, the largest four-digit code. Code 0 is stored but not marked valid.
    _squawkValid = squawk >= 1 && squawk <= 4095;
}

void ADSBTargetReport::setPosition(double latitude, double longitude)
{
    _latitude = latitude;
    _longitude = longitude;
    // Written so that a NaN fails both tests.
    _positionValid = std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

void ADSBTargetReport::setSignalAmplitude(const unsigned char& amplitude)
{
    _signalAmplitude = amplitude;
    // An amplitude of 0 counts as no measurement.
    _signalAmplitudeValid = amplitude != 0;
}

void ADSBTargetReport::setAltitudeBaro(int feet)
{
    _altitudeBaro = feet;
    _altitudeBaroValid = true;
}

void ADSBTargetReport::setGroundSpeed(double knots)
{
    _groundSpeed = knots;
    _groundSpeedValid = true;
}

void ADSBTargetReport::setHeading(double degrees)
{
    _heading = degrees;
    _headingValid = true;
}

void ADSBTargetReport::setVerticalRateBaro(int feetPerMinute)
{
    _verticalRateBaro = feetPerMinute;
    _verticalRateBaroValid = true;
}

void ADSBTargetReport::setGroundStatus(bool onGround)
{
    _groundStatus = onGround;
    _groundStatusValid = true;
}

std::string ADSBTargetReport::icaoAddressString() const
{
    if (!_icaoAddressValid)
        return {};
    char text[16];
    // Short addresses are padded with blanks on the left: 0x3C gives four blanks and "3C".
    std::snprintf(text, sizeof text, "%6.2X", _icaoAddress);
    return std::string(text).substr(0, 6);
}

std::string ADSBTargetReport::squawkString() const
{
    char text[16];
    // Octal shows the code as it is spoken: 668 becomes "1234".
    std::snprintf(text, sizeof text, "%.4o", _squawk);
    return text;
}

namespace {

// Degrees, minutes and whole seconds (halves away from zero) of |value|.
std::string sexagesimal(double value, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(value);
    // Keeps the normal width for NaN and infinity, with question marks in place of digits.
    if (!std::isfinite(a))
        return std::string(static_cast<std::size_t>(degreeDigits) + 4, '?') + negative;
    // Example: 52.51 gives 52 degrees, 0.51 * 60 = 30.6 so 30 minutes, and the remaining 0.01
    // degree gives 36 seconds: "523036N".
    const double d = std::floor(a);
    const double m = std::floor((a - d) * 60);
    const double s = std::round((a - d - m / 60) * 3600);
    char text[64];
    std::snprintf(text, sizeof text, "%0*.0f%02.0f%02.0f%c", degreeDigits, d, m, s,
                  value > 0 ? positive : negative);
    return text;
}

} // namespace

std::string ADSBTargetReport::latitudeString() const
{
    return sexagesimal(_latitude, 2, 'N', 'S');
}

std::string ADSBTargetReport::longitudeString() const
{
    return sexagesimal(_longitude, 3, 'E', 'W');
}

std::string ADSBTargetReport::positionString() const
{
    return latitudeString() + longitudeString();
}

std::string ADSBTargetReport::boolToString(bool value)
{
    return value ? "TRUE" : "FALSE";
}

std::string ADSBTargetReport::timeToString(const Time& t)
{
    if (t == 0)
        return {};
    // The civil calendar from days since the epoch, valid for any 64-bit day
    // count, so that no time makes the conversion fail.
    const long long seconds = static_cast<long long>(t / 1000);
    long long days = seconds / 86400;
    const long long rest = seconds % 86400;
    // Counts from 1 March of year 0, which puts the leap day at the end of a year. An era is 400
    // years or 146097 days. Example: 1970-01-01 is day 719468, so era 4, doe 135080, yoe 369, doy
    // 306, mp 10, hence day 1 of month 1.
    days += 719468;
    const long long era = days / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long year = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next civil year: 1969
    // becomes 1970 in the example.
    if (month <= 2)
        ++year;
    char text[80];
    std::snprintf(text, sizeof text, "%lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lluZ", year, month,
                  day, rest / 3600, rest / 60 % 60, rest % 60, t % 1000);
    return text;
}

} // namespace velmara::modes
