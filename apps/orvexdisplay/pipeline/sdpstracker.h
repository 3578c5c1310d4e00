/*
 * Turns CAT062 blocks into track updates: records are decoded into one reused structure, edited as
 * the three switches ask, and then applied to the track that their number or address finds or
 * creates. The switches act on the decoded record, so a change affects only records processed
 * afterwards.
 */
#pragma once

#include "tracker.h"

#include <memory>

// Tracks of a surveillance data processing system (CAT062), keyed by track number, then address.
class SdpsTracker : public Tracker
{
    Q_OBJECT

public:
    SdpsTracker(QSharedPointer<SdpsSensorInfo> sensor, QSharedPointer<TrackManager> trackManager,
                Projector* projector, QObject* parent = nullptr);
    ~SdpsTracker() override;

    int type() const override { return SensorInfo::Sdps; }
    bool takesCategory(int category) const override { return category == 62; }
    void procAsterixBlock(const ast_datablock_t* block) override;
    void procModeSMsg(std::shared_ptr<ModeSMessage>) override {}

    bool ignoreWgs84Coordinates() const { return m_ignoreWgs84; }
    void setIgnoreWgs84Coordinates(bool ignore) { m_ignoreWgs84 = ignore; }
    bool ignoreCartesianCoordinates() const { return m_ignoreCartesian; }
    void setIgnoreCartesianCoordinates(bool ignore) { m_ignoreCartesian = ignore; }
    bool correctLongitudeWrap() const { return m_longitudeWrap; }
    void setCorrectLongitudeWrap(bool correct) { m_longitudeWrap = correct; }

private:
    // Expects a valid record with the switches already applied. With both positions ignored, the
    // track's other fields can still change.
    void update(const ast_cat062_t& r);

    QSharedPointer<SdpsSensorInfo> m_sensor;
    std::unique_ptr<ast_cat062_t> m_record;
    bool m_ignoreWgs84 = false;
    bool m_ignoreCartesian = false;
    bool m_longitudeWrap = false;
};
