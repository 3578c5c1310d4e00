#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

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

    // Units longer than this are dropped; raw blocks cannot exceed it.
    static constexpr qsizetype MaxUnitOctets = 65535 + 4;

    explicit SerialFramer(Framing framing) : m_framing(framing) {}

    // Adds the octets of one read and hands every unit they complete to sink,
    // in order. Answers the octets thrown away while looking for a unit.
    qsizetype feed(QByteArrayView octets, const UnitSink& sink);
    // Forgets a partly received unit, as when reads were thrown away.
    void clear();

private:
    qsizetype feedRaw(QByteArrayView octets, const UnitSink& sink);
    qsizetype feedHdlc(QByteArrayView octets, const UnitSink& sink);

    Framing m_framing;
    QByteArray m_buffer;
    bool m_inFrame = false; // HDLC: an opening flag has been seen
    bool m_escape = false;  // HDLC: the previous octet was 0x7D
    bool m_overrun = false; // HDLC: this frame grew too long and is dropped
};
