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

// A column read as an unsigned number; a value that does not convert gives 0.
unsigned int toUInt(const QVariant& value);

// A column that must hold a 32-bit address or mask. False for NULL, for text
// that is not a decimal number (hexadecimal text, say) and for values outside
// 0..0xFFFFFFFF: read as 0 such a row would turn into a block that matches
// every aircraft, so the loaders skip it instead.
bool toAddress(const QVariant& value, unsigned int& result);

} // namespace velmara::stellbase::sql
