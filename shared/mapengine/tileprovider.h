#pragma once

#include "geoelement.h"
#include "loglevel.h"
#include "pipelineclock.h"
#include "tileindex.h"

#include <QDateTime>
#include <QDir>
#include <QGeoCoordinate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QNetworkProxy>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QUrl>

class Projector;
class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

// The base of the web map tile services. Given a view it chooses a zoom and a
// window of tiles, serves what it holds from memory, reads an offline tile tree,
// fetches the rest over HTTPS (at most six at a time, nearest the view centre
// first), and announces the window's tiles with tilesReady. How replies are
// answered (retries, blocked tiles, rate limits, authentication back-off and
// the status messages) lives in tilereplies.cpp. GUI thread only.
class TileProvider : public QObject
{
    Q_OBJECT

public:
    enum Service : int
    {
        NoService = 0,
        Bing = 1,
        OpenAip = 2,
        Google = 3,
        Tianditu = 4,
        TiandituAnnotation = 5,
        Faa = 6,
    };
    Q_ENUM(Service)

    // The kinds of outcome that the status messages report.
    enum RequestStatus : int
    {
        Ok = 0,
        NotAvailable = 1,
        AuthenticationFailed = 2,
        RateLimited = 3,
        ServiceError = 4,
        NetworkError = 5,
        Ignored = 6,
    };

    enum LogoStyle : int
    {
        LightMap = 1,
        DarkMap = 2
    };

    // Tiles held in memory beyond the current window, least recently used first out.
    static constexpr int MemoryCacheTiles = 512;
    // Largest reply body read as a tile; a larger one is aborted.
    static constexpr qint64 MaxTileBytes = 4 * 1024 * 1024;
    // Seconds a tile that came back as no usable picture waits before it is tried again.
    static constexpr int BrokenTileSeconds = 300;
    // Largest tile window served: a view far coarser than the service's minimum
    // zoom would otherwise ask for a good part of the world tile by tile.
    static constexpr qint64 MaxWindowTiles = 1024;

    TileProvider(Projector* projector, QObject* parent = nullptr);
    ~TileProvider() override;

    // Identifier texts and display names (tileserviceids.cpp). Total: a value
    // outside the table gives the "none" row.
    static QString serviceToString(int service);
    // Exact, case-sensitive match; NoService otherwise.
    static Service serviceFromString(const QString& text);
    static QString serviceDisplayName(int service);

    // "Orvex Display/<version>", followed by " (+<contact>)" when a contact text is set.
    static QString userAgent();
    static void setUserAgentContact(const QString& contact);

    virtual Service service() const = 0;
    // "JPG" or "PNG".
    virtual QString imageFormat() const = 0;
    // The logo to draw at the map corner, or a null pixmap.
    virtual QPixmap logo() const;
    virtual QString attribution() const;
    // LightMap or DarkMap: which logo and text colour suit the tiles.
    virtual int logoStyle() const;
    virtual quint8 minZoom() const = 0;
    virtual quint8 maxZoom() const = 0;
    // Added to the zoom computed from the ground resolution.
    virtual qint8 zoomOffset() const = 0;
    // Absolute path of the tile's file in the offline tree; empty when it has none.
    virtual QString offlineTilePath(const TileIndex& tile) const = 0;
    // The tile's address; an invalid URL means that the tile is not requested.
    virtual QUrl tileUrl(const TileIndex& tile) const = 0;
    // Last changes to a request before it is sent (headers).
    virtual void prepareRequest(QNetworkRequest& request) = 0;

    QString serviceString() const;
    QString serviceName() const;
    bool isEnabled() const { return m_enabled; }
    bool isVisible() const { return m_visible; }
    QDir offlineTileDir() const { return m_offlineDir; }
    QPixmap logoPixmap(int style) const;
    // Opaque white over dark maps, else opaque black.
    QColor attributionColor() const;
    // The zoom for a ground resolution within this service's limits.
    int zoomForResolution(double groundResolution) const;
    // Tiles held ready to draw in memory.
    int cachedTileCount() const { return int(m_memoryCache.size()); }

    // A new view: its north-west and south-east corners and metres per pixel.
    void requestTiles(const QGeoCoordinate& topLeft, const QGeoCoordinate& bottomRight,
                      double groundResolution);
    // requestTiles with the stored view.
    void refresh();
    // Fetching happens only while enabled and visible; switching on fetches at once.
    void setEnabled(bool enabled);
    void setVisible(bool visible);

    // Makes the folder (with its parents) and keeps the HTTP disk cache there.
    void setTileCacheDir(const QString& path);
    // Bound of the HTTP disk cache in bytes.
    void setTileCacheSize(qint64 bytes);
    // Takes effect with the next fetch; nothing is reloaded.
    void setOfflineTileDir(const QString& path);
    void setSaveTileFiles(bool save);
    void setOfflinePolicy(bool offlinePriority, bool offlineOnly);
    // Kept within 1 … 32.
    void setMaxConcurrentRequests(int count);
    // Style 1 loads the light-map logo, 2 the dark-map logo, any other both; SVG
    // files are drawn 30 logical pixels high.
    void setLogo(int style, const QString& path);

