/*
 * Turns the vectors of a weather radar into one painter path per intensity level and fills those
 * paths over the map. A new picture, a width change or becoming visible leads to build(), which
 * projects the vectors and computes their bounds; while the layer is hidden, the work is noted in
 * rebuildPending and done in visibilitySet(). The bounds also decide whether there is a picture at
 * all. Colours, opacity and level visibility are applied while painting, so changing them needs no
 * build. A single-shot timer drops a picture that is not renewed in time.
 */
#include "geoweathermap.h"
#include "geoprojection.h"
#include "projector.h"
#include "units.h"
#include "weathercolorscheme.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cmath>

GeoWeatherMap::GeoWeatherMap(QObject* parent, Projector* projector)
    : MapLayer(parent, MapLayerOrder::weather, false), projector(projector)
{
    // Geometry and style changes are separate signals for listeners, but reach the base layer
    // through the same contentChanged.
    connect(this, &GeoWeatherMap::pictureChanged, this, &GeoWeatherMap::contentChanged);
    connect(this, &GeoWeatherMap::styleChanged, this, &GeoWeatherMap::contentChanged);
    const QList<QColor>& scheme = defaultWeatherColorScheme().colors;
    // A scheme with fewer than eight colours leaves the remaining levels with an invalid QColor.
    for (int i = 0; i < levelCount; ++i)
        levelColors[i] = i < scheme.size() ? scheme[i] : QColor();
    levelVisible.fill(true);
    expiryTimer.setSingleShot(true);
    connect(&expiryTimer, &QTimer::timeout, this, &GeoWeatherMap::expirePicture);
}

void GeoWeatherMap::setPicture(const WeatherProcessor::Picture& picture,
                               const QGeoCoordinate& location)
{
    vectors = picture.vectors;
    radarLocation = location;
    // Cleared by build(): a picture that arrives while the layer is hidden stays marked until
    // visibilitySet() builds it.
    rebuildPending = true;
    // A new picture restarts the full period: with a validity of 900 the timer fires 900 seconds
    // after the latest picture, not after the first.
    if (m_validity > 0)
        expiryTimer.start(m_validity * 1000);
    else
        expiryTimer.stop();
    if (isVisible()) {
        build();
        emit pictureChanged();
    }
}

void GeoWeatherMap::clearPicture()
{
    expiryTimer.stop();
    vectors.clear();
    levelPaths.fill(QPainterPath());
    // Empty bounds make hasPicture() false, and with it isShown().
    bounds = QRectF();
    // With the vectors gone there is nothing to build when the layer is next shown.
    rebuildPending = false;
    emit pictureChanged();
}

void GeoWeatherMap::setColors(const QList<QColor>& colors, int opacity)
{
    // Surplus colours are ignored, and levels beyond a short list keep theirs: three colours
    // replace levels 0 to 2 and leave 3 to 7.
    const qsizetype n = std::min<qsizetype>(levelCount, colors.size());
    for (qsizetype i = 0; i < n; ++i) {
        levelColors[i] = colors[i];
        // Transparency comes from the painter's opacity in WeatherLevels::paint(); an alpha left
        // in the colour would multiply with it.
        levelColors[i].setAlpha(255);
    }
    m_opacity = std::clamp(opacity, 0, 255);
    emit styleChanged();
    emit colorsChanged();
}

// Paths are built for hidden levels as well, so switching a level takes a repaint and no build. An
// unknown level or an unchanged state emits nothing.
void GeoWeatherMap::setLevelVisibility(int level, bool on)
{
    if (level < 0 || level >= levelCount || levelVisible[level] == on)
        return;
    levelVisible[level] = on;
    emit styleChanged();
}

bool GeoWeatherMap::isLevelVisible(int level) const
{
    return level >= 0 && level < levelCount && levelVisible[level];
}

QColor GeoWeatherMap::levelColor(int level) const
{
    return level >= 0 && level < levelCount ? levelColors[level] : QColor();
}

QPainterPath GeoWeatherMap::levelPath(int level) const
{
    return level >= 0 && level < levelCount ? levelPaths[level] : QPainterPath();
}

void GeoWeatherMap::setVectorWidth(double degrees)
{
    // NaN compares false everywhere: it would slip through a clamp.
    const double width =
        std::isnan(degrees) ? minVectorWidth : std::clamp(degrees, minVectorWidth, maxVectorWidth);
    if (width == m_vectorWidth)
        return;
    m_vectorWidth = width;
    applyWidthChange();
}

