#pragma once

#include "mapfile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// The XML map format, the editable form of a static map: UTF-8 XML with
// positions as coordinate text; pictures are separate files beside the map.
class OrvexXmlMapFile : public MapFile
{
    Q_OBJECT

public:
    explicit OrvexXmlMapFile(QObject* parent = nullptr);
    ~OrvexXmlMapFile() override;

    QString defaultSuffix() const override { return QStringLiteral("xml"); }

protected:
    bool openDevice() override;
    MapData readData() override;
    // Writes the map, and every picture whose file does not exist yet. Pictures
    // are only ever written inside the map's folder.
    void writeData(const MapData& data) override;

private:
    void readGroup(MapData& data);
    QString unknownElement();
    void writeImage(const MapImage& image);
    QString picturePath(const MapImage& image);
    void savePicture(const QPixmap& pixmap, const QString& path, const char* format);

    QXmlStreamReader m_reader;
    QXmlStreamWriter m_writer;
};
