/*
 * Turns a radar's ASTERIX blocks and SIR-M messages into track updates and antenna signals.
 * ASTERIX records are unpacked into one reusable structure per category; target reports go on to
 * the CAT001 or CAT048 update, service messages to a handler that CAT002 and CAT034 share. SIR-M
 * messages arrive already parsed and are told apart by their class. Whatever the source, a target
 * report first finds its track, then sets identity, position, height and velocity, and ends with
 * placeAndTrail, which therefore sees the finished values.
 */
#include "radartracker.h"

#include "aleniasirmmessage.h"

#include <cmath>

namespace {

// I048/020 TYP to the track's sensor type.
constexpr int SensorTypeOfTyp[8] = {0, 1, 2, 3, 4, 4, 5, 5};

// Fills flat from each record in turn and hands on the valid ones.
template <typename Flat, typename Handle>
void forEachValid(const ast_datarecord_t* records, uint64_t count,
                  Flat* (*disassembleInto)(const ast_datarecord_t*, Flat*), Flat& flat,
                  Handle handle)
{
    // The handler must be done with flat when it returns, because the next record overwrites it.
    for (uint64_t i = 0; i < count; ++i)
        if (disassembleInto(&records[i], &flat)->valid)
            handle(flat);
}

} // namespace

RadarTracker::RadarTracker(QSharedPointer<RadarSensorInfo> sensor,
                           QSharedPointer<TrackManager> trackManager, Projector* projector,
                           QObject* parent)
    : Tracker(std::move(trackManager), projector, parent), m_sensor(std::move(sensor))
{
}

void RadarTracker::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid)
        return;
    // A radar's CAT048 blocks mostly hold one record each: that one goes
    // straight through, without the loop's setup paid for it alone.
    if (block->category == 48 && block->record_count == 1) {
        if (ast_datarecord_048_disassemble_into(block->records, &m_cat048)->valid)
            updateCat048(m_cat048);
        return;
    }
    procRecords(block);
}

void RadarTracker::procRecords(const ast_datablock_t* block)
{
    // Categories other than takesCategory's fall through the switch.
    const int category = block->category;
    // The count is capped at the capacity of the records array, so a larger count in the block
    // cannot lead the loop past its end.
    const uint64_t count = std::min<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    const ast_datarecord_t* const records = block->records;
    switch (category) {
    case 1:
        forEachValid(records, count, ast_datarecord_001_disassemble_into, m_cat001,
                     [this](const ast_cat001_t& r) { updateCat001(r); });
        break;
    case 48:
        forEachValid(records, count, ast_datarecord_048_disassemble_into, m_cat048,
                     [this](const ast_cat048_t& r) { updateCat048(r); });
        break;
    case 2:
        forEachValid(records, count, ast_datarecord_002_disassemble_into, m_cat002,
                     [this](const ast_cat002_t& r) { serviceMessage(r.i002_000, r.i002_020); });
        break;
    case 34:
        forEachValid(records, count, ast_datarecord_034_disassemble_into, m_cat034,
                     [this](const ast_cat034_t& r) { serviceMessage(r.i034_000, r.i034_020); });
        break;
    }
}

void RadarTracker::updateCat001(const ast_cat001_t& r)
{
    // Unlike CAT048 there is no address to fall back on here, so a report without a number cannot
    // be tied to a track.
    if (!r.i001_161.present) {
        debugMessage(QT_TR_NOOP(
            "Radar Tracker: CAT001 message has no valid track number (I001/161), ignore."));
        return;
    }
    Track* const track = trackForNumber(int(r.i001_161.track_number));
    if (track == nullptr)
        return;
    if (r.i001_020.present) {
        // Values outside 1 to 3 become 0, while a report without the item leaves the track's
        // earlier sensor type alone.
        const int ssrPsr = r.i001_020.ssr_psr;
        track->setSensorType(ssrPsr >= 1 && ssrPsr <= 3 ? ssrPsr : 0);
    }
    // Only a status item that is present with its flag set gives 0; a report without the item
    // counts as 1.
    track->setState(r.i001_170.present && r.i001_170.con ? 0 : 1);
    // The measured polar position is preferred and the Cartesian one serves only in its absence.
    // With neither, the position is not set here and the other fields are still updated.
    if (r.i001_040.present)
        setPolarPosition(*track, m_sensor->location(), r.i001_040.rho * MetresPerNauticalMile,
                         r.i001_040.theta);
    else if (r.i001_042.present)
        setOffsetPosition(*track, m_sensor->location(), r.i001_042.x * MetresPerNauticalMile,
                          r.i001_042.y * MetresPerNauticalMile);
    setMode3A(*track, r.i001_070);
    setModeC(*track, r.i001_090);
    setSpeedHeading(*track, r.i001_200);
    placeAndTrail(*track);
}

