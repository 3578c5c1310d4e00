#pragma once

#include "mapfile.h"

#include <QList>
#include <QString>

// One static map listed by a map index file.
struct MapIndexEntry
{
    QString file; // relative paths are relative to the index file's folder
    bool hasVisible = false;
    bool visible = false;
    bool hasPriority = false;
    int priority = 0;
    bool hasMinZoom = false;
    int minZoom = 0;
    bool hasMaxZoom = false;
    int maxZoom = 0;
    MapFile::Format format = MapFile::UnknownFormat;
    QString formatText;
};

// Reads every "file" element of the index at `path`, in document order. On a
// malformed document the entries before the error come back with the error text.
QList<MapIndexEntry> readMapIndex(const QString& path, QString* errorString);
