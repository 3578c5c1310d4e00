/*
 * Keeps the tiles of one web map service for the current view and hands them out as projected
 * images. requestTiles() turns a view into a window of tiles at one zoom; fetchTiles() finds each
 * tile in memory or offline files or queues it, and pumpRequests() sends the queue, nearest to the
 * centre first. cacheTileImage() stores decoded images, and emitTiles() announces what memory
 * holds for the window. The queue, the requests in flight, the blocked tiles and the memory cache
 * together decide whether a tile is asked for. Until a view is set, refresh(), fetchTiles() and
 * emitTiles() do nothing.
 */
#include "tileprovider.h"

#include "apppaths.h"
#include "projector.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSslConfiguration>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// One text shared by all providers of the process, created on first use.
QString& userAgentContact()
{
    static QString contact;
    return contact;
}

// Tile ranges at one zoom, both ends included.
struct Window
{
    quint8 zoom;
    int xMin, xMax, yMin, yMax;
};

// Tile y grows south, so the top left corner yields both minima. At zoom 1 a view from 60° N 90° W
// to 60° S 90° E covers pixels 128 to 384 across and gives tiles 0 to 1 on both axes.
Window windowOf(const QGeoCoordinate& topLeft, const QGeoCoordinate& bottomRight, int zoom)
{
    const QPoint nw = TileMath::pixelToTile(
        TileMath::coordinateToPixel(topLeft.latitude(), topLeft.longitude(), zoom));
    const QPoint se = TileMath::pixelToTile(
        TileMath::coordinateToPixel(bottomRight.latitude(), bottomRight.longitude(), zoom));
    return {quint8(zoom), nw.x(), se.x(), nw.y(), se.y()};
}

} // namespace

TileProvider::TileProvider(Projector* projector, QObject* parent)
    : QObject(parent), m_projector(projector),
      m_offlineDir(dataDirPath() + QStringLiteral("/OfflineTiles/")),
      m_retryTimer(new QTimer(this)), m_networkManager(new QNetworkAccessManager(this)),
      m_diskCache(new QNetworkDiskCache(this)), m_proxy(QNetworkProxy::NoProxy),
      m_clock(systemClock())
{
    qRegisterMetaType<TileIndex>("TileIndex");
    m_retryTimer->setObjectName(QStringLiteral("retryTimer"));
    m_retryTimer->setSingleShot(true);
    // This one timer serves both service pauses and retries; either way pumpRequests() decides
    // afresh what may go out.
    connect(m_retryTimer, &QTimer::timeout, this, &TileProvider::pumpRequests);
    setTileCacheDir(dataDirPath() + QStringLiteral("/TileCache/"));
}

TileProvider::~TileProvider()
{
    // Replies finish while the manager dies; nothing of this object may answer them.
    for (QNetworkReply* reply : std::as_const(m_inFlight))
        reply->disconnect(this);
}

QString TileProvider::userAgent()
{
    QString agent = QStringLiteral("Orvex Display/%1").arg(QCoreApplication::applicationVersion());
    if (!userAgentContact().isEmpty())
        agent += QStringLiteral(" (+%1)").arg(userAgentContact());
    return agent;
}

void TileProvider::setUserAgentContact(const QString& contact)
{
    userAgentContact() = contact;
}

QPixmap TileProvider::logo() const
{
    return {};
}

QString TileProvider::attribution() const
{
    return {};
}

int TileProvider::logoStyle() const
{
    return LightMap;
}

QString TileProvider::serviceString() const
{
    return serviceToString(service());
}

QString TileProvider::serviceName() const
{
    return serviceDisplayName(service());
}

QPixmap TileProvider::logoPixmap(int style) const
{
    // Any style other than DarkMap gets the logo for light maps.
    return style == DarkMap ? m_logoOnDark : m_logoOnLight;
}

QColor TileProvider::attributionColor() const
{
    return logoStyle() == DarkMap ? QColor(Qt::white) : QColor(Qt::black);
}