// Inlined into its two callers: the one-record block that most reports come in
// would otherwise pay a second call and a second set of saved registers.
[[gnu::always_inline]] inline void RadarTracker::updateCat048(const ast_cat048_t& r)
{
    Track* const track = trackForNumberOrAddress(
        r.i048_161, r.i048_220,
        QT_TR_NOOP("Radar Tracker: CAT048 message has neither valid track number (I048/161) nor "
                   "valid Mode-S address (I048/220), ignore."));
    if (track == nullptr)
        return;

    // The table folds eight types into six: 4 and 5 both give 4, 6 and 7 both give 5. The mask
    // keeps the index inside it.
    if (r.i048_020.present)
        track->setSensorType(SensorTypeOfTyp[r.i048_020.typ & 7]);
    track->setState(r.i048_170.present && r.i048_170.cnf ? 0 : 1);
    if (r.i048_240.present)
        track->setCallsignField(r.i048_240.aircraft_id);
    if (r.i048_040.present)
        setPolarPosition(*track, m_sensor->location(), r.i048_040.rho * MetresPerNauticalMile,
                         r.i048_040.theta, r.i048_040.theta_raw);
    else if (r.i048_042.present)
        setOffsetPosition(*track, m_sensor->location(),
                          r.i048_042.x_raw * r.i048_042.x_lsb * MetresPerNauticalMile,
                          r.i048_042.y_raw * r.i048_042.y_lsb * MetresPerNauticalMile);
    setMode3A(*track, r.i048_070);
    setModeC(*track, r.i048_090);
    // The clock is read only when there are aircraft-reported values to stamp
    // or to age: most reports carry none.
    if (r.i048_250.present || track->selectedAltitudeValid() || track->verticalRateValid()) {
        const qint64 now = reportTimeMs();
        // This has to come before updateTrend, which is told whether the report brought a fresh
        // vertical rate.
        const bool freshRate = applyCommB(*track, r.i048_250, now);
        expire(*track, now, 12000);
        updateTrend(*track, freshRate);
    } else {
        updateTrend(*track, false);
    }
    setSpeedHeading(*track, r.i048_200);
    placeAndTrail(*track);
}

void RadarTracker::serviceMessage(const ast_dataitem_message_type_t& type,
                                  const ast_dataitem_sector_number_t& sector)
{
    if (!type.present)
        return;
    // A full turn is 256 steps, so a raw sector of 64 is reported as 90 degrees. A sector message
    // without its sector number gives no signal.
    if (type.message_type == 2 && sector.present)
        emit antennaRotated(sector.raw * 360.0 / 256.0);
    else if (type.message_type == 1)
        emit antennaNorthCrossed();
}

void RadarTracker::procSirMMsg(QSharedPointer<AleniaSirMRadarMessage> message)
{
    if (message.isNull())
        return;
    // Messages of other classes match neither cast and are ignored.
    if (const auto* marker = dynamic_cast<const AleniaSirMRadarNorthMarkerMessage*>(message.data()))
        sirMNorthMarker(*marker);
    else if (const auto* data = dynamic_cast<const AleniaSirMRadarDataMessage*>(message.data()))
        sirMData(*data);
}

