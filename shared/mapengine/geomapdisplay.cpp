/*
 * Composes the map picture from layers sorted by z-order and keeps the result while neither the
 * view nor the summed change count moves. requestTileMap() passes the visible area to the tile
 * providers, which hand their tiles back by signal. Static maps are drawn into a cached picture on
 * another thread that reads the shared elements and styles, so code changing either must first
 * wait with finishRendering(). A change then raises a counter and emits polluted(), and the next
 * paint() picks it up.
 */
#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geosensormap.h"
#include "geovideomap.h"
#include "geoweathermap.h"
#include "layercache.h"
#include "mapstylesheet.h"
#include "orvexbinmapfile.h"
#include "orvexxmlmapfile.h"
#include "projector.h"
#include "tileproviderbing.h"
#include "tileproviderfaa.h"
#include "tileprovidergoogle.h"
#include "tileprovideropenaip.h"
#include "tileprovidertianditu.h"
#include "tileprovidertiandituannotation.h"

#include <QDebug>
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

// The map symbols and service logos are compiled into this static library.
static void registerMapResources()
{
    // Resources in a static library are not registered unless something refers to them. The local
    // static does it once, however many displays are made. Q_INIT_RESOURCE can't be used inside a
    // namespace, so this function stays outside the anonymous one.
    static const bool done = [] {
        Q_INIT_RESOURCE(mapsymbols);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Strictly less, as the standard sort requires; equal priorities count as equivalent and keep
// their order in the stable sort.
bool byPriority(const GeoElement* a, const GeoElement* b)
{
    return a->priority < b->priority;
}

} // namespace

// The bottom and top tile layers with the bottom service's logo and attribution.
class TileLayer : public MapLayer
{
public:
    explicit TileLayer(GeoMapDisplay& display)
        : MapLayer(nullptr, MapLayerOrder::tiles, false), display(display)
    {
    }
    void paintLayer(QPainter* painter, const MapView& view) override
    {
        // The bottom tiles go first so that the top layer lies over them. Providers and tiles are
        // read from the display at each paint, so swapping them needs no more than
        // contentChanged().
        display.paintTiles(painter, view, display.bottomProvider, display.bottomTiles, true);
        display.paintTiles(painter, view, display.topProvider, display.topTiles, false);
    }
    using MapLayer::contentChanged;

private:
    // The providers stop fetching while hidden.
    void visibilitySet(bool vs) override
    {
        // This layer is created before the display's constructor picks the providers, so either
        // pointer can still be null.
        if (display.bottomProvider)
            display.bottomProvider->setVisible(vs);
        if (display.topProvider)
            display.topProvider->setVisible(vs);
    }

    GeoMapDisplay& display;
};

// The static maps as one layer: the compositor's elements in priority order,
// culled by the view and zoom range, drawn into a picture of their own.
class StaticMapLayer : public MapLayer
{
public:
    explicit StaticMapLayer(const QList<GeoElement*>& elements)
        : MapLayer(nullptr, MapLayerOrder::staticMaps, true), elements(elements)
    {
    }
    bool isCached() const override { return true; }
    void paintLayer(QPainter* painter, const MapView& view) override
    {
        paintElements(painter, shownElements(view));
    }
    // The elements are chosen here, where map visibility is read, and their
    // symbols rendered; the compositor waits for the drawing before it changes
    // elements or styles.
    std::function<void(QPainter*)> backgroundJob(const MapView& view) override
    {
        // The job gets its own list of pointers and never reads the display's list. The elements
        // themselves are not copied, so they must stay alive and unchanged until the job ends.
        QList<GeoElement*> shown = shownElements(view);
        for (GeoElement* element : std::as_const(shown)) {
            // Pixmaps belong to the GUI thread, so each symbol is asked for its picture at this
            // view's pixel ratio here, before the drawing moves to another thread.
            if (auto* symbol = dynamic_cast<GeoSymbol*>(element); symbol && symbol->icon)
                symbol->icon->pixmap(view.devicePixelRatio);
        }
        return [shown = std::move(shown)](QPainter* painter) { paintElements(painter, shown); };
    }
    using MapLayer::contentChanged;
    using MapLayer::invalidate;

private:
    QList<GeoElement*> shownElements(const MapView& view) const;
    static void paintElements(QPainter* painter, const QList<GeoElement*>& list)
    {
        for (GeoElement* element : list)
            element->paint(painter);
    }

    // A reference to the display's own list, so maps added or removed later are seen without
    // telling this layer.
    const QList<GeoElement*>& elements;
};

// Picks what to draw by zoom range, by the visibility of the element's map and by overlap with the
// view. The result keeps the order of the display's list, so it is already sorted by priority.
QList<GeoElement*> StaticMapLayer::shownElements(const MapView& view) const
{
    const double r = view.resolution;
    // Symbols and labels report only a point as their extent but draw pixels around it, so the
    // view is widened by 128 pixels in map units; without that they would vanish as soon as their
    // point left the window. At 50 units per pixel the margin is 6400 units.
    const int grow = int(128 * r);
    // The inverse transform takes the window back to map coordinates. For a turned map mapRect()
    // gives the enclosing rectangle, so some elements outside the corners are kept, but none in
    // view is lost.
    const QRectF cull =
        QRectF(view.transform.inverted().mapRect(view.window).adjusted(-grow, -grow, grow, grow));
    constexpr quint32 noLimit = std::numeric_limits<quint32>::max();
    QList<GeoElement*> shown;
    for (GeoElement* element : elements) {
        // The range includes its lower end and excludes its upper: with 10 and 100, an element
        // shows at 10 units per pixel and is hidden at 100. The largest quint32 means no upper
        // limit.
        if (r < element->minZoom || (element->maxZoom != noLimit && r >= element->maxZoom))
            continue;
        // An element without a map has no visibility to ask for and is judged by zoom and position
        // alone.
        if (element->map && !element->map->isVisible())
            continue;
        QRectF bounds = element->boundingRect();
        // QRectF::intersects() is false for a rectangle without width or height, so points and
        // straight horizontal or vertical lines are widened by one unit on each side. A point at x
        // 500 is tested as 499 to 501.
        if (!(bounds.width() > 0))
            bounds.adjust(-1, 0, 1, 0);
        if (!(bounds.height() > 0))
            bounds.adjust(0, -1, 0, 1);
        if (bounds.intersects(cull))
            shown.append(element);
    }
    return shown;
}

// Providers and layers are owned by their shared pointers alone: a QObject
// parent as well would delete them twice.
GeoMapDisplay::GeoMapDisplay(Projector* projector, QObject* parent)
    : QObject(parent), projector(projector), clock(systemClock())
{
    // Has to come first, since the logos set below are read from these compiled-in resources.
    registerMapResources();
    tileLayer = std::make_unique<TileLayer>(*this);
    staticLayer = std::make_unique<StaticMapLayer>(elements);
    // All providers are created here and kept for the display's lifetime; choosing a service later
    // only changes which of them a layer points to.
    bingProvider = QSharedPointer<TileProviderBing>::create(projector);
    bingProvider->setLogo(0, QStringLiteral(":/resource/local/bing-maps-logo.svg"));
    bingProvider->setLogo(2, QStringLiteral(":/resource/local/bing-maps-logo-light.svg"));
    openAipProvider = QSharedPointer<TileProviderOpenAip>::create(projector);
    openAipProvider->setLogo(0, QStringLiteral(":/resource/local/openaip-logo.svg"));
    googleProvider = QSharedPointer<TileProviderGoogle>::create(projector);
    googleProvider->setLogo(0, QStringLiteral(":/resource/local/google-maps-logo.svg"));
    googleProvider->setLogo(2, QStringLiteral(":/resource/local/google-maps-logo-light.svg"));
    tiandituProvider = QSharedPointer<TileProviderTianditu>::create(projector);
    tiandituProvider->setLogo(0, QStringLiteral(":/resource/local/tianditu-logo.svg"));
    tiandituAnnotationProvider = QSharedPointer<TileProviderTiandituAnnotation>::create(projector);
    tiandituAnnotationProvider->setLogo(0, QStringLiteral(":/resource/local/tianditu-logo.svg"));
    faaProvider = QSharedPointer<TileProviderFaa>::create(projector);
    faaProvider->setLogo(0, QStringLiteral(":/resource/local/faa-logo.svg"));
    // Both layers get a provider at once but start disabled. The tile layer must exist by now,
    // because setTileMapProvider() asks for its visibility and tells it about the change.
    setTileMapProvider(1, false, TileProvider::Bing);
    setTileMapProvider(0, false, TileProvider::OpenAip);

    m_sensorMap = QSharedPointer<GeoSensorMap>::create(nullptr, projector);
    m_rangeRingMap = QSharedPointer<GeoRangeRingMap>::create(nullptr, projector);
    m_weatherMap = QSharedPointer<GeoWeatherMap>::create(nullptr, projector);
    m_videoMap = QSharedPointer<GeoVideoMap>::create(nullptr, projector);
    // addLayer() sorts by z-order, so the order of this list counts only between layers of equal
    // z-order.
    for (MapLayer* layer : std::initializer_list<MapLayer*>{
             tileLayer.get(), m_weatherMap.data(), staticLayer.get(), m_sensorMap.data(),
             m_rangeRingMap.data(), m_videoMap.data()})
        addLayer(layer);
    std::srand(unsigned(std::time(nullptr)));
}

// Maps go before the layers; their elements are listed here but owned by them.
// Pictures still being drawn read the elements: they end first.
GeoMapDisplay::~GeoMapDisplay()
{
    finishRendering();
    // Destroys the layer caches, so staticCache() finds nothing from here on and must not be
    // called again.
    m_entries.clear();
    elements.clear();
    staticMapsByFile.clear();
    addedMaps.clear();
}

// Inserts the layer behind those of lower or equal z-order, in m_layers and m_entries alike. Both
// lists must keep the same order: one is summed for changes, the other is painted.
void GeoMapDisplay::addLayer(MapLayer* layer)
{
    const auto at = std::upper_bound(
        m_layers.begin(), m_layers.end(), layer,
        [](const MapLayer* a, const MapLayer* b) { return a->zOrder() < b->zOrder(); });
    // The position is kept as an index because the insertion may move the list's storage and leave
    // the iterator dangling.
    const qsizetype index = at - m_layers.begin();
    m_layers.insert(index, layer);
    std::unique_ptr<LayerCache> cache;
    // Only layers that ask for it get a cache; a null cache is how the painting and waiting code
    // recognises a layer that paints directly.
    if (layer->isCached())
        cache = std::make_unique<LayerCache>(this, [this] { emit polluted(); });
    m_entries.insert(m_entries.begin() + index, LayerEntry{layer, std::move(cache)});
    connect(layer, &MapLayer::repaintNeeded, this, &GeoMapDisplay::polluted);
}

// One number stands for the state of the display and all its layers. With a generation of 3 and
// layer counts of 5 and 0 the sum is 8; a layer moving on to 6 makes it 9, and paint() sees that
// its composed picture is out of date.
quint64 GeoMapDisplay::changeCount() const
{
    quint64 sum = generation;
    for (const MapLayer* layer : m_layers)
        sum += layer->changeCount();
    return sum;
}

// For changes to the display itself that no layer counts. Emitting polluted() alone would not be
// enough: the repaint would find an equal change count and show the old composed picture again.
void GeoMapDisplay::changed()
{
    ++generation;
    emit polluted();
}

// Waits for the static picture being drawn before marking it out of date, so the drawing thread is
// idle when this returns.
void GeoMapDisplay::raiseVersion()
{
    staticCache().finishRendering();
    staticLayer->invalidate();
}

// The static layer is always cached and is added in the constructor, so the loop finds it for as
// long as the entries exist.
LayerCache& GeoMapDisplay::staticCache() const
{
    for (const LayerEntry& entry : m_entries) {
        if (entry.layer == staticLayer.get())
            return *entry.cache;
    }
    Q_UNREACHABLE();
}

// Waits for every layer, through its cache where it has one and directly otherwise.
void GeoMapDisplay::finishRendering()
{
    for (const LayerEntry& entry : m_entries) {
        if (entry.cache)
            entry.cache->finishRendering();
        else
            entry.layer->finishRendering();
    }
}

QSize GeoMapDisplay::cachedPictureSize() const
{
    return staticCache().size();
}

QPointF GeoMapDisplay::cachedPictureMargin() const
{
    return staticCache().margin();
}

qint64 GeoMapDisplay::staticRenderCount() const
{
    return staticCache().renderCount();
}

bool GeoMapDisplay::isTileMapVisible() const
{
    return tileLayer->isVisible();
}

bool GeoMapDisplay::staticMapsVisible() const
{
    return staticLayer->isVisible();
}

void GeoMapDisplay::setClock(PipelineClockPtr newClock)
{
    // A null clock is ignored, so the members that use the clock always have one.
    if (!newClock)
        return;
    clock = newClock;
    m_sensorMap->setClock(newClock);
    m_videoMap->setClock(newClock);
    // Every provider gets the clock, not just the two in use. The loop needs the service numbers
    // from Bing to Faa to have no gaps, because provider() gives null for an unknown one.
    for (int service = TileProvider::Bing; service <= TileProvider::Faa; ++service)
        provider(service)->setClock(newClock);
}

void GeoMapDisplay::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    changed();
}

