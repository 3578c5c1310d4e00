/*
 * Requests WMTS tiles for a base layer or its annotation, with one implementation for both. The
 * annotation class replaces only the layer code, the image format and the service identity;
 * tileUrl and offlineTilePath reach the first two through virtual calls and so adapt without
 * overrides. The key is part of the URL, which is why no URL is built without one and why redact
 * has to mask it in error texts.
 */
#include "tileprovidertianditu.h"
#include "tileprovidertiandituannotation.h"

#include "apppaths.h"

#include <QNetworkRequest>

namespace {

const QString host = QStringLiteral("https://t0.tianditu.gov.cn");

} // namespace

TileProviderTianditu::TileProviderTianditu(Projector* projector, QObject* parent)
    : TileProvider(projector, parent)
{
    setOfflineTileDir(dataDirPath() + QStringLiteral("/Tianditu/"));
}

QString TileProviderTianditu::imageFormat() const
{
    // Vector tiles are PNG and the other two layers JPG; the annotation class overrides this,
    // since its tiles are PNG for each layer.
    return m_layer == Vector ? QStringLiteral("PNG") : QStringLiteral("JPG");
}

QPixmap TileProviderTianditu::logo() const
{
    return logoPixmap(LightMap);
}

QString TileProviderTianditu::attribution() const
{
    return withYear(tr("Copyright %1 NGCC, GS(2025)1508."));
}

quint8 TileProviderTianditu::maxZoom() const
{
    // Terrain ends four levels earlier than the other layers, so a layer change can lower the
    // limit.
    return m_layer == Terrain ? 14 : 18;
}

QString TileProviderTianditu::layerCode() const
{
    return layerToString(m_layer);
}

QUrl TileProviderTianditu::tileUrl(const TileIndex& tile) const
{
    // An empty URL stands for "cannot be requested" while the key is missing.
    if (m_apiKey.isEmpty())
        return {};
    QString url =
        endpoint(host) +
        QStringLiteral("/{layer}_w/wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER={layer}"
                       "&STYLE=default&TILEMATRIXSET=w&FORMAT=tiles&TILEMATRIX={z}&TILEROW={y}"
                       "&TILECOL={x}&tk={tk}");
    // Fills both places where the layer occurs: the path and the LAYER parameter. Imagery gives
    // "/img_w/wmts" with "LAYER=img", its annotation "/cia_w/wmts" with "LAYER=cia".
    url.replace(QLatin1String("{layer}"), layerCode());
    // The encoding keeps characters such as "&" in a key from ending the parameter, and braces
    // from being taken for the placeholders filled in below.
    url.replace(QLatin1String("{tk}"), QString::fromLatin1(QUrl::toPercentEncoding(m_apiKey)));
    url.replace(QLatin1String("{z}"), QString::number(tile.zoom()));
    url.replace(QLatin1String("{y}"), QString::number(tile.y()));
    url.replace(QLatin1String("{x}"), QString::number(tile.x()));
    return QUrl(url, QUrl::TolerantMode);
}

QString TileProviderTianditu::offlineTilePath(const TileIndex& tile) const
{
    // The layer code as first directory keeps base tiles and annotations apart although both
    // classes share the offline directory: "/img/6/52/24.jpg" beside "/cia/6/52/24.png".
    return offlinePath(QStringLiteral("/%1/%2/%3/%4.%5")
                           .arg(layerCode())
                           .arg(tile.zoom())
                           .arg(tile.x())
                           .arg(tile.y())
                           .arg(imageFormat().toLower()));
}

void TileProviderTianditu::prepareRequest(QNetworkRequest&)
{
    // The flag limits the warning to one per missing key; without it each prepared request would
    // log it again.
    if (m_apiKey.isEmpty() && !m_keyWarningShown) {
        m_keyWarningShown = true;
        emit logMessage(LogLevel::Warning, tr("Map World API key is not configured."));
    }
}

void TileProviderTianditu::setLayer(int layer)
{
    setOption(m_layer, layer);
}

void TileProviderTianditu::setApiKey(const QString& apiKey)
{
    // A new key re-arms the warning for the next time the key goes missing.
    if (!apiKey.isEmpty() && apiKey != m_apiKey)
        m_keyWarningShown = false;
    setOption(m_apiKey, apiKey);
}

QString TileProviderTianditu::redact(const QString& text) const
{
    QString masked = TileProvider::redact(text);
    if (!m_apiKey.isEmpty()) {
        // The key appears encoded in URLs but may appear plain elsewhere, so both spellings are
        // masked. For a key "a+b" these are "a%2Bb" and "a+b".
        masked.replace(QString::fromLatin1(QUrl::toPercentEncoding(m_apiKey)),
                       QLatin1String("****"));
        masked.replace(m_apiKey, QLatin1String("****"));
    }
    return masked;
}

TileProviderTiandituAnnotation::TileProviderTiandituAnnotation(Projector* projector,
                                                               QObject* parent)
    : TileProviderTianditu(projector, parent)
{
}

// Maps the inherited layer setting to its annotation, so layer Vector asks for "cva" here and
// "vec" in the base class.
QString TileProviderTiandituAnnotation::layerCode() const
{
    return annotationLayerCode(layer());
}
