#pragma once

#include "tracker.h"

// Tracks of a radar: CAT001 and CAT048 reports, the antenna events of CAT002
// and CAT034 service messages, and Alenia SIR-M messages.
class RadarTracker : public Tracker
{
    Q_OBJECT

public:
    RadarTracker(QSharedPointer<RadarSensorInfo> sensor, QSharedPointer<TrackManager> trackManager,
                 Projector* projector, QObject* parent = nullptr);

    int type() const override { return SensorInfo::Radar; }
    bool takesCategory(int category) const override
    {
        return category == 1 || category == 2 || category == 34 || category == 48;
    }
    void procAsterixBlock(const ast_datablock_t* block) override;
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}
    void procSirMMsg(QSharedPointer<AleniaSirMRadarMessage> message) override;

signals:
    // Degrees clockwise from north.
    void antennaRotated(double azimuth);
    void antennaNorthCrossed();

private:
    // Every record of a valid block.
    [[gnu::noinline]] void procRecords(const ast_datablock_t* block);
    void updateCat001(const ast_cat001_t& r);
    void updateCat048(const ast_cat048_t& r);
    void serviceMessage(const ast_dataitem_message_type_t& type,
                        const ast_dataitem_sector_number_t& sector);
    void sirMNorthMarker(const class AleniaSirMRadarNorthMarkerMessage& marker);
    void sirMData(const class AleniaSirMRadarDataMessage& data);

    QSharedPointer<RadarSensorInfo> m_sensor;
    // Filled in place record after record: copying a whole structure per record
    // costs more than the fields a record carries.
    ast_cat001_t m_cat001{};
    ast_cat002_t m_cat002{};
    ast_cat034_t m_cat034{};
    ast_cat048_t m_cat048{};
    bool m_northNotSynchronized = false;
    bool m_clockNotSynchronized = false;
};