// A size with a zero or negative side is ignored and the former one stays; 16 by 0 changes
// nothing.
void GeoMapDisplay::setStaticSymbolSize(const QSize& size)
{
    if (size.width() > 0 && size.height() > 0)
        m_staticSymbolSize = size;
}

void GeoMapDisplay::setSmoothPixmapTransform(bool smooth)
{
    if (smooth == smoothPixmapTransform)
        return;
    smoothPixmapTransform = smooth;
    // Smoothing is baked into two pictures: the new generation drops the composed one, and
    // raiseVersion() the cached static maps. Leaving out either would keep old pixels on screen.
    ++generation;
    raiseVersion();
    emit polluted();
}

void GeoMapDisplay::setStaticMapsVisibility(bool visible)
{
    if (visible == staticMapsVisible())
        return;
    staticLayer->setVisibility(visible);
}

void GeoMapDisplay::updateRadarSensorMapAntennaAzimuth(double azimuth)
{
    m_sensorMap->updateAntennaAzimuth(azimuth);
}

void GeoMapDisplay::updateRadarSensorMapAntennaNorthMark()
{
    m_sensorMap->updateAntennaNorthMark();
}

// Styles and elements are read by a static-map picture being drawn on another
// thread: every change of them waits for it first.
QSharedPointer<GeoStyle> GeoMapDisplay::styleForClass(const QString& name)
{
    staticCache().finishRendering();
    // The reference points into the table, so a style created below is stored there at once. A
    // name not seen before gets a black style, which a style sheet loaded later fills in.
    QSharedPointer<GeoStyle>& style = styles[name];
    if (!style)
        style = QSharedPointer<GeoStyle>::create(QColor(Qt::black));
    return style;
}

