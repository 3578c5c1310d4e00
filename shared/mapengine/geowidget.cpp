/*
 * Shows the map and track displays in one widget and turns mouse, wheel and key input into changes
 * of the view. The view lives in m_viewMatrix, which works around the window centre;
 * fullTransform() adds the mirrored y axis and the shift to window coordinates, and serves both
 * hit tests and painting. View operations change the matrix, call refresh() (except
 * changeViewPort()) and emit signals with the new rectangle, zoom or rotation. A timer calls
 * refresh() as well, which keeps a followed track centred and asks for a repaint. paintEvent()
 * composes the frame and gathers timings.
 */
#include "geowidget.h"

#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geotrackdisplay.h"
#include "units.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A repaint is requested at this pace even when no layer reports a change.
constexpr int refreshIntervalMs = 200;
constexpr qint64 statsWindowMs = 10000;
constexpr int stepPixels = 50;

// The plane's y axis points north, the window's down.
const QTransform mirror(1, 0, 0, -1, 0, 0);

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

GeoWidget::GeoWidget(QWidget* parent)
    : QWidget(parent), m_refreshTimer(new QTimer(this)), m_clock(systemClock())
{
    // Lets paintStats travel through queued connections.
    qRegisterMetaType<PaintStats>();
    // Without tracking, cursorMoved would come only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    connect(m_refreshTimer, &QTimer::timeout, this, &GeoWidget::refresh);
    m_refreshTimer->start(refreshIntervalMs);
}

GeoWidget::~GeoWidget()
{
    // Ends the ticks before the rest of the widget is taken down. A deleted child leaves its
    // parent's list, so it is not deleted twice.
    delete m_refreshTimer;
}

void GeoWidget::setClock(PipelineClockPtr clock)
{
    // A null clock leaves the present one in place, as paintEvent() uses m_clock without a test.
    if (clock)
        m_clock = std::move(clock);
}

void GeoWidget::setMapDisplay(GeoMapDisplay* display)
{
    if (!display)
        return;
    m_mapDisplay = display;
    connect(display, &GeoMapDisplay::polluted, this, qOverload<>(&QWidget::update));
    connect(this, &GeoWidget::viewRectChanged, display, &GeoMapDisplay::requestTileMap);
}

