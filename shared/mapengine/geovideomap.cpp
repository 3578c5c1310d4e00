/*
 * Stores radar amplitudes in a polar grid, one row per azimuth step and one byte per cell, and
 * draws them as a picture on the map. Radials fill the grid; a table maps each picture pixel to a
 * row and cell, and a colour ramp turns the amplitude there into a colour. Validity flags, a
 * radial counter and version numbers say which of these stages is out of date, so a paint redoes
 * just those. Painting either does the work at once or hands copies to another thread and adopts
 * the result later; the first way completes such a job before it starts.
 */
#include "geovideomap.h"

#include "layercache.h"
#include "projector.h"
#include "units.h"

#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr quint32 defaultAzimuthResolution = 2048;
constexpr quint32 minAzimuthResolution = 1024;
// At most 8192 rows keeps a row number within 13 bits, so the row shifted left by 16 stays
// positive in a qint32 and -1 remains free to mean outside the video.
constexpr quint32 maxAzimuthResolution = 8192;
// At most one repaint signal for radials, and one lookup rebuild while the view
// keeps changing, per this many milliseconds.
constexpr qint64 throttleMs = 200;
constexpr double degreesPerRadian = 57.29577951308232;

// The pixel table of the video disc inside `window`, t taking the sensor's
// local plane (metres east and north) to device pixels: per pixel (row << 16)
// | cell, or -1 outside the video. Reads only its arguments, so any thread may
// build it.
void makeLookup(const QTransform& t, const QRect& window, double cellRange, quint32 cellCount,
                quint32 rows, QList<qint32>& lookup, QRect& imageRect)
{
    lookup.clear();
    imageRect = QRect();
    const double r = cellCount * cellRange;
    bool invertible = false;
    const QTransform inverse = t.inverted(&invertible);
    // The outputs were emptied above, and an empty table or rectangle makes the later steps draw
    // nothing, so the early returns here need no error code.
    if (!invertible)
        return;

    const QPointF c = t.map(QPointF(0, 0));
    const double hx = r * std::hypot(t.m11(), t.m12());
    const double hy = r * std::hypot(t.m21(), t.m22());
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(hx) || !std::isfinite(hy))
        return;
    // Clipping to the window bounds the table size: zoomed far in, the disc can be far larger than
    // the screen.
    const QRectF disc = QRectF(c.x() - hx, c.y() - hy, 2 * hx, 2 * hy) & QRectF(window);
    if (disc.isEmpty())
        return;
    // Rounds outwards, so pixels that the disc only partly covers are kept.
    imageRect = disc.toAlignedRect();

    const int width = imageRect.width();
    const int height = imageRect.height();
    lookup.resize(qsizetype(width) * height);
    qint32* const entries = lookup.data();
    const QRect area = imageRect;
    const double cells = cellCount;
    // An affine inverse steps along a pixel row by adding its first column.
    const bool affine = inverse.isAffine();
    const double stepX = inverse.m11();
    const double stepY = inverse.m12();
    // Each slice starts at its own offset in the table and writes only its own rows, so slices can
    // run side by side without a lock.
    inRowSlices(height, [&](int firstRow, int endRow) {
        qint32* entry = entries + qsizetype(firstRow) * width;
        for (int py = firstRow; py < endRow; ++py) {
            // The half pixel samples at the pixel centre. Each position is computed from the row
            // start rather than from its neighbour, so rounding errors do not add up along a wide
            // row.
            const QPointF start = inverse.map(QPointF(area.left() + 0.5, area.top() + py + 0.5));
            for (int px = 0; px < width; ++px) {
                QPointF p(start.x() + px * stepX, start.y() + px * stepY);
                if (!affine)
                    p = inverse.map(QPointF(area.left() + px + 0.5, area.top() + py + 0.5));
                const double x = p.x();
                const double y = p.y();
                const double distance = std::sqrt(x * x + y * y) / cellRange;
                qint32 value = -1;
                if (distance < cells) {
                    // East comes first in atan2, which gives an azimuth clockwise from north: x =
                    // 1, y = 0 yields 90 degrees.
                    double a = std::atan2(x, y) * degreesPerRadian;
                    if (a < 0)
                        a += 360;
                    // With 2048 rows, 90 degrees gives row 512; at a distance of 10.7 cells the
                    // entry is 512 * 65536 + 10 = 33554442. A tiny negative angle plus 360 can
                    // round to exactly 360, which would give a row one past the end; the test
                    // below leaves that pixel outside.
                    const quint32 row = quint32(rows * a / 360);
                    if (row < rows)
                        value = qint32(row << 16) | qint32(distance);
                }
                *entry++ = value;
            }
        }
    });
}

