#include "datapacket.h"

namespace velmara::recorvo {

DataPacket::DataPacket() : time(QDateTime::currentDateTimeUtc()) {}

DataPacket::DataPacket(const QByteArray& payload)
    : time(QDateTime::currentDateTimeUtc()), data(payload)
{
}

} // namespace velmara::recorvo
