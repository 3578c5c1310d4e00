#pragma once

#include "mapfile.h"

#include <QXmlStreamReader>

// Reads the older generation of static maps: XML with the root "airport",
// lines, areas and labels in decimal degrees, each naming its class. Read only.
class LegacyMapFile : public MapFile
{
    Q_OBJECT

public:
    explicit LegacyMapFile(QObject* parent = nullptr);
    ~LegacyMapFile() override;

    int supportedModes() const override { return ReadMode; }
    QString defaultSuffix() const override { return QStringLiteral("mapx"); }

protected:
    bool openDevice() override;
    MapData readData() override;
    void writeData(const MapData&) override {}

private:
    QXmlStreamReader m_xml;
};
