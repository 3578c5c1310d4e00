/*
 * Turns CAT010 blocks into track updates: records are decoded one at a time into a single reused
 * member, and each must be applied before the next overwrites it. Valid records with a track
 * number and a polar position go on to their track.
 */
#include "smrtracker.h"

SmrTracker::SmrTracker(QSharedPointer<SmrSensorInfo> sensor,
                       QSharedPointer<TrackManager> trackManager, Projector* projector,
                       QObject* parent)
    : Tracker(std::move(trackManager), projector, parent), m_sensor(std::move(sensor))
{
}

void SmrTracker::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 10)
        return;
    const uint64_t count = std::min<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i) {
        const ast_cat010_t& r = *ast_datarecord_010_disassemble_into(&block->records[i], &m_record);
        if (r.valid)
            update(r);
    }
}

void SmrTracker::update(const ast_cat010_t& r)
{
    if (!r.i010_161.present) {
        debugMessage(QT_TR_NOOP(
            "SMR Tracker: CAT010 message has no valid track number (I010/161), ignore."));
        return;
    }
    // Only polar reports are drawn; WGS-84 and Cartesian-only records are not.
    if (!r.i010_040.present)
        return;
    // Comes after both checks because the lookup creates a missing track: a report that cannot be
    // drawn must not leave an empty one.
    Track* const track = trackForNumber(int(r.i010_161.track_number));
    if (track == nullptr)
        return;
    track->setSensorType(8);
    track->setSmr(true);
    track->setState(r.i010_170.present && r.i010_170.cnf ? 0 : 1);
    setNearPolarPosition(*track, m_sensor->location(), r.i010_040.rho, r.i010_040.theta,
                         r.i010_040.theta_raw);
    setSpeedHeading(*track, r.i010_200);
    // Comes last, as it reuses the map point the placement may have set and then adds the trail
    // point.
    placeAndTrail(*track);
}
