/*
 * Turns a tile index into the web address and the offline file path of one map style. A table row
 * per style holds the address template, the picture format and whether the map is dark, and every
 * lookup goes through one range-checked accessor, so address, format and logo agree. The base
 * class calls these overrides when it fetches. Changing the style or culture goes through
 * setOption, which resets the base and requests the view again.
 */
#include "tileproviderbing.h"

#include "apppaths.h"

#include <QNetworkRequest>

namespace {

// Both endpoints are reached over HTTPS; "{subdomain}" picks one of the mirrors.
const QString imageryHost = QStringLiteral("https://ecn.{subdomain}.tiles.virtualearth.net");
const QString composedHost =
    QStringLiteral("https://{subdomain}.ssl.ak.dynamic.tiles.virtualearth.net");

struct ImageryRow
{
    const char* path;
    bool png;
    bool dark;
};

// Index = Imagery value.
const ImageryRow imageryRows[] = {
    {"/tiles/a{quadkey}.jpeg?g=13858", false, true},
    {"/comp/ch/{quadkey}?mkt={culture}&it=A,G,L&og=2290&n=z", false, true},
    {"/comp/ch/{quadkey}?mkt={culture}&it=G,L&shading=hill&og=2290&n=z", false, false},
    {"/comp/ch/{quadkey}?mkt={culture}&it=G,L&cstl=WL&og=2290&n=z", true, false},
    {"/comp/ch/{quadkey}?mkt={culture}&it=G,L&cstl=CG&og=2290&n=z", true, false},
    {"/comp/ch/{quadkey}?mkt={culture}&it=G,L&cstl=WD&og=2290&n=z", true, true},
};

const ImageryRow& rowOf(int imagery)
{
    // An imagery value outside the table, such as -1 or 6, gives row 0, so callers need no check
    // of their own.
    return imageryRows[imagery >= 0 && imagery < int(std::size(imageryRows)) ? imagery : 0];
}

} // namespace

TileProviderBing::TileProviderBing(Projector* projector, QObject* parent)
    : TileProvider(projector, parent)
{
    setOfflineTileDir(dataDirPath() + QStringLiteral("/BingMaps/"));
}

QString TileProviderBing::imageFormat() const
{
    return rowOf(m_imagery).png ? QStringLiteral("PNG") : QStringLiteral("JPG");
}

QPixmap TileProviderBing::logo() const
{
    return logoPixmap(logoStyle());
}

QString TileProviderBing::attribution() const
{
    return withYear(tr("Copyright %1 Microsoft and its suppliers."));
}

int TileProviderBing::logoStyle() const
{
    return rowOf(m_imagery).dark ? DarkMap : LightMap;
}

QString TileProviderBing::imageryUrlTemplate(int imagery)
{
    return QLatin1String(rowOf(imagery).path);
}

QUrl TileProviderBing::tileUrl(const TileIndex& tile) const
{
    // An invalid URL keeps the tile from being requested; this check comes before the style is
    // looked at, so it holds for aerial tiles too.
    if (!isPlainCode(m_culture))
        return {};
    // Compares pointers, not text: both come from the same table, so they are equal only for the
    // same row.
    const bool aerial = rowOf(m_imagery).path == imageryRows[Aerial].path;
    QString url = endpoint(aerial ? imageryHost : composedHost) + imageryUrlTemplate(m_imagery);
    url.replace(QLatin1String("{subdomain}"), QLatin1String("t0"));
    url.replace(QLatin1String("{quadkey}"), tile.toQuadKey());
    // Templates without {culture} are left unchanged by this step.
    url.replace(QLatin1String("{culture}"),
                QString::fromLatin1(QUrl::toPercentEncoding(m_culture)));
    return QUrl(url, QUrl::TolerantMode);
}

QString TileProviderBing::offlineTilePath(const TileIndex& tile) const
{
    const QString extension = imageFormat().toLower();
    // Aerial paths have no culture level, for example aerial/12/<quadkey>.jpg, so the culture is
    // not checked here.
    if (rowOf(m_imagery).path == imageryRows[Aerial].path)
        return offlinePath(QStringLiteral("/%1/%2/%3.%4")
                               .arg(QLatin1String("aerial"))
                               .arg(tile.zoom())
                               .arg(tile.toQuadKey(), extension));
    // The culture becomes a folder name below; an empty result means no offline file.
    if (!isPlainCode(m_culture))
        return {};
    return offlinePath(QStringLiteral("/%1/%2/%3/%4.%5")
                           .arg(imageryToString(m_imagery), m_culture)
                           .arg(tile.zoom())
                           .arg(tile.toQuadKey(), extension));
}

void TileProviderBing::prepareRequest(QNetworkRequest&) {}

void TileProviderBing::setImagery(int imagery)
{
    // The value is stored as given; rowOf limits it at each lookup.
    setOption(m_imagery, imagery);
}

void TileProviderBing::setCulture(const QString& culture)
{
    setOption(m_culture, culture);
}
