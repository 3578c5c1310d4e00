// Recording replay: a reader of the recording library, moved to the replay
// start time, then one packet per step on a chain of single-shot timers, each
// waiting the recorded gap scaled by the replay speed.
#include "decodeinline.h"

#include "replayclock.h"

#include "filereader.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

using velmara::recorvo::DataPacket;
using velmara::recorvo::FileReader;
using velmara::recorvo::RecFile;
using velmara::recorvo::TimedPacket;

static_assert(ReplayClock::Untimed == TimedPacket::NoTime);

namespace {

constexpr int PausePollMs = 100;
constexpr int CoarseFromMs = 2000;
constexpr qint64 ProgressEveryMs = 200;
// A recording that is over at once (one packet, or no time stamps) would
// otherwise rewind in a tight loop; its restart line is rate-limited as well.
constexpr int RewindFloorMs = 1000;
constexpr qint64 RewindLogPeriodMs = 10000;

enum class PacketKind
{
    Data,
    End,
    Error
};

// A packet without payload and without a reason of its own counts as the end
// when the reader is at its end, else as a read error: it is never decoded.
PacketKind kindOfUntimed(const TimedPacket& packet, FileReader& reader)
{
    if (packet.type == DataPacket::EndOfFile)
        return PacketKind::End;
    if (packet.type == DataPacket::ReadError)
        return PacketKind::Error;
    if (packet.type == DataPacket::Nothing && packet.payload.isEmpty())
        return reader.atEnd() ? PacketKind::End : PacketKind::Error;
    return PacketKind::Data;
}

// Asked for every packet, and the packets of a recording are timed as a rule.
[[gnu::always_inline]] inline PacketKind kindOf(const TimedPacket& packet, FileReader& reader)
{
    return packet.type == DataPacket::DateTime ? PacketKind::Data : kindOfUntimed(packet, reader);
}

QString endText()
{
    return QStringLiteral("Reach end of recording file.");
}

QString errorText()
{
    return QStringLiteral("Error occured when reading recording file.");
}

} // namespace

QString DataEngine::replayRefusal(const QString& fileName)
{
    const RecFile::Format format = RecFile::formatFromFileName(fileName);
    if (format >= RecFile::BinaryRecording && format <= RecFile::PcapngCapture)
        return {};
    const QString accepted =
        tr("Replay a recording (.reb, .rex, .rez, .rei) or a network capture (.pcap, .pcapng) "
           "of the data instead.");
    if (format == RecFile::RawAsterixRecording)
        return tr("%1 is a raw ASTERIX stream: it carries no time stamps, so it cannot be "
                  "replayed in time. %2")
            .arg(fileName, accepted);
    return tr("%1 is not in a format the replay reads. %2").arg(fileName, accepted);
}

bool DataEngine::openFileInput()
{
    const QFileInfo& file = m_config.inputFileName;
    log(LogLevel::Info, tr("Open recording file: %1").arg(file.fileName()));
    const QString refusal = replayRefusal(file.fileName());
    if (!refusal.isEmpty()) {
        log(LogLevel::Critical, tr("Recording file format is not supported."));
        log(LogLevel::Critical, refusal);
        return false;
    }
    const RecFile::Format format = RecFile::formatFromFileName(file.fileName());
    m_reader.reset(FileReader::create(format));
    if (!m_reader) {
        log(LogLevel::Critical, tr("Failed to crate recording file reader."));
        return false;
    }
    // Damage the reader passes over or stops at goes to the message pane, not only to
    // the terminal: a cut recording must not pass for a clean end.
    connect(m_reader.get(), &FileReader::damageFound, this,
            [this](const QString& text) { log(LogLevel::Warning, text); });
    if (!m_reader->open(file.absoluteFilePath(), format)) {
        log(LogLevel::Warning,
            tr("Failed to open recording file: %1").arg(file.absoluteFilePath()));
        return false;
    }
    m_currentPacket = std::make_unique<TimedPacket>();
    m_reader->readTimedInPlace(*m_currentPacket);
    m_nextPacket = std::make_unique<TimedPacket>();
    if (!replayablePacket())
        return false;
    m_progressAtMs = -1;
    m_rewindLoggedAtMs = -1;
    return seekReplayBegin(0);
}

void DataEngine::closeFileInput()
{
    log(LogLevel::Info, tr("Close recording file: %1").arg(m_config.inputFileName.fileName()));
    ++m_replayChain;
    if (m_reader) {
        m_reader->close();
        m_reader.reset();
    }
}

bool DataEngine::replayablePacket()
{
    switch (kindOf(*m_currentPacket, *m_reader)) {
    case PacketKind::End:
        log(LogLevel::Warning, endText());
        return false;
    case PacketKind::Error:
        log(LogLevel::Warning, errorText());
        return false;
    case PacketKind::Data:
        break;
    }
    return true;
}

bool DataEngine::seekReplayBegin(int firstDelayMs)
{
    if (m_replayStartTime.isValid()) {
        log(LogLevel::Info,
            tr("Replay start time: %1")
                .arg(m_replayStartTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        log(LogLevel::Info, tr("Seeking replay start time."));
        const qint64 startMs = m_replayStartTime.toMSecsSinceEpoch();
        while (m_currentPacket->utcMs != TimedPacket::NoTime && m_currentPacket->utcMs < startMs) {
            if (m_reader->atEnd()) {
                log(LogLevel::Warning, endText());
                return false;
            }
            if (m_currentPacket->type == DataPacket::ReadError) {
                log(LogLevel::Warning, errorText());
                return false;
            }
            if (m_currentPacket->type == DataPacket::EndOfFile) {
                log(LogLevel::Warning, endText());
                return false;
            }
            m_reader->readTimedInPlace(*m_currentPacket);
        }
        // The packet the seek stopped at may itself be the end or an error.
        if (!replayablePacket())
            return false;
    }
    if (m_currentPacket->utcMs != TimedPacket::NoTime)
        log(LogLevel::Info,
            tr("Replay start from %1")
                .arg(m_currentPacket->time().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))));
    else
        log(LogLevel::Info, tr("Recording file contains no timestamp, replay from the beginning."));
    scheduleReplayStep(firstDelayMs, Qt::PreciseTimer);
    return true;
}

