#include "pipeline/serialframer.h"

#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

// Stands in for the decoder: a block "decodes" when the first FSPEC octet
// announces the first item and the block is odd-sized, so that both verdicts
// come up often.
bool checkStandIn(QByteArrayView block)
{
    return block.size() >= 4 && (quint8(block[3]) & 0x80) != 0 && block.size() % 2 == 1;
}

} // namespace

// The first octet picks the framing, whether raw blocks are checked, and the
// read size; the rest is the line. Units never exceed the largest one, raw
// units are whole blocks by their LEN that pass the check, and without a check
// the same line cut differently gives the same units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto framing = (data[0] & 1) ? SerialFramer::Hdlc : SerialFramer::RawBlocks;
    const bool checked = framing == SerialFramer::RawBlocks && (data[0] & 2) != 0;
    const qsizetype readSize = 1 + (data[0] >> 2);
    const QByteArrayView line(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const auto collect = [framing, checked](QByteArrayView stream, qsizetype step) {
        SerialFramer framer(framing, checked ? SerialFramer::BlockCheck(checkStandIn)
                                             : SerialFramer::BlockCheck());
        QList<QByteArray> units;
        qsizetype skipped = 0;
        for (qsizetype at = 0; at < stream.size(); at += step)
            skipped += framer.feed(
                stream.sliced(at, qMin(step, stream.size() - at)), [&](QByteArrayView unit) {
                    if (unit.size() > SerialFramer::MaxUnitOctets)
                        __builtin_trap();
                    if (framing == SerialFramer::RawBlocks &&
                        (unit.size() < 3 ||
                         ((quint8(unit[1]) << 8) | quint8(unit[2])) != unit.size()))
                        __builtin_trap();
                    if (checked && !checkStandIn(unit))
                        __builtin_trap();
                    units << unit.toByteArray();
                });
        if (skipped < 0 || skipped > stream.size())
            __builtin_trap();
        return units;
    };
    const QList<QByteArray> cut = collect(line, readSize);
    const QList<QByteArray> whole = collect(line, line.size() + 1);
    if (!checked && cut != whole)
        __builtin_trap();
    return 0;
}
