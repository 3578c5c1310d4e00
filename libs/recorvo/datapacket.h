#pragma once

#include "recorvo_global.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>

namespace velmara::recorvo {

// One unit of a recording: a payload with its time and, for captured datagrams,
// its addresses. Readers say through `type` why a packet holds no payload.
struct RECORVO_EXPORT DataPacket
{
    enum Type
    {
        Nothing = 0,      // nothing delivered
        Datagram = 1,     // captured UDP datagram with addresses and ports
        RdcuAirCon = 2,   // RDCU AirCon record
        RdcuManagAir = 3, // RDCU ManagAir record
        DateTime = 4,     // full date and time
        TimeOfDay = 5,    // time of day only
        NoTime = 6,       // no time stamp
        EndOfFile = 7,    // end of the file, no payload
        ReadError = 8     // read error, no payload
    };

    // Type 0, stamped with the current UTC date-time.
    DataPacket();
    // As above, carrying a shared copy of `payload`.
    explicit DataPacket(const QByteArray& payload);

    int type = Nothing;
    QDateTime time;
    QByteArray data;
    QHostAddress sourceAddress;
    QHostAddress destinationAddress;
    quint16 sourcePort = 0;
    quint16 destinationPort = 0;
    int lineMode = 0;
    int lineNumber = 0;
    int dataFormat = 0;
    int recordId = 0;
};

} // namespace velmara::recorvo