// Colours the pixels of `imageRect` through the table and the ramp into the
// top-left part of `image`, which grows when it is too small.
void fillPicture(QImage& image, const QRect& imageRect, const QList<qint32>& lookup,
                 const QByteArray& grid, quint32 cellCount, const QList<QRgb>& ramp)
{
    if (imageRect.isEmpty() || lookup.isEmpty())
        return;
    // A larger image is kept to save an allocation. A new one starts with undefined pixels, which
    // is harmless because the loop below writes the whole part that is drawn.
    if (image.width() < imageRect.width() || image.height() < imageRect.height())
        image = QImage(imageRect.size(), QImage::Format_ARGB32_Premultiplied);

    // An amplitude beyond the ramp takes its last entry: with a mask of 15 the ramp has 16
    // entries, and a stored 200 is drawn as 15.
    const qsizetype top = ramp.size() - 1;
    const QRgb* colours = ramp.constData();
    const uchar* cells = reinterpret_cast<const uchar*>(grid.constData());
    const qint32* entries = lookup.constData();
    const int width = imageRect.width();
    // The pixels are reached from here on: scanLine() on each thread would
    // write the image's own bookkeeping from all of them.
    uchar* const pixels = image.bits();
    // The line length comes from the image, not from the width of the rectangle, since a reused
    // image may be wider.
    const qsizetype stride = image.bytesPerLine();
    inRowSlices(imageRect.height(), [&](int firstRow, int endRow) {
        const qint32* entry = entries + qsizetype(firstRow) * width;
        for (int y = firstRow; y < endRow; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(pixels + y * stride);
            for (int x = 0; x < width; ++x) {
                const qint32 e = *entry++;
                if (e < 0) {
                    line[x] = 0;
                    continue;
                }
                // Unpacks the entry into row and cell. The table stores these two rather than a
                // byte offset, so cellCount must be the one the grid is laid out with.
                const qsizetype v = cells[qsizetype(e >> 16) * cellCount + (e & 0xffff)];
                line[x] = colours[std::min(v, top)];
            }
        }
    });
}

} // namespace

GeoVideoMap::GeoVideoMap(QObject* parent, Projector* projector)
    : MapLayer(parent, MapLayerOrder::video, false), m_projector(projector), m_clock(systemClock())
{
    m_expiryTimer.setSingleShot(true);
    m_expiryTimer.setObjectName(QStringLiteral("videoExpiryTimer"));
    connect(&m_expiryTimer, &QTimer::timeout, this, &GeoVideoMap::expireVideo);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(int(throttleMs));
    m_repaintTimer.setObjectName(QStringLiteral("videoRepaintTimer"));
    connect(&m_repaintTimer, &QTimer::timeout, this, &GeoVideoMap::pictureChanged);
    // Code that emits pictureChanged therefore triggers contentChanged as well and need not do so
    // itself.
    connect(this, &GeoVideoMap::pictureChanged, this, &GeoVideoMap::contentChanged);
}

GeoVideoMap::~GeoVideoMap()
{
    // A running job posts a call to this object, so it has to end while the object still exists. A
    // job that was prepared but not started is simply dropped.
    if (m_job.valid())
        m_job.wait();
}

void GeoVideoMap::setClock(PipelineClockPtr clock)
{
    // A null clock is ignored because the paint and radial code use m_clock without a check.
    if (clock)
        m_clock = std::move(clock);
}