int TileProvider::zoomForResolution(double groundResolution) const
{
    return TileMath::zoomForResolution(groundResolution, minZoom(), maxZoom(), zoomOffset());
}

QDateTime TileProvider::now() const
{
    return m_clock->utcNow();
}

bool TileProvider::inWindow(const TileIndex& tile) const
{
    return tile.zoom() == m_tileZoom && tile.x() >= m_windowXMin && tile.x() <= m_windowXMax &&
           tile.y() >= m_windowYMin && tile.y() <= m_windowYMax;
}

bool TileProvider::windowTooLarge() const
{
    // Counted in 64 bits: at zoom 23 a side may span 2^23 tiles, and the product would overflow an
    // int.
    return (qint64(m_windowXMax) - m_windowXMin + 1) * (qint64(m_windowYMax) - m_windowYMin + 1) >
           MaxWindowTiles;
}

void TileProvider::requestTiles(const QGeoCoordinate& topLeft, const QGeoCoordinate& bottomRight,
                                double groundResolution)
{
    // The negated comparisons also turn away NaN, for which each comparison is false. The left
    // edge must lie strictly west of the right one, so a view across the 180° meridian is refused.
    if (!topLeft.isValid() || !bottomRight.isValid() || !(groundResolution > 0) ||
        !(topLeft.longitude() < bottomRight.longitude()) ||
        !(topLeft.latitude() > bottomRight.latitude())) {
        // A provider that is off or hidden fetches nothing: nothing to report.
        if (m_enabled && m_visible)
            qDebug() << "Request parameter error.";
        return;
    }
    const Window w = windowOf(topLeft, bottomRight, zoomForResolution(groundResolution));
    // The same window again only announces what memory holds; running requests go on. The window
    // members are set in fetchTiles(), so a new view stored while the provider was off still
    // differs here when refresh() comes.
    if (m_viewSet && w.zoom == m_tileZoom && w.xMin == m_windowXMin && w.xMax == m_windowXMax &&
        w.yMin == m_windowYMin && w.yMax == m_windowYMax) {
        if (m_enabled && m_visible)
            emitTiles();
        return;
    }
    const auto outside = [&w](const TileIndex& t) {
        return t.zoom() != w.zoom || t.x() < w.xMin || t.x() > w.xMax || t.y() < w.yMin ||
               t.y() > w.yMax;
    };
    // Works on a copy of the keys, because abortRequest() takes entries out of m_inFlight.
    const QList<TileIndex> flying = m_inFlight.keys();
    for (const TileIndex& tile : flying) {
        if (outside(tile))
            abortRequest(tile);
    }
    // Goes backwards so that a removal does not shift entries still to be looked at.
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (outside(m_pending.at(i))) {
            m_retries.remove(m_pending.at(i));
            m_pending.removeAt(i);
        }
    }
    // Stored even while the provider is off or hidden, so that setEnabled() and setVisible() can
    // fetch this view later.
    m_topLeft = topLeft;
    m_bottomRight = bottomRight;
    m_groundResolution = groundResolution;
    m_viewSet = true;
    if (m_enabled && m_visible)
        fetchTiles();
}

void TileProvider::refresh()
{
    // Before the first view there is nothing to fetch again.
    if (m_viewSet)
        requestTiles(m_topLeft, m_bottomRight, m_groundResolution);
}

void TileProvider::setEnabled(bool enabled)
{
    // Switching off aborts nothing by itself: requests in flight and the queue stay as they are.
    m_enabled = enabled;
    if (enabled)
        refresh();
}

void TileProvider::setVisible(bool visible)
{
    m_visible = visible;
    if (visible)
        refresh();
}