void GeoWeatherMap::setAutoVectorWidth(bool on)
{
    if (on == m_autoVectorWidth)
        return;
    m_autoVectorWidth = on;
    applyWidthChange();
}

// A width change needs the sectors built again: now when they are shown, else
// when the layer is next shown.
void GeoWeatherMap::applyWidthChange()
{
    if (isVisible() && hasPicture()) {
        build();
        emit pictureChanged();
    } else {
        rebuildPending = true;
    }
}

void GeoWeatherMap::setValidity(int seconds)
{
    m_validity = std::max(seconds, 0);
    // The period counts from this call, not from the arrival of the picture.
    if (seconds > 0 && hasPicture())
        expiryTimer.start(seconds * 1000);
    else
        expiryTimer.stop();
}

void GeoWeatherMap::visibilitySet(bool vs)
{
    if (vs && rebuildPending) {
        build();
        emit pictureChanged();
    }
}

// Null pointers skip a value, but the counters are reset all the same. Without builds the mean is
// 0, which avoids a division by zero.
void GeoWeatherMap::takeBuildStats(qint64* count, double* averageMs, double* maxMs)
{
    if (count)
        *count = buildCount;
    if (averageMs)
        *averageMs = buildCount > 0 ? buildTotalMs / double(buildCount) : 0.0;
    if (maxMs)
        *maxMs = buildMaxMs;
    buildCount = 0;
    buildTotalMs = 0;
    buildMaxMs = 0;
}

// Radars send their weather as vectors on a regular azimuth grid; the spacing
// seen most often is that grid's step. Gaps are counted in hundredths of a
// degree so that rounding noise in the azimuths falls into one bin.
double GeoWeatherMap::estimateVectorWidth(const QList<WeatherProcessor::PolarVector>& vectors)
{
    if (vectors.size() < 2)
        return 0;
    std::vector<double> azimuths;
    azimuths.reserve(size_t(vectors.size()));
    for (const WeatherProcessor::PolarVector& v : vectors)
        if (std::isfinite(v.azimuth))
            azimuths.push_back(v.azimuth);
    if (azimuths.size() < 2)
        return 0;
    // Non-finite azimuths had to go first: a NaN breaks the ordering that std::sort relies on.
    std::sort(azimuths.begin(), azimuths.end());

    QMap<qint64, int> counts;
    // No spacing exceeds a full turn; azimuths out of range must not overflow a key.
    auto count = [&counts](double gap) {
        // Equal azimuths give a gap of 0 and fall below the lower limit. The key is the gap
        // rounded to hundredths: 0.352 becomes 35.7, cut to 35.
        if (gap >= minVectorWidth && gap <= 360.0)
            ++counts[qint64(gap * 100 + 0.5)];
    };
    for (size_t i = 0; i + 1 < azimuths.size(); ++i)
        count(azimuths[i + 1] - azimuths[i]);
    // The gap across north, from the last azimuth to the first: 359.65 and 0 give 0.35.
    count(360.0 - azimuths.back() + azimuths.front());

    // The map runs in key order, so a tie keeps the smallest key.
    qint64 bestKey = 0;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            bestCount = it.value();
            bestKey = it.key();
        }
    }
    // A spacing seen once shows no grid. For azimuths 0, 0.35, 0.7 and 1.4 the bin 35 holds two
    // gaps, 70 and 35860 one each, so the result is 0.35 degrees.
    if (bestCount < 2)
        return 0;
    const double gap = double(bestKey) / 100.0;
    // Three azimuth steps are about 0.0165 degrees: bin 1 is refused, while bin 2 (0.02 degrees)
    // passes.
    if (gap < 3 * minVectorWidth)
        return 0;
    return std::min(gap, 8.0);
}

