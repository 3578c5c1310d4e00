#include "pipeline/serialframer.h"

#include <QList>

#include <cstddef>
#include <cstdint>

// The first octet picks the framing and the read size; the rest is the line.
// Units never exceed the largest one, raw units are whole blocks by their LEN,
// and the same line cut differently gives the same units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto framing = (data[0] & 1) ? SerialFramer::Hdlc : SerialFramer::RawBlocks;
    const qsizetype piece = 1 + (data[0] >> 1);
    const QByteArrayView line(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const auto collect = [framing](QByteArrayView stream, qsizetype step) {
        SerialFramer framer(framing);
        QList<QByteArray> units;
        for (qsizetype at = 0; at < stream.size(); at += step)
            framer.feed(stream.sliced(at, qMin(step, stream.size() - at)),
                        [&](QByteArrayView unit) {
                            if (unit.size() > SerialFramer::MaxUnitOctets)
                                __builtin_trap();
                            if (framing == SerialFramer::RawBlocks &&
                                (unit.size() < 3 ||
                                 ((quint8(unit[1]) << 8) | quint8(unit[2])) != unit.size()))
                                __builtin_trap();
                            units << unit.toByteArray();
                        });
        return units;
    };
    if (collect(line, piece) != collect(line, line.size() + 1))
        __builtin_trap();
    return 0;
}