bool GeoMapDisplay::loadStyleSheet(const QString& path)
{
    staticCache().finishRendering();
    QString error;
    // The sheet is read completely before any style is touched, so an unusable one leaves the
    // present styles as they are.
    const MapStyleSheet sheet(path, &error);
    if (!sheet.isValid()) {
        emit logMessage(LogLevel::Warning, tr("Style sheet %1 is not usable: %2").arg(path, error));
        return false;
    }
    // Styles are changed in place and not replaced, because elements already built share these
    // same objects. Classes that the new sheet doesn't name keep their former look.
    for (const MapStyleClass& styleClass : sheet.classes) {
        const QSharedPointer<GeoStyle> style = styleForClass(styleClass.name);
        style->color = styleClass.color;
        style->pen = styleClass.pen;
        style->brush = styleClass.brush;
        style->font = styleClass.font;
        // Labels are centred with the stored metrics; left at the old font, they would sit off
        // centre.
        style->updateFontMetrics();
    }
    raiseVersion();
    return true;
}

// ---- tile layers ----------------------------------------------------------

QSharedPointer<TileProvider> GeoMapDisplay::provider(int service) const
{
    switch (service) {
    case TileProvider::Bing:
        return bingProvider;
    case TileProvider::OpenAip:
        return openAipProvider;
    case TileProvider::Google:
        return googleProvider;
    case TileProvider::Tianditu:
        return tiandituProvider;
    case TileProvider::TiandituAnnotation:
        return tiandituAnnotationProvider;
    case TileProvider::Faa:
        return faaProvider;
    // An unknown number gives null. The callers here dereference the result, so they pass only
    // numbers from the known range.
    default:
        return {};
    }
}

