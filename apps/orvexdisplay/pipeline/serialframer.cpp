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
    m_base = 0;
    m_checkedAt = -1;
    m_scanFrom = -1;
    m_scannedTo = 0;
    m_waiting.clear();
    m_confirmed.clear();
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
            // A block that waits for the next one to confirm it is checked once.
            if (m_check && m_base + offset != m_checkedAt) {
                if (!m_check(block)) {
                    passOver();
                    continue;
                }
                m_checkedAt = m_base + offset;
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
    m_base += offset;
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

// A start counts when its block and the one after it both check. Each offset
// is looked at when it arrives and once more whenever the octets it waits
// for have come, so that a long wait costs no more than the octets it reads.
qsizetype SerialFramer::nextCheckedStart(qsizetype from)
{
    const qint64 first = m_base + from;
    const qint64 end = m_base + m_buffer.size();
    if (m_scanFrom < 0 || first < m_scanFrom || first > m_scannedTo) {
        m_scanFrom = first;
        m_scannedTo = first;
        m_waiting.clear();
        m_confirmed.clear();
    }
    while (!m_waiting.empty() && m_waiting.begin()->first <= end) {
        const qint64 at = m_waiting.begin()->second;
        m_waiting.erase(m_waiting.begin());
        if (at >= first)
            judgeStart(at);
    }
    for (; end - m_scannedTo >= HeaderOctets; ++m_scannedTo)
        judgeStart(m_scannedTo);
    m_confirmed.erase(m_confirmed.begin(), m_confirmed.lower_bound(first));
    return m_confirmed.empty() ? -1 : qsizetype(*m_confirmed.begin() - m_base);
}

void SerialFramer::judgeStart(qint64 at)
{
    const qsizetype offset = qsizetype(at - m_base);
    const qsizetype size = m_buffer.size();
    const auto lengthAt = [this](qsizetype where) {
        const auto* data = reinterpret_cast<const quint8*>(m_buffer.constData());
        return (qsizetype(data[where + 1]) << 8) | data[where + 2];
    };
    const qsizetype length = lengthAt(offset);
    if (length < HeaderOctets)
        return;
    if (length > size - offset) {
        m_waiting.emplace(at + length + HeaderOctets, at);
        return;
    }
    if (checkedBlockAt(offset) == 0)
        return;
    const qsizetype next = offset + length;
    if (size - next < HeaderOctets) {
        m_waiting.emplace(at + length + HeaderOctets, at);
        return;
    }
    const qsizetype nextLength = lengthAt(next);
    if (nextLength < HeaderOctets)
        return;
    if (nextLength > size - next) {
        m_waiting.emplace(at + length + nextLength, at);
        return;
    }
    if (checkedBlockAt(next) > 0)
        m_confirmed.insert(at);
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
