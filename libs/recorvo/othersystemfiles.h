#pragma once

#include "filereader.h"

namespace velmara::recorvo {

// Readers of recordings and logs written by other surveillance systems. None of them
// returns type 7 or 8: their end shows through atEnd() only. Formats that carry a time
// of day only give packets whose time has a null date and that time of day, in UTC.

// CaptMsjLAN recording: a 16-octet header "CaptMsjLAN" with version 03.00, then records
// of the mark 'M', a length, a time of day, IPv4 source and destination addresses, a
// destination port and the UDP payload (big-endian numbers).
class RECORVO_EXPORT CapFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit CapFileReader(QObject* parent = nullptr);

protected:
    // False, with a log line, for a header that is not CaptMsjLAN version 3.0.
    bool openFile() override;
    void closeFile() override;
    // The next datagram (type 1); type 0 for a record that is no record.
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
};

// AirNet log: one line per message, "yyyyMMdd:hhmmss.zzz", a separator, then the
// payload in hexadecimal.
class RECORVO_EXPORT AirnetFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit AirnetFileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next line's message (type 4); type 0 for a line without a valid time.
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
};

// Dravok recording: records of a little-endian time of day in milliseconds, a
// little-endian payload length and the payload; no file header.
class RECORVO_EXPORT KorvatFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit KorvatFileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next record (type 5); type 0 when its header is cut short.
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
};

// DISCC log: one line per message, "[hh:mm:ss.zzz", four octets not read, then the
// payload in hexadecimal.
class RECORVO_EXPORT DisFileReader : public FileReader
{
    Q_OBJECT

public:
    explicit DisFileReader(QObject* parent = nullptr);

protected:
    bool openFile() override;
    void closeFile() override;
    // The next line's message (type 5); type 0 for a line too short to hold one.
    DataPacket readPacket() override;
    void resetFile() override;
    bool atEndFile() override;
};

} // namespace velmara::recorvo