void RadarTracker::sirMNorthMarker(const AleniaSirMRadarNorthMarkerMessage& marker)
{
    // Only changes are logged: a radar out of sync repeats it every scan.
    auto follow = [this](bool reported, bool& stored, const char* lost, const char* regained) {
        if (reported == stored)
            return;
        // The new state is stored before the message is chosen, so stored selects between the lost
        // and regained texts. Both flags start false: a radar in sync from the outset logs
        // nothing.
        stored = reported;
        emit message(stored ? LogLevel::Warning : LogLevel::Debug, tr(stored ? lost : regained));
    };
    follow(marker.northNotSynchronized, m_northNotSynchronized,
           QT_TR_NOOP("Alenia SIR-M Tracker: radar north is not synchronized."),
           QT_TR_NOOP("Alenia SIR-M Tracker: radar north is synchronized."));
    follow(marker.clockNotSynchronized, m_clockNotSynchronized,
           QT_TR_NOOP("Alenia SIR-M Tracker: radar clock is not synchronized."),
           QT_TR_NOOP("Alenia SIR-M Tracker: radar clock is synchronized."));
    // Without north synchronization the marker says nothing about where the antenna points, so no
    // azimuth is given, but the crossing itself is still signalled.
    if (!m_northNotSynchronized)
        emit antennaRotated(0.0);
    emit antennaNorthCrossed();
}

void RadarTracker::sirMData(const AleniaSirMRadarDataMessage& data)
{
    // One sector is a sixteenth of a turn, 22.5 degrees: sector 4 gives 90.
    if (data.azimuthSectorValid)
        emit antennaRotated(data.azimuthSector * 360.0 * 0.0625);
    for (const AleniaSirMRadarDataMessage::TrackRecord& record : data.tracks) {
        // Such a record ends its track, and none of its other fields are read. A number with no
        // track is simply passed over.
        if (record.detectionType == 0 || record.cancelled) {
            const QSharedPointer<Track> gone = trackManager->trackByTrackNumber(record.trackNumber);
            if (!gone.isNull())
                trackManager->removeTrack(gone);
            continue;
        }
        Track* const track = trackForNumber(record.trackNumber);
        if (track == nullptr)
            continue;
        track->setSensorType(record.detectionType);
        track->setState(record.coasting ? 2 : 1);

        const double x = record.xKm();
        const double y = record.yKm();
        // With x before y the angle runs clockwise from north instead of counterclockwise from
        // east. atan2 gives -180 to 180, so x = -1, y = 0 comes out as -90 and is turned into 270.
        double azimuth = std::atan2(x, y) * 180.0 / M_PI;
        if (azimuth < 0)
            azimuth += 360.0;
        // Kilometres become metres here: x = 3 and y = 4 give a range of 5000.
        setPolarPosition(*track, m_sensor->location(), std::sqrt(x * x + y * y) * 1000.0, azimuth);

        if (record.mode3AStatus == 3) {
            track->setMode3A(record.mode3ACode);
            track->setMode3AGarbled(false);
            track->setMode3ASmoothed(false);
            track->setMode3AValid(true);
        } else {
            // The last code stays in the track but no longer counts as valid.
            track->setMode3AValid(false);
        }
        track->setAltitude(record.altitudePresent ? roundHalfAway(record.altitudeFeet()) : 0);
        track->setAltitudeValid(record.altitudePresent);

        // The rate comes in tenths of a metre per second and is stored in feet per minute: 50 is 5
        // m/s, or 984. Zero is taken as no rate reported, so the old value stays and is marked
        // invalid below.
        if (record.verticalRate != 0)
            track->setVerticalRate(roundHalfAway(record.verticalRate * 0.1 * 60 / 0.3048),
                                   reportTimeMs());
        track->setVerticalRateValid(record.verticalRate != 0);
        // The codes mean maintaining, climbing, descending and invalid, in the track's own
        // numbering, which is the one the CAT020 table maps to as well.
        static constexpr int TrendOfCode[4] = {1, 2, 3, 0};
        track->setVerticalTrend(TrendOfCode[record.verticalTrend & 3]);

        // Both components are needed: with one missing, speed and heading are zeroed and marked
        // invalid, whatever was computed from the other.
        const bool velocity = record.vxPresent && record.vyPresent;
        const double vx = record.vxMetresPerSecond();
        const double vy = record.vyMetresPerSecond();
        double heading = std::atan2(vx, vy) * 180.0 / M_PI;
        if (heading < 0)
            heading += 360.0;
        // The factor turns metres per second into knots: vx = 60 and vy = 80 make 100 m/s, stored
        // as about 194.4, with a heading near 36.9 degrees.
        track->setGroundSpeed(velocity ? std::sqrt(vx * vx + vy * vy) * 1.943844 : 0.0);
        track->setGroundSpeedValid(velocity);
        track->setHeading(velocity ? heading : 0.0);
        track->setHeadingValid(velocity);
        placeAndTrail(*track);
    }
}
