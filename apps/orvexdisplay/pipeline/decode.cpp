// Decoding paths: one input unit on the path of the session's settings, split
// into blocks and dispatched by category.
#include "dataengine.h"

#include "tracker.h"

#include <catalex.h>

namespace {

constexpr int HeaderOctets = 3; // CAT and the 16-bit LEN

} // namespace

void DataEngine::decodeUnit(const QByteArray& unit)
{
    if (m_config.processorType == ProcessorType::Asterix &&
        m_config.processorAsterixFormat == AsterixFormat::RawDatablock)
        decodeAsterix(unit);
}

void DataEngine::decodeSerialUnit(const QByteArray& unit)
{
    if (m_config.processorType != ProcessorType::Asterix ||
        m_config.processorAsterixFormat != AsterixFormat::RawDatablock) {
        decodeUnit(unit);
        return;
    }
    // What is left after each pass is shorter than one LEN, so the buffer stays
    // below 64 KiB beyond the latest read.
    m_serialBuffer.append(unit);
    const auto* data = reinterpret_cast<const uint8_t*>(m_serialBuffer.constData());
    const qsizetype size = m_serialBuffer.size();
    qsizetype offset = 0;
    while (size - offset >= HeaderOctets) {
        const qsizetype length = (qsizetype(data[offset + 1]) << 8) | data[offset + 2];
        if (length < HeaderOctets) {
            ++offset; // no block starts here: look for one an octet further
            continue;
        }
        if (length > size - offset)
            break;
        decodeAsterix(m_serialBuffer.mid(offset, length));
        offset += length;
    }
    m_serialBuffer.remove(0, offset);
}

void DataEngine::decodeAsterix(const QByteArray& octets)
{
    const auto* data = reinterpret_cast<const uint8_t*>(octets.constData());
    qsizetype offset = 0;
    while (octets.size() - offset >= HeaderOctets) {
        const qsizetype length = (qsizetype(data[offset + 1]) << 8) | data[offset + 2];
        if (length < HeaderOctets || length > octets.size() - offset) {
            if (debugWanted())
                log(LogLevel::Debug, tr("ASTERIX block length %1 does not fit the %2 octets left; "
                                        "rest of the unit skipped.")
                                         .arg(length)
                                         .arg(octets.size() - offset));
            return;
        }
        ast_datablock_decode_into(m_block.get(), data + offset, uint64_t(length), AST_UAP_STANDARD);
        if (m_block->valid)
            dispatchAsterixBlock(m_block.get());
        else if (debugWanted())
            log(LogLevel::Debug,
                tr("ASTERIX block of category %1 does not decode; skipped.").arg(data[offset]));
        offset += length;
    }
}

void DataEngine::dispatchAsterixBlock(const ast_datablock_t* block)
{
    switch (block->category) {
    case 8:
        m_weatherProcessor->procAsterixBlock(block);
        break;
    case 240:
        m_videoProcessor->procAsterixBlock(block);
        break;
    default:
        if (m_tracker)
            m_tracker->procAsterixBlock(block);
        break;
    }
}
