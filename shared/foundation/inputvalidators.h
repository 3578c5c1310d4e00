#pragma once

#include <QRegularExpressionValidator>

// Shared validators for line edits. Each exists once for the whole run, made
// before main() starts; attach with QLineEdit::setValidator and never delete.
// The coordinate validators are stricter than the coordinate readers on
// ranges and looser on letters: callers upper-case the text before reading it.

// Four dot-separated parts 0 to 255.
QRegularExpressionValidator* ipv4AddressValidator();
// Up to six hexadecimal digits: a 24-bit aircraft address.
QRegularExpressionValidator* hexAddressValidator();
// DDMMSSHDDDMMSSH.
QRegularExpressionValidator* dmsCoordinateValidator();
// DDDMMSSH.
QRegularExpressionValidator* dmsLongitudeValidator();
// DDMMSSH.
QRegularExpressionValidator* dmsLatitudeValidator();
// DDMMSS.ssHDDDMMSS.ssH.
QRegularExpressionValidator* dmsCoordinateHundredthsValidator();
// DDDMMSS.ssH.
QRegularExpressionValidator* dmsLongitudeHundredthsValidator();
// DDMMSS.ssH.
QRegularExpressionValidator* dmsLatitudeHundredthsValidator();
