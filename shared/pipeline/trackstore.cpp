#include "trackstore.h"

namespace {

// A full store keeps refusing targets; saying so once per this long is enough.
constexpr qint64 FullWarningIntervalMs = 10000;

} // namespace

TrackManager::TrackManager(QObject* parent) : QObject(parent), m_clock(systemClock())
{
    m_timer.setParent(this);
    connect(&m_timer, &QTimer::timeout, this, &TrackManager::checkLife);
    m_timer.start(1000);
}

void TrackManager::setClock(PipelineClockPtr clock)
{
    m_clock = clock ? std::move(clock) : systemClock();
}

int TrackManager::allocateId()
{
    if (!m_everUsed) {
        const int id = (m_nextId >= LowestId && m_nextId <= HighestId) ? m_nextId : LowestId;
        m_nextId = id + 1;
        return id;
    }
    // Every id of the range is tried once, starting where the last search ended,
    // so ids go out in rising order and a freed one returns only after a wrap.
    for (int tried = 0; tried <= HighestId - LowestId; ++tried) {
        const int candidate = (m_nextId >= LowestId && m_nextId <= HighestId) ? m_nextId : LowestId;
        m_nextId = candidate + 1;
        if (!m_tracks.contains(candidate))
            return candidate;
    }
    return 0;
}

QSharedPointer<Track> TrackManager::newTrack(int id)
{
    auto track = QSharedPointer<Track>::create(id, m_clock);
    track->setSerial(m_nextSerial++);
    m_tracks.insert(id, Entry{track});
    m_everUsed = true;
    return track;
}

QSharedPointer<Track> TrackManager::createTrack()
{
    const int id = allocateId();
    if (id != 0)
        return newTrack(id);
    const qint64 now = m_clock->elapsedMs();
    if (!m_fullWarned || now - m_fullWarningMs >= FullWarningIntervalMs) {
        m_fullWarned = true;
        m_fullWarningMs = now;
        emit message(LogLevel::Warning,
                     tr("Track store full: all %1 track ids are in use, new targets are dropped.")
                         .arg(HighestId - LowestId + 1));
    }
    return {};
}

void TrackManager::dropKeys(Entry& entry)
{
    const int id = entry.track->id();
    if (entry.icaoIndexed && m_byIcao.value(entry.icaoKey) == id)
        m_byIcao.remove(entry.icaoKey);
    if (entry.numberIndexed && m_byNumber.value(entry.numberKey) == id)
        m_byNumber.remove(entry.numberKey);
    entry.icaoIndexed = entry.numberIndexed = false;
}

void TrackManager::updateIndexes(const QSharedPointer<Track>& track)
{
    if (!track)
        return;
    if (track->serial() == 0)
        track->setSerial(m_nextSerial++);
    const int id = track->id();
    Entry& entry = m_tracks[id];
    if (entry.track && entry.track != track) {
        dropKeys(entry);
        entry = Entry{};
    }
    entry.track = track;
    m_everUsed = true;

    const bool icaoWanted = track->icaoAddressValid();
    if (entry.icaoIndexed && (!icaoWanted || entry.icaoKey != track->icaoAddress())) {
        if (m_byIcao.value(entry.icaoKey) == id)
            m_byIcao.remove(entry.icaoKey);
        entry.icaoIndexed = false;
    }
    if (icaoWanted) {
        entry.icaoKey = track->icaoAddress();
        entry.icaoIndexed = true;
        m_byIcao.insert(entry.icaoKey, id);
    }

    const bool numberWanted = track->hasTrackNumber();
    if (entry.numberIndexed && (!numberWanted || entry.numberKey != track->trackNumber())) {
        if (m_byNumber.value(entry.numberKey) == id)
            m_byNumber.remove(entry.numberKey);
        entry.numberIndexed = false;
    }
    if (numberWanted) {
        entry.numberKey = track->trackNumber();
        entry.numberIndexed = true;
        m_byNumber.insert(entry.numberKey, id);
    }
}

void TrackManager::removeTrack(const QSharedPointer<Track>& track)
{
    if (!track)
        return;
    const auto it = m_tracks.find(track->id());
    if (it == m_tracks.end() || it->track != track)
        return;
    dropKeys(*it);
    m_tracks.erase(it);
}

QSharedPointer<Track> TrackManager::trackByIcaoAddress(uint address)
{
    const auto key = m_byIcao.find(address);
    if (key == m_byIcao.end())
        return {};
    const auto it = m_tracks.find(*key);
    if (it != m_tracks.end() && it->track->icaoAddressValid() && it->track->icaoAddress() == address)
        return it->track;
    // The track left the store or changed its address without a re-index.
    m_byIcao.erase(key);
    if (it != m_tracks.end() && it->icaoKey == address)
        it->icaoIndexed = false;
    return {};
}

QSharedPointer<Track> TrackManager::trackByTrackNumber(int number)
{
    const auto key = m_byNumber.find(number);
    if (key == m_byNumber.end())
        return {};
    const auto it = m_tracks.find(*key);
    if (it != m_tracks.end() && it->track->hasTrackNumber() && it->track->trackNumber() == number)
        return it->track;
    m_byNumber.erase(key);
    if (it != m_tracks.end() && it->numberKey == number)
        it->numberIndexed = false;
    return {};
}

QSharedPointer<Track> TrackManager::trackById(int id) const
{
    const auto it = m_tracks.constFind(id);
    return it == m_tracks.constEnd() ? QSharedPointer<Track>() : it->track;
}

QSharedPointer<Track> TrackManager::trackForId(int id)
{
    if (QSharedPointer<Track> track = trackById(id))
        return track;
    return newTrack(id);
}

void TrackManager::setLifetimes(uint coastMs, uint deleteMs)
{
    m_coastTime = coastMs;
    m_deleteTime = qMax(coastMs, deleteMs);
}

void TrackManager::clear()
{
    m_tracks.clear();
    m_byIcao.clear();
    m_byNumber.clear();
    m_nextId = LowestId;
    m_everUsed = false;
}

void TrackManager::checkLife()
{
    const qint64 now = m_clock->elapsedMs();
    QList<QSharedPointer<Track>> tracks;
    tracks.reserve(m_tracks.size());
    for (const Entry& entry : std::as_const(m_tracks))
        tracks.append(entry.track);
    for (const QSharedPointer<Track>& track : std::as_const(tracks)) {
        const qint64 age = now - track->lastUpdateMs();
        if (age >= qint64(m_deleteTime) && !track->isEnded())
            track->setState(3);
        else if (age >= qint64(m_coastTime) && !track->isCoasting() && !track->isEnded())
            track->setState(2);
        if (track->isEnded())
            removeTrack(track);
    }
}

QList<SnapshotTrack> TrackManager::snapshot(int dots) const
{
    QList<SnapshotTrack> list;
    list.reserve(m_tracks.size());
    for (const Entry& entry : m_tracks) {
        const Track& t = *entry.track;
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
            s.trailDots.resize(qMin(dots, trail.size()));
            s.trailDots.resize(trail.copyValidMapPoints(s.trailDots.data(), dots));
        }
    }
    return list;
}