QSharedPointer<TileProvider> GeoMapDisplay::tileMapProvider(int layer) const
{
    // Layer 0 is the top one and layer 1 the bottom one; other numbers give null here and an empty
    // list in tileMapTiles().
    return layer == 0 ? topProvider : layer == 1 ? bottomProvider : nullptr;
}

QList<GeoImagePtr> GeoMapDisplay::tileMapTiles(int layer) const
{
    return layer == 0 ? topTiles : layer == 1 ? bottomTiles : QList<GeoImagePtr>();
}

// Chooses a layer's service and switches it on or off. A wrong layer or service changes nothing
// and returns false. Calling it again with the same service only updates the enabled state and
// asks for tiles again.
bool GeoMapDisplay::setTileMapProvider(int layer, bool enabled, int service)
{
    if (layer != 0 && layer != 1)
        return false;
    const bool bottom = layer == 1;
    // The bottom layer takes any service in the range, the top layer only the two named ones.
    const bool accepted =
        bottom ? (service >= TileProvider::Bing && service <= TileProvider::Faa)
               : (service == TileProvider::OpenAip || service == TileProvider::TiandituAnnotation);
    if (!accepted) {
        emit logMessage(LogLevel::Warning, bottom ? tr("Invalid Tiles Map Provider (Bottom Layer).")
                                                  : tr("Invalid Tiles Map Provider (Top Layer)."));
        return false;
    }
    QSharedPointer<TileProvider>& current = bottom ? bottomProvider : topProvider;
    if (!current || current->service() != service) {
        // Without this, tiles that the former provider was still fetching would arrive later and
        // replace those of the new one.
        if (current)
            disconnect(current.data(), nullptr, this, nullptr);
        current = provider(service);
        emit logMessage(LogLevel::Info, (bottom ? tr("Reset Tiles Map Provider (Bottom Layer): %1")
                                                : tr("Reset Tiles Map Provider (Top Layer): %1"))
                                            .arg(current->serviceName()));
        (bottom ? bottomTiles : topTiles).clear();
        // The old service's tiles are already cleared, so the layer stays empty until the new
        // provider reports. The slot depends on the layer, which sends the tiles to the right
        // list.
        connect(current.data(), &TileProvider::tilesReady, this,
                bottom ? &GeoMapDisplay::updateTileMapBottomLayer
                       : &GeoMapDisplay::updateTileMapTopLayer);
        connect(current.data(), &TileProvider::logMessage, this, &GeoMapDisplay::procLogMessage);
    }
    current->setEnabled(enabled);
    current->setVisible(isTileMapVisible());
    // Before the first requestTileMap() there is no area to ask for. Afterwards the new provider
    // gets the last known one, so its tiles come without waiting for the map to move.
    if (viewKnown)
        current->requestTiles(viewTopLeft, viewBottomRight, viewResolution);
    tileLayer->contentChanged();
    return true;
}

