#pragma once

#include "tracker.h"

namespace velmara::modes {
class ADSBTracker;
class ADSBTarget;
} // namespace velmara::modes

// Tracks of an ADS-B ground station, keyed by aircraft address: CAT021 reports,
// or raw Mode S downlink messages through the Mode S library's own tracker.
class AdsbTracker : public Tracker
{
    Q_OBJECT

public:
    AdsbTracker(QSharedPointer<AdsbSensorInfo> sensor, QSharedPointer<TrackManager> trackManager,
                Projector* projector, QObject* parent = nullptr);
    ~AdsbTracker() override;

    int type() const override { return SensorInfo::Adsb; }
    bool takesCategory(int category) const override { return category == 21; }
    void procAsterixBlock(const ast_datablock_t* block) override;
    void procModeSMsg(std::shared_ptr<ModeSMessage> message) override;

    void setAltituteBaroChecking(bool enabled, uint seconds, uint feet);
    // Library targets silent for longer than this are purged.
    void setTargetDeletionTime(int seconds) { m_targetDeletionTime = seconds; }
    int targetDeletionTime() const { return m_targetDeletionTime; }
    // The library's own tracker, for reading its targets.
    const velmara::modes::ADSBTracker& libraryTracker() const { return *m_library; }

private:
    // What the tracker last found under an aircraft address: the store's
    // track itself, kept while no track has left the store (its count of
    // removals stands), as the radar trackers keep theirs by track number. A
    // lookup in the store's index and a shared pointer per report would be a
    // hash search and atomic reference counting per report; the slot here is
    // known before the library has decoded the message, so the track's lines
    // are fetched meanwhile.
    struct Known
    {
        Track* track = nullptr;
        uint address = 0;
        // The library's time of the callsign last given to the track: most
        // messages repeat an unchanged callsign.
        quint64 callsignAt = 0;
    };
    static constexpr int KnownSlots = 4096; // a power of two
    static size_t knownSlot(uint address) { return (address * 0x9E3779B1u) >> 20; }
    // The entry of the track under the address, the track created and indexed
    // when missing; null when the store is full.
    Known* knownTrack(uint address);
    // The same from the store, into the slot, for an address the slot does not hold.
    [[gnu::noinline]] Known* storedTrack(Known& known, uint address);
    // Asks for the lines of the track last found under the address. Inlined
    // for the same reason as Track::prefetch.
    [[gnu::always_inline]] inline void prefetchTrack(uint address) const;
    void updateCat021(const ast_datarecord_t& record);
    void updateFromTarget(const velmara::modes::ADSBTarget& target, quint64 messageTimeMs);
    // Position and map point of a reported position.
    void place(Track& track, double latitude, double longitude);
    // Removes the library's targets silent for longer than the deletion time.
    void purge();

    std::unique_ptr<velmara::modes::ADSBTracker> m_library;
    std::vector<Known> m_known;
    quint64 m_knownRemovals = 0;
    int m_targetDeletionTime = 10;
    // Both on the messages' own time scale: a replay with its time stamps kept
    // must purge by the recording's time, not by the wall clock.
    quint64 m_latestMessageMs = 0;
    quint64 m_lastPurgeMs = 0;
    bool m_purgeTimeValid = false;
};
