#pragma once

// The encodings of the data file's payload, written and read octet by octet so
// that the bytes do not depend on the stream's version or byte-order settings:
//   u32     4 octets, big-endian
//   bool    1 octet; any non-zero octet reads as true
//   string  u32 length in octets, then UTF-16 code units big-endian;
//           0xFFFFFFFF is a null string
//   count   u32 number of entries; 0xFFFFFFFF is an error
// Streams of Qt's newer versions write a length or count of 0xFFFFFFFE or more
// as 0xFFFFFFFE followed by a 64-bit value; the readers accept that form too.
//
// The readers never size anything from a length or count they have read: a
// string grows only as its octets arrive, and a count only bounds a loop that
// stops at the first failed read. A failed read sets the stream's status.

#include "stellbase_records.h"

#include <QDataStream>

namespace velmara::stellbase {

class RegionAccess
{
public:
    static bool isValid(const Region& r) { return r.m_valid; }
};

namespace io {

bool readU32(QDataStream& in, quint32& value);
bool readBool(QDataStream& in, bool& value);
bool readString(QDataStream& in, QString& value);
bool readCount(QDataStream& in, quint64& count);
bool readCountry(QDataStream& in, Country& country);
bool readRegion(QDataStream& in, Region& region);

void writeU32(QDataStream& out, quint32 value);
void writeBool(QDataStream& out, bool value);
void writeString(QDataStream& out, const QString& value);
void writeCount(QDataStream& out, qsizetype count);
void writeCountry(QDataStream& out, const Country& country);
void writeRegion(QDataStream& out, const Region& region);

} // namespace io
} // namespace velmara::stellbase