void GeoMapDisplay::requestTileMap(QPoint geoTopLeft, QPoint geoBottomRight,
                                   double groundResolution)
{
    // Providers work in latitude and longitude, so the view's corners go back through the
    // projection. The results are stored so that a later change of provider can ask for the same
    // area.
    auto inverse = [this](const QPoint& p) {
        double latitude = 0, longitude = 0;
        projector->inverse(latitude, longitude, p.x(), p.y());
        return QGeoCoordinate(latitude, longitude);
    };
    viewTopLeft = inverse(geoTopLeft);
    viewBottomRight = inverse(geoBottomRight);
    viewResolution = groundResolution;
    viewKnown = true;
    if (bottomProvider)
        bottomProvider->requestTiles(viewTopLeft, viewBottomRight, viewResolution);
    if (topProvider)
        topProvider->requestTiles(viewTopLeft, viewBottomRight, viewResolution);
}

// The new list replaces the old one as a whole; shared pointers keep a tile alive for as long as
// either side still holds it.
void GeoMapDisplay::updateTileMapBottomLayer(QList<GeoImagePtr> tiles, bool)
{
    bottomTiles = tiles;
    tileLayer->contentChanged();
}

void GeoMapDisplay::updateTileMapTopLayer(QList<GeoImagePtr> tiles, bool)
{
    topTiles = tiles;
    tileLayer->contentChanged();
}

void GeoMapDisplay::setTileMapVisibility(bool visible)
{
    if (visible != isTileMapVisible())
        tileLayer->setVisibility(visible);
}

void GeoMapDisplay::procLogMessage(LogLevel level, QString message)
{
    emit logMessage(level, message);
}

void GeoMapDisplay::setTileCacheDir(const QString& path)
{
    // Providers not in use are set as well, so a later change of service finds them ready.
    for (int service = TileProvider::Bing; service <= TileProvider::Faa; ++service)
        provider(service)->setTileCacheDir(path);
}

void GeoMapDisplay::setTileProxy(bool enabled, const QString& host, quint16 port,
                                 const QString& user, const QString& password, bool hostNameLookup)
{
    for (int service = TileProvider::Bing; service <= TileProvider::Faa; ++service) {
        // The reference outlives the temporary pointer because the display's own member still owns
        // the provider.
        TileProvider& p = *provider(service);
        p.setProxyEnabled(enabled);
        p.setProxyHost(host, port);
        p.setProxyCredentials(user, password);
        p.setProxyHostNameLookup(hostNameLookup);
    }
}

// The settings every service has in common; the setters below first apply what is special to their
// service and then end here.
void GeoMapDisplay::optionsCommon(TileProvider& p, const QString& offlineDir, bool saveTileFiles,
                                  bool offlinePriority, bool offlineOnly)
{
    p.setOfflineTileDir(offlineDir);
    p.setSaveTileFiles(saveTileFiles);
    p.setOfflinePolicy(offlinePriority, offlineOnly);
}

void GeoMapDisplay::setBingTileOptions(int imagery, const QString& culture,
                                       const QString& offlineDir, bool saveTileFiles,
                                       bool offlinePriority, bool offlineOnly)
{
    // The cast is unchecked. It holds because the constructor created this provider as exactly
    // this type.
    auto& p = static_cast<TileProviderBing&>(*bingProvider);
    p.setImagery(imagery);
    p.setCulture(culture);
    optionsCommon(p, offlineDir, saveTileFiles, offlinePriority, offlineOnly);
}

void GeoMapDisplay::setOpenAipTileOptions(const QString& apiKey, const QString& offlineDir,
                                          bool saveTileFiles, bool offlinePriority,
                                          bool offlineOnly)
{
    auto& p = static_cast<TileProviderOpenAip&>(*openAipProvider);
    p.setApiKey(apiKey);
    optionsCommon(p, offlineDir, saveTileFiles, offlinePriority, offlineOnly);
}

void GeoMapDisplay::setGoogleTileOptions(int layer, const QString& hostLanguage,
                                         const QString& geographyLocation, bool hiDpiTiles,
                                         const QString& offlineDir, bool saveTileFiles,
                                         bool offlinePriority, bool offlineOnly)
{
    auto& p = static_cast<TileProviderGoogle&>(*googleProvider);
    p.setLayer(layer);
    p.setHostLanguage(hostLanguage);
    p.setGeographyLocation(geographyLocation);
    p.setHiDpiTiles(hiDpiTiles);
    optionsCommon(p, offlineDir, saveTileFiles, offlinePriority, offlineOnly);
}

void GeoMapDisplay::setTiandituTileOptions(int layer, const QString& apiKey,
                                           const QString& offlineDir, bool saveTileFiles,
                                           bool offlinePriority, bool offlineOnly)
{
    auto& p = static_cast<TileProviderTianditu&>(*tiandituProvider);
    p.setLayer(layer);
    p.setApiKey(apiKey);
    optionsCommon(p, offlineDir, saveTileFiles, offlinePriority, offlineOnly);
}

