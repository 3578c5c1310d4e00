#pragma once

#include <QGeoCoordinate>
#include <QString>

// The text forms of a geographic position: degrees, minutes and seconds with
// hemisphere letters, latitude first, no degree or minute signs.
namespace CoordinateTextStyle {
enum Style : int
{
    DmsCompact = 0,    // DDMMSSHDDDMMSSH
    DmsComma = 1,      // DDMMSSH,DDDMMSSH
    DmsSpace = 2,      // DDMMSSH DDDMMSSH
    DmsCommaSpace = 3, // DDMMSSH, DDDMMSSH
    DmsHundredths = 4, // DDMMSS.ssHDDDMMSS.ssH
    DecimalDegrees = 5 // signed degrees with six decimals, "lat,lon"
};
}

// Writes the position in the given style; an unknown style number writes the
// compact style and an invalid coordinate gives a null text.
QString formatCoordinate(const QGeoCoordinate& coordinate, int style);

// Reads a text of the compact or the hundredths style; any other style, a text
// that does not match or a position beyond ±90/±180 gives an invalid coordinate.
QGeoCoordinate parseCoordinate(const QString& text, int style);

// Reads a text in whichever of the compact and hundredths styles it matches.
QGeoCoordinate parseCoordinateAnyStyle(const QString& text);
