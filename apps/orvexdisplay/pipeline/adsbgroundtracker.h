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
    QSharedPointer<Track> trackForAddress(uint address);
    void updateCat021(const ast_datarecord_t& record);
    void updateFromTarget(const velmara::modes::ADSBTarget& target);
    // Position and map point of a reported position.
    void place(Track& track, double latitude, double longitude);
    void purge(quint64 messageTimeMs);

    std::unique_ptr<velmara::modes::ADSBTracker> m_library;
    int m_targetDeletionTime = 10;
    // Both on the messages' own time scale: a replay with its time stamps kept
    // must purge by the recording's time, not by the wall clock.
    quint64 m_latestMessageMs = 0;
    quint64 m_lastPurgeMs = 0;
    bool m_purgeTimeValid = false;
};
