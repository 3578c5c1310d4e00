/*
 * Serves a single PNG layer, so the tile index alone decides both the URL and the offline path.
 * The API key stays out of both: prepareRequest sends it as a header, and redact removes it from
 * texts meant for the log. Changing the key thus leaves the stored tiles valid.
 */
#include "tileprovideropenaip.h"

#include "apppaths.h"

#include <QNetworkRequest>

namespace {

const QString host = QStringLiteral("https://api.tiles.openaip.net");

} // namespace

TileProviderOpenAip::TileProviderOpenAip(Projector* projector, QObject* parent)
    : TileProvider(projector, parent)
{
    setOfflineTileDir(dataDirPath() + QStringLiteral("/OpenAIP/"));
}

QPixmap TileProviderOpenAip::logo() const
{
    return logoPixmap(LightMap);
}

QString TileProviderOpenAip::attribution() const
{
    return withYear(tr("Copyright %1 OpenAIP."));
}

QUrl TileProviderOpenAip::tileUrl(const TileIndex& tile) const
{
    QString url = endpoint(host) + QStringLiteral("/api/data/openaip/{z}/{x}/{y}.png");
    url.replace(QLatin1String("{z}"), QString::number(tile.zoom()));
    url.replace(QLatin1String("{x}"), QString::number(tile.x()));
    url.replace(QLatin1String("{y}"), QString::number(tile.y()));
    return QUrl(url, QUrl::TolerantMode);
}

QString TileProviderOpenAip::offlineTilePath(const TileIndex& tile) const
{
    return offlinePath(
        QStringLiteral("/%1/%2/%3.png").arg(tile.zoom()).arg(tile.x()).arg(tile.y()));
}

void TileProviderOpenAip::prepareRequest(QNetworkRequest& request)
{
    // Sent also when empty (never null, which would drop the header), so the
    // service's refusal drives the authentication back-off.
    request.setRawHeader("x-openaip-api-key",
                         m_apiKey.isEmpty() ? QByteArray("") : m_apiKey.toLatin1());
}

void TileProviderOpenAip::setApiKey(const QString& apiKey)
{
    setOption(m_apiKey, apiKey);
}

// Adds to the masking of the base class, whose result it starts from, so both apply.
QString TileProviderOpenAip::redact(const QString& text) const
{
    QString masked = TileProvider::redact(text);
    // An empty search text matches at every position, so without this test an unset key would
    // scatter asterisks through the whole message.
    if (!m_apiKey.isEmpty())
        masked.replace(m_apiKey, QLatin1String("****"));
    return masked;
}
