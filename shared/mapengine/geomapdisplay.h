#pragma once

#include "geoelement.h"
#include "geostaticmap.h"
#include "geostyle.h"
#include "loglevel.h"
#include "mapindex.h"
#include "maplayer.h"
#include "pipelineclock.h"

#include <QColor>
#include <QFileInfo>
#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QTransform>

#include <memory>
#include <vector>

class GeoRangeRingMap;
class GeoSensorMap;
class GeoVideoMap;
class GeoWeatherMap;
class LayerCache;
class StaticMapLayer;
class TileLayer;
class TileProvider;
class Projector;
class QPainter;

// Composes everything of the geographic display below the tracks, bottom to
// top: background, bottom tiles with the service's logo and attribution, top
// tiles, weather, static maps, sensor, range rings, radar video. Owns the six
// tile providers and chooses which serves each tile layer (0 top, 1 bottom),
// holds the style table that the static maps share and renders the static maps
// into a cached picture one and a half times the window, shifted while the view
// only pans. Every layer implements MapLayer and sits in one list in z order;
// expensive layers keep pictures of their own (drawn on other threads where they
// can), and once the view settles the whole composition is kept as one image,
// so that a frame in which only the tracks change costs one blit.
class GeoMapDisplay : public QObject
{
    Q_OBJECT

public:
    GeoMapDisplay(Projector* projector, QObject* parent = nullptr);
    ~GeoMapDisplay() override;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    // Static-map symbol size for maps built afterwards; ignored unless positive.
    void setStaticSymbolSize(const QSize& size);
    QSize staticSymbolSize() const { return m_staticSymbolSize; }

    QSharedPointer<GeoSensorMap> sensorMap() const { return m_sensorMap; }
    QSharedPointer<GeoRangeRingMap> rangeRingMap() const { return m_rangeRingMap; }
    QSharedPointer<GeoWeatherMap> weatherMap() const { return m_weatherMap; }
    QSharedPointer<GeoVideoMap> videoMap() const { return m_videoMap; }

    // Chooses the service of a tile layer: the bottom layer (1) takes services
    // 1 to 6, the top layer (0) OpenAIP and Map World Annotation only.
    bool setTileMapProvider(int layer, bool enabled, int service);
    // The current provider of a tile layer; null for another layer number.
    QSharedPointer<TileProvider> tileMapProvider(int layer) const;
    // The provider of a service; null for a value outside 1 to 6.
    QSharedPointer<TileProvider> provider(int service) const;
    QList<GeoImagePtr> tileMapTiles(int layer) const;
    bool isTileMapVisible() const;
    void setTileCacheDir(const QString& path);
    void setTileProxy(bool enabled, const QString& host, quint16 port, const QString& user,
                      const QString& password, bool hostNameLookup);
    void setBingTileOptions(int imagery, const QString& culture, const QString& offlineDir,
                            bool saveTileFiles, bool offlinePriority, bool offlineOnly);
    void setOpenAipTileOptions(const QString& apiKey, const QString& offlineDir, bool saveTileFiles,
                               bool offlinePriority, bool offlineOnly);
    void setGoogleTileOptions(int layer, const QString& hostLanguage,
                              const QString& geographyLocation, bool hiDpiTiles,
                              const QString& offlineDir, bool saveTileFiles, bool offlinePriority,
                              bool offlineOnly);
    void setTiandituTileOptions(int layer, const QString& apiKey, const QString& offlineDir,
                                bool saveTileFiles, bool offlinePriority, bool offlineOnly);
    void setTiandituAnnotationTileOptions(int layer, const QString& apiKey,
                                          const QString& offlineDir, bool saveTileFiles,
                                          bool offlinePriority, bool offlineOnly);
    void setFaaTileOptions(int chart, const QString& offlineDir, bool saveTileFiles,
                           bool offlinePriority, bool offlineOnly);

    // The shared style of a class name; a new black one is entered when missing.
    QSharedPointer<GeoStyle> styleForClass(const QString& name);
    // Updates the shared styles from a style sheet file in place.
    bool loadStyleSheet(const QString& path);

    // Replaces the maps of an earlier index by those listed in the index file.
    bool loadMapIndex(const QString& path);
    // Adds one map (the editor's preview); null when the data holds no group. The
    // compositor keeps the map until removeStaticMap.
    QSharedPointer<GeoStaticMap> addStaticMap(const MapData& data, bool visible);
    void removeStaticMap(const QSharedPointer<GeoStaticMap>& map);
    // The index's maps in ascending priority; ties keep file-path order.
    QList<QSharedPointer<GeoStaticMap>> staticMaps() const;
    // The index's maps in file-path order.
    QList<QSharedPointer<GeoStaticMap>> staticMapsByPath() const
    {
        return staticMapsByFile.values();
    }
    QSharedPointer<GeoStaticMap> staticMap(const QString& filePath) const;
    bool staticMapsVisible() const;
    // The elements of every listed map in drawing order.
    const QList<GeoElement*>& staticElements() const { return elements; }