void GeoVideoMap::setSensor(SensorInfoPtr sensor)
{
    if (sensor && sensor->type() == SensorInfo::Smr) {
        // The pulse count is taken as unsigned, so a negative count is the finest grid.
        const quint32 acp = quint32(static_cast<SmrSensorInfo*>(sensor.data())->acp());
        // A count of 0 gives 2048 rows, 500 is raised to 1024, and 4096 is used as it is.
        const quint32 rows = acp == 0 ? defaultAzimuthResolution
                                      : std::clamp(acp, minAzimuthResolution, maxAzimuthResolution);
        // Announcing the same sensor again must not wipe the video already received.
        if (m_hasSensor && sensor->location() == m_sensorLocation && rows == m_azimuthResolution)
            return;
        m_sensorLocation = sensor->location();
        m_hasSensor = true;
        m_azimuthResolution = rows;
    } else {
        // The next radial then supplies the sensor location itself, while the row count stays as
        // it was.
        m_hasSensor = false;
    }
    // The grid is laid out by the row count, so it must be emptied whenever that count changes.
    resetGrid();
    emit pictureChanged();
}

void GeoVideoMap::resetGrid()
{
    // Keeps the rule that the grid holds exactly rows times m_cellCount bytes, here none. The
    // sensor stays known, and callers emit the signal themselves.
    m_expiryTimer.stop();
    m_cellCount = 0;
    m_grid.clear();
    m_imageValid = m_lookupValid = m_rampValid = m_overflowWarned = false;
    m_cellRange = 0;
    m_valueMask = 0;
    dropPictures();
}

void GeoVideoMap::dropPictures()
{
    // A job still running was made for the old grid; the new version number makes adoptRendering
    // discard its picture.
    ++m_geometryVersion;
    m_lookup.clear();
    m_imageRect = QRect();
}

void GeoVideoMap::clearVideo()
{
    resetGrid();
    emit pictureChanged();
}

bool GeoVideoMap::isValid() const
{
    return m_hasSensor && m_cellRange > 0 && m_cellCount > 0;
}

quint8 GeoVideoMap::amplitudeAt(quint32 row, quint32 cell) const
{
    // Positions outside the grid read as 0, the same value as cells that no radial has filled.
    if (row >= m_azimuthResolution || cell >= m_cellCount)
        return 0;
    return quint8(m_grid.at(qsizetype(row) * m_cellCount + cell));
}

