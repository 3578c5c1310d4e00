#pragma once

#include "tracker.h"

// Tracks of a multilateration system (CAT020), keyed by track number, then address.
class MlatTracker : public Tracker
{
    Q_OBJECT

public:
    MlatTracker(QSharedPointer<MlatSensorInfo> sensor, QSharedPointer<TrackManager> trackManager,
                Projector* projector, QObject* parent = nullptr);

    int type() const override { return SensorInfo::Mlat; }
    bool takesCategory(int category) const override { return category == 20; }
    void procAsterixBlock(const ast_datablock_t* block) override;
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}

    bool ignoreWgs84Coordinates() const { return m_ignoreWgs84; }
    void setIgnoreWgs84Coordinates(bool ignore) { m_ignoreWgs84 = ignore; }
    bool ignoreCartesianCoordinates() const { return m_ignoreCartesian; }
    void setIgnoreCartesianCoordinates(bool ignore) { m_ignoreCartesian = ignore; }

private:
    void update(ast_cat020_t& r);

    QSharedPointer<MlatSensorInfo> m_sensor;
    bool m_ignoreWgs84 = false;
    bool m_ignoreCartesian = false;
    // Filled in place record after record, not copied whole per record.
    ast_cat020_t m_record{};
};