void GeoWidget::setTrackDisplay(GeoTrackDisplay* display)
{
    if (!display)
        return;
    m_trackDisplay = display;
    // The layer's one signal: its own changes (polluted) and its visibility.
    connect(display, &MapLayer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

QTransform GeoWidget::fullTransform() const
{
    const QPoint c = windowCentre();
    // QTransform products apply from left to right: mirror, view, shift. With a scale of 0.1 and
    // the centre at (400, 300), the plane point (100, 50) becomes (100, -50), then (10, -5), then
    // (410, 295).
    return mirror * m_viewMatrix * QTransform::fromTranslate(c.x(), c.y());
}

double GeoWidget::zoom() const
{
    return GeoMapDisplay::resolution(fullTransform());
}

double GeoWidget::rotation() const
{
    // QTransform::rotate() puts the negative sine into m21, hence the sign: after rotate(10) from
    // north-up this gives 10. The loops bring the result into the range above -180 up to and
    // including 180.
    double r = -std::atan2(m_viewMatrix.m21(), m_viewMatrix.m11()) * 180 / M_PI;
    while (r > 180)
        r -= 360;
    while (r <= -180)
        r += 360;
    return r;
}

// Multiplying on the right makes the change act after the present view, in window pixels around
// the centre. Shifts are therefore independent of zoom and rotation, and turning or scaling pivots
// on the window centre.
void GeoWidget::apply(const QTransform& d)
{
    m_viewMatrix *= d;
}

void GeoWidget::emitViewRect()
{
    const QTransform back = fullTransform().inverted();
    const int w = width();
    const int h = height();
    const QPoint corners[] = {back.map(QPoint(0, 0)), back.map(QPoint(w, 0)),
                              back.map(QPoint(0, h)), back.map(QPoint(w, h))};
    // Builds the box around all four corners, since a rotated window is a tilted rectangle in the
    // plane. North is up there, so the top left takes the largest y.
    QPoint topLeft = corners[0];
    QPoint bottomRight = corners[0];
    for (const QPoint& p : corners) {
        topLeft = QPoint(std::min(topLeft.x(), p.x()), std::max(topLeft.y(), p.y()));
        bottomRight = QPoint(std::max(bottomRight.x(), p.x()), std::min(bottomRight.y(), p.y()));
    }
    // A window without width has no top edge to measure along.
    const double ground = w > 0 ? QLineF(corners[0], corners[1]).length() / w : zoom();
    // The ground size of one pixel, taken from the top edge: 8000 map units across 800 pixels give
    // 10.
    emit viewRectChanged(topLeft, bottomRight, ground);
}

// View operations -------------------------------------------------------------

void GeoWidget::saveViewport(QTransform& matrix)
{
    matrix = m_viewMatrix;
}

// A stored matrix can differ in scale, angle and position at once, so all three signals are
// emitted.
void GeoWidget::changeViewPort(QTransform matrix)
{
    m_viewMatrix = matrix;
    emit zoomChanged(zoom());
    emit rotationChanged(rotation());
    emitViewRect();
}

void GeoWidget::rotate(double delta)
{
    apply(QTransform().rotate(delta));
    // Comes before emitViewRect() here and in the other operations, because following a track may
    // shift the view once more.
    refresh();
    emitViewRect();
    emit rotationChanged(rotation());
}

void GeoWidget::rotateClockWise()
{
    rotate(10);
}

void GeoWidget::rotateCounterClockWise()
{
    rotate(-10);
}

void GeoWidget::rotateNorthUp()
{
    // The determinant of a turned and scaled matrix is the square of its scale. Near zero the
    // matrix has no usable inverse, so the view is left alone.
    const double s = std::sqrt(std::abs(m_viewMatrix.determinant()));
    if (s < 1e-10)
        return;
    const QPointF q = fullTransform().inverted().map(QPointF(width() / 2.0, height() / 2.0));
    // Keeps the scale, drops the rotation and maps q to the origin, the window centre: the
    // mirrored point (x, -y) times s plus the shift (-s x, s y) is zero.
    m_viewMatrix = QTransform(s, 0, 0, s, -s * q.x(), s * q.y());
    refresh();
    emitViewRect();
    emit rotationChanged(rotation());
}

void GeoWidget::jumpTo(double mx, double my)
{
    const QPointF p = fullTransform().map(QPointF(mx, my));
    // Measured in window pixels, as apply() expects, so the jump also works in a rotated view.
    const QPointF d = QPointF(windowCentre()) - p;
    apply(QTransform::fromTranslate(d.x(), d.y()));
    refresh();
    emitViewRect();
}

void GeoWidget::setView(double mx, double my, double zoom)
{
    // The zoom is in map units per pixel, hence the scale 1 / z. The new matrix is north-up; an
    // earlier rotation is lost.
    const double z = std::max(std::min(zoom, m_maxResolution), m_minResolution);
    const double s = 1 / z;
    m_viewMatrix = QTransform(s, 0, 0, s, -s * mx, s * my);
    refresh();
    emitViewRect();
    emit zoomChanged(this->zoom());
    emit rotationChanged(rotation());
}

void GeoWidget::move(int dx, int dy)
{
    apply(QTransform::fromTranslate(dx, dy));
    refresh();
    emitViewRect();
}

void GeoWidget::moveLeft()
{
    // The view goes left when its content moves right, so the signs look reversed in all four
    // steps.
    move(stepPixels, 0);
}

void GeoWidget::moveRight()
{
    move(-stepPixels, 0);
}

void GeoWidget::moveUp()
{
    move(0, stepPixels);
}

void GeoWidget::moveDown()
{
    move(0, -stepPixels);
}

void GeoWidget::moveTo(int x, int y)
{
    const QPoint c = windowCentre();
    // Brings the window point to the centre: with the centre at (400, 300), the point (500, 300)
    // moves the content by -100 pixels.
    move(c.x() - x, c.y() - y);
}

void GeoWidget::zoomIn()
{
    // The limit is tested before the step, so the last step may pass it: with a limit of 1, a zoom
    // of 1.1 goes to 0.88 and the next call is refused. The factors 1.25 and 0.8 undo each other.
    if (zoom() < m_minResolution)
        return;
    apply(QTransform::fromScale(1.25, 1.25));
    refresh();
    emit zoomChanged(zoom());
    emitViewRect();
}

void GeoWidget::zoomOut()
{
    if (zoom() > m_maxResolution)
        return;
    apply(QTransform::fromScale(0.8, 0.8));
    refresh();
    emit zoomChanged(zoom());
    emitViewRect();
}

void GeoWidget::startSettingRangeRingsCenter()
{
    // Until the next left release, which sets the centre, a left press selects no track.
    m_settingRangeRingsCenter = true;
    setCursor(Qt::CrossCursor);
}

void GeoWidget::setFollowSelectedTrack(bool yes)
{
    m_followSelectedTrack = yes;
    if (yes)
        refresh();
}

void GeoWidget::refresh()
{
    // The dragged track may have vanished since the last tick; its drag ends here, before more
    // offsets are set for it.
    if (m_labelDragging && (!m_trackDisplay || !m_trackDisplay->containsTrack(m_dragTrackId))) {
        m_labelDragging = false;
        m_dragTrackId = 0;
    }
    QPointF position;
    if (m_followSelectedTrack && m_trackDisplay &&
        m_trackDisplay->selectedTrackPosition(position)) {
        const QPointF p = fullTransform().map(position);
        const QPointF c = windowCentre();
        // Whole pixels leave a rest of up to half a pixel and avoid a shift and a signal for
        // smaller movements: a track at 403.4 with the centre at 400 moves by -3.
        const QPoint d(roundHalfAway(c.x() - p.x()), roundHalfAway(c.y() - p.y()));
        if (!d.isNull()) {
            apply(QTransform::fromTranslate(d.x(), d.y()));
            emitViewRect();
        }
    }
    update();
}

void GeoWidget::refreshMap(bool repaint)
{
    // Map and tracks share one frame, so either request repaints the whole widget; Qt merges
    // repeated update() calls into one paint event.
    if (repaint)
        update();
}

void GeoWidget::refreshTrack(bool repaint)
{
    if (repaint)
        update();
}

void GeoWidget::updateMap()
{
    update();
}

void GeoWidget::updateTrack()
{
    update();
}

// Input -------------------------------------------------------------------------

void GeoWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    const int x = int(pos.x());
    const int y = int(pos.y());
    if (event->button() == Qt::RightButton) {
        // An id of 0 means no label was hit. The right button then pans, otherwise it drags the
        // label; the two flags exclude each other.
        const quint64 label = m_trackDisplay ? m_trackDisplay->labelAt(fullTransform(), x, y) : 0;
        m_labelDragging = label != 0;
        m_panning = label == 0;
        m_dragTrackId = label;
        m_lastMousePos = pos;
        setCursor(Qt::ClosedHandCursor);
    } else if (event->button() == Qt::LeftButton && !m_settingRangeRingsCenter && m_trackDisplay) {
        const quint64 id = m_trackDisplay->symbolAt(fullTransform(), x, y);
        // A click beside the symbols keeps the present selection.
        if (id == 0)
            return;
        m_trackDisplay->setSelected(id);
        // Reports what the display holds as selected after the call, not the clicked id.
        emit trackSelected(m_trackDisplay->selectedTrackId());
    }
}

void GeoWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_panning = m_labelDragging = false;
        m_dragTrackId = 0;
        setCursor(Qt::ArrowCursor);
        // Panning moves the view without emitting its rectangle on each step, so listeners learn
        // the result here.
        emitViewRect();
    } else if (event->button() == Qt::LeftButton && m_settingRangeRingsCenter) {
        const QPointF q = fullTransform().inverted().map(event->position());
        QSharedPointer<GeoRangeRingMap> rings =
            m_mapDisplay ? m_mapDisplay->rangeRingMap() : nullptr;
        // Moves the rings but keeps their number and spacing. Without a ring layer the mode still
        // ends and the signal is still sent.
        if (rings)
            rings->setRingsAtPoint(q, rings->ringNumber(), rings->ringDistance());
        m_settingRangeRingsCenter = false;
        setCursor(Qt::ArrowCursor);
        emit rangeRingsCenterSet(q);
        // Shown after the move, so hidden rings appear at the new centre.
        if (rings && !rings->isVisible())
            rings->setVisibility(true);
    }
}

void GeoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    const QPoint c = windowCentre();
    apply(QTransform::fromTranslate(c.x() - std::trunc(event->position().x()),
                                    c.y() - std::trunc(event->position().y())));
    refresh();
    emitViewRect();
    // The pointer follows the double-clicked point to the centre and stays over the same place on
    // the map.
    QCursor::setPos(mapToGlobal(c));
    emitViewRect();
}

void GeoWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (m_panning) {
        const QPointF d = pos - m_lastMousePos;
        apply(QTransform::fromTranslate(d.x(), d.y()));
        // Each event adds the distance since the previous one; without this the whole drag would
        // be added again each time.
        m_lastMousePos = pos;
        refresh();
        return;
    }
    if (m_labelDragging) {
        if (m_dragTrackId == 0 || !m_trackDisplay)
            return;
        const QPointF d = pos - m_lastMousePos;
        const QPoint b = m_trackDisplay->labelOffsetFor(m_dragTrackId);
        // The label offset's y axis points up, the window's down.
        m_trackDisplay->setTrackLabelOffset(m_dragTrackId, int(std::trunc(b.x() + d.x())),
                                            int(std::trunc(b.y() - d.y())));
        m_lastMousePos = pos;
        refresh();
        return;
    }
    const QPointF plane = fullTransform().inverted().map(pos);
    // Reached when no drag is under way: the window position goes out with its plane position,
    // rounded to whole units.
    emit cursorMoved(pos, QPoint(roundHalfAway(plane.x()), roundHalfAway(plane.y())));
}

