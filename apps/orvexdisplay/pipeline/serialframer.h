#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <map>
#include <set>

// Cuts the octet stream of a serial line into the units that the ASTERIX path
// takes, however the reads fall: raw data blocks by their LEN, or HDLC frames
// between 0x7E flags with the 0x7D escape undone (the asynchronous framing of
// RFC 1662). The buffer never holds more than one largest unit plus one read.
class SerialFramer
{
public:
    enum Framing
    {
        RawBlocks,
        Hdlc
    };
    using UnitSink = std::function<void(QByteArrayView unit)>;
    // Whether a whole raw block, as its LEN cuts it, decodes.
    using BlockCheck = std::function<bool(QByteArrayView block)>;

    // Units longer than this are dropped; raw blocks cannot exceed it.
    static constexpr qsizetype MaxUnitOctets = 65535 + 4;

    // Raw blocks are only found again after damage with a check: without one
    // a block is taken as its LEN says.
    explicit SerialFramer(Framing framing, BlockCheck check = {})
        : m_framing(framing), m_check(std::move(check))
    {
    }

    // Adds the octets of one read and hands every unit they complete to sink,
    // in order. Answers the octets thrown away while looking for a unit.
    qsizetype feed(QByteArrayView octets, const UnitSink& sink);
    // Forgets a partly received unit, as when reads were thrown away.
    void clear();

private:
    qsizetype feedRaw(QByteArrayView octets, const UnitSink& sink);
    qsizetype feedHdlc(QByteArrayView octets, const UnitSink& sink);
    // The length of a checked whole block at offset, or 0.
    qsizetype checkedBlockAt(qsizetype offset) const;
    // The first offset from `from` on where a checked whole block starts
    // that the next block confirms, or -1.
    qsizetype nextCheckedStart(qsizetype from);
    void judgeStart(qint64 at);

    Framing m_framing;
    BlockCheck m_check;
    QByteArray m_buffer;
    // Raw, in octets since the line began: where the buffer starts; the
    // offsets looked at for a start ([m_scanFrom, m_scannedTo)), those that
    // wait for octets (keyed by the line length they need) and those found.
    qint64 m_base = 0;
    qint64 m_checkedAt = -1; // a whole block there checked
    qint64 m_scanFrom = -1;
    qint64 m_scannedTo = 0;
    std::multimap<qint64, qint64> m_waiting;
    std::set<qint64> m_confirmed;
    // Raw: the last unit ended where the buffer starts, nothing passed over since.
    bool m_synced = false;
    bool m_inFrame = false; // HDLC: an opening flag has been seen
    bool m_escape = false;  // HDLC: the previous octet was 0x7D
    bool m_overrun = false; // HDLC: this frame grew too long and is dropped
};
