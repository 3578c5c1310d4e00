#include "layercache.h"

#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Work on rows is shared by at most this many threads, in chunks of this many rows.
constexpr int maxSlices = 4;
constexpr int sliceRows = 96;

bool isTranslation(const QTransform& t)
{
    // Rounding in a rotated view leaves tiny residues on an exact pan.
    constexpr double tolerance = 1e-9;
    return std::abs(t.m11() - 1) <= tolerance && std::abs(t.m12()) <= tolerance &&
           std::abs(t.m21()) <= tolerance && std::abs(t.m22() - 1) <= tolerance &&
           std::abs(t.m13()) <= tolerance && std::abs(t.m23()) <= tolerance;
}

} // namespace

LayerCache::LayerCache(QObject* context, std::function<void()> finished)
    : m_context(context), m_finished(std::move(finished))
{
}

// A running drawing reads the layer: it must end before the layer may go.
LayerCache::~LayerCache()
{
    if (m_job.valid())
        m_job.wait();
}

// A picture of the same size is cleared, not allocated again: fresh pages of a
// picture this large cost more than drawing a whole map.
void LayerCache::prepare(QImage& image, const MapView& inImage)
{
    const double ratio = inImage.devicePixelRatio;
    const QSize pixels(int(std::round(inImage.window.width() * ratio)),
                       int(std::round(inImage.window.height() * ratio)));
    if (image.size() != pixels)
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
}

MapView LayerCache::imageView(const MapView& view)
{
    const double ratio = view.devicePixelRatio;
    const QPointF margin(0.25 * view.window.width(), 0.25 * view.window.height());
    const QSizeF logical(view.window.width() + 2 * margin.x(),
                         view.window.height() + 2 * margin.y());
    return MapView::make(
        view.transform * QTransform::fromTranslate(margin.x(), margin.y()),
        QRect(0, 0, int(std::ceil(logical.width())), int(std::ceil(logical.height()))), ratio);
}

void LayerCache::render(MapLayer& layer, const MapView& view, const Key& key, qint64 nowMs)
{
    // A drawing still under way is for an older view. It ends first: the layer's
    // fonts, paths and pixmaps are not drawn from two threads at once.
    finishRendering();
    const MapView inImage = imageView(view);
    prepare(m_image, inImage);
    m_margin = QPointF(0.25 * view.window.width(), 0.25 * view.window.height());
    QPainter painter(&m_image);
    painter.setTransform(inImage.transform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, key.smooth);
    layer.paintLayer(&painter, inImage);
    painter.end();
    m_key = key;
    m_valid = true;
    m_renderTransform = view.transform;
    m_renderTime = nowMs;
    ++m_renderCount;
}

bool LayerCache::startJob(MapLayer& layer, const MapView& view, const Key& key)
{
    const MapView inImage = imageView(view);
    std::function<void(QPainter*)> job = layer.backgroundJob(inImage);
    if (!job)
        return false;
    // The spare picture is cleared, or made, by the drawing thread.
    QImage image = std::move(m_spare);
    m_spare = QImage();
    m_jobKey = key;
    m_jobTransform = view.transform;
    m_jobMargin = QPointF(0.25 * view.window.width(), 0.25 * view.window.height());
    m_adopted = false;
    const quint64 serial = ++m_jobSerial;
    QObject* context = m_context.data();
    // Told just before the picture is handed over: the GUI thread waits out the
    // rest of this drawing, so that the repaint it asks for finds the picture.
    auto done = [this, serial] {
        if (serial == m_jobSerial && isRendering())
            m_job.wait();
        if (m_finished)
            m_finished();
    };
    m_pendingJob = [job = std::move(job), image = std::move(image), inImage, context, done,
                    smooth = key.smooth]() mutable {
        prepare(image, inImage);
        QPainter painter(&image);
        painter.setTransform(inImage.transform);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        job(&painter);
        painter.end();
        if (context)
            QMetaObject::invokeMethod(context, done, Qt::QueuedConnection);
        return image;
    };
    return true;
}

void LayerCache::startRendering()
{
    if (!m_pendingJob)
        return;
    m_job = std::async(std::launch::async, std::move(m_pendingJob));
    m_pendingJob = nullptr;
}