// Rebuilds the paths of all levels from the stored vectors and the radar's location. Emitting
// pictureChanged is left to the callers.
void GeoWeatherMap::build()
{
    QElapsedTimer elapsed;
    elapsed.start();
    levelPaths.fill(QPainterPath());

    double width = m_vectorWidth;
    if (m_autoVectorWidth) {
        const double estimate = estimateVectorWidth(vectors);
        if (estimate > 0) {
            // Slightly wider than the grid step, so that neighbours overlap instead of leaving a
            // seam: a step of 0.35 gives sectors of 0.357 degrees that share 0.007. Without an
            // estimate the configured width stays in use.
            width = estimate * 1.02;
            // Reported when the width changes, not on each build.
            if (width != m_calculatedVectorWidth) {
                m_calculatedVectorWidth = width;
                emit message(LogLevel::Debug,
                             QStringLiteral("Calculated polar vector width: %1 degrees.")
                                 .arg(width, 0, 'f', 4));
            }
        }
    }

    const double half = width / 2;
    auto corner = [this](double nauticalMiles, double azimuth) {
        return projectCoordinate(*projector, radarLocation.atDistanceAndAzimuth(
                                                 nauticalMiles * MetresPerNauticalMile, azimuth));
    };
    for (const WeatherProcessor::PolarVector& v : vectors) {
        // An unknown level has no colour, an empty range no area; NaN fails the test too.
        if (v.intensity >= levelCount || !(v.startRange < v.endRange) || !std::isfinite(v.azimuth))
            continue;
        // The corners run outwards on one side and back on the other, so all sectors turn the same
        // way; the winding fill set below relies on that.
        const QPolygonF sector{
            corner(v.startRange, v.azimuth - half), corner(v.endRange, v.azimuth - half),
            corner(v.endRange, v.azimuth + half), corner(v.startRange, v.azimuth + half)};
        QPainterPath& path = levelPaths[v.intensity];
        path.addPolygon(sector);
        path.closeSubpath();
    }
    // Takes in levels that are switched off too, so hasPicture() does not depend on level
    // visibility.
    bounds = QRectF();
    for (QPainterPath& path : levelPaths) {
        // Under the default odd-even rule the overlap of two sectors would become a hole. Winding
        // fill covers their union, and as one path is filled in one go, overlaps within a level
        // are not drawn denser.
        path.setFillRule(Qt::WindingFill);
        if (!path.isEmpty())
            bounds |= path.boundingRect();
    }

    rebuildPending = false;
    const double ms = double(elapsed.nsecsElapsed()) / 1e6;
    ++buildCount;
    buildTotalMs += ms;
    buildMaxMs = std::max(buildMaxMs, ms);
}

void GeoWeatherMap::expirePicture()
{
    if (!hasPicture())
        return;
    clearPicture();
    emit message(LogLevel::Debug,
                 QStringLiteral("Weather map picture expired (%1 seconds).").arg(m_validity));
}

namespace {

// A self-contained copy of what painting needs. paintLayer() uses it at once; backgroundJob() puts
// it into a closure, which therefore reads nothing of the layer while a later build() replaces the
// paths.
struct WeatherLevels
{
    // The initialiser lists in paintLayer() and backgroundJob() depend on this member order.
    std::array<QPainterPath, GeoWeatherMap::levelCount> paths;
    std::array<QColor, GeoWeatherMap::levelCount> colors;
    std::array<bool, GeoWeatherMap::levelCount> visible;
    int opacity = 0;

    void paint(QPainter* painter) const
    {
        painter->save();
        painter->setOpacity(opacity / 255.0);
        painter->setPen(Qt::NoPen);
        // Ascending order puts higher levels on top; each is blended on its own, so a lower level
        // shows through where two overlap.
        for (int level = 0; level < GeoWeatherMap::levelCount; ++level) {
            if (visible[level] && !paths[level].isEmpty())
                painter->fillPath(paths[level], colors[level]);
        }
        painter->restore();
    }
};

} // namespace

bool GeoWeatherMap::isShown(const MapView& view) const
{
    return isVisible() && hasPicture() && m_opacity != 0 && view.mapRect.intersects(bounds);
}

// Unlike isShown(), this does not ask for the layer's visibility: a direct call draws a hidden
// layer too.
void GeoWeatherMap::paint(QPainter* painter)
{
    const MapView view = MapView::of(painter);
    if (m_opacity != 0 && view.mapRect.intersects(bounds))
        paintLayer(painter, view);
}

void GeoWeatherMap::paintLayer(QPainter* painter, const MapView&)
{
    WeatherLevels{levelPaths, levelColors, levelVisible, m_opacity}.paint(painter);
}

std::function<void(QPainter*)> GeoWeatherMap::backgroundJob(const MapView&)
{
    return [levels = WeatherLevels{levelPaths, levelColors, levelVisible, m_opacity}](
               QPainter* painter) { levels.paint(painter); };
}
