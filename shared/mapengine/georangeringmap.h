#pragma once

#include "maplayer.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

class Projector;
class QPainter;

// Dashed range rings at equal distances in nautical miles around a centre, with
// a filled dot at the centre. Ring lines stay one pixel wide at every zoom.
class GeoRangeRingMap : public MapLayer
{
    Q_OBJECT

public:
    // More rings than this are not drawn; the rest would lie beyond any view.
    static constexpr int maxRingNumber = 100;

    GeoRangeRingMap(QObject* parent, Projector* projector);

    // A valid centre, at least one ring and a positive distance.
    bool isValid() const;
    QGeoCoordinate center() const { return m_center; }
    QPointF centerPoint() const { return m_centerPoint; }
    int ringNumber() const { return m_ringNumber; }
    double ringDistance() const { return m_ringDistance; }
    QColor color() const { return m_color; }
    // Bounding rectangle of each ring in map coordinates, innermost first.
    QList<QRectF> rings() const { return m_rings; }

    void setRings(const QGeoCoordinate& center, int number, double distance);
    // For a centre given in map coordinates.
    void setRingsAtPoint(const QPointF& point, int number, double distance);
    void setColor(const QColor& color);

    bool isShown(const MapView& view) const override;
    void paintLayer(QPainter* painter, const MapView& view) override;

public slots:
    void paint(QPainter* painter);

signals:
    void ringChanged();

private:
    void rebuild(const QGeoCoordinate& center, const QPointF& point, int number, double distance);

    Projector* projector;
    QColor m_color{0x39, 0x3F, 0x42};
    QGeoCoordinate m_center;
    QPointF m_centerPoint;
    int m_ringNumber = 5;
    double m_ringDistance = 10.0;
    QList<QRectF> m_rings;
};
