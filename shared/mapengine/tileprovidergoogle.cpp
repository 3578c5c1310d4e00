/*
 * Builds request URLs and offline file paths from the layer, the label language, the region and
 * the pixel density. A table indexed by layer gives the image format and the logo style, and the
 * format in turn gives the file extension. Language and region go into both the URL and the
 * directory names, so they must pass isPlainCode first; otherwise the result is empty. The setters
 * hand their values to setOption, and the next URL or path is built from the stored fields.
 */
#include "tileprovidergoogle.h"

#include "apppaths.h"

#include <QNetworkRequest>

namespace {

const QString host = QStringLiteral("https://mt0.google.com");

struct LayerRow
{
    bool png;
    bool dark;
};

// Index = Layer value; values outside the table count as JPG on a light map.
const LayerRow layerRows[] = {
    {true, false}, {true, false}, {false, true},  {false, true},
    {true, false}, {false, true}, {false, false},
};

// Returns a copy, because the fallback row is a temporary that a reference would outlive.
LayerRow rowOf(int layer)
{
    return layer >= 0 && layer < int(std::size(layerRows)) ? layerRows[layer]
                                                           : LayerRow{false, false};
}

} // namespace

TileProviderGoogle::TileProviderGoogle(Projector* projector, QObject* parent)
    : TileProvider(projector, parent)
{
    setOfflineTileDir(dataDirPath() + QStringLiteral("/GoogleMaps/"));
}

QString TileProviderGoogle::imageFormat() const
{
    return rowOf(m_layer).png ? QStringLiteral("PNG") : QStringLiteral("JPG");
}

QPixmap TileProviderGoogle::logo() const
{
    return logoPixmap(logoStyle());
}

QString TileProviderGoogle::attribution() const
{
    return withYear(tr("Copyright %1 Google."));
}

int TileProviderGoogle::logoStyle() const
{
    return rowOf(m_layer).dark ? DarkMap : LightMap;
}

QString TileProviderGoogle::urlTemplate() const
{
    return QStringLiteral("/vt/lyrs={layer}&scale={scale}&x={x}&y={y}&z={z}&hl={hl}&gl={gl}");
}

QUrl TileProviderGoogle::tileUrl(const TileIndex& tile) const
{
    // Refuses the tile as a whole, with an empty URL, when either code fails the check.
    if (!isPlainCode(m_hostLanguage) || !isPlainCode(m_geographyLocation))
        return {};
    QString url = endpoint(host) + urlTemplate();
    url.replace(QLatin1String("{layer}"), layerToString(m_layer));
    url.replace(QLatin1String("{scale}"), m_hiDpiTiles ? QLatin1String("2") : QLatin1String("1"));
    // Percent-encoding also turns braces into escapes, so an inserted code cannot form a
    // placeholder such as {x} that the later replacements would fill in.
    url.replace(QLatin1String("{hl}"),
                QString::fromLatin1(QUrl::toPercentEncoding(m_hostLanguage)));
    url.replace(QLatin1String("{gl}"),
                QString::fromLatin1(QUrl::toPercentEncoding(m_geographyLocation)));
    url.replace(QLatin1String("{z}"), QString::number(tile.zoom()));
    url.replace(QLatin1String("{x}"), QString::number(tile.x()));
    url.replace(QLatin1String("{y}"), QString::number(tile.y()));
    return QUrl(url, QUrl::TolerantMode);
}

QString TileProviderGoogle::offlineTilePath(const TileIndex& tile) const
{
    const QString code = layerToString(m_layer);
    // The suffix keeps the two densities of a tile apart; without it, a tile of one scale would be
    // taken for the other after a switch.
    const QString suffix = m_hiDpiTiles ? QStringLiteral("@2x") : QString();
    const QString extension = imageFormat().toLower();
    // The paths of these two layers leave out language and region, so one stored tile serves all
    // of them. Terrain at zoom 5, x 9, y 12 gives "/t/5/9/12.jpg".
    if (m_layer == Terrain || m_layer == Satellite)
        return offlinePath(QStringLiteral("/%1/%2/%3/%4%5.%6")
                               .arg(code)
                               .arg(tile.zoom())
                               .arg(tile.x())
                               .arg(tile.y())
                               .arg(suffix, extension));
    if (!isPlainCode(m_hostLanguage) || !isPlainCode(m_geographyLocation))
        return {};
    return offlinePath(QStringLiteral("/%1/%2/%3/%4/%5/%6%7.%8")
                           .arg(code, m_geographyLocation.toLower(), m_hostLanguage.toLower())
                           .arg(tile.zoom())
                           .arg(tile.x())
                           .arg(tile.y())
                           .arg(suffix, extension));
}

void TileProviderGoogle::prepareRequest(QNetworkRequest& request)
{
    request.setRawHeader(
        "User-Agent",
        "Mozilla/5.0 (Windows; U; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)");
}

void TileProviderGoogle::setLayer(int layer)
{
    setOption(m_layer, layer);
}

void TileProviderGoogle::setHostLanguage(const QString& language)
{
    setOption(m_hostLanguage, language);
}

void TileProviderGoogle::setGeographyLocation(const QString& region)
{
    setOption(m_geographyLocation, region);
}

void TileProviderGoogle::setHiDpiTiles(bool hiDpi)
{
    setOption(m_hiDpiTiles, hiDpi);
}
