#pragma once

// The decoding of one input unit, inline for the loops that take a unit at a
// time: at a replay's full pace the calls down to the codec cost about as much
// as the replay's own work for a packet.
#include "dataengine.h"
#include "tracker.h"

#include <catalex.h>

namespace decoding {

// Octets in front of the payload: an HDLC frame's address and control
// octets, or a ManagAir message header.
constexpr qsizetype HdlcHeaderOctets = 2;
constexpr qsizetype ManagAirHeaderOctets = 16;

// The same three envelopes carry ASTERIX and SIR-M.
inline QByteArrayView withoutEnvelope(QByteArrayView unit, int format)
{
    const qsizetype header = format == AsterixFormat::HdlcFrame         ? HdlcHeaderOctets
                             : format == AsterixFormat::ManagAirMessage ? ManagAirHeaderOctets
                                                                        : 0;
    return unit.size() > header ? unit.sliced(header) : QByteArrayView();
}

} // namespace decoding

[[gnu::always_inline]] inline void DataEngine::decodeUnitInline(QByteArrayView unit)
{
    switch (m_config.processorType) {
    case ProcessorType::Asterix:
        decodeAsterix(decoding::withoutEnvelope(unit, m_config.processorAsterixFormat));
        break;
    case ProcessorType::Adsb1090Es:
        decodeModeS(unit);
        break;
    case ProcessorType::AleniaSirM:
        decodeSirM(unit);
        break;
    default:
        break;
    }
}

// Blocks follow one another; each says its length in its header. The first
// that does not decode ends the unit, as does a block whose LEN runs past it.
[[gnu::always_inline]] inline void DataEngine::decodeAsterix(QByteArrayView octets)
{
    const auto* data = reinterpret_cast<const uint8_t*>(octets.data());
    const bool smart = m_asterixProfile.max_frn == nullptr;
    uint64_t offset = 0;
    const auto size = uint64_t(octets.size());
    while (offset < size) {
        if (smart)
            ast_datablock_smart_decode_into(m_block.get(), data + offset, size - offset);
        else
            ast_datablock_decode_into(m_block.get(), data + offset, size - offset,
                                      m_asterixProfile);
        if (!m_block->valid) {
            countInvalidBlock(size - offset);
            return;
        }
        if (m_block->len == 0) {
            reportZeroLengthBlock();
            return;
        }
        offset += m_block->len;
        if (m_config.processorAsterixVerifySacSic && !sacSicAccepted(*m_block))
            continue;
        // A feed keeps to one category as a rule: once the session's tracker
        // took it, its blocks go straight there.
        if (m_block->category == m_trackedCategory)
            m_tracker->procAsterixBlock(m_block.get());
        else
            dispatchAsterixBlock(m_block.get());
    }
}
