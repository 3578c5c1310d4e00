/*
 * Turns CAT020 multilateration blocks into track updates. The records of a block are unpacked one
 * at a time into the single m_record, stripped of the position items the settings exclude, then
 * applied to the track found by number or address. Since that record is overwritten by the next
 * one, nothing may keep a reference to it.
 */
#include "mlattracker.h"

MlatTracker::MlatTracker(QSharedPointer<MlatSensorInfo> sensor,
                         QSharedPointer<TrackManager> trackManager, Projector* projector,
                         QObject* parent)
    : Tracker(std::move(trackManager), projector, parent), m_sensor(std::move(sensor))
{
}

void MlatTracker::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 20)
        return;
    const uint64_t count = std::min<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i) {
        ast_cat020_t& r = *ast_datarecord_020_disassemble_into(&block->records[i], &m_record);
        if (!r.valid)
            continue;
        // Clearing the flag makes the item look absent to update(), so the position choice there
        // needs no knowledge of the settings.
        if (m_ignoreWgs84)
            r.i020_041.present = 0;
        if (m_ignoreCartesian)
            r.i020_042.present = 0;
        update(r);
    }
}

void MlatTracker::update(ast_cat020_t& r)
{
    const qint64 now = reportTimeMs();
    Track* const track = trackForNumberOrAddress(
        r.i020_161, r.i020_220,
        QT_TR_NOOP("MLAT Tracker: CAT020 message has neither valid track number (I020/161) nor "
                   "valid Mode-S address (I020/220), ignore."));
    if (track == nullptr)
        return;

    track->setSensorType(7);
    const ast_dataitem_020_170_t& status = r.i020_170;
    // The first match wins: a report with both cnf and cst set gives 0, not 2. A missing status
    // counts as 1, like one with no flag set.
    track->setState(!status.present ? 1 : status.cnf ? 0 : status.cst ? 2 : status.tre ? 3 : 1);
    if (r.i020_245.present)
        track->setCallsign(
            QString::fromLatin1(r.i020_245.target_id, int(qstrnlen(r.i020_245.target_id, 8))));
    placeReported(*track, m_sensor->location(), &r.i020_041, &r.i020_042);
    setMode3A(*track, r.i020_070);
    // The item counts in steps of 25 ft, so a value of 40 gives 1000.
    track->setAltitude(r.i020_090.present ? r.i020_090.value * 25 : 0);
    track->setAltitudeValid(r.i020_090.present);

    const bool freshRate = applyCommB(*track, r.i020_250, now);
    expire(*track, now, 4000);
    if (status.present) {
        // Climbing, descending, maintaining, invalid.
        static constexpr int TrendOfMode[4] = {2, 3, 1, 0};
        // The mask keeps the index inside the four entries.
        track->setVerticalTrend(TrendOfMode[status.cdm & 3]);
    } else {
        updateTrend(*track, freshRate);
    }
    setCartesianVelocity(*track, r.i020_202);
    track->addTrailPoint();
}
