#pragma once

#include "tileprovider.h"

// Google Maps: seven map layers, optionally at twice the pixel density.
class TileProviderGoogle : public TileProvider
{
    Q_OBJECT

public:
    // The code of a layer is also the value of the service's "lyrs" parameter.
    enum Layer : int
    {
        Map = 0,
        RoadOnly = 1,
        Terrain = 2,
        Satellite = 3,
        MapWithTerrain = 4,
        SatelliteWithRoad = 5,
        TerrainWithRoad = 6,
    };

    TileProviderGoogle(Projector* projector, QObject* parent = nullptr);

    static QString layerToString(int layer);
    static Layer layerFromString(const QString& text);
    static QString layerDisplayName(int layer);

    Service service() const override { return Google; }
    QString imageFormat() const override;
    QPixmap logo() const override;
    QString attribution() const override;
    int logoStyle() const override;
    quint8 minZoom() const override { return 0; }
    quint8 maxZoom() const override { return 22; }
    qint8 zoomOffset() const override { return 0; }
    QString offlineTilePath(const TileIndex& tile) const override;
    QUrl tileUrl(const TileIndex& tile) const override;
    void prepareRequest(QNetworkRequest& request) override;

    int layer() const { return m_layer; }
    void setLayer(int layer);
    // Language of the labels, such as "en".
    void setHostLanguage(const QString& language);
    // Region whose borders and names apply, such as "us".
    void setGeographyLocation(const QString& region);
    void setHiDpiTiles(bool hiDpi);
    // Path of a tile behind the endpoint, with its placeholders.
    QString urlTemplate() const;

private:
    int m_layer = Map;
    QString m_hostLanguage = QStringLiteral("en");
    QString m_geographyLocation = QStringLiteral("us");
    bool m_hiDpiTiles = false;
};