void GeoMapDisplay::setTiandituAnnotationTileOptions(int layer, const QString& apiKey,
                                                     const QString& offlineDir, bool saveTileFiles,
                                                     bool offlinePriority, bool offlineOnly)
{
    auto& p = static_cast<TileProviderTianditu&>(*tiandituAnnotationProvider);
    p.setLayer(layer);
    p.setApiKey(apiKey);
    optionsCommon(p, offlineDir, saveTileFiles, offlinePriority, offlineOnly);
}

void GeoMapDisplay::setFaaTileOptions(int chart, const QString& offlineDir, bool saveTileFiles,
                                      bool offlinePriority, bool offlineOnly)
{
    auto& p = static_cast<TileProviderFaa&>(*faaProvider);
    p.setChart(chart);
    optionsCommon(p, offlineDir, saveTileFiles, offlinePriority, offlineOnly);
}

// ---- static maps ----------------------------------------------------------

void GeoMapDisplay::watchVisibility(GeoStaticMap* map)
{
    // Hiding or showing a map changes which elements are picked for the static picture, so that
    // picture has to be drawn again. The display is the connection's context, so the lambda can't
    // run after it is gone.
    connect(map, &GeoStaticMap::visibilityChanged, this, [this] {
        raiseVersion();
        emit polluted();
    });
}

void GeoMapDisplay::listElements(const GeoStaticMap& map)
{
    // Appends without sorting; callers finish with sortElements() so that the list is in drawing
    // order again.
    elements.append(map.elements());
}

// Finds a map's elements by their pointer back to it. It must run before the map is released,
// since the list doesn't own the elements and would be left with dangling pointers.
void GeoMapDisplay::unlistElements(const GeoStaticMap& map)
{
    elements.removeIf([&map](const GeoElement* e) { return e->map == &map; });
}

void GeoMapDisplay::sortElements()
{
    // The sort is stable, so elements of equal priority keep the order in which their maps were
    // listed: priorities 50, 10, 50 become 10, then the first 50, then the second.
    std::stable_sort(elements.begin(), elements.end(), byPriority);
}

QList<QSharedPointer<GeoStaticMap>> GeoMapDisplay::staticMaps() const
{
    QList<QSharedPointer<GeoStaticMap>> maps = staticMapsByFile.values();
    std::stable_sort(maps.begin(), maps.end(),
                     [](const auto& a, const auto& b) { return *a < *b; });
    return maps;
}

// The key is the path built from the index's folder and the entry's file name. An unknown path
// gives null, and so does a map from addStaticMap(), which has no file.
QSharedPointer<GeoStaticMap> GeoMapDisplay::staticMap(const QString& filePath) const
{
    return staticMapsByFile.value(filePath);
}

// Reads and builds one map of the index; null when the file cannot be used at
// all. A damaged file is still shown as far as it was read, with a warning.
QSharedPointer<GeoStaticMap> GeoMapDisplay::readStaticMap(const MapIndexEntry& entry,
                                                          const QString& filePath)
{
    // The reader follows the format named in the index, not the file's suffix.
    std::unique_ptr<MapFile> file;
    if (entry.format == MapFile::XmlFormat)
        file = std::make_unique<OrvexXmlMapFile>();
    else if (entry.format == MapFile::BinaryFormat)
        file = std::make_unique<OrvexBinMapFile>();
    if (!file) {
        qDebug().noquote()
            << tr("Unrecognized map format: %1.").arg(MapFile::formatToString(entry.format));
        return {};
    }
    auto map = QSharedPointer<GeoStaticMap>::create(this, projector);
    // Only values that the index entry really has are applied; for the others the map's own
    // defaults stand.
    if (entry.hasVisible)
        map->setVisibility(entry.visible);
    if (entry.hasPriority)
        map->setPriority(uint(entry.priority));
    // setVisibleZoom() sets both ends at once, so each call hands back the end it doesn't mean to
    // change. An entry with 20 and 500 first gives 20 with the old maximum, then 20 with 500.
    if (entry.hasMinZoom)
        map->setVisibleZoom(uint(entry.minZoom), map->maxZoom());
    if (entry.hasMaxZoom)
        map->setVisibleZoom(map->minZoom(), uint(entry.maxZoom));

    const QFileInfo info(filePath);
    if (!file->open(info, entry.format, MapFile::ReadMode)) {
        emit logMessage(LogLevel::Warning,
                        tr("Static map %1 not loaded: %2").arg(filePath, file->errorString()));
        return {};
    }
    const MapData data = file->read();
    // read() returns what it could and leaves an error text behind, so a damaged file gives a
    // warning but its map is still built.
    if (!file->errorString().isEmpty()) {
        emit logMessage(LogLevel::Warning,
                        tr("Static map %1 is damaged: %2").arg(filePath, file->errorString()));
    }
    file->close();
    map->build(data);
    emit staticMapLoaded(info, map->title());
    return map;
}

