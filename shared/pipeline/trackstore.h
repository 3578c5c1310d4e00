#pragma once

#include "loglevel.h"
#include "pipelineclock.h"
#include "snapshot.h"
#include "track.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>

// The tracks of the current input session: display ids from a fixed range,
// lookups by id, aircraft address and the sensor's track number, ageing, and
// the flat copies published to the display.
class TrackManager : public QObject
{
    Q_OBJECT

public:
    explicit TrackManager(QObject* parent = nullptr);

    // Ageing and the tracks' time stamps follow this clock; the engine sets it
    // at the start of a session, before tracks are made.
    void setClock(PipelineClockPtr clock);
    const PipelineClockPtr& clock() const { return m_clock; }

    // A new track with a free display id and the next serial, or null when
    // every id is in use (logged, at most once per 10 s).
    QSharedPointer<Track> createTrack();
    // Enters the track under its id and current keys; keys it no longer has
    // are dropped. Call after a track's identity changed.
    void updateIndexes(const QSharedPointer<Track>& track)
    {
        // Most calls come from a report of a track already in the store under
        // unchanged keys: its slots say so without a lookup.
        if (track && !indexedAsIs(*track))
            reindexTrack(track);
    }
    // The same for a track that the store holds, by reference: no shared
    // pointer is copied unless the keys changed.
    void updateIndexes(Track& track)
    {
        if (!indexedAsIs(track))
            reindexHeld(track);
    }
    // Takes the track and its keys out of the store.
    void removeTrack(const QSharedPointer<Track>& track);

    QSharedPointer<Track> trackByIcaoAddress(uint address);
    QSharedPointer<Track> trackByTrackNumber(int number);
    // Whether trackByTrackNumber(number) of the store that indexed the track
    // would answer it: its slot, set only while it holds the key in the index,
    // says so without the lookup.
    static bool heldUnderNumber(const Track& track, int number)
    {
        return track.m_numberSlot.indexed && track.m_numberSlot.key == number &&
               track.hasTrackNumber() && track.trackNumber() == number;
    }
    // Whether a report with the number that the store holds the track under
    // (heldUnderNumber), and with this address or none, would leave the
    // track and its keys as they are: the usual report, which then needs no
    // setter and no re-index. One test for all of it, not a branch per key.
    static bool keepsKeys(const Track& track, bool addressPresent, uint address)
    {
        const uint held = track.m_icaoAddress;
        const uint reported = addressPresent ? address : held;
        const Track::IndexSlot<uint>& icao = track.m_icaoSlot;
        const bool valid = track.m_icaoAddressValid;
        const bool icaoHeld =
            (valid & icao.indexed & (icao.key == held)) | (!valid & !icao.indexed);
        return (reported == held) & icaoHeld & track.m_trackNumberValid;
    }
    // Counts the tracks that left the store: while it stands, every track
    // the store held still lives, and a plain pointer to it may be kept.
    quint64 removals() const { return m_removals; }
    QSharedPointer<Track> trackById(int id) const;
    // The track with the id, created with it when there is none.
    QSharedPointer<Track> trackForId(int id);
    bool contains(int id) const { return m_tracks.contains(id); }
    int count() const { return int(m_tracks.size()); }

    // The delete time is raised to at least the coast time.
    void setLifetimes(uint coastMs, uint deleteMs);
    uint coastTime() const { return m_coastTime; }
    uint deleteTime() const { return m_deleteTime; }

    // Drops every track; ids start again from the lowest, serials go on.
    void clear();

    // Every track as a flat copy, with up to dots valid map positions of its
    // trail, newest first.
    QList<SnapshotTrack> snapshot(int dots) const;

public slots:
    // Coasts, ends and removes tracks by the age of their last trail point.
    void checkLife();

signals:
    void message(LogLevel level, QString message);

private:
    // Whether the track is in the store under its id and its current keys.
    static bool indexedAsIs(const Track& track)
    {
        // An indexed slot means the track is the one stored under its id.
        const Track::IndexSlot<uint>& icao = track.m_icaoSlot;
        const Track::IndexSlot<int>& number = track.m_numberSlot;
        const bool icaoHeld = track.icaoAddressValid()
                                  ? icao.indexed && icao.key == track.icaoAddress()
                                  : !icao.indexed;
        const bool numberHeld = track.hasTrackNumber()
                                    ? number.indexed && number.key == track.trackNumber()
                                    : !number.indexed;
        return icaoHeld && numberHeld && (icao.indexed || number.indexed) && track.serial() != 0;
    }
    void reindexTrack(const QSharedPointer<Track>& track);
    void reindexHeld(Track& track);

    template <typename Key>
    using Slot = Track::IndexSlot<Key> Track::*;

    // A secondary index holds the tracks themselves, not their ids: a lookup is
    // one search, and an entry only ever names a track of the store (leaving
    // the store unindexes it).
    template <typename Key>
    using Index = QHash<Key, QSharedPointer<Track>>;

    template <typename Key>
    static void unindex(Index<Key>& index, Track& track, Slot<Key> slotOf);
    template <typename Key>
    static void reindex(Index<Key>& index, Slot<Key> slotOf, const QSharedPointer<Track>& track,
                        bool wanted, Key key);
    // The track under the key when it still holds the key, else null; a stale
    // entry goes.
    template <typename Key, typename Holds>
    static QSharedPointer<Track> lookup(Index<Key>& index, Slot<Key> slotOf, Key key, Holds holds);

    int allocateId();
    QSharedPointer<Track> newTrack(int id);
    void dropKeys(Track& track);

    static constexpr int LowestId = 1;
    static constexpr int HighestId = 4096;

    int m_nextId = LowestId;
    quint64 m_nextSerial = 1;
    quint64 m_removals = 0;
    bool m_everUsed = false;
    QHash<int, QSharedPointer<Track>> m_tracks;
    Index<uint> m_byIcao;
    Index<int> m_byNumber;
    QTimer m_timer;
    uint m_coastTime = 2000;
    uint m_deleteTime = 12000;
    PipelineClockPtr m_clock;
    qint64 m_fullWarningMs = 0;
    bool m_fullWarned = false;
};
