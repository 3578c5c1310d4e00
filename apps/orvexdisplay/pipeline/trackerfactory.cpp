// The one place that knows every kind of tracker: the base class stays free of
// its subclasses.
#include "tracker.h"

#include "adsbgroundtracker.h"
#include "mlattracker.h"
#include "radartracker.h"
#include "sdpstracker.h"
#include "smrtracker.h"

Tracker* Tracker::create(const SensorInfoPtr& sensor, QSharedPointer<TrackManager> trackManager,
                         Projector* projector, QObject* parent)
{
    // This has to come before the switch, which reads the type through the pointer.
    if (sensor.isNull())
        return nullptr;
    // The type picks both the tracker class and the cast, and the two must agree: objectCast gives
    // a null pointer when the object is not of the named class, so a sensor reporting Radar
    // without being a RadarSensorInfo would reach its tracker as null.
    switch (sensor->type()) {
    case SensorInfo::Radar:
        return new RadarTracker(sensor.objectCast<RadarSensorInfo>(), trackManager, projector,
                                parent);
    case SensorInfo::Adsb:
        return new AdsbTracker(sensor.objectCast<AdsbSensorInfo>(), trackManager, projector,
                               parent);
    case SensorInfo::Mlat:
        return new MlatTracker(sensor.objectCast<MlatSensorInfo>(), trackManager, projector,
                               parent);
    case SensorInfo::Sdps:
        return new SdpsTracker(sensor.objectCast<SdpsSensorInfo>(), trackManager, projector,
                               parent);
    case SensorInfo::Smr:
        return new SmrTracker(sensor.objectCast<SmrSensorInfo>(), trackManager, projector, parent);
    // A new kind of sensor gets null here until it has its own case.
    default:
        return nullptr;
    }
}