void TileProvider::fetchTiles()
{
    if (!m_viewSet)
        return;
    const Window w = windowOf(m_topLeft, m_bottomRight, zoomForResolution(m_groundResolution));
    // The window has to be in place before any tile is loaded or sent, since trimMemoryCache() and
    // pumpRequests() judge tiles by it through inWindow().
    m_tileZoom = w.zoom;
    m_windowXMin = w.xMin;
    m_windowXMax = w.xMax;
    m_windowYMin = w.yMin;
    m_windowYMax = w.yMax;
    if (windowTooLarge()) {
        qDebug().noquote() << serviceName() << "does not serve a view this coarse at zoom"
                           << m_tileZoom;
        emitTiles();
        return;
    }
    for (int x = m_windowXMin; x <= m_windowXMax; ++x) {
        for (int y = m_windowYMin; y <= m_windowYMax; ++y) {
            const TileIndex tile(x, y, m_tileZoom);
            if (m_memoryCache.contains(tile))
                continue;
            if (m_offlinePriority || m_offlineOnly) {
                // A readable offline file settles the tile. With offline only it is settled either
                // way, so the network is never asked. A blocked tile is not read from disk again
                // until its block has run out.
                if ((!isBlocked(tile) && loadOfflineTile(tile)) || m_offlineOnly)
                    continue;
            }
            if (m_inFlight.contains(tile))
                continue;
            if (!isBlocked(tile))
                enqueue(tile);
        }
    }
    pumpRequests();
    // Announces at once what is already there, so a partly filled view can be shown while the rest
    // loads.
    emitTiles();
}

void TileProvider::emitTiles()
{
    if (!m_viewSet)
        return;
    if (windowTooLarge()) {
        emit tilesReady({}, false);
        return;
    }
    QList<GeoImagePtr> tiles;
    bool all = true;
    for (int x = m_windowXMin; x <= m_windowXMax; ++x) {
        for (int y = m_windowYMin; y <= m_windowYMax; ++y) {
            const TileIndex tile(x, y, m_tileZoom);
            const auto found = m_memoryCache.constFind(tile);
            if (found == m_memoryCache.cend()) {
                // A gap does not end the loop: the tiles that were found go out with the flag
                // false.
                all = false;
                continue;
            }
            tiles.append(found.value());
            // The counter only grows, so a higher stamp means a later use; trimMemoryCache() drops
            // the lowest stamps first.
            m_lastUse[tile] = ++m_useCounter;
        }
    }
    emit tilesReady(tiles, all);
}

void TileProvider::startWindowTimer(const QDateTime& until)
{
    // A running timer is left alone. When it fires, pumpRequests() looks at the pause again and
    // starts a new wait if needed.
    if (m_retryTimer->isActive())
        return;
    // secsTo() gives whole seconds, so one is added to keep the timer from firing just before the
    // pause ends: 12 becomes 13000 ms. A time already past still waits 50 ms.
    const qint64 s = now().secsTo(until);
    m_retryTimer->start(int(std::max<qint64>((s + 1) * 1000, 50)));
}

void TileProvider::pumpRequests()
{
    // While the service has asked us to wait, nothing goes out: the timer comes back.
    for (QDateTime* window : {&m_authBlockedUntil, &m_rateLimitUntil}) {
        if (window->isNull())
            continue;
        // The authorisation pause is looked at before the rate limit. A pause that has run out is
        // cleared, so later calls skip it.
        if (now() < *window) {
            startWindowTimer(*window);
            return;
        }
        *window = QDateTime();
    }
    const int cx = (m_windowXMin + m_windowXMax) / 2;
    const int cy = (m_windowYMin + m_windowYMax) / 2;
    // Each round takes one tile out of the queue whether or not it is sent, so the loop ends even
    // when all tiles are blocked or outside the window.
    while (m_inFlight.size() < m_maxConcurrentRequests && !m_pending.isEmpty()) {
        qsizetype best = 0;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            // Squared distances in 64 bits are enough to compare by and cannot overflow for tile
            // numbers.
            const qint64 dx = qint64(m_pending.at(i).x()) - cx;
            const qint64 dy = qint64(m_pending.at(i).y()) - cy;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = i;
            }
        }
        const TileIndex tile = m_pending.takeAt(best);
        // The window may have moved since the tile was queued.
        if (!inWindow(tile)) {
            m_retries.remove(tile);
            continue;
        }
        if (!isBlocked(tile))
            sendRequest(tile);
    }
}

