#include "tracker.h"

Tracker::Tracker(QSharedPointer<TrackManager> trackManager, Projector* projector, QObject* parent)
    : QObject(parent), trackManager(std::move(trackManager)), projector(projector)
{
}

Tracker::~Tracker() = default;

Tracker* Tracker::create(const SensorInfoPtr&, QSharedPointer<TrackManager>, Projector*, QObject*)
{
    return nullptr;
}

int Tracker::type() const
{
    return 0;
}

void Tracker::procSirMMsg(QSharedPointer<AleniaSirMRadarMessage>) {}
