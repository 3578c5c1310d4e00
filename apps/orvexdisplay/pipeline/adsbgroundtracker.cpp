#include "adsbgroundtracker.h"

#include "adsbtracker.h"
#include "modesmessage.h"

namespace {

constexpr quint64 PurgeIntervalMs = 4000;

} // namespace

AdsbTracker::AdsbTracker(QSharedPointer<AdsbSensorInfo>, QSharedPointer<TrackManager> trackManager,
                         Projector* projector, QObject* parent)
    : Tracker(std::move(trackManager), projector, parent),
      m_library(std::make_unique<velmara::modes::ADSBTracker>())
{
}

AdsbTracker::~AdsbTracker() = default;

void AdsbTracker::setAltituteBaroChecking(bool enabled, uint seconds, uint feet)
{
    m_library->setAltituteBaroChecking(enabled, seconds, feet);
}

QSharedPointer<Track> AdsbTracker::trackForAddress(uint address)
{
    QSharedPointer<Track> track = trackManager->trackByIcaoAddress(address);
    if (track.isNull()) {
        track = trackManager->createTrack();
        if (track.isNull())
            return track;
        track->setSensorType(6);
        track->setIcaoAddress(address);
        trackManager->updateIndexes(track);
    }
    return track;
}

void AdsbTracker::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 21 || block->record_count == 0)
        return;
    const uint64_t count = std::min<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i)
        if (block->records[i].valid)
            updateCat021(block->records[i]);
}

// The getters of CAT021 itself: the generic ones would only look the category
// up and hand over another copy of the record. The tracker takes CAT021 blocks only.
void AdsbTracker::updateCat021(const ast_datarecord_t& record)
{
    const qint64 now = reportTimeMs();
    const ast_icaoaddr_value_t address = ast_datarecord_021_get_icaoaddr(record);
    if (!address.valid)
        return;
    const QSharedPointer<Track> track = trackForAddress(uint(address.address));
    if (track.isNull())
        return;
    track->setState(1);

    // Blanks pad the callsign on the air: the text ends at the first one.
    const ast_callsign_t callsign = ast_datarecord_021_get_callsign(record);
    if (callsign.valid) {
        QLatin1StringView text(callsign.callsign, qsizetype(qstrnlen(callsign.callsign, 8)));
        const qsizetype blank = text.indexOf(u' ');
        if (blank >= 0)
            text.truncate(blank);
        track->setCallsign(text);
    }
    const ast_coordinate_t position = ast_datarecord_021_get_coordinate(record);
    if (position.valid)
        place(*track, position.latitude, position.longitude);
    const ast_squawk_t squawk = ast_datarecord_021_get_squawk(record);
    if (squawk.valid) {
        track->setMode3A(squawk.code);
        track->setMode3AGarbled(squawk.garbled);
        track->setMode3ASmoothed(squawk.not_last_scan);
        track->setMode3AValid(true);
    }
    // Ground stations send level and ground vector in a part of the reports
    // only: a value stays until a newer one comes or it is as old as a track
    // that stopped reporting, which the store would have deleted by now.
    const qint64 nowMs = trackManager->clock()->elapsedMs();
    const qint64 keepMs = trackManager->deleteTime();
    const ast_double_value_t speed = ast_datarecord_021_get_speed(record);
    if (speed.valid) {
        track->setGroundSpeed(speed.value);
        track->setGroundSpeedValid(true);
        track->setGroundSpeedAtMs(nowMs);
    } else if (track->groundSpeedValid() && nowMs - track->groundSpeedAtMs() > keepMs) {
        track->setGroundSpeed(0.0);
        track->setGroundSpeedValid(false);
    }

    const ast_heading_t heading = ast_datarecord_021_get_heading(record);
    if (heading.valid && (heading.heading_valid || heading.track_valid)) {
        track->setHeading(heading.heading_valid ? heading.heading : heading.track);
        track->setHeadingValid(true);
        track->setHeadingAtMs(nowMs);
    } else if (track->headingValid() && nowMs - track->headingAtMs() > keepMs) {
        track->setHeading(0.0);
        track->setHeadingValid(false);
    }

    const ast_double_value_t level = ast_datarecord_021_get_flightlevel(record);
    if (level.valid) {
        track->setAltitude(int(level.value));
        track->setAltitudeValid(true);
        track->setAltitudeAtMs(nowMs);
    } else if (track->altitudeValid() && nowMs - track->altitudeAtMs() > keepMs) {
        track->setAltitude(0);
        track->setAltitudeValid(false);
    }

    const ast_double_value_t selected = ast_datarecord_021_get_selaltitude(record);
    if (selected.valid) {
        track->setSelectedAltitude(int(selected.value), now);
        track->setSelectedAltitudeValid(true);
    }
    const ast_double_value_t rate = ast_datarecord_021_get_vrate(record);
    if (rate.valid) {
        track->setVerticalRate(roundHalfAway(rate.value), now);
        track->setVerticalRateValid(true);
    }
    expire(track, now, 4000);
    updateTrend(track, rate.valid);
    track->addTrailPointIfMoved();
}

