#include "stream_io.h"

#include <QIODevice>
#include <QtEndian>

#include <limits>

namespace velmara::stellbase::io {

namespace {

constexpr quint32 kNullString = 0xFFFFFFFFu;
constexpr quint32 kBadCount = 0xFFFFFFFFu;
constexpr quint32 kExtendedSize = 0xFFFFFFFEu;
// Strings from a sequential device are read in pieces of this many code units.
constexpr qsizetype kStringPiece = 8 * 1024;

bool readRaw(QDataStream& in, char* data, qsizetype size)
{
    if (in.status() != QDataStream::Ok)
        return false;
    if (size > std::numeric_limits<int>::max() || in.readRawData(data, int(size)) != size) {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

bool readU64(QDataStream& in, quint64& value)
{
    uchar raw[8];
    if (!readRaw(in, reinterpret_cast<char*>(raw), sizeof raw))
        return false;
    value = qFromBigEndian<quint64>(raw);
    return true;
}

} // namespace

bool readU32(QDataStream& in, quint32& value)
{
    uchar raw[4];
    if (!readRaw(in, reinterpret_cast<char*>(raw), sizeof raw))
        return false;
    value = qFromBigEndian<quint32>(raw);
    return true;
}

bool readBool(QDataStream& in, bool& value)
{
    char raw = 0;
    if (!readRaw(in, &raw, 1))
        return false;
    value = raw != 0;
    return true;
}

bool readString(QDataStream& in, QString& value)
{
    quint32 size32 = 0;
    if (!readU32(in, size32))
        return false;
    if (size32 == kNullString) {
        value = QString();
        return true;
    }
    quint64 size = size32;
    if (size32 == kExtendedSize && !readU64(in, size))
        return false;
    if (size % 2 != 0) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    const quint64 units = size / 2;
    QIODevice* device = in.device();
    if (device && !device->isSequential()) {
        // All octets are at hand or the string is cut short: read it in one go.
        if (size > quint64(device->bytesAvailable())) {
            in.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        // An empty text read here stays non-null; only 0xFFFFFFFF stands for null.
        QString text =
            units == 0 ? QStringLiteral("") : QString(qsizetype(units), Qt::Uninitialized);
        if (!readRaw(in, reinterpret_cast<char*>(text.data()), qsizetype(size)))
            return false;
        qFromBigEndian<char16_t>(text.constData(), text.size(), text.data());
        value = text;
        return true;
    }
    // From a device whose length is unknown the text grows piece by piece, so a
    // forged length costs no more memory than the octets that really follow.
    QString text = QStringLiteral("");
    char raw[kStringPiece * 2];
    for (quint64 done = 0; done < units;) {
        const qsizetype piece = qsizetype(qMin<quint64>(units - done, kStringPiece));
        if (!readRaw(in, raw, piece * 2))
            return false;
        const qsizetype at = text.size();
        text.resize(at + piece);
        qFromBigEndian<char16_t>(raw, piece, text.data() + at);
        done += quint64(piece);
    }
    value = text;
    return true;
}

bool readCount(QDataStream& in, quint64& count)
{
    quint32 count32 = 0;
    if (!readU32(in, count32))
        return false;
    if (count32 == kBadCount) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    count = count32;
    if (count32 == kExtendedSize)
        return readU64(in, count);
    return true;
}

bool readCountry(QDataStream& in, Country& country)
{
    bool valid = false;
    QString code2, code3, name, fullName, chineseName;
    if (!readBool(in, valid) || !readString(in, code2) || !readString(in, code3) ||
        !readString(in, name) || !readString(in, fullName) || !readString(in, chineseName))
        return false;
    country = Country(valid, code2, code3, name, fullName, chineseName);
    return true;
}

bool readRegion(QDataStream& in, Region& region)
{
    bool valid = false;
    QString code, name;
    if (!readBool(in, valid) || !readString(in, code) || !readString(in, name))
        return false;
    region = Region(valid, code, name);
    return true;
}

void writeU32(QDataStream& out, quint32 value)
{
    uchar raw[4];
    qToBigEndian(value, raw);
    out.writeRawData(reinterpret_cast<const char*>(raw), sizeof raw);
}

void writeBool(QDataStream& out, bool value)
{
    const char raw = value ? 1 : 0;
    out.writeRawData(&raw, 1);
}

void writeString(QDataStream& out, const QString& value)
{
    if (value.isNull()) {
        writeU32(out, kNullString);
        return;
    }
    writeU32(out, quint32(value.size() * 2));
    QByteArray raw(value.size() * 2, Qt::Uninitialized);
    qToBigEndian<char16_t>(value.utf16(), value.size(), raw.data());
    out.writeRawData(raw.constData(), int(raw.size()));
}

void writeCount(QDataStream& out, qsizetype count)
{
    writeU32(out, quint32(count));
}

void writeCountry(QDataStream& out, const Country& country)
{
    writeBool(out, country.isValid());
    writeString(out, country.isoCode2());
    writeString(out, country.isoCode3());
    writeString(out, country.name());
    writeString(out, country.fullName());
    writeString(out, country.chineseName());
}

void writeRegion(QDataStream& out, const Region& region)
{
    writeBool(out, RegionAccess::isValid(region));
    writeString(out, region.code());
    writeString(out, region.name());
}

} // namespace velmara::stellbase::io