void GeoVideoMap::addRadials(const VideoProcessor::Radial& radial,
                             const QGeoCoordinate& sensorLocation)
{
    // Garbage azimuths or cell sizes would turn into row indices and ranges that
    // no arithmetic below can hold.
    if (!std::isfinite(radial.startAzimuth) || !std::isfinite(radial.endAzimuth) ||
        !std::isfinite(radial.cellRange))
        return;

    // Video from another place cannot be mixed with what is stored, so a new location starts an
    // empty grid. This also sets the location when no sensor was known.
    if (!m_hasSensor || sensorLocation != m_sensorLocation) {
        m_sensorLocation = sensorLocation;
        m_hasSensor = true;
        m_overflowWarned = m_rampValid = m_imageValid = m_lookupValid = false;
        m_cellRange = 0;
        m_valueMask = 0;
        m_cellCount = 0;
        m_grid.clear();
        dropPictures();
    }
    // Stored cells would stand for other distances under a new cell size, so they are dropped too.
    if (radial.cellRange != m_cellRange) {
        m_cellRange = radial.cellRange;
        m_overflowWarned = false;
        m_cellCount = 0;
        m_grid.clear();
        m_imageValid = m_lookupValid = false;
        dropPictures();
    }
    // A new mask changes only the colours: amplitudes and pixel table stay, and the version marks
    // a running job's colours as old.
    if (radial.valueMask != m_valueMask) {
        m_valueMask = radial.valueMask;
        m_rampValid = m_imageValid = false;
        ++m_rampVersion;
    }

    // A radial may claim more cells than it carries; only those held are stored.
    const qint64 start = radial.startCell;
    // Clamping to the bytes held keeps the copy below from reading past the end of the amplitudes.
    const qint64 count = std::clamp<qint64>(radial.cellCount, 0, radial.amplitudes.size());
    const qint64 need = start + count;
    if (need > qint64(m_cellCount)) {
        const quint32 grown = quint32(std::min<qint64>(need, maxCellCount));
        // The row length is the stride, so growing moves each row: from 500 to 800 cells, row 1
        // moves from byte 500 to byte 800. New cells start at 0. The grid never shrinks here, so a
        // shorter radial leaves the far cells as they were.
        QByteArray grid(qsizetype(m_azimuthResolution) * grown, '\0');
        for (quint32 row = 0; row < m_azimuthResolution && m_cellCount > 0; ++row)
            std::copy_n(m_grid.constData() + qsizetype(row) * m_cellCount, m_cellCount,
                        grid.data() + qsizetype(row) * grown);
        m_grid = grid;
        m_cellCount = grown;
        m_imageValid = m_lookupValid = false;
    }
    // Warns once, until a reset, a new location or a new cell size clears the flag; otherwise each
    // long radial would repeat it.
    if (need > qint64(maxCellCount) && !m_overflowWarned) {
        m_overflowWarned = true;
        emit message(
            LogLevel::Warning,
            tr("Video map: video range exceeds %1 cells, excess cells dropped.").arg(maxCellCount));
    }

    // Rows whose centre lies inside the radial's sector; a radial narrower than a
    // row still fills the row of its centre. Azimuths are brought into one turn
    // first so that the row indices stay small whatever the input says.
    const double step = 360.0 / m_azimuthResolution;
    const double s = std::fmod(std::fmod(radial.startAzimuth, 360.0) + 360.0, 360.0);
    double e = std::fmod(std::fmod(radial.endAzimuth, 360.0) + 360.0, 360.0);
    // A sector across north is unrolled: 350 to 10 degrees becomes 350 to 370. With 2048 rows that
    // selects 1991 to 2104, and the modulo in the loop turns 2048 to 2104 into rows 0 to 56.
    if (e < s)
        e += 360;
    qint64 first = qint64(std::ceil(s / step - 0.5));
    qint64 last = qint64(std::floor(e / step - 0.5));
    // With 2048 rows a step is about 0.176 degrees. A radial from 0.2 to 0.25 contains no row
    // centre, giving first = 1 and last = 0, so its middle, 0.225, selects row 1.
    if (first > last)
        first = last = qint64(std::floor((s + e) / 2 / step));

    // Limits the copy to cells that land inside the grid. A radial starting beyond the cell limit
    // ends up with endCell not above firstCell, and nothing is written.
    const qint64 firstCell = std::max<qint64>(0, -start);
    const qint64 endCell = std::min<qint64>(count, qint64(m_cellCount) - start);
    const char* amplitudes = radial.amplitudes.constData();
    char* grid = m_grid.data();
    for (qint64 i = first; i <= last && endCell > firstCell; ++i) {
        const qint64 row = ((i % m_azimuthResolution) + m_azimuthResolution) % m_azimuthResolution;
        std::copy(amplitudes + firstCell, amplitudes + endCell,
                  grid + row * m_cellCount + start + firstCell);
    }

    restartExpiry();
    // Paints compare this counter with the one stored for the picture to see that the colours need
    // filling in again.
    ++m_radialCount;

    const qint64 now = m_clock->elapsedMs();
    // After a signal at 0 ms, radials at 50 and 120 ms only mark the layer, and one at 210 ms
    // signals again.
    if (m_radialEmittedMs < 0 || now - m_radialEmittedMs >= throttleMs) {
        m_radialEmittedMs = now;
        emit pictureChanged();
    } else {
        // Shown by the next repaint, whoever asks for it, not by a kept one.
        invalidate();
    }
}

void GeoVideoMap::restartExpiry()
{
    // Each radial restarts the timer, so the video expires that many seconds after the last one; 0
    // means it never expires.
    if (m_validity > 0)
        m_expiryTimer.start(m_validity * 1000);
    else
        m_expiryTimer.stop();
}

void GeoVideoMap::expireVideo()
{
    if (!isValid())
        return;
    resetGrid();
    emit pictureChanged();
    emit message(LogLevel::Debug, tr("Video map picture expired (%1 seconds).").arg(m_validity));
}

