#include "sdpstracker.h"

#include <cmath>

SdpsTracker::SdpsTracker(QSharedPointer<SdpsSensorInfo> sensor,
                         QSharedPointer<TrackManager> trackManager, Projector* projector,
                         QObject* parent)
    : Tracker(std::move(trackManager), projector, parent), m_sensor(std::move(sensor)),
      m_record(std::make_unique<ast_cat062_t>())
{
}

SdpsTracker::~SdpsTracker() = default;

void SdpsTracker::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 62)
        return;
    const uint64_t count = std::min<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i) {
        // The structure is large: one is kept and filled in place for every record.
        // The edits below stay within members the record carried, which the next
        // record overwrites or clears.
        ast_cat062_t& r = *ast_datarecord_062_disassemble_into(&block->records[i], m_record.get());
        if (!r.valid)
            continue;
        if (m_ignoreWgs84)
            r.i062_105.present = 0;
        if (m_ignoreCartesian)
            r.i062_100.present = 0;
        // For feeds whose negative longitude counts are 2^25 short (180 degrees): the
        // count gets them back, and -100 degrees reads 80.
        if (m_longitudeWrap && r.i062_105.present && r.i062_105.raw_longitude < 0) {
            r.i062_105.raw_longitude += 1 << 25;
            r.i062_105.longitude = r.i062_105.raw_longitude * r.i062_105.longitude_lsb;
        }
        update(r);
    }
}

void SdpsTracker::update(const ast_cat062_t& r)
{
    const qint64 now = reportTimeMs();
    const ast_dataitem_062_380_t& derived = r.i062_380;
    ast_dataitem_target_address_t address{};
    address.present = derived.present && derived.adr.present;
    address.address = derived.adr.address;
    Track* const track = trackForNumberOrAddress(
        r.i062_040, address,
        QT_TR_NOOP("SDPS Tracker: CAT062 message has neither valid track number (I062/040) nor "
                   "valid Mode-S address (I062/380/ADR), ignore."));
    if (track == nullptr)
        return;

    track->setSensorType(derived.present ? 9 : 10);
    track->setState(r.i062_080.present && r.i062_080.cnf ? 0 : 1);
    // The flight plan's callsign before the one the aircraft reports.
    if (r.i062_390.present && r.i062_390.csn.present)
        track->setCallsign(
            QString::fromLatin1(r.i062_390.csn.text, int(qstrnlen(r.i062_390.csn.text, 7))));
    else if (derived.present && derived.id.present)
        track->setCallsign(QString::fromLatin1(derived.id.text, int(qstrnlen(derived.id.text, 8))));
    placeReported(*track, m_sensor->location(), &r.i062_105, &r.i062_100);
    setMode3A(*track, r.i062_060);

    // Measured flight level, else a barometric altitude without QNH correction.
    if (r.i062_136.present) {
        track->setAltitude(r.i062_136.level);
        track->setAltitudeValid(true);
    } else if (r.i062_135.present && !r.i062_135.qnh) {
        track->setAltitude(r.i062_135.altitude);
        track->setAltitudeValid(true);
    } else {
        track->setAltitude(0);
        track->setAltitudeValid(false);
    }
    if (derived.present && derived.sal.present) {
        track->setSelectedAltitude(derived.sal.altitude, now);
        track->setSelectedAltitudeValid(true);
    }
    const bool freshRate = r.i062_220.present;
    if (freshRate) {
        track->setVerticalRate(roundHalfAway(r.i062_220.rate), now);
        track->setVerticalRateValid(true);
    }
    expire(*track, now, 10000);
    if (r.i062_200.present) {
        // Level, climb, descent, undetermined.
        static constexpr int TrendOfVert[4] = {1, 2, 3, 0};
        track->setVerticalTrend(TrendOfVert[r.i062_200.vert & 3]);
    } else {
        updateTrend(*track, freshRate);
    }
    setCartesianVelocity(*track, r.i062_185);
    track->addTrailPoint();
}