// Replaces the maps of the former index. Maps from addStaticMap() stay, and so does everything
// else if the new index can't be used, since nothing is removed before it has been read.
bool GeoMapDisplay::loadMapIndex(const QString& path)
{
    staticCache().finishRendering();
    const QFileInfo indexInfo(path);
    if (!indexInfo.exists() || !indexInfo.isFile() || !indexInfo.isReadable()) {
        emit logMessage(LogLevel::Warning, tr("Map index %1 is not readable.").arg(path));
        return false;
    }
    QString error;
    const QList<MapIndexEntry> entries = readMapIndex(indexInfo.absoluteFilePath(), &error);
    // No entries together with an error means the index is unusable. No entries without an error
    // is a valid empty index and clears the maps; entries with an error are used as far as they
    // go, after a warning.
    if (entries.isEmpty() && !error.isEmpty()) {
        emit logMessage(
            LogLevel::Warning,
            tr("Map index %1 is not usable: %2").arg(indexInfo.absoluteFilePath(), error));
        return false;
    }
    if (!error.isEmpty()) {
        emit logMessage(LogLevel::Warning,
                        tr("Map index %1 is damaged: %2").arg(indexInfo.absoluteFilePath(), error));
    }

    // The elements leave the drawing list first, because clearing the table may destroy the maps
    // that own them.
    for (const QSharedPointer<GeoStaticMap>& map : std::as_const(staticMapsByFile))
        unlistElements(*map);
    staticMapsByFile.clear();

    const QDir dir = indexInfo.absoluteDir();
    for (const MapIndexEntry& entry : entries) {
        // A relative name counts from the index's folder, so "coast.bin" beside "/data/maps/index"
        // becomes "/data/maps/coast.bin"; an absolute name stays as it is.
        const QString filePath = QFileInfo(dir, entry.file).filePath();
        const QSharedPointer<GeoStaticMap> map = readStaticMap(entry, filePath);
        if (!map)
            continue;
        staticMapsByFile.insert(QFileInfo(filePath).filePath(), map);
        watchVisibility(map.data());
    }
    // Elements are listed only now and in the order of staticMaps(), so ties in priority follow
    // the order of the maps and not that of the index file.
    for (const QSharedPointer<GeoStaticMap>& map : staticMaps())
        listElements(*map);
    sortElements();
    raiseVersion();
    return true;
}

QSharedPointer<GeoStaticMap> GeoMapDisplay::addStaticMap(const MapData& data, bool visible)
{
    staticCache().finishRendering();
    auto map = QSharedPointer<GeoStaticMap>::create(this, projector);
    map->setVisibility(visible);
    // A map that can't be built is dropped before anything refers to it, and the caller gets null.
    if (!map->build(data))
        return {};
    listElements(*map);
    sortElements();
    // The drawing list holds bare pointers, so this reference keeps the map and its elements alive
    // even if the caller drops its own.
    addedMaps.append(map);
    watchVisibility(map.data());
    raiseVersion();
    emit polluted();
    return map;
}

void GeoMapDisplay::removeStaticMap(const QSharedPointer<GeoStaticMap>& map)
{
    staticCache().finishRendering();
    if (!map)
        return;
    unlistElements(*map);
    sortElements();
    // The map doesn't tell its key, so the table is searched by value. The loop must end after the
    // erase, which invalidates the iterator.
    for (auto it = staticMapsByFile.begin(); it != staticMapsByFile.end(); ++it) {
        if (it.value() == map) {
            staticMapsByFile.erase(it);
            break;
        }
    }
    addedMaps.removeAll(map);
    // The caller may keep the map, and its later visibility changes must no longer redraw this
    // display.
    disconnect(map.data(), nullptr, this, nullptr);
    raiseVersion();
    emit polluted();
}

// ---- painting -------------------------------------------------------------

QRect GeoMapDisplay::logicalWindow(QPainter* painter)
{
    return MapView::of(painter).window;
}