void GeoVideoMap::rampChanged()
{
    // The flags make the next paint recolour, while the version covers a job already running with
    // the old ramp, whose result would otherwise be taken as current.
    m_rampValid = m_imageValid = false;
    ++m_rampVersion;
    emit pictureChanged();
}

void GeoVideoMap::setHighColor(const QColor& color)
{
    m_highColor = color;
    // Opacity has its own setting, so the alpha of the given colour is dropped.
    m_highColor.setAlpha(255);
    rampChanged();
}

void GeoVideoMap::setLowColor(const QColor& color)
{
    m_lowColor = color;
    m_lowColor.setAlpha(255);
    rampChanged();
}

void GeoVideoMap::setHighOpacity(int opacity)
{
    m_highOpacity = std::clamp(opacity, 0, 255);
    rampChanged();
}

void GeoVideoMap::setLowOpacity(int opacity)
{
    m_lowOpacity = std::clamp(opacity, 0, 255);
    rampChanged();
}

void GeoVideoMap::setThreshold(int percent)
{
    m_threshold = std::clamp(percent, 0, 100);
    rampChanged();
}

void GeoVideoMap::setValidity(int seconds)
{
    m_validity = std::max(seconds, 0);
    // Video already shown gets the full new time from now, not from its last radial.
    if (seconds > 0 && isValid())
        m_expiryTimer.start(m_validity * 1000);
    else
        m_expiryTimer.stop();
}

void GeoVideoMap::buildRamp()
{
    const int n = m_valueMask == 0 ? 255 : m_valueMask;
    const double t0 = m_threshold * n / 100.0;
    const double span = n - t0;
    // Entry 0 and entries below the threshold stay fully transparent. With n = 255 and a threshold
    // of 20 percent, t0 is 51 and span 204, so amplitude 153 gets f = 0.5, halfway between the low
    // and high colours.
    m_ramp.fill(0, n + 1);
    for (int v = 1; v <= n; ++v) {
        if (100 * v < n * m_threshold)
            continue;
        // At a threshold of 100 percent span is 0, and the one amplitude left takes the high
        // colour instead of dividing by zero.
        const double f = std::clamp(span > 0 ? (v - t0) / span : 1.0, 0.0, 1.0);
        auto mix = [f](int low, int high) { return roundHalfAway(low * (1 - f) + high * f); };
        m_ramp[v] = qPremultiply(qRgba(
            mix(m_lowColor.red(), m_highColor.red()), mix(m_lowColor.green(), m_highColor.green()),
            mix(m_lowColor.blue(), m_highColor.blue()), mix(m_lowOpacity, m_highOpacity)));
    }
    m_rampValid = true;
}

QRgb GeoVideoMap::colorOf(quint8 amplitude)
{
    if (!m_rampValid)
        buildRamp();
    // Amplitudes kept from a wider value mask take the top colour.
    return m_ramp[std::min<qsizetype>(amplitude, m_ramp.size() - 1)];
}

bool GeoVideoMap::localTransform(QTransform* local) const
{
    const double r = range();
    if (!(r > 0) || !std::isfinite(r))
        return false;
    // An affine fit from the sensor and two points at the full range.
    const QGeoCoordinate east = m_sensorLocation.atDistanceAndAzimuth(r, 90);
    const QGeoCoordinate north = m_sensorLocation.atDistanceAndAzimuth(r, 0);
    double x0, y0, xe, ye, xn, yn;
    if (!m_projector->forward(x0, y0, m_sensorLocation.latitude(), m_sensorLocation.longitude()) ||
        !m_projector->forward(xe, ye, east.latitude(), east.longitude()) ||
        !m_projector->forward(xn, yn, north.latitude(), north.longitude()))
        return false;
    *local = QTransform((xe - x0) / r, (ye - y0) / r, (xn - x0) / r, (yn - y0) / r, x0, y0);
    return true;
}

void GeoVideoMap::buildLookup(const QTransform& transform, const QRect& window)
{
    m_lookup.clear();
    m_imageRect = QRect();
    QTransform local;
    // The product applies the local fit first and the view second. If the fit fails the table
    // stays empty, and the paint still counts it as built, so it is not retried until the view
    // changes.
    if (localTransform(&local))
        makeLookup(local * transform, window, m_cellRange, m_cellCount, m_azimuthResolution,
                   m_lookup, m_imageRect);
}

