// Publication: snapshots, video batches and weather pictures posted to their
// mailboxes, and the statistics of each window of 10 s or a little more.
#include "dataengine.h"

#include "alertprocessor.h"
#include "alerts.h"
#include "trackstore.h"

namespace {

constexpr qint64 StatisticsWindowMs = 10000;

} // namespace

void DataEngine::publishSnapshot()
{
    const qint64 buildStart = m_clock->elapsedMs();
    auto snapshot = QSharedPointer<Snapshot>::create();
    snapshot->tracks = m_trackManager->snapshot(m_snapshotTrailDots);
    snapshot->alerts = m_alertManager->snapshot();
    snapshot->msawActive = m_alertProcessor->functionStatus(Alert::Msaw);
    snapshot->apwActive = m_alertProcessor->functionStatus(Alert::Apw);
    snapshot->stcaActive = m_alertProcessor->functionStatus(Alert::Stca);
    // Both counts are taken before the post, so that the snapshot is not touched again once the
    // mailbox has it.
    const qint64 trackCount = snapshot->tracks.size();
    const qint64 alertCount = snapshot->alerts.size();
    m_snapshotMailbox->post(snapshot);

    const qint64 now = m_clock->elapsedMs();
    reportDueDrops(now);
    const qint64 buildMs = now - buildStart;
    ++m_buildCount;
    m_buildTotalMs += buildMs;
    m_buildMaxMs = qMax(m_buildMaxMs, buildMs);

    // A negative start means that no window is open yet. The first call only opens one; its own
    // build time stays in the totals and goes into the first report.
    if (m_windowStartMs < 0) {
        m_windowStartMs = now;
        return;
    }
    const qint64 windowMs = now - m_windowStartMs;
    if (windowMs < StatisticsWindowMs)
        return;

    // Rates are divided by the measured length, not the nominal one, since a window closes only at
    // the first snapshot after its 10 s: 600 packets in 12000 ms are 50 per second.
    const double seconds = windowMs / 1000.0;
    PipelineStats stats;
    stats.snapshotTracks = trackCount;
    stats.snapshotAlerts = alertCount;
    stats.genAvgMs = m_buildCount > 0 ? m_buildTotalMs / m_buildCount : 0;
    stats.genMaxMs = m_buildMaxMs;
    // Packets, octets and drops are running totals, so the window's share is the total less its
    // value when the window opened.
    stats.inputPacketsPerSec = double(m_packetCount - m_windowPackets) / seconds;
    stats.inputKBytesPerSec = double(m_byteCount - m_windowBytes) / seconds / 1024;
    stats.videoRadialsPerSec = double(m_windowRadials) / seconds;
    stats.weatherSecondsPerPicture = m_weatherSecondsPerPicture;
    stats.weatherIntervalValid = m_weatherIntervalValid;
    stats.weatherVectors = m_weatherVectors;
    stats.inputShedDatagrams = m_shedDrops.total() - m_windowShed;
    stats.inputRejectedDatagrams = m_rejectedDrops.total() - m_windowRejected;
    stats.inputInvalidBlocks = m_invalidBlocks.total() - m_windowInvalid;
    emit pipelineStats(stats);

    // Counters that belong to the window alone go back to zero, while for the running totals the
    // present value is kept as the next window's base. A new statistic needs its line here too, or
    // it carries over into the next report.
    m_buildCount = 0;
    m_buildTotalMs = 0;
    m_buildMaxMs = 0;
    m_windowRadials = 0;
    m_windowPackets = m_packetCount;
    m_windowShed = m_shedDrops.total();
    m_windowRejected = m_rejectedDrops.total();
    m_windowInvalid = m_invalidBlocks.total();
    m_windowBytes = m_byteCount;
    m_windowStartMs = now;
}

void DataEngine::accumulateVideoRadial(VideoProcessor::Radial radial)
{
    if (!m_pendingVideo)
        m_pendingVideo = QSharedPointer<VideoBatch>::create();
    if (m_pendingVideo->radials.isEmpty())
        m_pendingVideo->firstTimeOfDay = radial.timeOfDay;
    // The time must be read before the radial is moved from on the next line.
    m_pendingVideo->lastTimeOfDay = radial.timeOfDay;
    m_pendingVideo->radials.append(std::move(radial));
    ++m_windowRadials;
}

void DataEngine::publishVideoBatch()
{
    if (!m_pendingVideo || m_pendingVideo->radials.isEmpty())
        return;
    m_videoMailbox->post(std::move(m_pendingVideo));
    // An empty pointer makes the next radial start a new batch instead of adding to the one
    // already posted.
    m_pendingVideo.reset();
}

void DataEngine::publishWeatherPicture(WeatherProcessor::Picture picture)
{
    // The size is read first because the picture is moved from in the next statement.
    m_weatherVectors = picture.vectors.size();
    m_weatherMailbox->post(
        QSharedPointer<const WeatherProcessor::Picture>::create(std::move(picture)));
    const qint64 now = m_clock->elapsedMs();
    // An interval needs two pictures, so the first one only sets the clock. Pictures at 5000 and
    // 17500 ms give 12.5 s.
    if (m_weatherClockMs >= 0) {
        m_weatherSecondsPerPicture = (now - m_weatherClockMs) / 1000.0;
        m_weatherIntervalValid = true;
    }
    m_weatherClockMs = now;
}
