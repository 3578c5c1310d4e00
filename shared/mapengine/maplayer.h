#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <functional>

class QPainter;

// Where the canvas looks in one frame, worked out once and handed to every layer.
struct MapView
{
    QTransform transform;        // map plane to window pixels (device-independent)
    QRect window;                // the window in device-independent pixels
    QRectF mapRect;              // the window's bounding rectangle in the map plane
    double resolution = 0;       // map units per device-independent pixel
    double rotation = 0;         // degrees, positive clockwise on the screen
    double devicePixelRatio = 1; // device pixels per device-independent pixel

    // The view of a painter that carries the map-to-window transform.
    static MapView of(QPainter* painter);
    static MapView make(const QTransform& transform, const QRect& window, double ratio);
    bool isEmpty() const { return window.width() <= 0 || window.height() <= 0; }
    // Same transform, window and ratio: what was drawn for one is right for the other.
    bool sameAs(const MapView& other) const
    {
        return transform == other.transform && window == other.window &&
               devicePixelRatio == other.devicePixelRatio;
    }
};

// One layer of the map: it paints itself for a view, can be hidden, says when
// its picture changed and has a place in the drawing order. The compositor
// holds its layers in a list and decides which pictures it keeps between frames.
class MapLayer : public QObject
{
    Q_OBJECT

public:
    MapLayer(QObject* parent, int zOrder, bool visible);

    bool isVisible() const { return m_visible; }
    // Lower layers are drawn first.
    int zOrder() const { return m_zOrder; }
    // Counts the changes of what the layer draws (visibility not included).
    quint64 generation() const { return m_generation; }
    // Counts every change that alters the picture, visibility included.
    quint64 changeCount() const { return m_generation + m_visibilityChanges; }

    // Whether the layer draws anything in this view: visible and within its own limits.
    virtual bool isShown(const MapView& view) const;
    // Paints with the painter carrying view.transform.
    virtual void paintLayer(QPainter* painter, const MapView& view) = 0;
    // Kept by the compositor in an image of its own, redrawn only on a change.
    virtual bool isCached() const { return false; }
    // A drawing of this view that another thread may run: it reads nothing the
    // GUI thread changes while it runs. Empty when the layer draws on the GUI thread only.
    virtual std::function<void(QPainter*)> backgroundJob(const MapView&) { return {}; }
    // While true the picture changes with time alone and is not kept between frames.
    virtual bool isTransient() const { return false; }
    // A layer that makes its own pictures on another thread: one is being made,
    // so what it painted last is provisional.
    virtual bool isRendering() const { return false; }
    // Starts the work that paintLayer set up for another thread; the compositor
    // calls it once the frame is painted, so that the work does not slow it down.
    virtual void startRendering() {}
    // Waits for such a picture and takes it.
    virtual void finishRendering() {}

public slots:
    void setVisibility(bool vs);

signals:
    void visibilityChanged(bool visible);
    // The layer's picture changed, its visibility included: the one signal the
    // compositor listens to.
    void repaintNeeded();

protected:
    // Marks the layer's picture stale and asks for a repaint.
    void contentChanged();
    // Marks the picture stale without a repaint request.
    void invalidate() { ++m_generation; }
    // Called by setVisibility before visibilityChanged.
    virtual void visibilitySet(bool) {}

private:
    int m_zOrder;
    bool m_visible;
    quint64 m_generation = 0;
    quint64 m_visibilityChanges = 0;
};

// Z orders of the map engine's layers, bottom to top.
namespace MapLayerOrder {
constexpr int tiles = 10;
constexpr int weather = 20;
constexpr int staticMaps = 30;
constexpr int sensor = 40;
constexpr int rangeRings = 50;
constexpr int video = 60;
constexpr int tracks = 100;
} // namespace MapLayerOrder
