#include "mlattracker.h"

#include "projector.h"

MlatTracker::MlatTracker(QSharedPointer<MlatSensorInfo> sensor,
                       QSharedPointer<TrackManager> trackManager, Projector* projector,
                       QObject* parent)
    : Tracker(std::move(trackManager), projector, parent), m_sensor(std::move(sensor))
{
    double x = 0;
    double y = 0;
    if (!m_sensor.isNull())
        this->projector->forward(x, y, m_sensor->location().latitude(),
                                 m_sensor->location().longitude());
    m_sensorMapPoint = QPointF(x, y);
}

void MlatTracker::procAsterixBlock(const ast_datablock_t*)
{
}
