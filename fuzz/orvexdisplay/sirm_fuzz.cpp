#include "pipeline/aleniasirmmessage.h"

#include <cstddef>
#include <cstdint>

// Any byte string gives null or a message whose records lie inside it; the
// sanitizers catch a read past the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSharedPointer<AleniaSirMRadarMessage> message = AleniaSirMRadarMessage::parse(bytes);
    if (const auto dataMessage = message.dynamicCast<AleniaSirMRadarDataMessage>()) {
        const qsizetype records = dataMessage->plots.size() * 12 + dataMessage->tracks.size() * 28;
        if (records + 5 != qsizetype(size))
            __builtin_trap();
        for (const auto& track : dataMessage->tracks)
            (void)track.mode3AText();
    }
    return 0;
}
