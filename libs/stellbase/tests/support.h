#pragma once

// Test helpers: an encoder of the data file written from the format's description,
// independent of the library's writer, and small file utilities.

#include "stellbase.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

namespace stellbase_test {

struct Payload
{
    QByteArray bytes;

    Payload& u32(quint32 v)
    {
        char raw[4];
        qToBigEndian(v, raw);
        bytes.append(raw, 4);
        return *this;
    }
    Payload& u64(quint64 v)
    {
        char raw[8];
        qToBigEndian(v, raw);
        bytes.append(raw, 8);
        return *this;
    }
    Payload& octet(quint8 v)
    {
        bytes.append(char(v));
        return *this;
    }
    Payload& str(const QString& s)
    {
        if (s.isNull())
            return u32(0xFFFFFFFFu);
        u32(quint32(s.size() * 2));
        for (QChar c : s)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return *this;
    }
    Payload& country(bool valid, const QString& c2, const QString& c3, const QString& name,
                     const QString& full = QString(), const QString& chinese = QString())
    {
        return octet(valid ? 1 : 0).str(c2).str(c3).str(name).str(full).str(chinese);
    }
    Payload& country(const QString& c2, const QString& c3, const QString& name)
    {
        return country(true, c2, c3, name, name + QStringLiteral(" (full)"), QString());
    }
    Payload& noCountry() { return country(false, {}, {}, {}, {}, {}); }
    Payload& region(bool valid, const QString& code, const QString& name)
    {
        return octet(valid ? 1 : 0).str(code).str(name);
    }
    // Appends the given number of empty blocks (a zero count each).
    Payload& emptyBlocks(int n)
    {
        for (int i = 0; i < n; ++i)
            u32(0);
        return *this;
    }
};

inline QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

// The file form: 4-octet big-endian payload length and a zlib stream.
inline QByteArray fileOf(const QByteArray& payload)
{
    return qCompress(payload, 9);
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    f.close();
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline QByteArray payloadOf(const QString& path)
{
    return qUncompress(readFile(path));
}

// Loads a payload into db through a data file; the file is gone afterwards.
inline bool loadPayload(velmara::stellbase::Stellbase& db, const QByteArray& payload)
{
    QTemporaryDir dir;
    return db.loadFromDataFile(QFileInfo(writeFile(dir, QStringLiteral("p.dat"), fileOf(payload))));
}

// What a facade holds, as the bytes of a fresh save: equal bytes, equal content.
inline QByteArray contentOf(velmara::stellbase::Stellbase& db)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content.dat"));
    if (!db.saveToDataFile(QFileInfo(path)))
        return QByteArray();
    return payloadOf(path);
}

} // namespace stellbase_test
