/*
 * Derives everything that varies between charts from one number, m_chart: it picks the table row
 * that gives the remote service name and the zoom range, and the identifier that names the offline
 * directory. A chart change through setChart therefore moves the URLs, the stored tiles and the
 * zoom limits together. No key or special header takes part in a request.
 */
#include "tileproviderfaa.h"

#include "apppaths.h"

#include <QNetworkRequest>

namespace {

const QString servicesRoot =
    QStringLiteral("https://tiles.arcgis.com/tiles/biOLvQRVLwYQxNPK/arcgis/rest/services");

struct ChartRow
{
    const char* service;
    quint8 minZoom;
    quint8 maxZoom;
};

// Index = Chart value; row 0 also answers every value outside the table.
const ChartRow chartRows[] = {
    {"VFR_Sectional", 8, 12},
    {"VFR_Terminal", 10, 12},
    {"IFR_AreaLow", 7, 12},
    {"IFR_High", 5, 9},
};

// Checks both bounds before indexing, so chart -1 or 4 reads row 0 and gets "VFR_Sectional" with
// zooms 8 to 12.
const ChartRow& rowOf(int chart)
{
    return chartRows[chart >= 0 && chart < int(std::size(chartRows)) ? chart : 0];
}

} // namespace

TileProviderFaa::TileProviderFaa(Projector* projector, QObject* parent)
    : TileProvider(projector, parent)
{
    setOfflineTileDir(dataDirPath() + QStringLiteral("/FAA/"));
}

QString TileProviderFaa::chartServiceName(int chart)
{
    return QLatin1String(rowOf(chart).service);
}

QPixmap TileProviderFaa::logo() const
{
    return logoPixmap(LightMap);
}

QString TileProviderFaa::attribution() const
{
    return withYear(tr("Copyright %1 FAA."));
}

quint8 TileProviderFaa::minZoom() const
{
    return rowOf(m_chart).minZoom;
}

quint8 TileProviderFaa::maxZoom() const
{
    return rowOf(m_chart).maxZoom;
}

// The service takes the row before the column, the reverse of the offline path. Zoom 8, x 40, y 90
// ends in "/VFR_Sectional/MapServer/tile/8/90/40".
QUrl TileProviderFaa::tileUrl(const TileIndex& tile) const
{
    return QUrl(QStringLiteral("%1/%2/MapServer/tile/%3/%4/%5")
                    .arg(endpoint(servicesRoot), chartServiceName(m_chart))
                    .arg(tile.zoom())
                    .arg(tile.y())
                    .arg(tile.x()),
                QUrl::TolerantMode);
}

// Uses the chart identifier rather than the service name, and x before y: the same tile is kept
// under "/vfr-sectional/8/40/90.jpg". Changing either would orphan tiles already stored.
QString TileProviderFaa::offlineTilePath(const TileIndex& tile) const
{
    return offlinePath(QStringLiteral("/%1/%2/%3/%4.jpg")
                           .arg(chartToString(m_chart))
                           .arg(tile.zoom())
                           .arg(tile.x())
                           .arg(tile.y()));
}

void TileProviderFaa::prepareRequest(QNetworkRequest&) {}

void TileProviderFaa::setChart(int chart)
{
    setOption(m_chart, chart);
}
