#pragma once

#include "filereader.h"

#include <QDateTime>

namespace velmara::recorvo {

// RDCU recordings of two other systems' recording units: a file header with the
// recording's begin and end times, then records of a little-endian header (capture
// time in seconds and microseconds, line, data format, length) and the data.

// What both variants share: the header times, the rewind to the first record and the
// end test.
class RECORVO_EXPORT RdcuFileReader : public FileReader
{
    Q_OBJECT

public:
    // The times of the file header; invalid before a successful open.
    QDateTime beginTime() const;
    QDateTime endTime() const;

protected:
    RdcuFileReader(qint64 firstRecord, QObject* parent);
    // Reads the 32 octets both variants start with; false when the file is shorter.
    // `separator` is what the variant writes after "begin at:" and "end at:".
    bool readFileHeader(const char* separator);
    // Back to the first record; the file header is not read again.
    void resetFile() override;
    bool atEndFile() override;

private:
    QDateTime begin;
    QDateTime end;
    qint64 firstRecord;
};

// The AirCon variant: 32-octet file header, 28-octet record headers.
class RECORVO_EXPORT Rdcu1FileReader : public RdcuFileReader
{
    Q_OBJECT

public:
    explicit Rdcu1FileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next record as a type 2 packet; type 7 at the end, 8 when cut short.
    DataPacket readPacket() override;

private:
    int unknownFormatCount = 0;
};

// The ManagAir variant: 59-octet file header (with an identity text), 32-octet record
// headers that also carry a record identifier.
class RECORVO_EXPORT Rdcu2FileReader : public RdcuFileReader
{
    Q_OBJECT

public:
    explicit Rdcu2FileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next record as a type 3 packet; type 7 at the end, 8 when cut short.
    DataPacket readPacket() override;
};

} // namespace velmara::recorvo
