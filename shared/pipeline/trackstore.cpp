/*
 * Keeps the live tracks in one hash by id and finds them through two secondary hashes keyed by
 * address and track number. Each track carries a slot per secondary hash that records whether it
 * is indexed there and under which key, and the slots and hashes must change together. New tracks
 * enter by id alone; updateIndexes then files their keys through reindexTrack, and lookups discard
 * entries whose track has moved on. A timer ages the tracks against the shared clock, and removal
 * takes the keys out before the id entry.
 */
#include "trackstore.h"

namespace {

// A full store keeps refusing targets; saying so once per this long is enough.
constexpr qint64 FullWarningIntervalMs = 10000;

} // namespace

TrackManager::TrackManager(QObject* parent) : QObject(parent), m_clock(systemClock())
{
    // A member is not a child by itself: without the parent, moveToThread on the manager would
    // leave the timer behind in the old thread.
    m_timer.setParent(this);
    connect(&m_timer, &QTimer::timeout, this, &TrackManager::checkLife);
    m_timer.start(1000);
}

void TrackManager::setClock(PipelineClockPtr clock)
{
    // Null selects the system clock, so m_clock can be dereferenced unchecked. Tracks already made
    // are not given the new clock here, yet checkLife compares their times with it.
    m_clock = clock ? std::move(clock) : systemClock();
}

int TrackManager::allocateId()
{
    // Nothing is stored yet, so no id can be taken and the search is skipped.
    if (!m_everUsed) {
        const int id = (m_nextId >= LowestId && m_nextId <= HighestId) ? m_nextId : LowestId;
        m_nextId = id + 1;
        return id;
    }
    // Every id of the range is tried once, starting where the last search ended,
    // so ids go out in rising order and a freed one returns only after a wrap.
    for (int tried = 0; tried <= HighestId - LowestId; ++tried) {
        // After 4096 is handed out m_nextId is 4097, which is out of range, so the search wraps to
        // 1.
        const int candidate = (m_nextId >= LowestId && m_nextId <= HighestId) ? m_nextId : LowestId;
        m_nextId = candidate + 1;
        if (!m_tracks.contains(candidate))
            return candidate;
    }
    // Zero lies below LowestId, so it cannot be mistaken for an id.
    return 0;
}

// The id must be free, since insert would replace a track without dropping its keys or counting a
// removal. Serials start at 1, which leaves 0 to mean that none was given.
QSharedPointer<Track> TrackManager::newTrack(int id)
{
    auto track = QSharedPointer<Track>::create(id, m_clock);
    track->setSerial(m_nextSerial++);
    m_tracks.insert(id, track);
    m_everUsed = true;
    return track;
}

QSharedPointer<Track> TrackManager::createTrack()
{
    const int id = allocateId();
    if (id != 0)
        return newTrack(id);
    const qint64 now = m_clock->elapsedMs();
    // The flag lets the first warning through: with the clock at 3000 ms, the initial time of 0
    // alone would hold it back.
    if (!m_fullWarned || now - m_fullWarningMs >= FullWarningIntervalMs) {
        m_fullWarned = true;
        m_fullWarningMs = now;
        emit message(LogLevel::Warning,
                     tr("Track store full: all %1 track ids are in use, new targets are dropped.")
                         .arg(HighestId - LowestId + 1));
    }
    return {};
}

template <typename Key>
void TrackManager::unindex(Index<Key>& index, Track& track, Slot<Key> slotOf)
{
    // Another track may have taken the key over since; its entry stays.
    Track::IndexSlot<Key>& slot = track.*slotOf;
    if (slot.indexed) {
        const auto it = index.find(slot.key);
        if (it != index.end() && it->data() == &track)
            index.erase(it);
    }
    slot.indexed = false;
}

