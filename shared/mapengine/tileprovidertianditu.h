#pragma once

#include "tileprovider.h"

// Map World (Tianditu): WMTS tiles of three layers, authorised by a key in the URL.
class TileProviderTianditu : public TileProvider
{
    Q_OBJECT

public:
    // Shared by the Map World imagery and annotation services.
    enum Layer : int
    {
        Imagery = 0,
        Vector = 1,
        Terrain = 2
    };

    TileProviderTianditu(Projector* projector, QObject* parent = nullptr);

    static QString layerToString(int layer);
    static Layer layerFromString(const QString& text);
    static QString layerDisplayName(int layer);

    Service service() const override { return Tianditu; }
    QString imageFormat() const override;
    QPixmap logo() const override;
    QString attribution() const override;
    quint8 minZoom() const override { return 1; }
    quint8 maxZoom() const override;
    qint8 zoomOffset() const override { return 0; }
    QString offlineTilePath(const TileIndex& tile) const override;
    QUrl tileUrl(const TileIndex& tile) const override;
    void prepareRequest(QNetworkRequest& request) override;

    int layer() const { return m_layer; }
    void setLayer(int layer);
    void setApiKey(const QString& apiKey);

protected:
    // The WMTS layer code that this provider asks for.
    virtual QString layerCode() const;
    QString redact(const QString& text) const override;
    bool urlCarriesSecret() const override { return true; }

private:
    int m_layer = Imagery;
    bool m_keyWarningShown = false;
    QString m_apiKey;
};
