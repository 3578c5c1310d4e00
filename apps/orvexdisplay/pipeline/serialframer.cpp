#include "serialframer.h"

namespace {

constexpr qsizetype HeaderOctets = 3; // CAT and the 16-bit LEN
constexpr char Flag = 0x7E;
constexpr char Escape = 0x7D;
constexpr char EscapeXor = 0x20;

} // namespace

qsizetype SerialFramer::feed(QByteArrayView octets, const UnitSink& sink)
{
    return m_framing == Hdlc ? feedHdlc(octets, sink) : feedRaw(octets, sink);
}

void SerialFramer::clear()
{
    m_buffer.clear();
    m_inFrame = false;
    m_escape = false;
    m_overrun = false;
}

// A data block says its own length in the two octets after CAT. A LEN below
// the header's size cannot start a block, so the search moves on one octet;
// otherwise the block is waited for until LEN octets are there.
qsizetype SerialFramer::feedRaw(QByteArrayView octets, const UnitSink& sink)
{
    m_buffer.append(octets);
    const auto* data = reinterpret_cast<const quint8*>(m_buffer.constData());
    const qsizetype size = m_buffer.size();
    qsizetype offset = 0;
    qsizetype skipped = 0;
    while (size - offset >= HeaderOctets) {
        const qsizetype length = (qsizetype(data[offset + 1]) << 8) | data[offset + 2];
        if (length < HeaderOctets) {
            ++offset;
            ++skipped;
            continue;
        }
        if (length > size - offset)
            break;
        sink(QByteArrayView(m_buffer).sliced(offset, length));
        offset += length;
    }
    m_buffer.remove(0, offset);
    return skipped;
}

// Frames sit between flags; a flag both closes one frame and opens the next.
// Inside a frame 0x7D marks an escaped octet, sent XORed with 0x20, so that a
// flag or an escape in the data never looks like one on the line.
qsizetype SerialFramer::feedHdlc(QByteArrayView octets, const UnitSink& sink)
{
    qsizetype skipped = 0;
    for (const char octet : octets) {
        if (octet == Flag) {
            if (m_inFrame && !m_overrun && !m_buffer.isEmpty())
                sink(m_buffer);
            else
                skipped += m_buffer.size();
            m_buffer.clear();
            m_inFrame = true;
            m_escape = false;
            m_overrun = false;
            continue;
        }
        if (!m_inFrame || m_overrun) {
            ++skipped;
            continue;
        }
        if (octet == Escape) {
            m_escape = true;
            continue;
        }
        if (m_buffer.size() >= MaxUnitOctets) {
            skipped += m_buffer.size() + 1;
            m_buffer.clear();
            m_overrun = true;
            continue;
        }
        m_buffer.append(m_escape ? char(octet ^ EscapeXor) : octet);
        m_escape = false;
    }
    return skipped;
}
