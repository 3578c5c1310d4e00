#include "adsbgroundtracker.h"

#include "adsbtracker.h"
#include "modesmessage.h"

#include <algorithm>

namespace {

constexpr quint64 PurgeIntervalMs = 4000;

} // namespace

AdsbTracker::AdsbTracker(QSharedPointer<AdsbSensorInfo>, QSharedPointer<TrackManager> trackManager,
                         Projector* projector, QObject* parent)
    : Tracker(std::move(trackManager), projector, parent),
      m_library(std::make_unique<velmara::modes::ADSBTracker>()), m_known(KnownSlots)
{
    static_assert((size_t(0xFFFFFFFFu) >> 20) == KnownSlots - 1, "knownSlot spans the table");
}

AdsbTracker::~AdsbTracker() = default;

void AdsbTracker::setAltituteBaroChecking(bool enabled, uint seconds, uint feet)
{
    m_library->setAltituteBaroChecking(enabled, seconds, feet);
}

AdsbTracker::Known* AdsbTracker::knownTrack(uint address)
{
    Known& known = m_known[knownSlot(address)];
    // Only this tracker keys the store's tracks, and only by address: a track
    // still in the store with the address is the one its index holds.
    if (known.track != nullptr && known.address == address &&
        trackManager->removals() == m_knownRemovals && known.track->icaoAddressValid() &&
        known.track->icaoAddress() == address)
        return &known;
    return storedTrack(known, address);
}

AdsbTracker::Known* AdsbTracker::storedTrack(Known& known, uint address)
{
    if (trackManager->removals() != m_knownRemovals) {
        m_knownRemovals = trackManager->removals();
        std::fill(m_known.begin(), m_known.end(), Known{});
    }
    Track* track = trackManager->trackByIcaoAddress(address).data(); // the store holds it on
    if (track == nullptr) {
        const QSharedPointer<Track> made = trackManager->createTrack();
        if (made.isNull())
            return nullptr;
        made->setSensorType(6);
        made->setIcaoAddress(address);
        trackManager->updateIndexes(made);
        track = made.data();
    }
    known = {track, address, 0};
    return &known;
}