template <typename Key>
void TrackManager::reindex(Index<Key>& index, Slot<Key> slotOf, const QSharedPointer<Track>& track,
                           bool wanted, Key key)
{
    // A slot that is indexed owns its key in the index (a track that takes the
    // key over unmarks it below), so the usual call, keys unchanged, is done.
    Track::IndexSlot<Key>& slot = (*track).*slotOf;
    if (slot.indexed && wanted && slot.key == key)
        return;
    // The old key goes first: a track changing from number 7 to 9 must not stay findable under 7.
    if (slot.indexed)
        unindex(index, *track, slotOf);
    if (!wanted)
        return;
    // A missing key gets a null entry here, which is filled below.
    QSharedPointer<Track>& holder = index[key];
    if (holder != track) {
        // The latest track wins the key. Unmarking the former holder makes its next updateIndexes
        // miss the shortcut and claim the key again if it still has it.
        if (holder && ((*holder).*slotOf).key == key)
            ((*holder).*slotOf).indexed = false;
        holder = track;
    }
    slot.key = key;
    slot.indexed = true;
}

template <typename Key, typename Holds>
QSharedPointer<Track> TrackManager::lookup(Index<Key>& index, Slot<Key> slotOf, Key key,
                                           Holds holds)
{
    const auto hit = std::as_const(index).find(key);
    if (hit == index.cend())
        return {};
    if (holds(**hit, key))
        return *hit;
    // The track changed the key without a re-index.
    const QSharedPointer<Track> stale = *hit;
    index.remove(key);
    if (((*stale).*slotOf).key == key)
        ((*stale).*slotOf).indexed = false;
    return {};
}

// Works from the keys remembered in the slots, so it also succeeds after the track's own address
// or number has changed.
void TrackManager::dropKeys(Track& track)
{
    unindex(m_byIcao, track, &Track::m_icaoSlot);
    unindex(m_byNumber, track, &Track::m_numberSlot);
}

void TrackManager::reindexTrack(const QSharedPointer<Track>& track)
{
    if (track->serial() == 0)
        track->setSerial(m_nextSerial++);
    const int id = track->id();
    QSharedPointer<Track>& stored = m_tracks[id];
    if (stored != track) {
        // The displaced track loses its keys while stored still names it, and the count tells
        // holders of plain pointers to discard them.
        if (stored) {
            dropKeys(*stored);
            ++m_removals;
        }
        stored = track;
    }
    m_everUsed = true;
    reindex(m_byIcao, &Track::m_icaoSlot, track, track->icaoAddressValid(), track->icaoAddress());
    reindex(m_byNumber, &Track::m_numberSlot, track, track->hasTrackNumber(), track->trackNumber());
}

// A track that is not the one stored under its id is ignored, whereas the shared pointer overload
// would enter it.
void TrackManager::reindexHeld(Track& track)
{
    const QSharedPointer<Track> held = m_tracks.value(track.id());
    if (held.data() == &track)
        reindexTrack(held);
}

void TrackManager::removeTrack(const QSharedPointer<Track>& track)
{
    if (!track)
        return;
    const auto it = m_tracks.find(track->id());
    // Another track under the same id stays, and a repeated removal changes nothing.
    if (it == m_tracks.end() || *it != track)
        return;
    // Must precede the erase: the argument may refer to the very pointer inside m_tracks.
    dropKeys(*track);
    m_tracks.erase(it);
    ++m_removals;
}

QSharedPointer<Track> TrackManager::trackByIcaoAddress(uint address)
{
    return lookup(m_byIcao, &Track::m_icaoSlot, address, [](const Track& track, uint key) {
        return track.icaoAddressValid() && track.icaoAddress() == key;
    });
}

QSharedPointer<Track> TrackManager::trackByTrackNumber(int number)
{
    return lookup(m_byNumber, &Track::m_numberSlot, number, [](const Track& track, int key) {
        return track.hasTrackNumber() && track.trackNumber() == key;
    });
}

QSharedPointer<Track> TrackManager::trackById(int id) const
{
    return m_tracks.value(id);
}

// m_nextId does not move for an id chosen by the caller; allocateId later passes over it because
// it finds it in m_tracks.
QSharedPointer<Track> TrackManager::trackForId(int id)
{
    if (QSharedPointer<Track> track = trackById(id))
        return track;
    return newTrack(id);
}