void GeoWidget::wheelEvent(QWheelEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    int delta = event->angleDelta().y();
    // Qt turns a vertical wheel into a horizontal one while Alt is held.
    if (delta == 0 && alt)
        delta = event->angleDelta().x();
    if (delta == 0)
        return;
    // Each direction is checked against its own limit, so a view past one limit can still be
    // zoomed back.
    if (delta > 0 ? zoom() < m_minResolution : zoom() > m_maxResolution)
        return;
    // Only the sign of the wheel delta counts. A step in scales by 1.25, or by about 1.11 with Alt
    // for finer control.
    double f = alt ? 0.9 : 0.8;
    if (delta > 0)
        f = 1 / f;
    const QPointF pos = event->position();
    const QPoint c = windowCentre();
    // The shift keeps the point under the pointer in place: 100 pixels right of the centre, a
    // factor of 1.25 gives 125, and the shift of -25 returns it to 100.
    apply(QTransform(f, 0, 0, f, (pos.x() - c.x()) * (1 - f), (pos.y() - c.y()) * (1 - f)));
    refresh();
    emit zoomChanged(zoom());
    emitViewRect();
}

void GeoWidget::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (event->key() == Qt::Key_F12)
        rotate(alt ? 0.1 : 1);
    else if (event->key() == Qt::Key_F11)
        rotate(alt ? -0.1 : -1);
    // The base class also gets the handled keys; it ignores the event, which lets it pass on to
    // the parent widget.
    QWidget::keyPressEvent(event);
}

void GeoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The matrix works around the window centre, so the same plane point stays in the middle while
    // the covered rectangle changes.
    refresh();
    emitViewRect();
}

// Painting ----------------------------------------------------------------------

void GeoWidget::paintEvent(QPaintEvent*)
{
    QElapsedTimer total;
    total.start();
    // The frame is composed in an image of the widget's pixels and blitted once:
    // every layer then paints into a plain image, whatever the window system.
    const double ratio = devicePixelRatioF();
    const MapView view = MapView::make(fullTransform(), rect(), ratio);
    // Device pixels, rounded with a fractional ratio: 801 wide at 1.25 is 1001.25 and becomes
    // 1001.
    const QSize pixels(int(std::round(width() * ratio)), int(std::round(height() * ratio)));
    if (m_frame.size() != pixels)
        m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Lets painters on the frame work in widget coordinates although it holds device pixels.
    m_frame.setDevicePixelRatio(ratio);
    // The track layer works its items out on other threads while the layers
    // below are painted.
    if (m_trackDisplay)
        m_trackDisplay->prepareFrame(view, m_frame);
    // What the layers leave uncovered shows the widget's own background.
    if (!m_mapDisplay || m_mapDisplay->backgroundColor().alpha() != 255)
        m_frame.fill(Qt::transparent);
    QPainter painter(&m_frame);
    painter.setTransform(view.transform);

    double mapMs = 0;
    double trackMs = 0;
    if (m_mapDisplay) {
        QElapsedTimer timer;
        timer.start();
        m_mapDisplay->paint(&painter, view);
        mapMs = msSince(timer);
    }
    if (m_trackDisplay && m_trackDisplay->isShown(view)) {
        QElapsedTimer timer;
        timer.start();
        m_trackDisplay->paintLayer(&painter, view);
        trackMs = msSince(timer);
    }
    // Painting into the frame has to be finished before the image is drawn on the widget.
    painter.end();
    QPainter widgetPainter(this);
    widgetPainter.drawImage(QPoint(0, 0), m_frame);
    const double totalMs = msSince(total);
    widgetPainter.end();

    ++m_statFrames;
    m_statMapSumMs += mapMs;
    m_statMapMaxMs = std::max(m_statMapMaxMs, mapMs);
    m_statTrackSumMs += trackMs;
    m_statTrackMaxMs = std::max(m_statTrackMaxMs, trackMs);
    m_statTotalSumMs += totalMs;
    m_statTotalMaxMs = std::max(m_statTotalMaxMs, totalMs);

    const qint64 now = m_clock->elapsedMs();
    // The first frame starts the window. Later the report comes with the first paint at least ten
    // seconds on, so without paints there is none.
    if (m_statsStartMs < 0) {
        m_statsStartMs = now;
    } else if (now - m_statsStartMs >= statsWindowMs) {
        // At least 1, as this frame has been counted above. Frames without a map or track layer
        // enter those averages with 0 ms.
        const double n = double(m_statFrames);
        emit paintStats(PaintStats{m_statFrames, m_statMapSumMs / n, m_statMapMaxMs,
                                   m_statTrackSumMs / n, m_statTrackMaxMs, m_statTotalSumMs / n,
                                   m_statTotalMaxMs});
        resetStats();
        m_statsStartMs = now;
    }
}

// Leaves m_statsStartMs alone; paintEvent() sets the start of the next window itself.
void GeoWidget::resetStats()
{
    m_statFrames = 0;
    m_statMapSumMs = m_statMapMaxMs = 0;
    m_statTrackSumMs = m_statTrackMaxMs = 0;
    m_statTotalSumMs = m_statTotalMaxMs = 0;
}
