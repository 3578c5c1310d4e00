/*
 * Declares a provider with one fixed layer and format, whose only setting of its own is the API
 * key.
 */
#pragma once

#include "tileprovider.h"

// OpenAIP: the aeronautical overlay, authorised by an API key header.
class TileProviderOpenAip : public TileProvider
{
    Q_OBJECT

public:
    TileProviderOpenAip(Projector* projector, QObject* parent = nullptr);

    Service service() const override { return OpenAip; }
    QString imageFormat() const override { return QStringLiteral("PNG"); }
    QPixmap logo() const override;
    QString attribution() const override;
    quint8 minZoom() const override { return 2; }
    quint8 maxZoom() const override { return 20; }
    // tileUrl and offlineTilePath write the zoom of the index as it stands; they do not apply this
    // offset themselves.
    qint8 zoomOffset() const override { return -1; }
    QString offlineTilePath(const TileIndex& tile) const override;
    QUrl tileUrl(const TileIndex& tile) const override;
    void prepareRequest(QNetworkRequest& request) override;

    void setApiKey(const QString& apiKey);

protected:
    QString redact(const QString& text) const override;

private:
    // May be empty: the header is then still sent, with an empty value, and redact leaves the text
    // to the base class alone.
    QString m_apiKey;
};
