/*
 * Paints the background and then the attached track layer, using a transform built from the stored
 * view. The setters only store their value and request an update, so drawing waits for the next
 * paint event.
 */
#include "mapcanvasstandin.h"

#include "geotrackdisplay.h"

#include <QPainter>

MapCanvasStandIn::MapCanvasStandIn(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MapCanvasStandIn::setTrackDisplay(GeoTrackDisplay* trackDisplay)
{
    if (m_trackDisplay)
        disconnect(m_trackDisplay, nullptr, this, nullptr);
    m_trackDisplay = trackDisplay;
    if (trackDisplay)
        connect(trackDisplay, &GeoTrackDisplay::polluted, this, qOverload<>(&QWidget::update));
    update();
}

void MapCanvasStandIn::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

QTransform MapCanvasStandIn::painterTransform() const
{
    // Factors apply from left to right: with an identity view in an 800 by 600 widget, the point
    // (10, 20) becomes (10, -20) and then (410, 280).
    return QTransform(1, 0, 0, -1, 0, 0) * m_view * QTransform::fromTranslate(width() / 2, height() / 2);
}

void MapCanvasStandIn::changeViewPort(QTransform transform)
{
    m_view = transform;
    update();
}

void MapCanvasStandIn::saveViewport(QTransform& transform)
{
    transform = m_view;
}

void MapCanvasStandIn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from erasing first, so without this fill old pixels would
    // remain.
    painter.fillRect(rect(), m_background);
    if (!m_trackDisplay)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(painterTransform());
    m_trackDisplay->paint(&painter);
}