void TrackManager::setLifetimes(uint coastMs, uint deleteMs)
{
    m_coastTime = coastMs;
    // With 5000 and 3000 both times become 5000, and checkLife then ends a track without coasting
    // it first.
    m_deleteTime = qMax(coastMs, deleteMs);
}

void TrackManager::clear()
{
    // Tracks held elsewhere may come back through updateIndexes: their slots
    // must not claim keys of the emptied indexes.
    for (const QSharedPointer<Track>& track : std::as_const(m_tracks)) {
        track->m_icaoSlot.indexed = false;
        track->m_numberSlot.indexed = false;
    }
    m_tracks.clear();
    // Raised once for the whole store, even an empty one: a change of the value matters, not its
    // size.
    ++m_removals;
    m_byIcao.clear();
    m_byNumber.clear();
    m_nextId = LowestId;
    m_everUsed = false;
}

void TrackManager::checkLife()
{
    const qint64 now = m_clock->elapsedMs();
    // Iterates over a copy because removeTrack erases from m_tracks.
    QList<QSharedPointer<Track>> tracks;
    tracks.reserve(m_tracks.size());
    for (const QSharedPointer<Track>& track : std::as_const(m_tracks))
        tracks.append(track);
    for (const QSharedPointer<Track>& track : std::as_const(tracks)) {
        const qint64 age = now - track->lastUpdateMs();
        // The delete time is tested first because an age beyond it also exceeds the coast time. By
        // default a track coasts from 2000 ms and ends from 12000 ms, noticed at the next timer
        // tick.
        if (age >= qint64(m_deleteTime) && !track->isEnded())
            track->setState(3);
        else if (age >= qint64(m_coastTime) && !track->isCoasting() && !track->isEnded())
            track->setState(2);
        // Also removes tracks that were ended elsewhere, whatever their age.
        if (track->isEnded())
            removeTrack(track);
    }
}

QList<SnapshotTrack> TrackManager::snapshot(int dots) const
{
    QList<SnapshotTrack> list;
    list.reserve(m_tracks.size());
    for (const QSharedPointer<Track>& track : m_tracks) {
        const Track& t = *track;
        // Values are copied even when their valid flag is false, so readers must test the flag.
        SnapshotTrack& s = list.emplaceBack();
        s.serial = t.serial();
        s.id = t.id();
        s.icaoAddress = t.icaoAddress();
        s.icaoAddressValid = t.icaoAddressValid();
        s.callsign = t.callsignText();
        s.callsignValid = t.callsignValid();
        s.mode3A = t.mode3A();
        s.mode3AValid = t.mode3AValid();
        s.mode3ASmoothed = t.mode3ASmoothed();
        s.mode3AGarbled = t.mode3AGarbled();
        s.sensorType = t.sensorType();
        s.state = t.state();
        s.coasting = t.isCoasting();
        s.position = t.position();
        s.positionValid = t.positionValid();
        s.mapPoint = t.mapPoint();
        s.mapPointValid = t.mapPointValid();
        s.groundSpeed = t.groundSpeed();
        s.groundSpeedValid = t.groundSpeedValid();
        s.heading = t.heading();
        s.headingValid = t.headingValid();
        s.smr = t.smr();
        s.altitude = t.altitude();
        s.altitudeValid = t.altitudeValid();
        s.selectedAltitude = t.selectedAltitude();
        s.selectedAltitudeValid = t.selectedAltitudeValid();
        s.verticalRate = t.verticalRate();
        s.verticalRateValid = t.verticalRateValid();
        s.verticalTrend = t.verticalTrend();
        s.lastUpdate = t.lastUpdate();
        s.icaoAddressText = t.icaoAddressText();
        s.mode3AText = t.mode3AText();
        s.alertText = t.alertText();
        if (dots > 0) {
            const Trail& trail = t.trailPoints();
            // Makes room for the most points the copy can write, then trims to those written: 50
            // dots wanted from 30 points with 4 invalid gives 30, then 26.
            s.trailDots.resize(qMin(dots, trail.size()));
            s.trailDots.resize(trail.copyValidMapPoints(s.trailDots.data(), dots));
        }
    }
    return list;
}