    // SOCKS5 proxy. Until the first of these calls the application-wide proxy
    // applies. The password is held in memory only and never written out.
    void setProxyEnabled(bool enabled);
    void setProxyHost(const QString& host, quint16 port);
    void setProxyCredentials(const QString& user, const QString& password);
    // Lets the proxy resolve host names.
    void setProxyHostNameLookup(bool lookup);

    // Seams for tests and benchmarks, not settings: the clock of every back-off,
    // the service's scheme, host and port in place of its constant, and the
    // transfer timeout (milliseconds without progress before a request fails).
    void setClock(PipelineClockPtr clock);
    void setBaseUrl(const QUrl& baseUrl);
    void setTransferTimeout(int milliseconds);

signals:
    // The present tiles of the current window, and whether every tile is present.
    void tilesReady(QList<GeoImagePtr> tiles, bool all);
    void logMessage(LogLevel level, QString message);

protected:
    // Drops every request, cache and back-off state and requests the view again;
    // called after a change of a service option.
    void reset();
    // The service's endpoint: the base-URL seam when set, else the given constant.
    QString endpoint(const QString& constant) const;
    // The text with every secret of the provider masked, for logged and shown text.
    virtual QString redact(const QString& text) const;
    // Whether the request carries a secret in its URL, so the disk cache must not keep it.
    virtual bool urlCarriesSecret() const { return false; }
    // The offline tree path for a relative part; empty when the part would leave the tree.
    QString offlinePath(const QString& relative) const;
    // The attribution text with %1 filled by the year, taken once per run.
    static QString withYear(const QString& text);
    // Whether a language or region code is empty, or short and plain enough to go
    // into a URL and a path.
    static bool isPlainCode(const QString& code);
    // Stores a changed service option and resets; an unchanged one changes nothing.
    template <typename T>
    void setOption(T& option, const T& value)
    {
        if (option == value)
            return;
        option = value;
        reset();
    }

private slots:
    void procNetworkRequestFinish();
    void pumpRequests();

private:
    QDateTime now() const;
    void fetchTiles();
    void emitTiles();
    void sendRequest(const TileIndex& tile);
    void abortRequest(const TileIndex& tile);
    void abortAll();
    void clearCaches();
    void enqueue(const TileIndex& tile);
    bool isBlocked(const TileIndex& tile) const;
    void blockTile(const TileIndex& tile, int seconds);
    bool loadOfflineTile(const TileIndex& tile);
    bool inWindow(const TileIndex& tile) const;
    bool windowTooLarge() const;
    // Places a decoded tile on the map and keeps it; a null image is not kept
    // and blocks the tile for a while instead.
    void cacheTileImage(const TileIndex& tile, const QImage& image);
    void trimMemoryCache();
    void startRetryTimer(int seconds);
    void startWindowTimer(const QDateTime& until);
    void applyProxy();
    void saveTileFile(const TileIndex& tile, const QByteArray& body);
    // Decodes a tile's bytes; a picture whose header claims a huge size is
    // refused before any pixel memory is taken.
    static QImage decodeTile(const QByteArray& bytes);

    void handleReply(QNetworkReply* reply, const TileIndex& tile);
    void applyRetryAfter(QNetworkReply* reply);
    void noteAuthFailure(const QString& errorText);
    void clearRateLimit();
    void clearAuthBackoff();
    void reportStatus(RequestStatus kind, const QString& errorText);

    Projector* m_projector;
    bool m_enabled = false;
    bool m_visible = false;
    QPixmap m_logoOnLight;
    QPixmap m_logoOnDark;
    bool m_viewSet = false;
    QGeoCoordinate m_topLeft;
    QGeoCoordinate m_bottomRight;
    double m_groundResolution = 100.0;
    int m_windowXMin = 0;
    int m_windowXMax = 0;
    int m_windowYMin = 0;
    int m_windowYMax = 0;
    quint8 m_tileZoom = 0;
    QMap<TileIndex, GeoImagePtr> m_memoryCache;
    QHash<TileIndex, quint64> m_lastUse; // use stamp of every memoryCache entry
    quint64 m_useCounter = 0;
    bool m_offlinePriority = true;
    bool m_offlineOnly = false;
    bool m_saveTileFiles = true;
    QDir m_offlineDir;
    QMap<TileIndex, QNetworkReply*> m_inFlight;
    QMap<TileIndex, QDateTime> m_blockedUntil;
    QList<TileIndex> m_pending;
    int m_maxConcurrentRequests = 6;
    QTimer* m_retryTimer;
    QDateTime m_rateLimitUntil;
    int m_rateLimitCount = 0;
    QMap<TileIndex, int> m_retries;
    QDateTime m_authBlockedUntil;
    int m_authFailureCount = 0;
    int m_authBackoffExponent = 0;
    int m_lastErrorKind = Ok;
    int m_errorRepeatCount = 0;
    QDateTime m_lastNotAvailableReport;
    int m_notAvailableCount = 0;
    QNetworkAccessManager* m_networkManager;
    QNetworkDiskCache* m_diskCache;
    QNetworkProxy m_proxy;
    PipelineClockPtr m_clock;
    QUrl m_baseUrl;
    int m_transferTimeout = 30000;
};
