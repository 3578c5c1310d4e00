// Decoding paths: one input unit on the path of the session's settings, its
// envelope removed, split into blocks, frames or messages, and dispatched.
#include "decodeinline.h"

#include "aleniasirmmessage.h"
#include "alertprocessor.h"
#include "logfilter.h"
#include "tracker.h"

#include "modesdecoder.h"
#include "modesencapsulation.h"

#include <catalex.h>

using velmara::modes::ModeSEncapsulation;
using velmara::modes::ModeSMessage;

namespace {

// A text framing whose line never ends would grow the buffer without bound:
// past this the buffered octets are given up.
constexpr std::size_t ModeSBufferLimit = 64 * 1024;

ast_uap_t profileOf(int setting)
{
    switch (setting) {
    case 1:
        return AST_UAP_STANDARD;
    case 2:
        return AST_UAP_CAT001_PLOT;
    case 3:
        return AST_UAP_ASR10SS;
    case 4:
        return AST_UAP_CAT021_VER023;
    case 5:
        return AST_UAP_CAT021_VER026;
    case 6:
        return AST_UAP_CAT021_VER21;
    case 7:
        return AST_UAP_CAT021_VER27;
    case 8:
        return AST_UAP_THALES;
    default:
        return ast_uap_t{}; // smart decoding
    }
}

bool trackerCategory(int category)
{
    switch (category) {
    case 1:
    case 2:
    case 10:
    case 20:
    case 21:
    case 34:
    case 48:
    case 62:
        return true;
    default:
        return false;
    }
}

// The first SAC/SIC that a record of the block carries.
ast_sacsic_t blockSacSic(const ast_datablock_t& block)
{
    for (uint64_t i = 0; i < block.record_count; ++i) {
        const ast_sacsic_t sacSic = ast_datarecord_get_sacsic(block.records[i]);
        if (sacSic.valid)
            return sacSic;
    }
    return ast_sacsic_t{0, -1, -1};
}

} // namespace

void DataEngine::prepareDecoding()
{
    m_asterixProfile = profileOf(m_config.processorAsterixUap);
}

void DataEngine::decodeUnit(QByteArrayView unit)
{
    decodeUnitInline(unit);
}

void DataEngine::reportZeroLengthBlock()
{
    log(LogLevel::Warning, tr("Decoded ASTERIX data block reports zero size, the rest of "
                              "the message is dropped."));
}

// Apart from the decode loop, which runs for every block: the check copies a
// record and formats its line.
bool DataEngine::sacSicAccepted(const ast_datablock_t& block)
{
    if (block.record_count == 0)
        return true;
    const ast_sacsic_t sacSic = blockSacSic(block);
    if (!sacSic.valid || (sacSic.sac == m_config.sensorSac && sacSic.sic == m_config.sensorSic))
        return true;
    const auto key = quint16(sacSic.sac * 256 + sacSic.sic);
    if (!m_reportedSacSic.contains(key)) {
        m_reportedSacSic.insert(key);
        log(LogLevel::Warning, tr("ASTERIX data block with SAC/SIC %1/%2 does not match the "
                                  "configured sensor SAC/SIC %3/%4, dropped.")
                                   .arg(sacSic.sac)
                                   .arg(sacSic.sic)
                                   .arg(m_config.sensorSac)
                                   .arg(m_config.sensorSic));
    }
    return false;
}

// Noise or a wrong profile: the counts show in the statistics, and a warning
// at most every 10 s says how many went since the last one.
void DataEngine::countInvalidBlock(quint64 octetsLeft)
{
    m_lastInvalidOctetsLeft = octetsLeft;
    if (m_invalidBlocks.count(m_clock->elapsedMs()))
        reportInvalidBlocks();
}

void DataEngine::reportInvalidBlocks()
{
    log(LogLevel::Warning, tr("%1 ASTERIX data blocks did not decode and were dropped with the "
                              "rest of their datagram, the latest with %2 octets left.")
                               .arg(m_invalidBlocks.sinceReport())
                               .arg(m_lastInvalidOctetsLeft));
}

void DataEngine::reportDueDrops(qint64 now)
{
    if (m_invalidBlocks.due(now))
        reportInvalidBlocks();
    if (m_modeSDroppedOctets.due(now))
        reportModeSDrops();
    if (m_shedDrops.due(now))
        reportShed();
    if (m_rejectedDrops.due(now))
        reportRejected();
}

// Whether a whole block decodes with the session's profile: how a serial line
// finds the next block after noise. What the library says about a block that
// does not is part of the search, not news.
bool DataEngine::asterixBlockDecodes(QByteArrayView block)
{
    const DecoderTrial trial;
    const auto* data = reinterpret_cast<const uint8_t*>(block.data());
    if (m_asterixProfile.max_frn == nullptr)
        ast_datablock_smart_decode_into(m_block.get(), data, uint64_t(block.size()));
    else
        ast_datablock_decode_into(m_block.get(), data, uint64_t(block.size()), m_asterixProfile);
    return m_block->valid && m_block->len == uint64_t(block.size());
}