void AdsbTracker::place(Track& track, double latitude, double longitude)
{
    // Most reports repeat the last position; its map point stands.
    if (track.mapPointValid() && track.latitude() == latitude && track.longitude() == longitude &&
        track.positionValid())
        return;
    track.setPosition(latitude, longitude);
    setMapPointFrom(track, latitude, longitude);
}

void AdsbTracker::procModeSMsg(std::shared_ptr<ModeSMessage> message)
{
    if (!message)
        return;
    const std::shared_ptr<velmara::modes::ADSBTarget> target = m_library->procModeSMsg(message);
    if (!target || !target->icaoAddrValid())
        return;
    updateFromTarget(*target);
    purge(message->timeStamp());
}

void AdsbTracker::updateFromTarget(const velmara::modes::ADSBTarget& target)
{
    const QSharedPointer<Track> track = trackForAddress(target.icaoAddr());
    if (track.isNull())
        return;
    track->setState(1);
    if (target.callsignValid()) {
        const std::string callsign = target.callsign();
        track->setCallsign(QLatin1StringView(callsign.data(), qsizetype(callsign.size())));
    }
    if (target.positionValid())
        place(*track, target.latitude(), target.longitude());
    if (target.squawkValid()) {
        track->setMode3A(int(target.squawk()));
        track->setMode3AGarbled(false);
        track->setMode3ASmoothed(false);
        track->setMode3AValid(true);
    }
    track->setGroundSpeed(target.groundSpeedValid() ? target.groundSpeed() : 0.0);
    track->setGroundSpeedValid(target.groundSpeedValid());
    track->setHeading(target.headingValid() ? target.heading() : 0.0);
    track->setHeadingValid(target.headingValid());
    track->setAltitude(target.altitudeBaroValid() ? target.altitudeBaro() : 0);
    track->setAltitudeValid(target.altitudeBaroValid());
    // Most messages bring no new position: velocity, identity, all-call replies.
    track->addTrailPointIfMoved();
}

void AdsbTracker::purge(quint64 messageTimeMs)
{
    m_latestMessageMs = std::max(m_latestMessageMs, messageTimeMs);
    if (!m_purgeTimeValid) {
        m_purgeTimeValid = true;
        m_lastPurgeMs = m_latestMessageMs;
        return;
    }
    if (m_latestMessageMs - m_lastPurgeMs <= PurgeIntervalMs)
        return;
    const quint64 keep = quint64(std::max(m_targetDeletionTime, 0)) * 1000;
    if (m_latestMessageMs >= keep)
        m_library->killTargets(m_latestMessageMs - keep);
    m_lastPurgeMs = m_latestMessageMs;
}