// Starts the download of one tile, already taken from the queue. If the finished request does not
// qualify, nothing enters m_inFlight and the tile is asked for again only when something queues
// it.
void TileProvider::sendRequest(const TileIndex& tile)
{
    QNetworkRequest request(tileUrl(tile));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setRawHeader("User-Agent", userAgent().toLatin1());
    // Lets the disk cache answer where it holds the tile, which saves a request to the service.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    if (urlCarriesSecret()) {
        // The disk cache keys its files by URL: a key in the URL would land on disk.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_transferTimeout);
    prepareRequest(request);
    // Checked after prepareRequest(), so the test covers the request in the form in which it is
    // sent.
    if (!request.url().isValid() || request.url().scheme() != QLatin1String("https"))
        return;

    QNetworkReply* reply = m_networkManager->get(request);
    reply->setProperty("TILE_PROVIDER", serviceString().toUpper());
    reply->setProperty("TILE_REQUEST", true);
    // The reply carries its tile, while m_inFlight leads from the tile to the reply.
    reply->setProperty("TILE_INDEX", QVariant::fromValue(tile));
    m_inFlight.insert(tile, reply);
    connect(reply, &QNetworkReply::finished, this, &TileProvider::procNetworkRequestFinish);
    // A tile is a few kilobytes: a body beyond the bound is not a tile and is not read.
    const auto refuseBeyond = [reply](qint64 size) {
        // abort() makes the reply emit finished(), so the mark is set first for the handler to
        // see. The isRunning() test keeps a reply that has already ended from being aborted.
        if (size > MaxTileBytes && reply->isRunning()) {
            reply->setProperty("TILE_TOO_LARGE", true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuseBeyond] {
        // Without a length header this is 0 and passes; the checks on received bytes then take
        // over.
        refuseBeyond(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(
        reply, &QNetworkReply::downloadProgress, this,
        [refuseBeyond](qint64 received, qint64 total) { refuseBeyond(std::max(received, total)); });
    // A reply without a length shows its size only as it arrives: the buffer stops
    // filling one octet past the bound, which is then refused.
    reply->setReadBufferSize(MaxTileBytes + 1);
    connect(reply, &QNetworkReply::readyRead, this,
            [reply, refuseBeyond] { refuseBeyond(reply->bytesAvailable()); });
}

void TileProvider::abortRequest(const TileIndex& tile)
{
    // Taken out of m_inFlight before abort(), because abort() emits finished() and the tile must
    // no longer count as in flight by then. take() gives null for a tile that has no request.
    QNetworkReply* reply = m_inFlight.take(tile);
    if (!reply)
        return;
    m_retries.remove(tile);
    reply->abort();
    reply->close();
    reply->deleteLater();
}

void TileProvider::abortAll()
{
    if (!m_viewSet)
        return;
    const QList<TileIndex> flying = m_inFlight.keys();
    for (const TileIndex& tile : flying)
        abortRequest(tile);
    m_pending.clear();
    m_retries.clear();
}

// Forgets the images in memory along with blocks, retries, failure counts and pauses, so the next
// fetch starts as if nothing had failed. The disk cache and the offline files stay.
void TileProvider::clearCaches()
{
    m_memoryCache.clear();
    m_lastUse.clear();
    m_blockedUntil.clear();
    m_retries.clear();
    m_rateLimitCount = 0;
    m_authFailureCount = 0;
    m_authBackoffExponent = 0;
    m_notAvailableCount = 0;
    m_lastErrorKind = Ok;
    m_errorRepeatCount = 0;
    m_rateLimitUntil = QDateTime();
    m_authBlockedUntil = QDateTime();
    m_lastNotAvailableReport = QDateTime();
}

void TileProvider::reset()
{
    abortAll();
    clearCaches();
    // Clearing the flag defeats the same-window shortcut in requestTiles(), so the stored view is
    // fetched anew. It has to follow abortAll(), which does nothing without a view.
    m_viewSet = false;
    requestTiles(m_topLeft, m_bottomRight, m_groundResolution);
}

void TileProvider::enqueue(const TileIndex& tile)
{
    if (!m_pending.contains(tile))
        m_pending.append(tile);
}

bool TileProvider::isBlocked(const TileIndex& tile) const
{
    const auto found = m_blockedUntil.constFind(tile);
    // A block that has run out counts as none, though its entry stays until blockTile() sweeps the
    // table or the caches are cleared.
    return found != m_blockedUntil.cend() && found.value() > now();
}

void TileProvider::blockTile(const TileIndex& tile, int seconds)
{
    const QDateTime current = now();
    // Bounds the table: at 4096 entries the expired ones go, and if that frees nothing the whole
    // table is emptied, which lets those tiles be asked for again early.
    if (m_blockedUntil.size() > 4095) {
        for (auto it = m_blockedUntil.begin(); it != m_blockedUntil.end();) {
            it = it.value() > current ? std::next(it) : m_blockedUntil.erase(it);
        }
        if (m_blockedUntil.size() > 4095)
            m_blockedUntil.clear();
    }
    m_blockedUntil.insert(tile, current.addSecs(seconds));
}

QImage TileProvider::decodeTile(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header before pixels are decoded, so an image of more than
    // 16,777,216 pixels is refused without allocating it. A tile of 256 × 256 has 65,536. A format
    // that cannot tell its size beforehand is decoded regardless.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > 4096LL * 4096)
        return {};
    return reader.read();
}

bool TileProvider::loadOfflineTile(const TileIndex& tile)
{
    const QString path = offlineTilePath(tile);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // Reading stops one byte past the bound, which limits the memory an oversized file can take.
    const QImage image = decodeTile(file.read(MaxTileBytes + 1));
    if (image.isNull()) {
        // A broken file is not a tile: rest it a while, then look again. Only
        // the network could replace it, so without one there is nothing more.
        qDebug().noquote() << "Offline tile" << path << "is not a decodable image.";
        if (m_offlineOnly)
            blockTile(tile, BrokenTileSeconds);
        return false;
    }
    cacheTileImage(tile, image);
    return true;
}

void TileProvider::cacheTileImage(const TileIndex& tile, const QImage& image)
{
    // An image that failed to decode rests the tile for a while instead of being fetched again at
    // once.
    if (image.isNull()) {
        blockTile(tile, BrokenTileSeconds);
        return;
    }
    const int z = tile.zoom();
    const QPointF nw = TileMath::pixelToCoordinate(tile.x() * TileMath::TileSize,
                                                   tile.y() * TileMath::TileSize, z);
    const QPointF se =
        TileMath::pixelToCoordinate(tile.x() * TileMath::TileSize + TileMath::TileSize,
                                    tile.y() * TileMath::TileSize + TileMath::TileSize, z);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // forward() takes the latitude first, while the points hold longitude in x and latitude in y.
    m_projector->forward(x1, y1, nw.y(), nw.x());
    m_projector->forward(x2, y2, se.y(), se.x());

    auto element = GeoImagePtr::create();
    // Minimum and absolute value give a rectangle of positive size whichever way the projected
    // axes run.
    element->rect =
        QRectF(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    // Map y grows north while image rows grow south.
    element->pixmap = QPixmap::fromImage(image.transformed(QTransform::fromScale(1, -1)));
    m_memoryCache.insert(tile, element);
    // Stamped before trimming: a tile without a stamp counts as 0 and would be the first to go if
    // it lies outside the window.
    m_lastUse[tile] = ++m_useCounter;
    trimMemoryCache();
}

void TileProvider::trimMemoryCache()
{
    // Trimmed in batches so that a long pan sorts the stamps rarely.
    if (m_memoryCache.size() <= MemoryCacheTiles + 64)
        return;
    QList<std::pair<quint64, TileIndex>> old;
    old.reserve(m_memoryCache.size());
    // Tiles of the current window are not candidates, so the cache stays above its limit when the
    // window needs it.
    for (auto it = m_memoryCache.cbegin(); it != m_memoryCache.cend(); ++it) {
        if (!inWindow(it.key()))
            old.append({m_lastUse.value(it.key()), it.key()});
    }
    std::sort(old.begin(), old.end());
    // Trimming starts at 65 tiles above the limit and removes the 65 least recently used, or fewer
    // if fewer lie outside the window.
    const qsizetype excess = m_memoryCache.size() - MemoryCacheTiles;
    for (qsizetype i = 0; i < std::min(excess, old.size()); ++i) {
        m_memoryCache.remove(old.at(i).second);
        m_lastUse.remove(old.at(i).second);
    }
}

void TileProvider::startRetryTimer(int seconds)
{
    // A timer already running, perhaps for a service pause, keeps its time. Less than one second
    // becomes 50 ms.
    if (!m_retryTimer->isActive())
        m_retryTimer->start(seconds < 1 ? 50 : seconds * 1000);
}

void TileProvider::setTileCacheDir(const QString& path)
{
    QDir().mkpath(path);
    m_diskCache->setCacheDirectory(QFileInfo(path).absoluteFilePath());
    m_networkManager->setCache(m_diskCache);
}

void TileProvider::setTileCacheSize(qint64 bytes)
{
    m_diskCache->setMaximumCacheSize(bytes);
}

void TileProvider::setOfflineTileDir(const QString& path)
{
    m_offlineDir = QDir(path);
}

void TileProvider::setSaveTileFiles(bool save)
{
    m_saveTileFiles = save;
}

// Only stores the policy; it takes effect with the next fetchTiles().
void TileProvider::setOfflinePolicy(bool offlinePriority, bool offlineOnly)
{
    m_offlinePriority = offlinePriority;
    m_offlineOnly = offlineOnly;
}

void TileProvider::setMaxConcurrentRequests(int count)
{
    // At least one, since pumpRequests() would send nothing with a limit of 0.
    m_maxConcurrentRequests = std::clamp(count, 1, 32);
}

namespace {

QPixmap loadLogo(const QString& path)
{
    // An SVG is drawn 30 units high at the screen's pixel density: a 200 × 100 drawing on a screen
    // of ratio 2 becomes 120 × 60 pixels shown as 60 × 30.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        const QSize natural = renderer.defaultSize();
        if (renderer.isValid() && natural.height() > 0 && natural.width() >= 0) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const double r = screen ? screen->devicePixelRatio() : 1.0;
            const double w = std::round(natural.width() * 30.0 / natural.height());
            QImage image(int(std::round(w * r)), int(std::round(30 * r)),
                         QImage::Format_ARGB32_Premultiplied);
            if (!image.isNull()) {
                image.fill(Qt::transparent);
                QPainter painter(&image);
                renderer.render(&painter);
                painter.end();
                QPixmap pixmap = QPixmap::fromImage(image);
                pixmap.setDevicePixelRatio(r);
                return pixmap;
            }
        }
    }
    // Serves other formats and also an SVG that could not be drawn above; a file that cannot be
    // loaded gives a null pixmap.
    return QPixmap(path);
}

} // namespace

void TileProvider::setLogo(int style, const QString& path)
{
    const QPixmap pixmap = loadLogo(path);
    // LightMap and DarkMap each set their own logo; any other style sets both.
    if (style != DarkMap)
        m_logoOnLight = pixmap;
    if (style != LightMap)
        m_logoOnDark = pixmap;
}

void TileProvider::applyProxy()
{
    // The manager works with its own copy, so each setter has to come through here for a change of
    // m_proxy to count.
    m_networkManager->setProxy(m_proxy);
}

void TileProvider::setProxyEnabled(bool enabled)
{
    // Switching on changes only the type and keeps a host and credentials set before. Switching
    // off replaces the whole object, so they must be set again afterwards.
    if (enabled)
        m_proxy.setType(QNetworkProxy::Socks5Proxy);
    else
        m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    applyProxy();
}

void TileProvider::setProxyHost(const QString& host, quint16 port)
{
    m_proxy.setHostName(host);
    m_proxy.setPort(port);
    applyProxy();
}

void TileProvider::setProxyCredentials(const QString& user, const QString& password)
{
    m_proxy.setUser(user);
    m_proxy.setPassword(password);
    applyProxy();
}

void TileProvider::setProxyHostNameLookup(bool lookup)
{
    // Has no effect without a proxy, so it must be called after setProxyEnabled(true).
    if (m_proxy.type() != QNetworkProxy::NoProxy) {
        QNetworkProxy::Capabilities caps = m_proxy.capabilities();
        caps.setFlag(QNetworkProxy::HostNameLookupCapability, lookup);
        m_proxy.setCapabilities(caps);
    }
    applyProxy();
}

void TileProvider::setClock(PipelineClockPtr clock)
{
    // A null clock falls back to the system clock, which restores normal time.
    m_clock = clock ? clock : systemClock();
}

void TileProvider::setBaseUrl(const QUrl& baseUrl)
{
    m_baseUrl = baseUrl;
}

void TileProvider::setTransferTimeout(int milliseconds)
{
    // Qt takes a transfer timeout of 0 as no timeout at all, so the smallest value is 1.
    m_transferTimeout = std::max(milliseconds, 1);
}

QString TileProvider::endpoint(const QString& constant) const
{
    // A valid base URL replaces the service's own address; with none set the constant is used
    // unchanged.
    return m_baseUrl.isValid() ? m_baseUrl.toString(QUrl::StripTrailingSlash) : constant;
}

QString TileProvider::redact(const QString& text) const
{
    QString masked = text;
    // The test for an empty password matters: replacing an empty text would put the mask between
    // all characters.
    if (!m_proxy.password().isEmpty())
        masked.replace(m_proxy.password(), QLatin1String("****"));
    return masked;
}

QString TileProvider::offlinePath(const QString& relative) const
{
    const QString root = QDir::cleanPath(m_offlineDir.absolutePath());
    const QString path = QDir::cleanPath(root + relative);
    // cleanPath() has already resolved each "..", so "/../x" ends up beside the root and is
    // refused. The added slash keeps a sibling such as "/data/tiles2" from passing for
    // "/data/tiles".
    if (!path.startsWith(root + QLatin1Char('/')))
        return {};
    return path;
}

QString TileProvider::withYear(const QString& text)
{
    // Read once per process, so the year does not change while the program runs. The text needs a
    // place marker such as %1.
    static const int year = QDate::currentDate().year();
    return text.arg(year);
}

bool TileProvider::isPlainCode(const QString& code)
{
    // Accepts codes such as "en", "en-US" and "zh-Hant-TW", and refuses "en_US" or anything with a
    // slash. An empty code passes below.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8}){0,2}$"));
    return code.isEmpty() || pattern.match(code).hasMatch();
}

void TileProvider::saveTileFile(const TileIndex& tile, const QByteArray& body)
{
    const QString path = offlineTilePath(tile);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // Written aside and renamed, so a reader never meets half a tile.
    QSaveFile file(path);
    // After a short write commit() is not called, and QSaveFile then drops its temporary file,
    // leaving an older tile as it was. Failures are not reported.
    if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
        file.commit();
}
