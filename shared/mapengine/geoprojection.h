#pragma once

#include <QGeoCoordinate>
#include <QPointF>
#include <QRectF>

class Projector;

// A position in the map plane; the projector's success flag is not examined.
QPointF projectCoordinate(const Projector& projector, const QGeoCoordinate& coordinate);

// The rectangle through the four compass points at `metres` (great circle)
// from `centre`, in the map plane: left at the west point, right at the east
// point, top at the north point, bottom at the south point, so its height is
// negative until a view mirrors it. Range rings and coverage circles are the
// ellipses in such rectangles.
QRectF compassRect(const Projector& projector, const QGeoCoordinate& centre, double metres);