void LayerCache::adoptJob(qint64 nowMs)
{
    if (!m_job.valid() || m_adopted ||
        m_job.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    m_adopted = true;
    QImage picture = m_job.get();
    if (!(m_jobKey == m_key) || !m_valid) {
        m_spare = std::move(picture);
        return;
    }
    m_spare = std::move(m_image);
    m_image = std::move(picture);
    m_margin = m_jobMargin;
    m_renderTransform = m_jobTransform;
    m_renderTime = nowMs;
    ++m_renderCount;
}

void LayerCache::finishRendering()
{
    if (!m_adopted) {
        startRendering();
        m_job.wait();
        adoptJob(m_renderTime);
    }
}

void LayerCache::draw(QPainter* painter, const QTransform& shift) const
{
    if (shift.isIdentity()) {
        painter->save();
        painter->resetTransform();
        painter->drawImage(QPointF(-m_margin.x(), -m_margin.y()), m_image);
        painter->restore();
        return;
    }
    drawKeptPicture(painter, shift, QPointF(-m_margin.x(), -m_margin.y()), m_image,
                    QRect(QPoint(0, 0), m_image.size()));
}

void drawKeptPicture(QPainter* painter, const QTransform& transform, const QPointF& at,
                     const QImage& image, const QRect& source)
{
    auto* target = painter->device() && painter->device()->devType() == QInternal::Image
                       ? static_cast<QImage*>(painter->device())
                       : nullptr;
    const bool banded = target && transform.type() > QTransform::TxTranslate &&
                        (target->format() == QImage::Format_ARGB32_Premultiplied ||
                         target->format() == QImage::Format_RGB32) &&
                        !painter->hasClipping() && painter->opacity() == 1.0 &&
                        painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    painter->save();
    painter->setTransform(transform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!banded) {
        painter->drawImage(at, image, source);
        painter->restore();
        return;
    }
    const QTransform toDevice = painter->deviceTransform();
    painter->restore();
    // Each band is an image of its own over the target's rows, with a painter
    // of its own: the bands share no state but the picture they read.
    uchar* bits = const_cast<uchar*>(target->constBits());
    const qsizetype stride = target->bytesPerLine();
    inRowSlices(target->height(), [&](int top, int end) {
        QImage rowsOf(bits + top * stride, target->width(), end - top, stride, target->format());
        QPainter bandPainter(&rowsOf);
        bandPainter.setTransform(toDevice * QTransform::fromTranslate(0, -top));
        bandPainter.drawImage(at, image, source);
    });
}

// The rows go in chunks to whichever thread asks next, the caller among them:
// on a busy machine a helper that is not yet running leaves its share to the
// others instead of holding the caller up. A helper that starts after the last
// chunk was taken finds nothing to do and never touches `rows`, so the caller
// waits for the chunks, not for the helpers.
void inRowSlices(int count, const std::function<void(int, int)>& rows)
{
    struct Shared
    {
        const std::function<void(int, int)>* rows;
        int count;
        int chunks;
        std::atomic<int> next{0};
        std::mutex mutex;
        std::condition_variable allDone;
        int done = 0; // chunks finished, under the mutex
    };
    const int chunks = (count + sliceRows - 1) / sliceRows;
    const int helpers =
        std::min(std::clamp(int(std::thread::hardware_concurrency()), 1, maxSlices), chunks) - 1;
    if (helpers <= 0) {
        if (count > 0)
            rows(0, count);
        return;
    }
    auto shared = std::make_shared<Shared>();
    shared->rows = &rows;
    shared->count = count;
    shared->chunks = chunks;
    auto work = [shared] {
        int ran = 0;
        for (int chunk = shared->next++; chunk < shared->chunks; chunk = shared->next++) {
            (*shared->rows)(chunk * sliceRows, std::min(shared->count, (chunk + 1) * sliceRows));
            ++ran;
        }
        if (ran == 0)
            return;
        std::lock_guard lock(shared->mutex);
        shared->done += ran;
        if (shared->done == shared->chunks)
            shared->allDone.notify_all();
    };
    for (int helper = 0; helper < helpers; ++helper) {
        try {
            std::thread(work).detach();
        } catch (const std::system_error&) {
            break; // the caller takes the rows left
        }
    }
    work();
    std::unique_lock lock(shared->mutex);
    shared->allDone.wait(lock, [&] { return shared->done == shared->chunks; });
}

bool LayerCache::paint(QPainter* painter, MapLayer& layer, const MapView& view, qint64 nowMs,
                       bool smoothPixmaps)
{
    if (view.isEmpty())
        return true;
    startRendering();
    adoptJob(nowMs);
    const Key key{view.window, view.devicePixelRatio, layer.generation(), smoothPixmaps};
    if (m_valid && key == m_key) {
        if (view.transform == m_renderTransform) {
            draw(painter, QTransform());
            return !isRendering();
        }
        QTransform d = m_renderTransform.inverted() * view.transform;
        const bool translation = isTranslation(d);
        if (translation)
            d = QTransform::fromTranslate(d.dx(), d.dy());
        // A short pan is right to the pixel: shown shifted for a while.
        if (translation && std::abs(d.dx()) <= m_margin.x() && std::abs(d.dy()) <= m_margin.y() &&
            nowMs - m_renderTime < shiftWindowMs) {
            draw(painter, d);
            return false;
        }
        // Any other move, zoom or turn shows the kept picture moved, scaled or
        // turned with the view until the picture of the view has been drawn.
        if (isRendering() || startJob(layer, view, key)) {
            draw(painter, d);
            return false;
        }
    }
    render(layer, view, key, nowMs);
    draw(painter, QTransform());
    return true;
}