void GeoVideoMap::fillImage()
{
    if (!m_rampValid)
        buildRamp();
    fillPicture(m_image, m_imageRect, m_lookup, m_grid, m_cellCount, m_ramp);
}

void GeoVideoMap::drawImage(QPainter* painter, const QTransform& transform)
{
    if (m_imageRect.isEmpty() || m_lookup.isEmpty() || m_image.isNull())
        return;
    if (!transform.isIdentity()) {
        // A transform other than identity means the picture was made for another view and has to
        // be moved or scaled to fit this one.
        drawKeptPicture(painter, transform, m_imageRect.topLeft(), m_image,
                        QRect(0, 0, m_imageRect.width(), m_imageRect.height()));
        return;
    }
    painter->save();
    // The picture is already in device pixels, so the painter's map transform must not be applied
    // to it again.
    painter->setTransform(transform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(m_imageRect.topLeft(), m_image,
                       QRect(0, 0, m_imageRect.width(), m_imageRect.height()));
    painter->restore();
}

bool GeoVideoMap::isShown(const MapView&) const
{
    return isVisible() && isValid();
}

void GeoVideoMap::paint(QPainter* painter)
{
    const MapView view = MapView::of(painter);
    if (!isShown(view))
        return;
    // Takes in any background job first, so that the direct drawing does not compete with it for
    // the table and image.
    finishRendering();
    paintDirect(painter, view.transform);
}

void GeoVideoMap::paintDirect(QPainter* painter, const QTransform& transform)
{
    QPointF sensorPoint;
    if (!m_projector->forward(sensorPoint.rx(), sensorPoint.ry(), m_sensorLocation.latitude(),
                              m_sensorLocation.longitude()))
        return;

    // Holds what the pixel table depends on; a difference in any part calls for a new table.
    // Colours and amplitudes are absent because they need only a refill.
    const View view{transform,   painter->window(),   sensorPoint,
                    m_cellRange, m_azimuthResolution, m_cellCount};
    const qint64 now = m_clock->elapsedMs();
    if (!m_lookupValid || view != m_view) {
        if (m_lookupBuiltMs >= 0 && now - m_lookupBuiltMs < throttleMs && m_imageValid) {
            // The view moves faster than the table can follow: the last image
            // moves with the map until the repaint timer asks for a fresh one.
            drawImage(painter, m_imageTransform.inverted() * transform);
            if (!m_repaintTimer.isActive())
                m_repaintTimer.start();
            return;
        }
        m_view = view;
        m_lookupValid = true;
        m_lookupBuiltMs = now;
        buildLookup(transform, view.window);
        m_imageValid = false;
        fillImage();
        m_imageRadialCount = m_radialCount;
        m_imageValid = true;
    } else if (!m_imageValid || m_imageRadialCount != m_radialCount) {
        fillImage();
        m_imageRadialCount = m_radialCount;
        m_imageValid = true;
    }

    m_imageTransform = transform;
    drawImage(painter, QTransform());
}

// The same steps as the direct drawing, but the table and the picture are made
// on another thread while the last picture follows the view; when it is done
// the layer asks for a repaint, which shows it.
void GeoVideoMap::paintLayer(QPainter* painter, const MapView& mapView)
{
    // Starts a job left over from an earlier paint, then takes a finished result without blocking.
    startRendering();
    adoptRendering(false);
    QPointF sensorPoint;
    if (!m_projector->forward(sensorPoint.rx(), sensorPoint.ry(), m_sensorLocation.latitude(),
                              m_sensorLocation.longitude()))
        return;

    const QTransform& transform = mapView.transform;
    const View view{transform,   painter->window(),   sensorPoint,
                    m_cellRange, m_azimuthResolution, m_cellCount};
    m_waiting = false;
    // One job runs at a time. Changes that arrive meanwhile are not lost, since the next paint
    // compares against the result adopted by then.
    if (!jobUnderWay()) {
        const qint64 now = m_clock->elapsedMs();
        if (!m_lookupValid || view != m_view) {
            if (m_lookupBuiltMs >= 0 && now - m_lookupBuiltMs < throttleMs && m_imageValid) {
                m_waiting = true;
                if (!m_repaintTimer.isActive())
                    m_repaintTimer.start();
            } else {
                m_lookupBuiltMs = now;
                prepareRendering(view, true);
            }
        } else if (!m_imageValid || m_imageRadialCount != m_radialCount) {
            prepareRendering(view, false);
        }
    }
    drawImage(painter, transform == m_imageTransform ? QTransform()
                                                     : m_imageTransform.inverted() * transform);
}

void GeoVideoMap::prepareRendering(const View& view, bool newLookup)
{
    if (!m_rampValid)
        buildRamp();
    // A table that cannot be built stays empty, as when drawn at once.
    QTransform toDevice;
    const bool build = newLookup && localTransform(&toDevice);
    if (build)
        toDevice *= view.transform;
    m_jobView = view;
    // These record the state the job is made from, so that adoptRendering can tell what has
    // changed since.
    m_jobGeometryVersion = m_geometryVersion;
    m_jobRampVersion = m_rampVersion;
    m_jobRadialCount = m_radialCount;
    const quint64 serial = ++m_jobSerial;
    // Two images take turns: the job fills the spare one while the GUI thread goes on drawing
    // m_image. For a mere refill the job also starts from the present table.
    Rendering start{newLookup ? QList<qint32>() : m_lookup, newLookup ? QRect() : m_imageRect,
                    std::move(m_spare)};
    m_spare = QImage();
    // The grid and the ramp go as shared copies: the GUI thread's next radial
    // copies the grid before it writes.
    m_pendingJob = [this, serial, start = std::move(start), build, toDevice, window = view.window,
                    cellRange = m_cellRange, cellCount = m_cellCount, rows = m_azimuthResolution,
                    grid = m_grid, ramp = m_ramp]() mutable {
        if (build)
            makeLookup(toDevice, window, cellRange, cellCount, rows, start.lookup, start.imageRect);
        fillPicture(start.image, start.imageRect, start.lookup, grid, cellCount, ramp);
        // Posted just before the result is set: the GUI thread waits out the
        // rest of this job, not a later one.
        QMetaObject::invokeMethod(
            this,
            [this, serial] {
                // A call from an older job is ignored here, as waiting would otherwise block on
                // the newer one. If a paint has already taken the result, nothing is adopted and
                // no repaint follows.
                if (serial == m_jobSerial && adoptRendering(true))
                    contentChanged();
            },
            Qt::QueuedConnection);
        return std::move(start);
    };
}

void GeoVideoMap::startRendering()
{
    if (!m_pendingJob)
        return;
    // Replacing the future of a std::async task that still runs would block, so the previous
    // result must have been taken before this point.
    m_job = std::async(std::launch::async, std::move(m_pendingJob));
    m_pendingJob = nullptr;
}

bool GeoVideoMap::adoptRendering(bool wait)
{
    if (wait)
        startRendering();
    if (!m_job.valid() ||
        (!wait && m_job.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return false;
    Rendering done = m_job.get();
    // The grid was reset while the job ran, so its picture shows dropped video; only the image
    // memory is kept for reuse.
    if (m_jobGeometryVersion != m_geometryVersion) {
        m_spare = std::move(done.image);
        return false;
    }
    m_spare = std::move(m_image);
    m_image = std::move(done.image);
    m_lookup = std::move(done.lookup);
    m_imageRect = done.imageRect;
    // The job's own view is stored, not the present one. If the map moved or the grid grew
    // meanwhile, the next paint sees the difference and builds a new table.
    m_view = m_jobView;
    m_lookupValid = true;
    m_imageTransform = m_jobView.transform;
    m_imageRadialCount = m_jobRadialCount;
    // A picture coloured with an older ramp is still shown, but marked for a refill.
    m_imageValid = m_jobRampVersion == m_rampVersion;
    return true;
}

void GeoVideoMap::finishRendering()
{
    if (adoptRendering(true))
        contentChanged();
}