    // The clock that times the static-map picture's shift window, the sensor
    // layer's antenna lines, the video layer's throttles and the providers.
    void setClock(PipelineClockPtr clock);

    // Size of the last static-map picture in device pixels, and its margin.
    QSize cachedPictureSize() const;
    QPointF cachedPictureMargin() const;
    // Renderings of the static-map picture since construction.
    qint64 staticRenderCount() const;

    // The layers below the tracks, in drawing order.
    const QList<MapLayer*>& layers() const { return m_layers; }
    // Paints all layers for a view the canvas worked out once for the frame.
    void paint(QPainter* painter, const MapView& view);
    // Waits for pictures being drawn on other threads and takes them.
    void finishRendering();
    // Compositions kept whole and reused since construction.
    qint64 composedReuseCount() const { return composedReuses; }

    // The painter's window in device-independent pixels, whatever the device.
    static QRect logicalWindow(QPainter* painter);
    // Map units per device-independent pixel of a view transform.
    static double resolution(const QTransform& transform);

public slots:
    void paint(QPainter* painter);
    // The canvas's view: corners in the map plane, map units per pixel.
    void requestTileMap(QPoint geoTopLeft, QPoint geoBottomRight, double groundResolution);
    void updateTileMapBottomLayer(QList<GeoImagePtr> tiles, bool all);
    void updateTileMapTopLayer(QList<GeoImagePtr> tiles, bool all);
    void setTileMapVisibility(bool visible);
    void setSmoothPixmapTransform(bool smooth);
    void setStaticMapsVisibility(bool visible);
    void updateRadarSensorMapAntennaAzimuth(double azimuth);
    void updateRadarSensorMapAntennaNorthMark();

signals:
    void staticMapLoaded(QFileInfo file, QString title);
    void polluted();
    void logMessage(LogLevel level, QString message);

private slots:
    void procLogMessage(LogLevel level, QString message);

private:
    friend class TileLayer;
    struct LayerEntry
    {
        MapLayer* layer;
        std::unique_ptr<LayerCache> cache; // null for a layer drawn every frame
    };

    void addLayer(MapLayer* layer);
    // Background and layers; false when a picture drawn is provisional.
    bool paintLayers(QPainter* painter, const MapView& view);
    quint64 changeCount() const;
    void changed();
    void paintTiles(QPainter* painter, const MapView& view,
                    const QSharedPointer<TileProvider>& provider, const QList<GeoImagePtr>& tiles,
                    bool withLogo);
    void optionsCommon(TileProvider& provider, const QString& offlineDir, bool saveTileFiles,
                       bool offlinePriority, bool offlineOnly);
    void raiseVersion();
    void watchVisibility(GeoStaticMap* map);
    void listElements(const GeoStaticMap& map);
    void unlistElements(const GeoStaticMap& map);
    void sortElements();
    QSharedPointer<GeoStaticMap> readStaticMap(const MapIndexEntry& entry, const QString& filePath);
    LayerCache& staticCache() const;

    Projector* projector;
    PipelineClockPtr clock;
    QMap<QString, QSharedPointer<GeoStyle>> styles;
    QSize m_staticSymbolSize{32, 32};
    QColor m_backgroundColor{0xAD, 0xAD, 0xAD};
    bool viewKnown = false;
    QGeoCoordinate viewTopLeft;
    QGeoCoordinate viewBottomRight;
    double viewResolution = 0;
    QList<GeoImagePtr> bottomTiles;
    QSharedPointer<TileProvider> bottomProvider;
    QList<GeoImagePtr> topTiles;
    QSharedPointer<TileProvider> topProvider;
    QSharedPointer<TileProvider> bingProvider;
    QSharedPointer<TileProvider> openAipProvider;
    QSharedPointer<TileProvider> googleProvider;
    QSharedPointer<TileProvider> tiandituProvider;
    QSharedPointer<TileProvider> tiandituAnnotationProvider;
    QSharedPointer<TileProvider> faaProvider;
    bool smoothPixmapTransform = false;
    QSharedPointer<GeoSensorMap> m_sensorMap;
    QSharedPointer<GeoRangeRingMap> m_rangeRingMap;
    QSharedPointer<GeoWeatherMap> m_weatherMap;
    QSharedPointer<GeoVideoMap> m_videoMap;

    QList<GeoElement*> elements; // owned by the maps below
    QMap<QString, QSharedPointer<GeoStaticMap>> staticMapsByFile;
    QList<QSharedPointer<GeoStaticMap>> addedMaps; // held until removeStaticMap
    std::unique_ptr<TileLayer> tileLayer;
    std::unique_ptr<StaticMapLayer> staticLayer;
    QList<MapLayer*> m_layers;         // in z order
    std::vector<LayerEntry> m_entries; // the same, with their pictures
    quint64 generation = 0;            // own changes: background, smoothing

    // The whole composition of a settled view.
    QImage composed;
    MapView composedView;
    quint64 composedChanges = 0;
    bool composedValid = false;
    MapView lastView;
    qint64 composedReuses = 0;
};