void AdsbTracker::prefetchTrack(uint address) const
{
    const Known& known = m_known[knownSlot(address)];
    if (known.address == address)
        Track::prefetch(known.track);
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

namespace {

// The first item of each kind the tracker reads, found in one pass over the
// record. The category's record getters would find the same items, but each
// takes the whole record (over a kilobyte) by value: nine of them per report
// cost more than the rest of the update.
struct Cat021Items
{
    const ast_dataitem_t* address = nullptr;      // I021/080
    const ast_dataitem_t* callsign = nullptr;     // I021/170
    const ast_dataitem_t* position = nullptr;     // I021/130, 131 or 902
    const ast_dataitem_t* squawk = nullptr;       // I021/070
    const ast_dataitem_t* groundVector = nullptr; // I021/160 or 911
    const ast_dataitem_t* level = nullptr;        // I021/145
    const ast_dataitem_t* selected = nullptr;     // I021/146
    const ast_dataitem_t* rate = nullptr;         // I021/155 or 909
};

Cat021Items itemsOf(const ast_datarecord_t& record)
{
    Cat021Items items;
    const uint64_t count = std::min<uint64_t>(record.item_count, AST_MAX_ITEMS_PER_RECORD);
    for (uint64_t i = 0; i < count; ++i) {
        const ast_dataitem_t* item = &record.items[i];
        const ast_dataitem_t** slot = nullptr;
        switch (item->id) {
        case 21080:
            slot = &items.address;
            break;
        case 21170:
            slot = &items.callsign;
            break;
        case 21130:
        case 21131:
        case 21902:
            slot = &items.position;
            break;
        case 21070:
            slot = &items.squawk;
            break;
        case 21160:
        case 21911:
            slot = &items.groundVector;
            break;
        case 21145:
            slot = &items.level;
            break;
        case 21146:
            slot = &items.selected;
            break;
        case 21155:
        case 21909:
            slot = &items.rate;
            break;
        default:
            continue;
        }
        if (*slot == nullptr)
            *slot = item;
    }
    return items;
}

// The aircraft address of I021/080, three octets, most significant first, as
// the category's decoder reads it. Read here: every report has one, and the
// decoder's call, its item copied in and its result written in parts and read
// back whole, cost as much as the rest of the update.
bool addressOf(const ast_dataitem_t& item, uint& address)
{
    if (item.valid != 1 || item.data == nullptr || item.length != 3)
        return false;
    address = uint(item.data[0]) << 16 | uint(item.data[1]) << 8 | uint(item.data[2]);
    return true;
}

} // namespace

void AdsbTracker::updateCat021(const ast_datarecord_t& record)
{
    const qint64 now = reportTimeMs();
    const Cat021Items items = itemsOf(record);
    uint address = 0;
    if (items.address == nullptr || !addressOf(*items.address, address))
        return;
    Known* const known = knownTrack(address);
    if (known == nullptr)
        return;
    Track* const track = known->track;
    track->setState(1);

    if (items.callsign != nullptr) {
        const ast_dataitem_aircraft_id_t callsign =
            ast_dataitem_aircraft_id_decode(*items.callsign);
        if (callsign.present) {
            // Blanks pad the callsign on the air: the text ends at the first one.
            QLatin1StringView text(callsign.aircraft_id,
                                   qsizetype(qstrnlen(callsign.aircraft_id, 8)));
            const qsizetype blank = text.indexOf(u' ');
            if (blank >= 0)
                text.truncate(blank);
            track->setCallsign(text);
            known->callsignAt = 0; // the library's callsign no longer stands
        }
    }
    if (items.position != nullptr) {
        // I021/130 has its own, coarser resolution.
        const ast_dataitem_position_wgs84_t position =
            items.position->id == 21130 ? ast_dataitem_position_wgs84_low_decode(*items.position)
                                        : ast_dataitem_position_wgs84_decode(*items.position);
        if (position.present)
            place(*track, position.latitude, position.longitude);
    }
    if (items.squawk != nullptr) {
        const ast_dataitem_mode_3a_code_t squawk = ast_dataitem_mode_3a_code_decode(*items.squawk);
        if (squawk.present) {
            track->setMode3A(int(squawk.code));
            track->setMode3AGarbled(squawk.garbled);
            track->setMode3ASmoothed(squawk.smoothed);
            track->setMode3AValid(true);
        }
    }
    // Ground stations send level and ground vector in a part of the reports
    // only: a value stays until a newer one comes or it is as old as a track
    // that stopped reporting, which the store would have deleted by now.
    const qint64 nowMs = trackManager->clock()->elapsedMs();
    const qint64 keepMs = trackManager->deleteTime();
    ast_dataitem_021_160_t vector{};
    if (items.groundVector != nullptr)
        vector = items.groundVector->id == 21160 ? ast_dataitem_021_160_decode(*items.groundVector)
                                                 : ast_dataitem_021_A11_decode(*items.groundVector);
    // The ground vector holds the track angle over ground, shown as the heading.
    if (vector.present) {
        track->setGroundSpeed(vector.ground_speed);
        track->setGroundSpeedValid(true);
        track->setGroundSpeedAtMs(nowMs);
        track->setHeading(vector.track_angle);
        track->setHeadingValid(true);
        track->setHeadingAtMs(nowMs);
    } else {
        if (track->groundSpeedValid() && nowMs - track->groundSpeedAtMs() > keepMs) {
            track->setGroundSpeed(0.0);
            track->setGroundSpeedValid(false);
        }
        if (track->headingValid() && nowMs - track->headingAtMs() > keepMs) {
            track->setHeading(0.0);
            track->setHeadingValid(false);
        }
    }

    const ast_dataitem_021_145_t level = items.level != nullptr
                                             ? ast_dataitem_021_145_decode(*items.level)
                                             : ast_dataitem_021_145_t{};
    if (level.present) {
        track->setAltitude(level.value);
        track->setAltitudeValid(true);
        track->setAltitudeAtMs(nowMs);
    } else if (track->altitudeValid() && nowMs - track->altitudeAtMs() > keepMs) {
        track->setAltitude(0);
        track->setAltitudeValid(false);
    }

    if (items.selected != nullptr) {
        const ast_dataitem_021_146_t selected = ast_dataitem_021_146_decode(*items.selected);
        if (selected.present) {
            track->setSelectedAltitude(selected.raw * 25, now);
            track->setSelectedAltitudeValid(true);
        }
    }
    ast_dataitem_vertical_rate_t rate{};
    if (items.rate != nullptr)
        rate = items.rate->id == 21155 ? ast_dataitem_vertical_rate_decode(*items.rate)
                                       : ast_dataitem_vertical_rate_no_re_decode(*items.rate);
    if (rate.present) {
        track->setVerticalRate(roundHalfAway(rate.rate), now);
        track->setVerticalRateValid(true);
    }
    expire(*track, now, 4000);
    updateTrend(*track, rate.present);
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
    // The track is fetched while the library decodes.
    prefetchTrack(message->icaoAddress());
    const std::shared_ptr<velmara::modes::ADSBTarget> target = m_library->procModeSMsg(message);
    if (!target || !target->icaoAddrValid())
        return;
    const quint64 timeMs = message->timeStamp();
    updateFromTarget(*target, timeMs);
    m_latestMessageMs = std::max(m_latestMessageMs, timeMs);
    if (!m_purgeTimeValid) {
        m_purgeTimeValid = true;
        m_lastPurgeMs = m_latestMessageMs;
    } else if (m_latestMessageMs - m_lastPurgeMs > PurgeIntervalMs) {
        purge();
    }
}

void AdsbTracker::updateFromTarget(const velmara::modes::ADSBTarget& target, quint64 messageTimeMs)
{
    Known* const known = knownTrack(target.icaoAddr());
    if (known == nullptr)
        return;
    Track* const track = known->track;
    track->setState(1);
    // The library stamps the callsign with the time of each message that
    // carries it: another time, or this message's (two at the same
    // millisecond may differ), may bring another callsign.
    const quint64 callsignAt = target.callsignLastUpdate();
    if (target.callsignValid() &&
        (callsignAt != known->callsignAt || callsignAt == messageTimeMs)) {
        const std::string callsign = target.callsign();
        track->setCallsign(QLatin1StringView(callsign.data(), qsizetype(callsign.size())));
        known->callsignAt = callsignAt;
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

void AdsbTracker::purge()
{
    const quint64 keep = quint64(std::max(m_targetDeletionTime, 0)) * 1000;
    if (m_latestMessageMs >= keep)
        m_library->killTargets(m_latestMessageMs - keep);
    m_lastPurgeMs = m_latestMessageMs;
}
