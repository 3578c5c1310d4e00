// A tile file from outside (an offline tree is often copied from elsewhere):
// the input is the offline file of one tile, read by a provider that works
// offline only, and its first bytes are also read as a quadkey.
#include "fuzz_common.h"
#include "projector.h"
#include "tileprovideropenaip.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    QStandardPaths::setTestModeEnabled(true);
    static const MercatorProjector projector;
    const QString root = QFileInfo(scratchFile("tiles")).absoluteFilePath();
    QDir().mkpath(root + QStringLiteral("/10/300"));
    {
        QFile file(root + QStringLiteral("/10/300/400.png"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    TileProviderOpenAip provider(const_cast<MercatorProjector*>(&projector));
    provider.setTileCacheDir(scratchFile("cache"));
    provider.setOfflineTileDir(root);
    provider.setOfflinePolicy(true, true);
    int tiles = -1;
    QObject::connect(&provider, &TileProvider::tilesReady,
                     [&](QList<GeoImagePtr> list, bool) { tiles = int(list.size()); });
    provider.setEnabled(true);
    provider.setVisible(true);
    const QPointF nw = TileMath::pixelToCoordinate(300 * 256 + 64, 400 * 256 + 64, 10);
    const QPointF se = TileMath::pixelToCoordinate(300 * 256 + 192, 400 * 256 + 192, 10);
    provider.requestTiles(QGeoCoordinate(nw.y(), nw.x()), QGeoCoordinate(se.y(), se.x()), 100);
    if (tiles < 0 || tiles > 1)
        std::abort();

    // A quadkey that parses must give itself back.
    const QString key = QString::fromLatin1(reinterpret_cast<const char*>(data),
                                            qsizetype(std::min<size_t>(size, 30)));
    const TileIndex tile = TileIndex::fromQuadKey(key);
    if (tile.zoom() > 0 && tile.toQuadKey() != key)
        std::abort();
    return 0;
}
