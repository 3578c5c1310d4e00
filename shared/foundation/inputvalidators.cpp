/*
 * Owns eight regular-expression validators for line edits and hands them out as plain pointers.
 * One file-wide object builds them from their patterns and keeps ownership, so each getter only
 * returns a pointer that already exists. Another file's static initialiser must not call a getter,
 * because the order between files is not fixed and the object may not be built yet.
 */
#include "inputvalidators.h"

namespace {

QRegularExpressionValidator* make(const char* pattern)
{
    // No parent is given, so ownership rests with the unique_ptr that receives the result.
    return new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)));
}

// Built during static initialisation, in this order, and destroyed at exit.
struct Validators
{
    // Each part is matched as 250 to 255, 200 to 249 or one to three digits up to 199. So 256 fits
    // none of them, while leading zeros as in 010 pass.
    std::unique_ptr<QRegularExpressionValidator> ipv4{make(
        R"((^(25[0-5]|2[0-4]\d|[01]?\d\d?)\.(25[0-5]|2[0-4]\d|[01]?\d\d?)\.(25[0-5]|2[0-4]\d|[01]?\d\d?)\.(25[0-5]|2[0-4]\d|[01]?\d\d?)$))")};
    // Zero digits match too, so an emptied field is acceptable input.
    std::unique_ptr<QRegularExpressionValidator> hexAddress{make(R"(^[0-9a-fA-F]{0,6}$)")};
    // Degrees stop at 89 and 179: 895959N1795959E passes, but 90 or 180 degrees cannot be entered.
    std::unique_ptr<QRegularExpressionValidator> coordinate{make(
        R"(^([0-8][0-9])([0-5][0-9])([0-5][0-9])[NnSs](0[0-9]{2}|1[0-7][0-9])([0-5][0-9])([0-5][0-9])[EeWw]$)")};
    std::unique_ptr<QRegularExpressionValidator> longitude{
        make(R"(^(0[0-9]{2}|1[0-7][0-9])([0-5][0-9])([0-5][0-9])[EeWw]$)")};
    std::unique_ptr<QRegularExpressionValidator> latitude{
        make(R"(^([0-8][0-9])([0-5][0-9])([0-5][0-9])[NnSs]$)")};
    std::unique_ptr<QRegularExpressionValidator> coordinateHundredths{make(
        R"(^([0-8][0-9])([0-5][0-9])([0-5][0-9])(\.[0-9]{2})[NnSs](0[0-9]{2}|1[0-7][0-9])([0-5][0-9])([0-5][0-9])(\.[0-9]{2})[EeWw]$)")};
    std::unique_ptr<QRegularExpressionValidator> longitudeHundredths{
        make(R"(^(0[0-9]{2}|1[0-7][0-9])([0-5][0-9])([0-5][0-9])(\.[0-9]{2})[EeWw]$)")};
    std::unique_ptr<QRegularExpressionValidator> latitudeHundredths{
        make(R"(^([0-8][0-9])([0-5][0-9])([0-5][0-9])(\.[0-9]{2})[NnSs]$)")};
};

Validators validators;

} // namespace

QRegularExpressionValidator* ipv4AddressValidator()
{
    return validators.ipv4.get();
}

QRegularExpressionValidator* hexAddressValidator()
{
    return validators.hexAddress.get();
}

QRegularExpressionValidator* dmsCoordinateValidator()
{
    return validators.coordinate.get();
}

QRegularExpressionValidator* dmsLongitudeValidator()
{
    return validators.longitude.get();
}

QRegularExpressionValidator* dmsLatitudeValidator()
{
    return validators.latitude.get();
}

QRegularExpressionValidator* dmsCoordinateHundredthsValidator()
{
    return validators.coordinateHundredths.get();
}

QRegularExpressionValidator* dmsLongitudeHundredthsValidator()
{
    return validators.longitudeHundredths.get();
}

QRegularExpressionValidator* dmsLatitudeHundredthsValidator()
{
    return validators.latitudeHundredths.get();
}
