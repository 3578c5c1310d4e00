#include "sdpstracker.h"

SdpsTracker::SdpsTracker(QSharedPointer<SdpsSensorInfo> sensor,
                       QSharedPointer<TrackManager> trackManager, Projector* projector,
                       QObject* parent)
    : Tracker(std::move(trackManager), projector, parent), m_sensor(std::move(sensor))
{
}

void SdpsTracker::procAsterixBlock(const ast_datablock_t*)
{
}
