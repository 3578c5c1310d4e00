#pragma once

// Helpers shared by the dictionaries' SQL loaders.

#include <QSqlQuery>
#include <QVariant>

namespace velmara::stellbase::sql {

// Runs one of the loaders' fixed queries, forward only. On failure the driver's
// error text goes to the debug output and the result is false.
bool run(QSqlQuery& query, const char* text);

// True when the rows were all delivered; otherwise logs the driver's error.
bool finished(const QSqlQuery& query);

// A column that must hold an unsigned 32-bit number: an address, a mask, a SAC or a
// SIC. False for NULL, for text that is not a decimal number (hexadecimal text, say)
// and for values outside 0..0xFFFFFFFF: read as 0, such a row would be filed under
// the wrong key or, as an address block, match every aircraft, so the loaders skip it.
bool toUInt32(const QVariant& value, unsigned int& result);

} // namespace velmara::stellbase::sql
