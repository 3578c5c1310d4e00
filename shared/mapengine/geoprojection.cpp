/*
 * Projects geographic positions into the map plane and spans a distance around a centre as a
 * rectangle there.
 */
#include "geoprojection.h"
#include "projector.h"

QPointF projectCoordinate(const Projector& projector, const QGeoCoordinate& coordinate)
{
    double x = 0, y = 0;
    projector.forward(x, y, coordinate.latitude(), coordinate.longitude());
    return QPointF(x, y);
}

QRectF compassRect(const Projector& projector, const QGeoCoordinate& centre, double metres)
{
    const QPointF north = projectCoordinate(projector, centre.atDistanceAndAzimuth(metres, 0));
    const QPointF east = projectCoordinate(projector, centre.atDistanceAndAzimuth(metres, 90));
    const QPointF south = projectCoordinate(projector, centre.atDistanceAndAzimuth(metres, 180));
    const QPointF west = projectCoordinate(projector, centre.atDistanceAndAzimuth(metres, 270));
    // Each point gives one coordinate: west and east the x edges, north and south the y edges.
    return QRectF(QPointF(west.x(), north.y()), QPointF(east.x(), south.y()));
}
