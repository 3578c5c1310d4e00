#pragma once

#include "mapfile.h"

#include <QDataStream>

// The binary map format: the magic "MAP1" or "MAP2", then the map as a
// QDataStream (stream version 17, double precision). Version 2 adds the
// picture file name to each image; the system writes version 2.
class OrvexBinMapFile : public MapFile
{
    Q_OBJECT

public:
    explicit OrvexBinMapFile(QObject* parent = nullptr);
    ~OrvexBinMapFile() override;

    QString defaultSuffix() const override { return QStringLiteral("map"); }
    // 1 or 2: the version of the file being read or written.
    int fileVersion() const { return m_version; }

    // The version of the binary map opened last (2 before any): image records
    // read from a stream follow it.
    static int lastFileVersion();

protected:
    bool openDevice() override;
    MapData readData() override;
    void writeData(const MapData& data) override;

private:
    QDataStream m_stream;
    int m_version = 2;
};

// The records in the binary map's encoding. Reading never reserves memory for
// more elements than the rest of the stream can hold, keeps what was read
// before any damage and leaves the stream's status other than Ok then.
QDataStream& operator<<(QDataStream& s, const MapPolyline& v);
QDataStream& operator>>(QDataStream& s, MapPolyline& v);
QDataStream& operator<<(QDataStream& s, const MapPolygon& v);
QDataStream& operator>>(QDataStream& s, MapPolygon& v);
QDataStream& operator<<(QDataStream& s, const MapSymbol& v);
QDataStream& operator>>(QDataStream& s, MapSymbol& v);
QDataStream& operator<<(QDataStream& s, const MapLabel& v);
QDataStream& operator>>(QDataStream& s, MapLabel& v);
QDataStream& operator<<(QDataStream& s, const MapImage& v);
QDataStream& operator>>(QDataStream& s, MapImage& v);
QDataStream& operator<<(QDataStream& s, const MapGroup& v);
QDataStream& operator>>(QDataStream& s, MapGroup& v);
QDataStream& operator<<(QDataStream& s, const MapData& v);
QDataStream& operator>>(QDataStream& s, MapData& v);