void DataEngine::scheduleReplayStep(int delayMs, Qt::TimerType type)
{
    const quint64 chain = m_replayChain;
    m_stepScheduler(delayMs, type, [this, chain] { replayStep(chain); });
}

// At "Max" nothing is waited for, so a step goes on to the next packet at
// once, for a bounded burst: a zero-delay timer per packet would cost more
// than decoding it. Within a burst the clocks are read once every so many
// packets, which is often enough for the progress and cheaper than each time.
void DataEngine::replayStep(quint64 chain)
{
    // A step left over from a closed session must not run in the next one.
    if (!m_inputOpen || chain != m_replayChain)
        return;
    if (m_paused) {
        scheduleReplayStep(PausePollMs, Qt::PreciseTimer);
        return;
    }
    QElapsedTimer burst;
    burst.start();
    for (int count = 1;; ++count) {
        const int waitMs = replayPacket(chain, count % BurstCheckEvery == 1);
        if (waitMs < 0)
            return;
        const bool goOn = m_replaySpeed == ReplaySpeed::Max &&
                          (count % BurstCheckEvery != 0 || burst.elapsed() < BurstLimitMs);
        if (!goOn) {
            scheduleReplayStep(waitMs, waitMs < CoarseFromMs ? Qt::PreciseTimer : Qt::CoarseTimer);
            return;
        }
    }
}

// Inlined in the burst loop, its only caller: the call and the saved
// registers of a function of its own cost more than half its work.
[[gnu::always_inline]] inline int DataEngine::replayPacket(quint64 chain, bool progressDue)
{
    if (!m_reader || !m_currentPacket) {
        log(LogLevel::Critical, tr("Error occured when reading from recording file."));
        closeInput();
        return -1;
    }
    const TimedPacket& current = *m_currentPacket;
    ++m_packetCount;
    m_byteCount += quint64(current.payload.size());
    if (m_replayClock)
        m_replayClock->moveTo(current.utcMs);
    decodeUnitInline(current.payload);
    if (!m_inputOpen || chain != m_replayChain)
        return -1; // the decoding path closed the input

    if (progressDue)
        reportReplayProgress(current);

    // The file readers are at their end as soon as the last packet was read.
    if (m_reader->atEnd()) {
        endOfRecording();
        return -1;
    }
    // The current packet's payload, which may lie in the reader's buffer, is
    // not looked at again once the next is read.
    m_reader->readTimedInPlace(*m_nextPacket);
    const TimedPacket& next = *m_nextPacket;
    switch (kindOf(next, *m_reader)) {
    case PacketKind::End:
        endOfRecording();
        return -1;
    case PacketKind::Error:
        log(LogLevel::Warning, errorText());
        closeInput();
        return -1;
    case PacketKind::Data:
        break;
    }
    const int waitMs =
        m_replaySpeed == ReplaySpeed::Max ? 0 : replayWaitMs(current.utcMs, next.utcMs);
    std::swap(m_currentPacket, m_nextPacket);
    return waitMs;
}

void DataEngine::reportReplayProgress(const TimedPacket& current)
{
    const qint64 now = m_clock->elapsedMs();
    if (m_progressAtMs < 0 || now - m_progressAtMs >= ProgressEveryMs) {
        m_progressAtMs = now;
        emit replayProgress(current.time());
    }
}

void DataEngine::endOfRecording()
{
    if (!m_config.inputFileAutoRewind) {
        log(LogLevel::Info, endText());
        closeInput();
        return;
    }
    const qint64 now = m_clock->elapsedMs();
    if (m_rewindLoggedAtMs < 0 || now - m_rewindLoggedAtMs >= RewindLogPeriodMs) {
        m_rewindLoggedAtMs = now;
        log(LogLevel::Info, tr("Reach end of recording file, restarting replay."));
    }
    // The recording starts again from an empty picture: kept, the tracks
    // would hold the end's positions and trail ahead of the aircraft.
    if (!startPicture()) {
        closeInput();
        return;
    }
    m_reader->reset();
    m_reader->readTimedInPlace(*m_currentPacket);
    if (kindOf(*m_currentPacket, *m_reader) != PacketKind::Data) {
        log(LogLevel::Warning, QStringLiteral("Recording file contains no replayable data."));
        closeInput();
        return;
    }
    if (!seekReplayBegin(RewindFloorMs))
        closeInput();
}

int DataEngine::replayWaitMs(qint64 currentMs, qint64 nextMs) const
{
    if (m_replaySpeed == ReplaySpeed::Max || currentMs == ReplayClock::Untimed ||
        nextMs == ReplayClock::Untimed)
        return 0;
    // Held in 64 bits: two packets a month apart are more ms than 32 bits hold.
    const qint64 gap = nextMs - currentMs;
    qint64 wait = gap;
    switch (m_replaySpeed) {
    case ReplaySpeed::Half:
        wait = gap * 2;
        break;
    case ReplaySpeed::x2:
        wait = gap / 2;
        break;
    case ReplaySpeed::x4:
        wait = gap / 4;
        break;
    case ReplaySpeed::x8:
        wait = gap / 8;
        break;
    default:
        break;
    }
    return int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max()));
}
