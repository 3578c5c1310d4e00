#pragma once

#include "tileprovider.h"

// Bing Maps: aerial imagery and five composed road maps, addressed by quadkey.
class TileProviderBing : public TileProvider
{
    Q_OBJECT

public:
    enum Imagery : int
    {
        Aerial = 0,
        AerialLabel = 1,
        Road = 2,
        RoadLite = 3,
        RoadGray = 4,
        RoadDark = 5
    };

    TileProviderBing(Projector* projector, QObject* parent = nullptr);

    static QString imageryToString(int imagery);
    static Imagery imageryFromString(const QString& text);

    Service service() const override { return Bing; }
    QString imageFormat() const override;
    QPixmap logo() const override;
    QString attribution() const override;
    int logoStyle() const override;
    quint8 minZoom() const override { return 1; }
    quint8 maxZoom() const override { return 23; }
    qint8 zoomOffset() const override { return 0; }
    QString offlineTilePath(const TileIndex& tile) const override;
    QUrl tileUrl(const TileIndex& tile) const override;
    void prepareRequest(QNetworkRequest& request) override;

    int imagery() const { return m_imagery; }
    void setImagery(int imagery);
    // The market code of the composed maps, such as "en-US".
    void setCulture(const QString& culture);
    // Path and query of an imagery value, behind its endpoint.
    static QString imageryUrlTemplate(int imagery);

private:
    int m_imagery = Aerial;
    QString m_culture;
};
