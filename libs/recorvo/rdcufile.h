#pragma once

#include "filereader.h"

#include <QDateTime>

namespace velmara::recorvo {

// RDCU recordings of two other systems' recording units: a file header with the
// recording's begin and end times, then records of a little-endian header (capture
// time in seconds and microseconds, line, data format, length) and the data.

// The AirCon variant: 32-octet file header, 28-octet record headers.
class RECORVO_EXPORT Rdcu1FileReader : public FileReader
{
    Q_OBJECT

public:
    explicit Rdcu1FileReader(QObject* parent = nullptr);

    // The times of the file header; invalid before a successful open.
    QDateTime beginTime() const;
    QDateTime endTime() const;

protected:
    bool openFile() override;
    void closeFile() override;
    // The next record as a type 2 packet; type 7 at the end, 8 when cut short.
    DataPacket readPacket() override;
    // Back to the first record; the file header is not read again.
    void resetFile() override;
    bool atEndFile() override;

private:
    QDateTime begin;
    QDateTime end;
    int unknownFormatCount = 0;
};

// The ManagAir variant: 59-octet file header (with an identity text), 32-octet record
// headers that also carry a record identifier.
class RECORVO_EXPORT Rdcu2FileReader : public FileReader
{
    Q_OBJECT

public:
    explicit Rdcu2FileReader(QObject* parent = nullptr);

    QDateTime beginTime() const;
    QDateTime endTime() const;

protected:
    bool openFile() override;
    void closeFile() override;
    // The next record as a type 3 packet; type 7 at the end, 8 when cut short.
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;

private:
    QDateTime begin;
    QDateTime end;
};

} // namespace velmara::recorvo
