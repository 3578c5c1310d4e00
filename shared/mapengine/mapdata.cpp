/*
 * Counts a group's elements by kind, finds or creates a group by name, and prints a whole map as
 * an indented summary. The containers are plain lists searched from the front. The group lookup is
 * the one operation here that changes the data.
 */
#include "mapdata.h"

int MapGroup::elementCount(int kind) const
{
    switch (kind) {
    case 0:
        return int(polylines.size());
    case 1:
        return int(polygons.size());
    case 2:
        return int(symbols.size());
    case 3:
        return int(labels.size());
    case 4:
        return int(images.size());
    default:
        return 0;
    }
}

MapGroup& MapData::group(const QString& name)
{
    for (MapGroup& g : groups) {
        if (g.name == name)
            return g;
    }
    // The name comparison above is exact, so "Roads" and "roads" become two groups. A new group
    // starts with its own name as its style class.
    MapGroup g;
    g.name = name;
    g.styleClass = name;
    groups.append(g);
    // append() stores a copy of the local g, so the reference has to come from the list itself.
    return groups.last();
}

QDebug operator<<(QDebug debug, const MapData& data)
{
    // The saver puts the caller's stream settings back on return. resetFormat() makes the summary
    // look the same whatever settings the caller had chosen.
    const QDebugStateSaver saver(debug);
    debug.resetFormat();
    debug << "MAP_DATA BEGIN" << Qt::endl;
    debug << "Name:" << data.name << Qt::endl;
    debug << "Title:" << data.title << Qt::endl;
    debug << "Description:" << data.description << Qt::endl;
    debug << "Author:" << data.author << Qt::endl;
    debug << "Version:" << data.version << Qt::endl;
    debug << "Comment:" << data.comment << Qt::endl;
    debug << "Num Groups:" << data.groups.size() << Qt::endl;
    for (const MapGroup& g : data.groups) {
        debug << "GROUP" << Qt::endl;
        debug << "\tName:" << g.name << Qt::endl;
        debug << "\tClass:" << g.styleClass << Qt::endl;
        debug << "\tNum Polylines:" << g.polylines.size() << Qt::endl;
        for (const MapPolyline& p : g.polylines) {
            debug << "\tPOLYLINE:" << Qt::endl;
            debug << "\t\tNum Coordinates:" << p.coordinates.size() << Qt::endl;
        }
        debug << "\tNum Polygons:" << g.polygons.size() << Qt::endl;
        for (const MapPolygon& p : g.polygons) {
            debug << "\tPOLYGON:" << Qt::endl;
            debug << "\t\tNum Coordinates:" << p.coordinates.size() << Qt::endl;
        }
        debug << "\tNum Symbols:" << g.symbols.size() << Qt::endl;
        debug << "\tNum Labels:" << g.labels.size() << Qt::endl;
        debug << "\tNum Images:" << g.images.size() << Qt::endl;
    }
    debug << "MAP_DATA END" << Qt::endl;
    return debug;
}
