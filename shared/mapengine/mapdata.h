#pragma once

#include <QDebug>
#include <QGeoCoordinate>
#include <QList>
#include <QPixmap>
#include <QString>

// The content of one static map file: plain values, copied freely.

struct MapPolyline
{
    QString name;
    QList<QGeoCoordinate> coordinates;
};

struct MapPolygon
{
    QString name;
    QList<QGeoCoordinate> coordinates;
};

struct MapSymbol
{
    QString name;
    QString type; // lower-case name of a map symbol picture
    QGeoCoordinate coordinate;
};

struct MapLabel
{
    QString name;
    QString caption;
    QGeoCoordinate coordinate;
};

struct MapImage
{
    QString name;
    QString file; // as stored in the map file, relative to its folder or absolute
    QPixmap pixmap;
    QGeoCoordinate northWest;
    QGeoCoordinate southEast;
};

struct MapGroup
{
    QString name;
    QString styleClass;
    QList<MapPolyline> polylines;
    QList<MapPolygon> polygons;
    QList<MapSymbol> symbols;
    QList<MapLabel> labels;
    QList<MapImage> images;

    // The length of one element list, counted in the order above (0 polylines
    // to 4 images); 0 for any other number.
    int elementCount(int kind) const;
};

struct MapData
{
    QString name;
    QString title;
    QString description;
    QString author;
    QString version;
    QString comment;
    QList<MapGroup> groups;

    // The first group named exactly `name`; appends one (named and classed
    // `name`) when there is none. Valid until `groups` next changes.
    MapGroup& group(const QString& name);
};

// A multi-line summary for diagnosis.
QDebug operator<<(QDebug debug, const MapData& data);
