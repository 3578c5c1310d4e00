#pragma once

#include "projector.h"

#include <QGeoCoordinate>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QTransform>

// Views and canvases shared by the layer and compositor tests.

// The map-to-device transform of a view: centre in map coordinates, resolution
// (map units per pixel), rotation clockwise on screen, y mirrored.
inline QTransform viewTransform(const QPointF& centre, double resolution, double rotation,
                                const QSize& size)
{
    QTransform t;
    t.translate(size.width() / 2.0, size.height() / 2.0);
    t.rotate(rotation);
    t.scale(1.0 / resolution, -1.0 / resolution);
    t.translate(-centre.x(), -centre.y());
    return t;
}

// A white canvas of `size` device-independent pixels.
inline QImage layerCanvas(const QSize& size, double ratio = 1.0)
{
    QImage image(QSize(int(size.width() * ratio), int(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

inline QPointF mercator(const QGeoCoordinate& c)
{
    static const MercatorProjector projector;
    double x = 0, y = 0;
    projector.forward(x, y, c.latitude(), c.longitude());
    return QPointF(x, y);
}

// Pixels of exactly this colour in a rectangle of the image.
inline int countColour(const QImage& image, QRgb colour, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                ++n;
    return n;
}
