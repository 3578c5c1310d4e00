#pragma once

#include "maplayer.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <functional>
#include <future>

class QPainter;

// Draws the `source` part of a kept picture at `at` through `transform` instead
// of the painter's own, without smoothing. A turned or scaled picture costs many
// times a straight one: on a plain 32-bit image without clip it is drawn in
// horizontal bands by several threads at once.
void drawKeptPicture(QPainter* painter, const QTransform& transform, const QPointF& at,
                     const QImage& image, const QRect& source);

// Runs rows(first, end) over [0, count) in chunks on several threads, the
// calling thread among them, and returns when all are done.
void inRowSlices(int count, const std::function<void(int, int)>& rows);

// The picture of one layer, one and a half times the window, kept between
// frames. While the view only pans by less than a quarter window it is drawn
// shifted; after the shift window, and at once after any other change of the
// view (a zoom, a turn, a longer move), it is drawn again on another thread
// where the layer offers a background job, the kept picture following the view
// meanwhile; without such a job it is drawn again at once. A new generation of
// the layer, or another window or pixel ratio, draws it again at once.
class LayerCache
{
public:
    // `finished` runs in the GUI thread, through `context`, after a background drawing ends.
    LayerCache(QObject* context, std::function<void()> finished);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Draws the layer's picture for the view with the painter's transform reset;
    // false when what it drew is provisional (shifted, or a drawing is pending).
    bool paint(QPainter* painter, MapLayer& layer, const MapView& view, qint64 nowMs,
               bool smoothPixmaps);
    // Starts the background drawing that paint set up; paint starts one left
    // waiting by an earlier frame itself.
    void startRendering();
    // Waits for a background drawing and takes its picture when it still fits.
    void finishRendering();
    // Forgets the picture (the next paint draws it anew).
    void clear() { m_valid = false; }

    QSize size() const { return m_image.size(); }
    QPointF margin() const { return m_margin; }
    qint64 renderCount() const { return m_renderCount; }
    bool isRendering() const { return !m_adopted; }

    // For this long after a drawing the picture is shifted rather than drawn again.
    static constexpr qint64 shiftWindowMs = 200;

private:
    struct Key
    {
        QRect window;
        double devicePixelRatio = 0;
        quint64 generation = 0;
        bool smooth = false;
        bool operator==(const Key&) const = default;
    };

    // The view of the picture drawn for `view`, margins included.
    static MapView imageView(const MapView& view);
    // Makes `image` a clear picture of that view.
    static void prepare(QImage& image, const MapView& inImage);
    void render(MapLayer& layer, const MapView& view, const Key& key, qint64 nowMs);
    // Sets up a background drawing; false when the layer offers no background job.
    bool startJob(MapLayer& layer, const MapView& view, const Key& key);
    void adoptJob(qint64 nowMs);
    void draw(QPainter* painter, const QTransform& shift) const;

    QPointer<QObject> m_context;
    std::function<void()> m_finished;
    QImage m_image;
    QImage m_spare; // the other picture, drawn in the background while this one shows
    QPointF m_margin{-1, -1};
    Key m_key;
    bool m_valid = false;
    QTransform m_renderTransform;
    qint64 m_renderTime = 0;
    qint64 m_renderCount = 0;

    // A thread of its own per drawing: at most one runs, a few times a second.
    std::function<QImage()> m_pendingJob; // set up, not started yet
    std::future<QImage> m_job;
    bool m_adopted = true;
    quint64 m_jobSerial = 0;
    Key m_jobKey;
    QTransform m_jobTransform;
    QPointF m_jobMargin;
};