// Map units per pixel. The determinant is the factor by which areas grow, so its root is the scale
// of a length, whatever the rotation; abs() allows for the mirrored y axis. With m11 0.02, m22
// -0.02 and no shear, the determinant is -0.0004, the root 0.02 and the result 50.
double GeoMapDisplay::resolution(const QTransform& t)
{
    return 1.0 / std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

void GeoMapDisplay::paint(QPainter* painter)
{
    paint(painter, MapView::of(painter));
}

// A settled view (the same as the frame before) is composed into one image and
// kept until a layer changes; while the view moves the layers paint straight
// onto the canvas, which saves that image's extra blit on every frame.
void GeoMapDisplay::paint(QPainter* painter, const MapView& view)
{
    // Taken before anything is painted: a change that comes in meanwhile leaves the stored count
    // behind, and the next frame composes again.
    const quint64 changes = changeCount();
    // A transient layer that is shown rules out reuse, because its content may differ from frame
    // to frame without a new change count.
    const bool transient = std::any_of(m_layers.cbegin(), m_layers.cend(), [&](MapLayer* layer) {
        return layer->isTransient() && layer->isShown(view);
    });
    // The first frame of a new view is painted directly, the second is composed into the image,
    // and from the third on the image is reused. lastView is replaced only after this comparison.
    const bool settled = !view.isEmpty() && view.sameAs(lastView);
    lastView = view;
    if (composedValid && !transient && changes == composedChanges && view.sameAs(composedView)) {
        ++composedReuses;
    } else if (!settled) {
        composedValid = false;
        paintLayers(painter, view);
        return;
    } else {
        // The image is measured in device pixels: a window of 801 by 600 at a ratio of 1.25 gives
        // 1001 by 750.
        const QSize pixels(int(std::round(view.window.width() * view.devicePixelRatio)),
                           int(std::round(view.window.height() * view.devicePixelRatio)));
        if (composed.size() != pixels)
            composed = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        composed.setDevicePixelRatio(view.devicePixelRatio);
        // An opaque background covers every old pixel by itself; with a translucent one the former
        // picture would shine through unless cleared first.
        if (m_backgroundColor.alpha() != 255)
            composed.fill(Qt::transparent);
        QPainter image(&composed);
        image.setTransform(view.transform);
        const bool final = paintLayers(&image, view);
        image.end();
        // If a layer was still waiting for its picture, the image is shown once but not kept, so
        // the next paint composes it again.
        composedValid = final && !transient;
        composedView = view;
        composedChanges = changes;
    }
    painter->save();
    painter->resetTransform();
    // With an opaque background the image can simply replace what is on the canvas; a translucent
    // one has to be blended.
    if (m_backgroundColor.alpha() == 255)
        painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(0, 0), composed);
    painter->restore();
}

// Paints the background and the shown layers from the bottom up. Returns true only if each of them
// was complete, which decides whether paint() may keep the picture.
bool GeoMapDisplay::paintLayers(QPainter* painter, const MapView& view)
{
    const QTransform transform = painter->transform();
    painter->resetTransform();
    // The window is in device coordinates, so the map transform is set aside for the fill.
    painter->fillRect(view.window, m_backgroundColor);
    painter->setTransform(transform);

    bool final = true;
    // Read once, so all caches work with the same time within a frame.
    const qint64 now = clock->elapsedMs();
    for (const LayerEntry& entry : m_entries) {
        MapLayer& layer = *entry.layer;
        if (!layer.isShown(view))
            continue;
        painter->save();
        // The tiles, the weather and the static maps scale pixmaps; the layers above do not.
        if (layer.zOrder() <= MapLayerOrder::staticMaps)
            painter->setRenderHint(QPainter::SmoothPixmapTransform, smoothPixmapTransform);
        if (entry.cache) {
            // The paint call stands to the left of the && on purpose: the other way round, one
            // unfinished layer would keep every cached layer above it from being painted.
            final = entry.cache->paint(painter, layer, view, now, smoothPixmapTransform) && final;
        } else {
            layer.paintLayer(painter, view);
            final = !layer.isRendering() && final;
        }
        painter->restore();
    }
    // A second pass, so that no job begun here runs while this frame's layers are still being
    // painted. Hidden layers are included.
    for (const LayerEntry& entry : m_entries) {
        if (entry.cache)
            entry.cache->startRendering();
        else
            entry.layer->startRendering();
    }
    return final;
}

// Tiles scale and turn with the map; the service's logo and attribution sit in
// the window's lower corners, upright.
void GeoMapDisplay::paintTiles(QPainter* painter, const MapView& view,
                               const QSharedPointer<TileProvider>& provider,
                               const QList<GeoImagePtr>& tiles, bool withLogo)
{
    if (!provider || !provider->isEnabled() || !provider->isVisible())
        return;
    for (const GeoImagePtr& tile : tiles)
        tile->paint(painter);
    if (!withLogo)
        return;
    const QPixmap logo = provider->logo();
    // Without a logo the attribution text is left out as well.
    if (logo.isNull())
        return;
    const QRect& window = view.window;
    const QPen pen = painter->pen();
    const QTransform transform = painter->transform();
    painter->resetTransform();
    // The logo's size in logical pixels; its raw size would place it too high on a screen with a
    // pixel ratio above 1.
    const QSizeF logoSize = logo.deviceIndependentSize();
    // Measured from the last pixel row: in a window 600 high, a logo 20 high starts at 599 - 20 -
    // 4 = 575.
    painter->drawPixmap(QPointF(5, (window.height() - 1) - logoSize.height() - 4), logo);
    const QString text = provider->attribution();
    QColor colour = provider->attributionColor();
    colour.setAlpha(255);
    painter->setPen(colour);
    painter->setFont(QFont());
    // The text's width is needed to end it 4 pixels before the right edge: 120 wide in a window of
    // 800, it starts at 799 - 120 - 4 = 675. It is measured with the same default font it is drawn
    // in.
    const int advance = QFontMetrics(QFont()).horizontalAdvance(text);
    painter->drawText(QPointF((window.width() - 1) - advance - 4, (window.height() - 1) - 4), text);
    // Pen and transform are put back here; the font is restored by paintLayers(), which saves the
    // painter around each layer.
    painter->setPen(pen);
    painter->setTransform(transform);
}
