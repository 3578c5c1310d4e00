#include "geoelement.h"

#include <QPainter>
#include <QVarLengthArray>

namespace {

// Lines are drawn in device coordinates so that pen widths and dash patterns
// do not scale with the map.
template <typename Draw>
void paintInDevice(QPainter* painter, const QPolygonF& points, Draw draw)
{
    const QTransform transform = painter->transform();
    QVarLengthArray<QPointF, 64> device(points.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        device[i] = transform.map(points[i]);
    painter->resetTransform();
    draw(device.constData(), int(device.size()));
    painter->setTransform(transform);
}

// Moves the painter's origin to the device point of `position` and drops scale,
// rotation and mirroring, so what follows is drawn upright in pixels.
void anchorUpright(QPainter* painter, const QPointF& position)
{
    painter->translate(position);
    const QPointF device = painter->transform().map(QPointF(0, 0));
    painter->setTransform(QTransform::fromTranslate(device.x(), device.y()));
}

} // namespace

GeoElement::GeoElement(QObject* parent) : QObject(parent) {}

void GeoPolyline::setPoints(const QPolygonF& newPoints)
{
    points = newPoints;
    bounds = points.boundingRect();
}

void GeoPolyline::paint(QPainter* painter)
{
    paintInDevice(painter, points, [&](const QPointF* device, int count) {
        if (style)
            painter->setPen(style->pen);
        painter->drawPolyline(device, count);
    });
}

void GeoPolygon::setPoints(const QPolygonF& newPoints)
{
    points = newPoints;
    bounds = points.boundingRect();
}

void GeoPolygon::paint(QPainter* painter)
{
    paintInDevice(painter, points, [&](const QPointF* device, int count) {
        if (style) {
            painter->setBrush(style->brush);
            painter->setPen(style->pen);
        }
        painter->drawPolygon(device, count, Qt::OddEvenFill);
    });
}

void GeoSymbol::paint(QPainter* painter)
{
    if (!icon)
        return;
    const QPixmap& pixmap = icon->pixmap(painter->device()->devicePixelRatioF());
    if (pixmap.isNull())
        return;
    const QSize size = icon->size();
    painter->save();
    anchorUpright(painter, position);
    painter->drawPixmap(QPointF(-(size.width() / 2), -(size.height() / 2)), pixmap);
    painter->restore();
}

void GeoLabel::paint(QPainter* painter)
{
    if (style) {
        painter->setPen(style->pen);
        painter->setFont(style->font);
    }
    // Without a style the painter's own font is measured.
    const int advance = style ? style->fontMetrics.horizontalAdvance(text)
                              : painter->fontMetrics().horizontalAdvance(text);
    painter->save();
    anchorUpright(painter, position);
    painter->drawText(QPointF(-(advance / 2), -10.0), text);
    painter->restore();
}

void GeoImage::paint(QPainter* painter)
{
    painter->drawPixmap(rect, pixmap, QRectF(0, 0, pixmap.width(), pixmap.height()));
}
