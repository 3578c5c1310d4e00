#pragma once

#include "tracker.h"

// Tracks of a surface movement radar: CAT010 polar reports, keyed by track number.
class SmrTracker : public Tracker
{
    Q_OBJECT

public:
    SmrTracker(QSharedPointer<SmrSensorInfo> sensor, QSharedPointer<TrackManager> trackManager,
               Projector* projector, QObject* parent = nullptr);

    int type() const override { return SensorInfo::Smr; }
    bool takesCategory(int category) const override { return category == 10; }
    void procAsterixBlock(const ast_datablock_t* block) override;
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}

private:
    void update(const ast_cat010_t& r);

    QSharedPointer<SmrSensorInfo> m_sensor;
    // Filled in place record after record, not copied whole per record.
    ast_cat010_t m_record{};
};