void DataEngine::dispatchAsterixBlock(const ast_datablock_t* block)
{
    if (trackerCategory(block->category)) {
        if (!m_tracker)
            return;
        if (m_tracker->takesCategory(block->category)) {
            m_trackedCategory = block->category;
            m_tracker->procAsterixBlock(block);
        } else {
            refuseCategory(block->category);
        }
        return;
    }
    switch (block->category) {
    case 4:
        m_alertProcessor->procAsterixBlock(block);
        break;
    case 8:
        m_weatherProcessor->procAsterixBlock(block);
        break;
    case 240:
        m_videoProcessor->procAsterixBlock(block);
        break;
    default:
        if (debugWanted()) {
            char name[8];
            ast_category_to_str(name, sizeof name, unsigned(block->category));
            log(LogLevel::Debug,
                tr("Unsupported ASTERIX catetory received: %1").arg(QLatin1String(name)));
        }
        break;
    }
}

// Said once a session per category: a feed of the wrong kind would otherwise
// show nothing and say nothing.
void DataEngine::refuseCategory(int category)
{
    if (m_reportedCategories.contains(category))
        return;
    m_reportedCategories.insert(category);
    const QString sensorType =
        m_sensor ? SensorInfo::typeDisplayName(m_sensor->type()) : tr("unknown");
    log(LogLevel::Warning,
        tr("ASTERIX %1 data cannot be tracked with the configured %2 sensor, "
           "it is dropped; choose a sensor of the kind that sends it.")
            .arg(QStringLiteral("CAT%1").arg(category, 3, 10, QLatin1Char('0')), sensorType));
}

// Mode S frames arrive in a byte stream of their own framing; a frame cut
// across two units waits in the buffer for its other half.
void DataEngine::decodeModeS(QByteArrayView unit)
{
    m_modeSBuffer.append(unit.data(), std::size_t(unit.size()));
    const auto framing = ModeSEncapsulation::Format(m_config.processorModeSEncapsulation);
    // The receiver's time stamps are tied to the session's clock: the
    // recording's time while replaying.
    const auto nowMs = quint64(m_sessionClock->utcNowMs());
    const ModeSEncapsulation::Frames frames =
        ModeSEncapsulation::extract(m_modeSBuffer, framing, m_modeSTime, nowMs);
    if (m_modeSBuffer.size() > ModeSBufferLimit)
        dropModeSBuffer();
    if (frames.empty()) {
        if (debugWanted())
            log(LogLevel::Debug, tr("Failed to extract Mode-S encapsulation."));
        return;
    }
    for (const auto& frame : frames) {
        if (m_config.processorModeSIgnoreTimeStamp)
            frame->setTimeStamp(quint64(m_sessionClock->utcNowMs()));
        const std::shared_ptr<ModeSMessage> message =
            m_modeSDecoder->decode(ModeSMessage::Downlink, frame);
        if (message && message->valid()) {
            if (m_tracker)
                m_tracker->procModeSMsg(message);
        } else if (debugWanted()) {
            log(LogLevel::Debug, tr("Failed to decode Mode-S message."));
        }
    }
}

// Counted at every drop, said at most once per period with the octets since
// the last line.
void DataEngine::dropModeSBuffer()
{
    ++m_modeSDrops;
    const quint64 octets = m_modeSBuffer.size();
    m_modeSBuffer.clear();
    if (m_modeSDroppedOctets.count(m_clock->elapsedMs(), octets))
        reportModeSDrops();
}

void DataEngine::reportModeSDrops()
{
    log(LogLevel::Warning,
        tr("Mode-S input: %1 octets without a whole %2 frame dropped (%3 times since the input "
           "opened); check the encapsulation setting.")
            .arg(m_modeSDroppedOctets.sinceReport())
            .arg(QString::fromStdString(ModeSEncapsulation::name(
                ModeSEncapsulation::Format(m_config.processorModeSEncapsulation))))
            .arg(m_modeSDrops));
}

// One unit is one message; a message cut across two serial reads is lost.
void DataEngine::decodeSirM(QByteArrayView unit)
{
    const QByteArrayView payload =
        decoding::withoutEnvelope(unit, m_config.processorAleniaSirMFormat);
    const QSharedPointer<AleniaSirMRadarMessage> message =
        AleniaSirMRadarMessage::parse(QByteArray::fromRawData(payload.data(), payload.size()));
    if (message) {
        if (m_tracker)
            m_tracker->procSirMMsg(message);
        return;
    }
    if (!m_sirMFailed) {
        m_sirMFailed = true;
        log(LogLevel::Warning, tr("Failed to decode Alenia SIR-M message (%1 bytes), further "
                                  "failures are logged as debug.")
                                   .arg(unit.size()));
    } else if (debugWanted()) {
        log(LogLevel::Debug,
            tr("Failed to decode Alenia SIR-M message (%1 bytes).").arg(unit.size()));
    }
}
