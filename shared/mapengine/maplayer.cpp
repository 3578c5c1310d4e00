/*
 * Derives the geometry of a frame from a painter or a transform, and keeps the change counters and
 * signals of a layer. Counters are raised before the signals go out, so a directly connected slot
 * already sees the new count.
 */
#include "maplayer.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

MapView MapView::make(const QTransform& transform, const QRect& window, double ratio)
{
    MapView view;
    view.transform = transform;
    view.window = window;
    view.devicePixelRatio = ratio;
    // The determinant is the area scale, so its root is pixels per map unit: a scale of 0.5 gives
    // 0.25, then 0.5, then 2 map units per pixel. abs() allows for a flipped y axis, which makes
    // the determinant negative.
    view.resolution = 1.0 / std::sqrt(std::abs(transform.determinant()));
    view.rotation = std::atan2(transform.m21(), transform.m11()) * 180 / M_PI;
    // Without an inverse, mapRect stays an empty rectangle.
    if (transform.isInvertible())
        view.mapRect = transform.inverted().mapRect(QRectF(window));
    return view;
}

// Widgets report their window in device-independent pixels, images and pixmaps
// in physical ones; painting coordinates are device-independent for all.
MapView MapView::of(QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    QRect window = painter->window();
    const int type = device ? device->devType() : 0;
    // An image 2000 pixels wide with ratio 2 gets a window 1000 wide.
    if (ratio != 1.0 && (type == QInternal::Image || type == QInternal::Pixmap)) {
        window = QRect(int(std::round(window.x() / ratio)), int(std::round(window.y() / ratio)),
                       int(std::round(window.width() / ratio)),
                       int(std::round(window.height() / ratio)));
    }
    return make(painter->transform(), window, ratio);
}

MapLayer::MapLayer(QObject* parent, int zOrder, bool visible)
    : QObject(parent), m_zOrder(zOrder), m_visible(visible)
{
}

bool MapLayer::isShown(const MapView&) const
{
    return m_visible;
}

void MapLayer::setVisibility(bool vs)
{
    // There is no test for an unchanged value: setting the same visibility again still counts and
    // signals.
    m_visible = vs;
    ++m_visibilityChanges;
    visibilitySet(vs);
    emit visibilityChanged(vs);
    emit repaintNeeded();
}

void MapLayer::contentChanged()
{
    ++m_generation;
    emit repaintNeeded();
}
