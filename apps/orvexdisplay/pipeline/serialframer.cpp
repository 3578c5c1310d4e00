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
    m_searchedFrom = 0;
    m_searchedUpTo = 0;
    m_synced = false;
    m_inFrame = false;
    m_escape = false;
    m_overrun = false;
}

// A data block says its own length in the two octets after CAT. A LEN below
// the header's size cannot start a block, so the search moves on one octet;
// otherwise the block is waited for until LEN octets are there. With a check,
// a whole block that does not decode is passed over one octet at a time, and
// the wait for a block ends once a checked block starts behind its start: a
// damaged LEN or a burst of noise then costs only the octets it touched.
// After octets were passed over, a block is taken only when the next one
// checks too, since noise decodes now and then but two in a row seldom.
qsizetype SerialFramer::feedRaw(QByteArrayView octets, const UnitSink& sink)
{
    m_buffer.append(octets);
    const auto* data = reinterpret_cast<const quint8*>(m_buffer.constData());
    const qsizetype size = m_buffer.size();
    qsizetype offset = 0;
    qsizetype skipped = 0;
    const auto passOver = [&] {
        ++offset;
        ++skipped;
        m_synced = false;
    };
    while (size - offset >= HeaderOctets) {
        const qsizetype length = (qsizetype(data[offset + 1]) << 8) | data[offset + 2];
        if (length < HeaderOctets) {
            passOver();
            continue;
        }
        if (length <= size - offset) {
            const QByteArrayView block = QByteArrayView(m_buffer).sliced(offset, length);
            if (m_check && !m_check(block)) {
                passOver();
                continue;
            }
            if (m_check && !m_synced) {
                const qsizetype start = nextCheckedStart(offset);
                if (start < 0)
                    break;
                if (start != offset) {
                    skipped += start - offset;
                    offset = start;
                    continue;
                }
            }
            sink(block);
            offset += length;
            m_synced = true;
            continue;
        }
        if (!m_check)
            break;
        const qsizetype next = nextCheckedStart(offset + 1);
        if (next < 0)
            break;
        skipped += next - offset;
        offset = next;
        m_synced = false;
    }
    m_buffer.remove(0, offset);
    m_searchedFrom -= offset;
    m_searchedUpTo -= offset;
    return skipped;
}

qsizetype SerialFramer::checkedBlockAt(qsizetype offset) const
{
    if (m_buffer.size() - offset < HeaderOctets)
        return 0;
    const auto* data = reinterpret_cast<const quint8*>(m_buffer.constData());
    const qsizetype length = (qsizetype(data[offset + 1]) << 8) | data[offset + 2];
    if (length < HeaderOctets || length > m_buffer.size() - offset)
        return 0;
    return m_check(QByteArrayView(m_buffer).sliced(offset, length)) ? length : 0;
}

// A start counts when its block and the one after it both check; one whose
// blocks are not all there yet is looked at again after the next read.
qsizetype SerialFramer::nextCheckedStart(qsizetype from)
{
    const auto* data = reinterpret_cast<const quint8*>(m_buffer.constData());
    const qsizetype size = m_buffer.size();
    qsizetype undecided = -1;
    const bool known = from >= m_searchedFrom && from < m_searchedUpTo;
    for (qsizetype at = known ? m_searchedUpTo : from; size - at >= HeaderOctets; ++at) {
        const qsizetype length = (qsizetype(data[at + 1]) << 8) | data[at + 2];
        if (length < HeaderOctets)
            continue;
        if (length > size - at) {
            if (undecided < 0)
                undecided = at;
            continue;
        }
        if (checkedBlockAt(at) == 0)
            continue;
        const qsizetype next = at + length;
        if (checkedBlockAt(next) > 0)
            return at;
        const qsizetype nextLength =
            size - next >= HeaderOctets ? (qsizetype(data[next + 1]) << 8) | data[next + 2] : -1;
        if (undecided < 0 && (nextLength < 0 || nextLength > size - next))
            undecided = at;
    }
    m_searchedFrom = known ? m_searchedFrom : from;
    m_searchedUpTo = undecided >= 0 ? undecided : qMax(from, size - HeaderOctets + 1);
    return -1;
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
