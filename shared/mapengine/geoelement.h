#pragma once

#include "geostyle.h"
#include "symbolicon.h"

#include <QObject>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QSharedPointer>

#include <limits>

class GeoStaticMap;
class QPainter;

// Something drawn on the map: it knows its place in map coordinates (x east,
// y north, the display projector's plane), its drawing order and zoom range, and
// paints itself with the painter's transform as the map-to-device transform.
class GeoElement : public QObject
{
    Q_OBJECT

public:
    explicit GeoElement(QObject* parent = nullptr);

    virtual void paint(QPainter* painter) = 0;
    // The extent in map coordinates, for culling.
    virtual QRectF boundingRect() const = 0;

    quint32 priority = 50; // lower priorities are drawn first
    quint32 minZoom = 0;   // drawn while map units per pixel >= minZoom
    quint32 maxZoom = std::numeric_limits<quint32>::max(); // ... and < maxZoom
    GeoStaticMap* map = nullptr; // the static map that built it; not owned
    QSharedPointer<GeoStyle> style;
};

// An open line; its width stays in device pixels at every zoom.
class GeoPolyline : public GeoElement
{
public:
    using GeoElement::GeoElement;
    void setPoints(const QPolygonF& points);
    void paint(QPainter* painter) override;
    QRectF boundingRect() const override { return bounds; }

    QPolygonF points;
    QRectF bounds;
};

// A closed area filled with the odd-even rule; outline width in device pixels.
class GeoPolygon : public GeoElement
{
public:
    using GeoElement::GeoElement;
    void setPoints(const QPolygonF& points);
    void paint(QPainter* painter) override;
    QRectF boundingRect() const override { return bounds; }

    QPolygonF points;
    QRectF bounds;
};

// A symbol centred on its position, upright and of fixed pixel size.
class GeoSymbol : public GeoElement
{
public:
    using GeoElement::GeoElement;
    void paint(QPainter* painter) override;
    QRectF boundingRect() const override { return QRectF(position, QSizeF(0, 0)); }

    QSharedPointer<SymbolIcon> icon;
    QPointF position;
};

// A text centred above its position (baseline 10 pixels up), upright and unscaled.
class GeoLabel : public GeoElement
{
public:
    using GeoElement::GeoElement;
    void paint(QPainter* painter) override;
    QRectF boundingRect() const override { return QRectF(position, QSizeF(0, 0)); }

    QString text;
    QPointF position;
};

// A picture stretched into its map rectangle; it scales and turns with the map.
// The pixmap is stored mirrored vertically: row 0 is the southern edge.
class GeoImage : public GeoElement
{
public:
    using GeoElement::GeoElement;
    void paint(QPainter* painter) override;
    QRectF boundingRect() const override { return rect; }

    QPixmap pixmap;
    QRectF rect;
};

using GeoImagePtr = QSharedPointer<GeoImage>;
