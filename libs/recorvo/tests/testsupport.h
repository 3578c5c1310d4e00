#pragma once

#include "filereader.h"
#include "filewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velmara::recorvo::test {

// Collects the Qt messages written while it lives.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    bool contains(const QString& text) const;
    int count(const QString& text) const;
    QStringList lines;
};

// Makes the disk "full" for this process while it lives: writes fail once a file would
// grow beyond `bytes` (a file size limit, its signal ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False when the limit could not be set.
    bool active() const { return set; }

private:
    bool set = false;
    unsigned long long savedCurrent = 0;
    void (*savedHandler)(int) = nullptr;
};

// Writes `bytes` to `path`; fails the test when that is not possible.
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// Opens a reader of the format through the factory; null when it does not open.
std::unique_ptr<FileReader> openReader(const QString& path, RecFile::Format format);

// Reads until `atEnd()` (unless `untilEndPacket`) or a packet of type 7 or 8, at most
// `limit` reads (a reader that has not ended by then fails the test). The last packet
// is kept when it is of type 7 or 8.
std::vector<DataPacket> readAll(FileReader& reader, int limit = 100000,
                                bool untilEndPacket = false);

// A UTC date-time from milliseconds since 1970.
QDateTime utc(qint64 msecs);

// The bytes of a hexadecimal text; blanks are ignored.
QByteArray hex(const char* text);

} // namespace velmara::recorvo::test
