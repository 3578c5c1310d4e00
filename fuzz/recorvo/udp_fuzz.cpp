// Feeds arbitrary frames to the UDP extraction of the capture readers; the first
// octet picks the link type.
#include "pcapfile.h"

#include <cstdint>
#include <cstdlib>

using namespace velmara::recorvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const int linkTypes[] = {0, 1, 101, 113};
    const int linkType = linkTypes[data[0] % 4];
    const QByteArray frame(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    DataPacket packet;
    if (extractUdpDatagram(frame, linkType, packet) == 0 && packet.data.size() > frame.size())
        std::abort();
    return 0;
}
