#include "geotrackdisplay.h"

#include "projector.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

namespace {

// The paths of the track symbols, in the order of GeoTrackDisplay::Symbol.
const char* const symbolPaths[] = {
    ":/resource/local/symbol-aircraft.svg",  ":/resource/local/symbol-unknown.svg",
    ":/resource/local/symbol-psr.svg",       ":/resource/local/symbol-ssr.svg",
    ":/resource/local/symbol-modes.svg",     ":/resource/local/symbol-psr-ssr.svg",
    ":/resource/local/symbol-psr-modes.svg", ":/resource/local/symbol-adsb.svg",
    ":/resource/local/symbol-mlat.svg",      ":/resource/local/symbol-smr.svg",
};

constexpr double metresPerNauticalMile = 1852;
// Beyond this many map units per pixel only symbols are drawn.
constexpr double detailResolution = 5000;
// Tracks this many pixels outside the window may still reach into it.
constexpr double cullMarginPixels = 500;
// Window coordinates beyond this are far outside any screen; dropping them keeps
// absurd positions from reaching the rasteriser and changes no visible pixel.
constexpr double farPixels = 1e6;
// From this many tracks on a frame is drawn in bands by several threads.
constexpr qsizetype bandedTracks = 64;
// A label larger than this is drawn line by line instead of from an image.
constexpr qint64 maxLabelImagePixels = 1 << 20;

// Rounds half away from zero; false for values no label field can show.
bool roundedValue(double value, qint64& out)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        return false;
    out = qint64(std::round(value));
    return true;
}

// Appends a number in at least `digits` characters, zero-padded after the sign;
// wider numbers are written in full. Written straight into the line: a label
// is built again for every change of a track's speed or level.
void appendPadded(QString& line, qint64 value, int digits)
{
    char buffer[20]; // the digits of any 64-bit magnitude
    char* const end = buffer + sizeof buffer;
    char* first = end;
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        *--first = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        line += QLatin1Char('-');
    for (qsizetype width = (end - first) + (value < 0); width < digits; ++width)
        line += QLatin1Char('0');
    line += QLatin1String(first, end - first);
}

void appendFlightLevel(QString& line, qint64 hundredsOfFeet, bool valid)
{
    if (!valid) {
        line += QLatin1String("F---");
        return;
    }
    line += QLatin1Char('F');
    appendPadded(line, hundredsOfFeet, 3);
}

bool endsWithTrend(const QString& line)
{
    return line.endsWith(QChar(0x2191)) || line.endsWith(QChar(0x2193));
}

// The separator before a level or speed item: none after a trend arrow.
void appendSeparator(QString& line)
{
    if (!line.isEmpty() && !endsWithTrend(line))
        line += QLatin1Char(' ');
}

// What a label is built from, by the names that both a track and the label's
// source use: copied and compared as one.
template <typename Source>
auto labelValues(Source& s)
{
    return std::tie(s.alertText, s.id, s.icaoAddressText, s.callsign, s.coasting, s.mode3AText,
                    s.mode3AValid, s.altitude, s.altitudeValid, s.verticalTrend, s.selectedAltitude,
                    s.selectedAltitudeValid, s.groundSpeed, s.groundSpeedValid, s.verticalRate,
                    s.verticalRateValid, s.heading, s.headingValid);
}

bool nearWindow(const QPointF& p)
{
    return std::fabs(p.x()) < farPixels && std::fabs(p.y()) < farPixels;
}

// The image the painter writes when trail dots written straight into its pixels
// give exactly what the painter would paint: a 32-bit image on the raster
// engine, without clip, view transform or pixel scaling, blending normally at
// full opacity. Else null, and the painter draws the dots.
QImage* directTarget(QPainter* painter)
{
    QPaintDevice* device = painter->device();
    QPaintEngine* engine = painter->paintEngine();
    if (!device || device->devType() != QInternal::Image || !engine ||
        engine->type() != QPaintEngine::Raster)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return nullptr;
    }
    if (painter->hasClipping() || !engine->systemClip().isEmpty() ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->opacity() != 1.0 || image->devicePixelRatio() != 1.0 ||
        painter->deviceTransform() != painter->worldTransform())
        return nullptr;
    return image;
}

// The device rows [first, end) of line `i` in a label image: from its top to
// the next line's top; the first line's reach up to the image's top, the last
// line's down to its bottom.
std::pair<int, int> lineRows(const QList<LabelLine>& texts, qsizetype i, int padding,
                             double pixelRatio, int height)
{
    return {i == 0 ? 0 : int(std::floor((padding + texts[i].y) * pixelRatio)),
            i == texts.size() - 1 ? height
                                  : int(std::ceil((padding + texts[i + 1].y) * pixelRatio))};
}

// A copy of the font that shares nothing with it: a font caches what it
// resolved to for one thread at a time.
QFont fontOfItsOwn(const QFont& font)
{
    QFont own = font;
    const QFont::StyleStrategy strategy = own.styleStrategy();
    own.setStyleStrategy(QFont::StyleStrategy(strategy ^ QFont::NoSubpixelAntialias));
    own.setStyleStrategy(strategy);
    return own;
}

} // namespace

void LabelWorkspace::claim()
{
    if (thread == std::this_thread::get_id())
        return;
    thread = std::this_thread::get_id();
    if (painter.isActive())
        painter.end();
    dropTexts();
}

void LabelWorkspace::dropTexts()
{
    for (std::optional<QTextLayout>& text : texts)
        text.reset();
}

const QTextLayout& LabelWorkspace::text(int index, const QString& line)
{
    std::optional<QTextLayout>& text = texts[index];
    if (text && text->text() == line)
        return *text;
    if (!text) {
        text.emplace();
        text->setFont(font);
        text->setCacheEnabled(true); // kept for drawing
    }
    // Plain text, never markup: label texts come from received data. Each line
    // break starts a line below the last, as in a static text.
    text->setText(line);
    text->beginLayout();
    double height = 0;
    for (;;) {
        QTextLine row = text->createLine();
        if (!row.isValid())
            break;
        row.setLeadingIncluded(true);
        row.setLineWidth(std::numeric_limits<double>::max());
        row.setPosition(QPointF(0, height));
        height += row.height();
    }
    text->endLayout();
    return *text;
}

GeoTrackDisplay::~GeoTrackDisplay()
{
    m_bandWorkers.finish();
}

GeoTrackDisplay::GeoTrackDisplay()
    : MapLayer(nullptr, MapLayerOrder::tracks, true),
      m_labelFont(QStringLiteral("Cascadia Code"), 12)
{
    connect(this, &GeoTrackDisplay::polluted, this, &GeoTrackDisplay::repaintNeeded);
    m_symbols.reserve(SymbolCount);
    for (const char* path : symbolPaths)
        m_symbols.emplace_back(QString::fromLatin1(path), QSize(m_symbolSize, m_symbolSize),
                               m_symbolColor);
    QColor opaque = m_labelBackgroundColor;
    opaque.setAlpha(255);
    m_vectorPen = QPen(opaque, 2);
    m_trailPen = QPen(m_symbolColor, 3);
}

// Label lines -----------------------------------------------------------------

void GeoTrackDisplay::bindWorkspaces(const QFont& font, int count)
{
    while (int(m_workspaces.size()) < count)
        m_workspaces.push_back(std::make_unique<LabelWorkspace>());
    for (const auto& ws : m_workspaces) {
        if (ws->source == font && ws->source.resolveMask() == font.resolveMask())
            continue;
        if (ws->painter.isActive())
            ws->painter.end();
        ws->dropTexts();
        ws->source = font;
        ws->font = fontOfItsOwn(font);
    }
    m_workspaces.front()->claim();
}

QStringList GeoTrackDisplay::labelLines(const SnapshotTrack& t) const
{
    QString lines[maxLabelLines];
    return QStringList(lines, lines + buildLabelLines(t, lines));
}

int GeoTrackDisplay::buildLabelLines(const SnapshotTrack& t, QString (&lines)[maxLabelLines]) const
{
    // Each line is built in the next slot and kept only when it is not empty;
    // emptied with resize so that a slot keeps its storage from label to label.
    int count = 0;
    auto next = [&]() -> QString& {
        lines[count].resize(0);
        return lines[count];
    };
    auto keep = [&](const QString& line) {
        if (!line.isEmpty())
            ++count;
    };

    if (m_showAlertIndicator && !t.alertText.isEmpty()) {
        QString& alert = next();
        alert += t.alertText;
        keep(alert);
    }

    QString* line = &next();
    if (m_showTrackNum) {
        *line += QLatin1Char('#');
        appendPadded(*line, t.id, 4);
    }
    if (m_showIcaoAddr) {
        if (!line->isEmpty())
            *line += QLatin1Char(' ');
        *line += t.icaoAddressText;
    }
    keep(*line);

    line = &next();
    if (m_showCallsign) {
        *line += t.callsign;
        if (t.coasting)
            *line += QChar(0x2798);
    }
    if (m_showSquawk) {
        // The coasting arrow already separates the squawk from the callsign.
        if (!line->isEmpty() && !t.coasting)
            *line += QLatin1Char(' ');
        if (t.mode3AValid)
            *line += t.mode3AText;
        else
            *line += QLatin1String("----");
    }
    keep(*line);

    line = &next();
    qint64 v = 0;
    if (m_showLevel) {
        // Flight levels are truncated, not rounded.
        appendFlightLevel(*line, t.altitude / 100, t.altitudeValid);
        if (t.verticalTrend == 2)
            *line += QChar(0x2191);
        else if (t.verticalTrend == 3)
            *line += QChar(0x2193);
    }
    if (m_showSelectedAltitude) {
        const bool valid = t.selectedAltitudeValid && roundedValue(t.selectedAltitude / 100.0, v);
        appendSeparator(*line);
        appendFlightLevel(*line, v, valid);
    }
    if (m_showGroundSpeed) {
        const bool valid = t.groundSpeedValid && roundedValue(t.groundSpeed, v);
        appendSeparator(*line);
        if (valid)
            appendPadded(*line, v, 3);
        else
            *line += QLatin1String("---");
    }
    keep(*line);

    line = &next();
    if (m_showVerticalRate) {
        if (!t.verticalRateValid || !roundedValue(t.verticalRate / 100.0, v)) {
            *line += QLatin1String(" --");
        } else if (v > 0) {
            *line += QLatin1Char('+');
            appendPadded(*line, v, 2);
        } else if (v < 0) {
            appendPadded(*line, v, 3);
        } else {
            *line += QLatin1String(" 00");
        }
    }
    if (m_showHeading) {
        if (!line->isEmpty())
            *line += QLatin1Char(' ');
        if (t.headingValid && roundedValue(t.heading, v))
            appendPadded(*line, v, 3);
        else
            *line += QLatin1String("---");
        *line += QChar(0x00b0);
    }
    keep(*line);
    return count;
}

// Settings --------------------------------------------------------------------

void GeoTrackDisplay::setFlag(bool& flag, bool value)
{
    dropPreparedFrame();
    if (flag == value)
        return;
    flag = value;
    emit polluted();
}

void GeoTrackDisplay::setLabelFlag(bool& flag, bool value)
{
    dropPreparedFrame();
    if (flag == value)
        return;
    ++m_labelSettings;
    setFlag(flag, value);
}

void GeoTrackDisplay::setPenColor(QPen& pen, const QColor& color)
{
    dropPreparedFrame();
    if (pen.color() == color)
        return;
    pen.setColor(color);
    ++m_labelStyle; // every pen set here draws label text
    emit polluted();
}

void GeoTrackDisplay::setTargetTypeSymbol(bool yes)
{
    setFlag(m_targetTypeSymbol, yes);
}
void GeoTrackDisplay::setSensorTypeSymbol(bool yes)
{
    setFlag(m_targetTypeSymbol, !yes);
}

void GeoTrackDisplay::setSymbolColor(QColor color)
{
    dropPreparedFrame();
    if (color == m_symbolColor)
        return;
    m_symbolColor = color;
    for (SymbolIcon& icon : m_symbols)
        icon.setColor(color);
    m_trailPen.setColor(color);
    emit polluted();
}

void GeoTrackDisplay::setSymbolSize(int size)
{
    dropPreparedFrame();
    if (size == m_symbolSize)
        return;
    m_symbolSize = size;
    for (SymbolIcon& icon : m_symbols)
        icon.setSize(QSize(size, size));
    m_trailPen.setWidth(size <= 16 ? 2 : size < 32 ? 3 : 4);
    emit polluted();
}

void GeoTrackDisplay::setLabelColor(QColor color)
{
    setPenColor(m_labelPen, color);
}
void GeoTrackDisplay::setLabelSelectedColor(QColor color)
{
    setPenColor(m_selectedPen, color);
}
void GeoTrackDisplay::setLabelAlertColor(QColor color)
{
    setPenColor(m_alertPen, color);
}

void GeoTrackDisplay::setLabelBackgroundColor(QColor color)
{
    dropPreparedFrame();
    if (color == m_labelBackgroundColor)
        return;
    m_labelBackgroundColor = color;
    ++m_labelStyle;
    color.setAlpha(255);
    m_vectorPen.setColor(color);
    emit polluted();
}

void GeoTrackDisplay::setLabelOffset(int x, int y)
{
    dropPreparedFrame();
    if (m_labelOffset == QPoint(x, y))
        return;
    m_labelOffset = QPoint(x, y);
    emit polluted();
}

void GeoTrackDisplay::setLabelOffset(double offset, double angle)
{
    const double a = angle * M_PI / 180;
    setLabelOffset(int(std::round(std::sin(a) * offset)), int(std::round(std::cos(a) * offset)));
}

double GeoTrackDisplay::labelOffsetDistance() const
{
    return std::hypot(double(m_labelOffset.x()), double(m_labelOffset.y()));
}

double GeoTrackDisplay::labelOffsetAngle() const
{
    double angle =
        std::atan2(double(m_labelOffset.y()), double(m_labelOffset.x())) * -180 / M_PI + 90;
    if (angle < 0)
        angle += 360;
    return angle;
}

void GeoTrackDisplay::showLabel(bool show)
{
    setFlag(m_showLabel, show);
}
void GeoTrackDisplay::showAlertIndicator(bool show)
{
    setLabelFlag(m_showAlertIndicator, show);
}
void GeoTrackDisplay::showTrackNum(bool show)
{
    setLabelFlag(m_showTrackNum, show);
}
void GeoTrackDisplay::showCallsign(bool show)
{
    setLabelFlag(m_showCallsign, show);
}
void GeoTrackDisplay::showIcaoAddr(bool show)
{
    setLabelFlag(m_showIcaoAddr, show);
}
void GeoTrackDisplay::showSquawk(bool show)
{
    setLabelFlag(m_showSquawk, show);
}
void GeoTrackDisplay::showLevel(bool show)
{
    setLabelFlag(m_showLevel, show);
}
void GeoTrackDisplay::showSelectedAltitude(bool show)
{
    setLabelFlag(m_showSelectedAltitude, show);
}
void GeoTrackDisplay::showVerticalRate(bool show)
{
    setLabelFlag(m_showVerticalRate, show);
}
void GeoTrackDisplay::showGroundSpeed(bool show)
{
    setLabelFlag(m_showGroundSpeed, show);
}
void GeoTrackDisplay::showHeading(bool show)
{
    setLabelFlag(m_showHeading, show);
}
void GeoTrackDisplay::showBackground(bool show)
{
    dropPreparedFrame();
    if (show != m_showBackground)
        ++m_labelStyle;
    setFlag(m_showBackground, show);
}
void GeoTrackDisplay::showTrail(bool show)
{
    setFlag(m_showTrail, show);
}
void GeoTrackDisplay::showVector(bool show)
{
    setFlag(m_showVector, show);
}
void GeoTrackDisplay::showVectorTicks(bool show)
{
    setFlag(m_showVectorTicks, show);
}
void GeoTrackDisplay::setVectorTimeMode(bool timeMode)
{
    setFlag(m_vectorTimeMode, timeMode);
}

void GeoTrackDisplay::setTrailDots(int dots)
{
    dropPreparedFrame();
    if (dots == m_trailDots)
        return;
    m_trailDots = std::clamp(dots, 1, 512);
    emit polluted();
}

void GeoTrackDisplay::setVectorRange(int range)
{
    dropPreparedFrame();
    range = std::clamp(range, 1, 20);
    if (range == m_vectorRange)
        return;
    m_vectorRange = range;
    emit polluted();
}

void GeoTrackDisplay::setSelected(quint64 trackId)
{
    dropPreparedFrame();
    m_selectedTrackId = trackId == m_selectedTrackId ? 0 : trackId;
    emit polluted();
}

void GeoTrackDisplay::setLabelFont(const QFont& font)
{
    dropPreparedFrame();
    if (font == m_labelFont)
        return;
    m_labelFont = font;
    m_labelCache.clear();
    emit polluted();
}

// Snapshot and queries --------------------------------------------------------

void GeoTrackDisplay::setSnapshot(QSharedPointer<Snapshot> snapshot)
{
    dropPreparedFrame();
    m_snapshot = std::move(snapshot);
    if (!m_snapshot) {
        m_trackLabelOffsets.clear();
        m_labelCache.clear();
        return;
    }
    QSet<quint64> serials;
    serials.reserve(m_snapshot->tracks.size());
    for (const SnapshotTrack& track : std::as_const(m_snapshot->tracks))
        serials.insert(track.serial);
    m_uniqueSerials = serials.size() == m_snapshot->tracks.size();
    m_trackLabelOffsets.removeIf([&](auto it) { return !serials.contains(it.key()); });
    m_labelCache.removeIf([&](auto it) { return !serials.contains(it.key()); });
}

quint64 GeoTrackDisplay::symbolAt(const QTransform& transform, int x, int y) const
{
    if (!m_snapshot)
        return 0;
    const int half = m_symbolSize / 2;
    for (const SnapshotTrack& track : std::as_const(m_snapshot->tracks)) {
        if (!track.mapPointValid)
            continue;
        const QPointF p = transform.map(track.mapPoint);
        if (std::fabs(x - p.x()) <= half && std::fabs(y - p.y()) <= half)
            return track.serial;
    }
    return 0;
}

quint64 GeoTrackDisplay::labelAt(const QTransform& transform, int x, int y) const
{
    // The rectangles are written while a frame is prepared.
    m_bandWorkers.finish();
    if (!m_showLabel || !m_snapshot)
        return 0;
    for (const SnapshotTrack& track : std::as_const(m_snapshot->tracks)) {
        if (!track.mapPointValid)
            continue;
        const auto label = m_labelCache.constFind(track.serial);
        if (label == m_labelCache.cend() || label->rectPaint != m_rectPaint)
            continue;
        const QPointF p = transform.map(track.mapPoint);
        const double dx = std::trunc(x - p.x());
        const double dy = std::trunc(y - p.y());
        if (!nearWindow({dx, dy}))
            continue;
        if (label->rect.contains(QPoint(int(dx), int(dy))))
            return track.serial;
    }
    return 0;
}

bool GeoTrackDisplay::containsTrack(quint64 serial) const
{
    if (!m_snapshot || serial == 0)
        return false;
    return std::any_of(m_snapshot->tracks.cbegin(), m_snapshot->tracks.cend(),
                       [serial](const SnapshotTrack& t) { return t.serial == serial; });
}

bool GeoTrackDisplay::selectedTrackPosition(QPointF& position) const
{
    if (m_selectedTrackId == 0 || !m_snapshot)
        return false;
    for (const SnapshotTrack& track : std::as_const(m_snapshot->tracks)) {
        if (track.serial == m_selectedTrackId && track.mapPointValid) {
            position = track.mapPoint;
            return true;
        }
    }
    return false;
}

QPoint GeoTrackDisplay::labelOffsetFor(quint64 serial) const
{
    return m_trackLabelOffsets.value(serial, m_labelOffset);
}

void GeoTrackDisplay::setTrackLabelOffset(quint64 serial, int x, int y)
{
    dropPreparedFrame();
    if (serial == 0)
        return;
    m_trackLabelOffsets.insert(serial, QPoint(x, y));
    emit polluted();
}

// Painting --------------------------------------------------------------------

bool GeoTrackDisplay::anyLabelItem() const
{
    return m_showAlertIndicator || m_showTrackNum || m_showCallsign || m_showIcaoAddr ||
           m_showSquawk || m_showLevel || m_showSelectedAltitude || m_showVerticalRate ||
           m_showGroundSpeed || m_showHeading;
}

bool GeoTrackDisplay::beginFrame(const QTransform& view)
{
    const double det = std::fabs(view.m11() * view.m22() - view.m12() * view.m21());
    m_resolution = 1 / std::sqrt(det);
    m_rotation = std::atan2(view.m21(), view.m11()) * 180 / M_PI;
    ++m_rectPaint; // the rectangles of the last paint are forgotten
    return m_snapshot && std::isfinite(m_resolution) && view.isInvertible();
}

void GeoTrackDisplay::setUpLabels(const QFont& font)
{
    const QFontMetricsF metrics(font);
    m_labelLineSpacing = metrics.lineSpacing();
    m_labelFontHeight = metrics.height();
    updateLabelFill();
    bindWorkspaces(font, 1);
    // Symbol pixmaps are rendered again when their colour, size or ratio changed.
    for (QImage& symbol : m_frameSymbols)
        symbol = QImage();
}

QRectF GeoTrackDisplay::cullRect(const QTransform& view, const QRect& window) const
{
    // The margin is in pixels: labels, vectors and half symbols of tracks just
    // outside the window still reach into it at every zoom.
    const QRect shown = view.inverted().mapRect(QRectF(window)).toRect();
    const double margin = cullMarginPixels * m_resolution;
    return QRectF(shown).adjusted(-margin, -margin, margin, margin);
}

void GeoTrackDisplay::prepareFrame(const MapView& view, QImage& target)
{
    dropPreparedFrame();
    if (!isShown(view) || target.isNull())
        return;
    // A painter as the canvas opens it tells the font, window and pixels the
    // paint will have; the paint checks that they are still the same.
    QPainter painter(&target);
    if (!painter.isActive())
        return;
    painter.setTransform(view.transform);
    painter.setFont(m_labelFont);
    const QTransform transform = painter.transform();
    QImage* direct = directTarget(&painter);
    if (!direct || !m_snapshot || !bandsAllowed(transform) || !beginFrame(transform))
        return;
    setUpLabels(painter.font());
    startItems(cullRect(transform, painter.window()), transform, direct->size());
    m_preparedTarget = direct;
    m_preparedView = transform;
    m_preparedWindow = painter.window();
    m_preparedFont = painter.font();
    m_preparedSnapshot = m_snapshot.data();
}

void GeoTrackDisplay::dropPreparedFrame()
{
    if (!m_preparedTarget)
        return;
    m_preparedTarget = nullptr;
    m_bandWorkers.finish();
    m_workspaces.front()->claim();
    // The labels it placed were drawn by no paint.
    ++m_labelPaint;
    m_labelImagesDrawn = 0;
}

bool GeoTrackDisplay::usePreparedFrame(QPainter* painter)
{
    if (!m_preparedTarget)
        return false;
    const QFont font = painter->font();
    if (m_preparedSnapshot != m_snapshot.data() || painter->transform() != m_preparedView ||
        painter->window() != m_preparedWindow || directTarget(painter) != m_preparedTarget ||
        font != m_preparedFont || font.resolveMask() != m_preparedFont.resolveMask()) {
        dropPreparedFrame();
        return false;
    }
    m_preparedTarget = nullptr;
    return true;
}

void GeoTrackDisplay::paint(QPainter* painter)
{
    if (!painter) {
        dropPreparedFrame();
        return;
    }
    const QTransform view = painter->transform();
    painter->save();
    painter->setFont(m_labelFont);
    painter->setPen(m_labelPen);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (usePreparedFrame(painter)) {
        m_directTarget = directTarget(painter);
        finishBands(painter, view);
    } else if (beginFrame(view)) {
        const QRectF cull = cullRect(view, painter->window());
        const double pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        m_directTarget = directTarget(painter);
        setUpLabels(painter->font());
        if (m_directTarget && bandsAllowed(view)) {
            startItems(cull, view, m_directTarget->size());
            finishBands(painter, view);
        } else {
            for (const SnapshotTrack& track : std::as_const(m_snapshot->tracks)) {
                if (track.mapPointValid && cull.contains(track.mapPoint))
                    paintTrack(painter, track, view, pixelRatio);
            }
        }
    } else {
        painter->restore();
        return;
    }
    m_directTarget = nullptr;
    for (const auto& ws : m_workspaces) {
        if (ws->painter.isActive())
            ws->painter.end();
    }
    releaseHiddenLabelImages();
    painter->restore();
}

bool GeoTrackDisplay::bandsAllowed(const QTransform& view) const
{
    // Bands write the pixels of the painter's image themselves: only where trail
    // dots may be written directly, and only when the frame is busy enough to pay
    // for the threads.
    return m_uniqueSerials && m_snapshot->tracks.size() >= bandedTracks &&
           view.type() <= QTransform::TxShear && m_vectorPen.color().alpha() == 255 &&
           (!m_showTrail || m_trailPen.color().alpha() == 255);
}

std::pair<size_t, size_t> GeoTrackDisplay::framePart(int part) const
{
    return {m_frameCount * size_t(part) / size_t(m_frameParts),
            m_frameCount * size_t(part + 1) / size_t(m_frameParts)};
}

void GeoTrackDisplay::resolveSymbol(int key)
{
    ResolvedSymbol& symbol = m_resolved[size_t(key)];
    symbol.image = symbolImage(key, symbol.offset, 1);
    symbol.height = symbol.image ? symbol.image->height() : 0;
    symbol.done = true;
}

void GeoTrackDisplay::placeFrameSymbol(size_t i)
{
    TrackFrameItem& item = m_frame.items[i];
    const ResolvedSymbol& symbol = m_resolved[size_t(m_frameSymbolKeys[i])];
    item.symbol = symbol.image;
    if (item.symbol) {
        item.symbolOffset = symbol.offset;
        item.symbolTop = item.symbolOrigin.y() + item.symbolOffset.y();
        item.symbolBottom = item.symbolTop + symbol.height;
    }
}

void GeoTrackDisplay::noteFrameLeft(int part, size_t i)
{
    const TrackFrameItem& item = m_frame.items[i];
    if (!m_knownSymbols[size_t(m_frameSymbolKeys[i])] || (item.leader && !item.label))
        m_partsLeft[size_t(part)] = 1;
}

void GeoTrackDisplay::startItems(const QRectF& cull, const QTransform& view, const QSize& window)
{
    const bool detail = m_resolution <= detailResolution;
    const bool labels = m_showLabel && detail && anyLabelItem();
    m_frame.view = view;
    m_frame.trailPixel = m_trailPen.color().rgba64().toArgb32();
    m_frame.trailWidth = m_trailPen.width();
    m_frame.vectorPixel = m_vectorPen.color().rgba64().toArgb32();
    m_frame.vectorWidth = m_vectorPen.widthF();

    // An item for every track, empty for those outside the window: the threads
    // cull the tracks, each its own run of them.
    m_frameCount = size_t(m_snapshot->tracks.size());
    if (m_frameCount == 0)
        return;
    const size_t count = m_frameCount;
    m_frameTracks.resize(count);
    m_frame.items.resize(count);
    m_frame.rows.resize(count);
    m_frameSymbolKeys.resize(count);
    // Trail dots as window pixels, a run of them for each item, where they fit
    // in 16 bits; else the bands map them.
    constexpr int widest = std::numeric_limits<qint16>::max();
    const bool dots =
        m_showTrail && detail && window.width() <= widest && window.height() <= widest;
    m_frame.dotWindow = dots ? window : QSize();
    if (dots) {
        if (view != m_keptDotsView || window != m_keptDotsWindow ||
            m_trailPen.width() != m_keptDotsPen || m_trailDots != m_keptDotsLength) {
            m_keptDots.clear();
            m_keptDotsView = view;
            m_keptDotsWindow = window;
            m_keptDotsPen = m_trailPen.width();
            m_keptDotsLength = m_trailDots;
        }
        m_frame.dots.resize(count * size_t(m_trailDots));
        m_keptDots.resize(count);
    } else {
        // Trails not drawn hold no points of gone tracks.
        m_keptDots.clear();
    }

    // The symbol images known before the threads start are placed by them; the
    // others are made afterwards, each key looked up once.
    m_resolved.fill(ResolvedSymbol());
    for (int symbol = 0; symbol < SymbolCount; ++symbol)
        resolveSymbol(360 + symbol);
    if (m_targetTypeSymbol && turnedAircraftKept(1)) {
        // As symbolImage finds them, without looking the icon up for each.
        const QPoint offset(-m_turnedAircraftHalf, -m_turnedAircraftHalf);
        for (int key = 0; key < 360; ++key) {
            const QImage& turned = m_turnedAircraft[size_t(key)];
            if (!turned.isNull())
                m_resolved[size_t(key)] = {&turned, offset, turned.height(), true};
        }
    }
    for (size_t key = 0; key < m_knownSymbols.size(); ++key)
        m_knownSymbols[key] = m_resolved[key].done;
    // Several runs of tracks per thread, so that a thread slowed by others'
    // work leaves its last runs to the rest; short ones, for a thread that
    // starts late, or slowly, finds most of them taken.
    const int workers = BandWorkers::workers();
    m_frameParts = int(std::min(count, size_t(workers) * 8));
    const int parts = m_frameParts;

    if (labels) {
        m_frameLabels.assign(count, nullptr);
        bindWorkspaces(m_workspaces.front()->source, workers);
    }

    m_partLines.resize(size_t(parts));
    m_frameNewlyDrawn = 0;
    // Label entries are looked up on all threads; a track without one yet
    // leaves its label for later.
    m_frameMissing = false;
    // Runs of items a symbol still to be made or a label drawn over the bands
    // leaves for the serial pass after the threads.
    m_partsLeft.assign(size_t(parts), 0);
    m_itemJob = [this, cull, view, detail, labels](int part, int worker) {
        const auto [from, to] = framePart(part);
        const QList<SnapshotTrack>& tracks = m_snapshot->tracks;
        std::vector<QLineF>& lines = m_partLines[size_t(part)];
        lines.clear();
        // Each item keeps a pointer into its part's lines: they must not move.
        lines.reserve((to - from) * size_t(m_vectorRange));
        LabelWorkspace* ws = labels ? m_workspaces[size_t(worker)].get() : nullptr;
        if (ws)
            ws->claim();
        int drawn = 0;
        bool without = false;
        for (size_t i = from; i < to; ++i) {
            const SnapshotTrack& track = tracks[qsizetype(i)];
            if (!track.mapPointValid || !cull.contains(track.mapPoint)) {
                m_frameTracks[i] = nullptr;
                m_frame.items[i] = TrackFrameItem();
                m_frame.rows[i] = TrackFrameRows();
                continue;
            }
            m_frameTracks[i] = &track;
            buildFrameItem(i, detail, view, lines, ws, drawn, without);
            if (m_knownSymbols[size_t(m_frameSymbolKeys[i])]) {
                placeFrameSymbol(i);
                m_frame.measure(i);
            }
            noteFrameLeft(part, i);
        }
        // The workspace's painter stays open for its thread's next parts: the
        // paint ends it.
        m_frameNewlyDrawn += drawn;
        if (without)
            m_frameMissing = true;
    };
    m_bandWorkers.start(parts, m_itemJob);
}

void GeoTrackDisplay::finishBands(QPainter* painter, const QTransform& view)
{
    m_bandWorkers.finish();
    m_frame.hints = painter->renderHints();
    if (m_frameCount == 0)
        return;
    const size_t count = m_frameCount;
    const int parts = m_frameParts;
    if (m_frameMissing) {
        // New entries are made here, which moves the others: all are looked
        // up again, and the new labels placed on all threads.
        m_frameNewLabels.assign(count, 0);
        for (size_t i = 0; i < count; ++i) {
            if (m_frameTracks[i] && !m_frameLabels[i]) {
                m_labelCache[m_frameTracks[i]->serial];
                m_frameNewLabels[i] = 1;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            if (!m_frameTracks[i])
                continue;
            LabelCacheEntry& entry = m_labelCache[m_frameTracks[i]->serial];
            m_frameLabels[i] = &entry;
            if (m_frame.items[i].label) {
                m_frame.items[i].label = &entry.image;
                m_frame.items[i].labelBlit = FrameBlit();
                m_frame.measure(i);
            }
        }
        m_bandWorkers.run(parts, [&](int part, int worker) {
            const auto [from, to] = framePart(part);
            LabelWorkspace& ws = *m_workspaces[size_t(worker)];
            ws.claim();
            int drawn = 0;
            for (size_t i = from; i < to; ++i) {
                if (m_frameNewLabels[i]) {
                    placeFrameLabel(i, ws, drawn);
                    m_frame.measure(i); // again, with its label
                    noteFrameLeft(part, i);
                }
            }
            m_frameNewlyDrawn += drawn;
        });
    }
    m_workspaces.front()->claim();
    m_labelImagesDrawn += m_frameNewlyDrawn;

    QVarLengthArray<const SnapshotTrack*, 4> unkept;
    for (int part = 0; part < parts; ++part) {
        if (!m_partsLeft[size_t(part)])
            continue;
        const auto [from, to] = framePart(part);
        for (size_t i = from; i < to; ++i) {
            if (!m_frameTracks[i])
                continue;
            const TrackFrameItem& item = m_frame.items[i];
            const int key = m_frameSymbolKeys[i];
            if (!m_knownSymbols[size_t(key)]) {
                if (!m_resolved[size_t(key)].done)
                    resolveSymbol(key);
                placeFrameSymbol(i);
                m_frame.measure(i);
            }
            if (item.leader && !item.label)
                unkept.append(m_frameTracks[i]);
        }
    }
    paintTrackFrame(*m_directTarget, m_frame, m_bandWorkers);
    // Labels too large to keep as images are drawn over the bands.
    for (const SnapshotTrack* track : unkept) {
        const QPointF at = view.map(track->mapPoint);
        painter->setTransform(QTransform::fromTranslate(at.x(), at.y()));
        paintLabel(painter, *track);
    }
    // The items stay for the next frame, which writes every one of them before
    // it is read: a fresh vector would cost a pass over them all.
    painter->setTransform(view);
}

void GeoTrackDisplay::buildFrameItem(size_t i, bool detail, const QTransform& view,
                                     std::vector<QLineF>& lines, LabelWorkspace* ws,
                                     int& newlyDrawn, bool& withoutEntry)
{
    const SnapshotTrack& track = *m_frameTracks[i];
    TrackFrameItem& item = m_frame.items[i];
    item = TrackFrameItem();
    if (m_showTrail && detail && !track.trailDots.isEmpty()) {
        item.trail = track.trailDots.constData();
        item.trailDots = std::min<qsizetype>(track.trailDots.size(), m_trailDots);
        // The rows the trail reaches, so that the bands skip trails outside them.
        if (m_frame.dotWindow.isValid()) {
            TrailDot* dots = m_frame.dots.data() + i * size_t(m_trailDots);
            KeptDots& kept = m_keptDots[i];
            if (kept.trail.constData() != track.trailDots.constData() ||
                kept.trail.size() != track.trailDots.size()) {
                kept.count =
                    windowDots(item.trail, item.trailDots, view, m_trailPen.width(),
                               m_frame.dotWindow, dots, kept.top, kept.bottom, kept.inRowOrder);
                kept.trail = track.trailDots;
            }
            item.dots = dots;
            item.dotCount = kept.count;
            item.trailTop = kept.top;
            item.trailBottom = kept.bottom;
            item.dotsInRowOrder = kept.inRowOrder;
        } else {
            item.trailTop = std::numeric_limits<double>::max();
            item.trailBottom = -item.trailTop;
            for (qsizetype k = 0; k < item.trailDots; ++k) {
                const QPointF& d = item.trail[k];
                const double y = view.m12() * d.x() + view.m22() * d.y() + view.dy();
                item.trailTop = std::min(item.trailTop, y);
                item.trailBottom = std::max(item.trailBottom, y);
            }
        }
    }
    const QPointF at = view.map(track.mapPoint);
    item.at = at;
    const bool heading = track.headingValid && std::isfinite(track.heading);
    if (m_showVector && detail && heading) {
        const size_t first = lines.size();
        double angle = 0;
        if (vectorLines(track, view, lines, angle)) {
            item.lines = lines.data() + first;
            item.lineCount = qsizetype(lines.size() - first);
            item.linesTop = item.linesBottom = at.y();
            // Into window pixels: the bands draw all vectors unturned.
            const QTransform turn = QTransform::fromTranslate(at.x(), at.y()).rotate(angle);
            for (size_t k = first; k < lines.size(); ++k) {
                QLineF& l = lines[k];
                l = turn.map(l);
                item.linesTop = std::min({item.linesTop, l.y1(), l.y2()});
                item.linesBottom = std::max({item.linesBottom, l.y1(), l.y2()});
            }
        }
    }
    if (ws) {
        // Only looked up: no entry is made or moved while the threads work.
        const auto entry = std::as_const(m_labelCache).constFind(track.serial);
        if (entry == m_labelCache.cend()) {
            withoutEntry = true;
        } else {
            m_frameLabels[i] = const_cast<LabelCacheEntry*>(&*entry);
            placeFrameLabel(i, *ws, newlyDrawn);
        }
    }
    item.symbolOrigin = at;
    m_frameSymbolKeys[i] = symbolKey(track, item.symbolOrigin, heading);
}

void GeoTrackDisplay::placeFrameLabel(size_t i, LabelWorkspace& ws, int& newlyDrawn)
{
    TrackFrameItem& item = m_frame.items[i];
    QRect r;
    const QImage* image = nullptr;
    bool counted = false;
    if (!placeLabel(*m_frameLabels[i], *m_frameTracks[i], 1, ws, r, image, counted))
        return;
    if (!counted)
        ++newlyDrawn;
    if (image) {
        item.label = image;
        const LabelCacheEntry& entry = *m_frameLabels[i];
        if (entry.imageSize.width() <= FrameBlit::largest &&
            entry.imageSize.height() <= FrameBlit::largest && entry.imageStride <= INT_MAX)
            item.labelBlit = {entry.imageBits, int(entry.imageStride),
                              quint16(entry.imageSize.width()), quint16(entry.imageSize.height())};
        const int p = m_showBackground ? m_labelPadding : 0;
        // Whole pixels, where a fill of the box would have snapped to.
        const QPointF corner = item.at + QPointF(r.left() - p, r.top() - p);
        item.labelAt = QPoint(int(std::floor(corner.x() + 0.5)), int(std::floor(corner.y() + 0.5)));
        item.labelBottom = item.labelAt.y() + m_frameLabels[i]->imageSize.height();
    }
    item.leader = true;
    item.leaderEnd = leaderEnd(r);
}

void GeoTrackDisplay::paintTrack(QPainter* painter, const SnapshotTrack& track,
                                 const QTransform& view, double pixelRatio)
{
    const bool detail = m_resolution <= detailResolution;

    if (m_showTrail && detail && !track.trailDots.isEmpty())
        paintTrail(painter, track, view);

    // From here on: window pixels around the track, unrotated and unscaled.
    const QPointF at = view.map(track.mapPoint);
    const QTransform local = QTransform::fromTranslate(at.x(), at.y());

    const bool heading = track.headingValid && std::isfinite(track.heading);
    if (m_showVector && detail && heading)
        paintVector(painter, track, view, at);

    painter->setTransform(local);
    if (m_showLabel && detail && anyLabelItem())
        paintLabel(painter, track);

    paintSymbol(painter, track, at, heading, pixelRatio);
}

int GeoTrackDisplay::symbolKey(const SnapshotTrack& track, QPointF& origin, bool heading) const
{
    if (m_targetTypeSymbol && heading) {
        // Whole pixels keep the blit a plain copy; the symbol moves by at most half a pixel.
        origin = QPointF(std::floor(origin.x() + 0.5), std::floor(origin.y() + 0.5));
        const int index = int(std::lround(std::fmod(track.heading + m_rotation, 360.0)));
        return (index % 360 + 360) % 360;
    }
    static constexpr Symbol bySensorType[] = {Unknown,  Psr,  Ssr,  PsrSsr, ModeS,
                                              PsrModeS, Adsb, Mlat, Smr};
    return 360 + (track.sensorType >= 1 && track.sensorType <= 8 ? bySensorType[track.sensorType]
                                                                 : Unknown);
}

const QImage* GeoTrackDisplay::symbolImage(int key, QPoint& offset, double pixelRatio)
{
    if (key < 360) {
        const QImage& turned = turnedAircraft(key, pixelRatio);
        if (turned.isNull())
            return nullptr;
        offset = QPoint(-m_turnedAircraftHalf, -m_turnedAircraftHalf);
        return &turned;
    }
    const int symbol = key - 360;
    QImage& image = m_frameSymbols[symbol];
    if (image.isNull()) {
        const QPixmap& pixmap = m_symbols[size_t(symbol)].pixmap(pixelRatio);
        if (pixmap.isNull())
            return nullptr;
        image = pixmap.toImage();
    }
    const QSize size = m_symbols[size_t(symbol)].size();
    offset = QPoint(-(size.width() / 2), -(size.height() / 2));
    return &image;
}

void GeoTrackDisplay::paintSymbol(QPainter* painter, const SnapshotTrack& track, const QPointF& at,
                                  bool heading, double pixelRatio)
{
    QPointF origin = at;
    QPoint offset;
    const QImage* image = symbolImage(symbolKey(track, origin, heading), offset, pixelRatio);
    if (!image)
        return;
    painter->setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    painter->drawImage(offset, *image);
}

bool GeoTrackDisplay::turnedAircraftKept(double pixelRatio)
{
    const QPixmap& source = m_symbols[Aircraft].pixmap(pixelRatio);
    return !source.isNull() && source.cacheKey() == m_turnedAircraftSource &&
           m_turnedAircraft.size() == 360;
}

const QImage& GeoTrackDisplay::turnedAircraft(int index, double pixelRatio)
{
    SymbolIcon& icon = m_symbols[Aircraft];
    const QPixmap& source = icon.pixmap(pixelRatio);
    const qint64 key = source.isNull() ? 0 : source.cacheKey();
    if (key != m_turnedAircraftSource || m_turnedAircraft.empty()) {
        m_turnedAircraft.assign(360, QImage());
        m_turnedAircraftSource = key;
        const QSize size = icon.size();
        const int w = size.width() - size.width() / 2;
        const int h = size.height() - size.height() / 2;
        // Room for the farthest corner in any direction and the smoothing's fringe.
        m_turnedAircraftHalf = int(std::ceil(std::hypot(w, h))) + 1;
    }
    static const QImage none;
    if (key == 0)
        return none;

    QImage& turned = m_turnedAircraft[size_t(index)];
    if (turned.isNull()) {
        // Drawn exactly as an untouched symbol would be: the icon's pixmap turned
        // about the same pivot with smooth transformation, onto transparency.
        const int half = m_turnedAircraftHalf;
        const int pixels = int(std::ceil(2 * half * pixelRatio));
        QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        result.setDevicePixelRatio(pixelRatio);
        result.fill(Qt::transparent);
        QPainter p(&result);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.translate(half, half);
        p.rotate(index);
        p.drawPixmap(QPoint(-(icon.size().width() / 2), -(icon.size().height() / 2)), source);
        p.end();
        turned = result;
    }
    return turned;
}

void GeoTrackDisplay::paintTrail(QPainter* painter, const SnapshotTrack& track,
                                 const QTransform& view)
{
    const qsizetype n = std::min<qsizetype>(track.trailDots.size(), m_trailDots);
    const bool opaque = m_trailPen.color().alpha() == 255;
    if (opaque && m_directTarget) {
        QImage& image = *m_directTarget;
        // constBits: the buffer the painter writes; bits() could detach from it.
        writeTrailDots(const_cast<uchar*>(image.constBits()), image.bytesPerLine(), image.width(),
                       0, image.height(), track.trailDots.constData(), n, view,
                       m_trailPen.color().rgba64().toArgb32(), m_trailPen.width());
        return;
    }
    const int width = m_trailPen.width();
    const QRect window = painter->window().adjusted(-width, -width, width, width);
    painter->setTransform(QTransform());
    if (!opaque) {
        // Overlapping translucent dots blend as the pen blends them.
        m_trailBuffer.clear();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF p = view.map(track.trailDots[i]);
            if (nearWindow(p))
                m_trailBuffer.append(p);
        }
        painter->setPen(m_trailPen);
        painter->drawPoints(m_trailBuffer.constData(), int(m_trailBuffer.size()));
        return;
    }
    m_trailRects.clear();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p = view.map(track.trailDots[i]);
        if (nearWindow(p) && window.contains(p.toPoint()))
            m_trailRects.append(trailDot(p, width));
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_trailPen.color());
    painter->drawRects(m_trailRects.constData(), int(m_trailRects.size()));
    painter->setBrush(Qt::NoBrush);
}

void GeoTrackDisplay::paintVector(QPainter* painter, const SnapshotTrack& track,
                                  const QTransform& view, const QPointF& at)
{
    m_vectorBuffer.clear();
    double angle = 0;
    if (!vectorLines(track, view, m_vectorBuffer, angle))
        return;
    painter->setTransform(QTransform::fromTranslate(at.x(), at.y()).rotate(angle));
    painter->setPen(m_vectorPen);
    painter->drawLines(m_vectorBuffer.data(), int(m_vectorBuffer.size()));
}

bool GeoTrackDisplay::vectorLines(const SnapshotTrack& track, const QTransform& view,
                                  std::vector<QLineF>& lines, double& turn) const
{
    double metres = 0; // on the ground
    if (m_vectorTimeMode) {
        if (track.groundSpeedValid && track.groundSpeed > 0)
            metres = track.groundSpeed * m_vectorRange / 60 * metresPerNauticalMile;
    } else {
        metres = m_vectorRange * metresPerNauticalMile;
    }
    double length = metres / m_resolution;
    double angle = track.heading + m_rotation;
    // The projection stretches ground distances (Mercator by 1/cos(latitude)):
    // the vector ends where the track will be, projected.
    if (m_projector && track.positionValid && track.position.isValid() && length >= 1 &&
        std::isfinite(length)) {
        const QGeoCoordinate& from = track.position;
        const QGeoCoordinate to = from.atDistanceAndAzimuth(metres, track.heading);
        double toLongitude = to.longitude();
        if (toLongitude - from.longitude() > 180) // across the date line: the plane does not wrap
            toLongitude -= 360;
        else if (toLongitude - from.longitude() < -180)
            toLongitude += 360;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (to.isValid() && m_projector->forward(x0, y0, from.latitude(), from.longitude()) &&
            m_projector->forward(x1, y1, to.latitude(), toLongitude)) {
            const QPointF tip = view.map(QPointF(x1, y1)) - view.map(QPointF(x0, y0));
            length = std::hypot(tip.x(), tip.y());
            angle = std::atan2(tip.x(), -tip.y()) * 180 / M_PI;
        }
    }
    if (!(length >= 1) || !std::isfinite(length))
        return false;

    // A vector longer than any window is cut where no pixel can show the rest.
    // Ticks mark each minute or nautical mile: the range divides the vector evenly.
    lines.push_back(QLineF(0, 0, 0, -std::min(length, farPixels)));
    if (m_showVectorTicks) {
        for (int i = 1; i < m_vectorRange; ++i) {
            const double y = -i * length / m_vectorRange;
            if (y < -farPixels)
                break;
            lines.push_back(QLineF(-2, y, 2, y));
        }
    }
    turn = angle;
    return true;
}

void GeoTrackDisplay::prepareLabel(LabelCacheEntry& entry, const SnapshotTrack& t,
                                   LabelWorkspace& ws) const
{
    // Compared in place: most labels stay the same from one paint to the next.
    // A new entry never matches: its settings generation is 0.
    if (entry.source.settings == m_labelSettings && labelValues(entry.source) == labelValues(t))
        return;
    entry.source.settings = m_labelSettings;
    labelValues(entry.source) = labelValues(t);

    // Usually one line changes (a level or a speed): only that line is laid out
    // again, and the lists keep their storage.
    QString(&buffer)[maxLabelLines] = ws.lineBuffer;
    const int count = buildLabelLines(t, buffer);
    const qsizetype previousCount = entry.lines.size();
    const bool hasAlert = m_showAlertIndicator && !t.alertText.isEmpty();
    quint32 changed = 0;
    for (int i = 0; i < count && i < previousCount; ++i) {
        if (entry.lines[i] != buffer[i] || entry.texts[i].alert != (i == 0 && hasAlert))
            changed |= 1u << i;
    }
    if (changed == 0 && count == previousCount)
        return;
    if (count == previousCount && !entry.imageSize.isEmpty()) {
        // The image rows the changed lines are drawn into are seldom in any
        // cache by now: fetched while the lines are laid out.
        const int p = m_showBackground ? m_labelPadding : 0;
        const uchar* const bits = entry.imageBits;
        const qsizetype stride = entry.imageStride;
        const qsizetype rowBytes = qsizetype(entry.imageSize.width()) * sizeof(QRgb);
        for (int i = 0; i < count && i < 32; ++i) {
            if (!(changed & 1u << i))
                continue;
            const int height = entry.imageSize.height();
            const auto [from, to] = lineRows(entry.texts, i, p, entry.imageRatio, height);
            // Within the image even when the padding changed since it was drawn.
            for (int y = std::max(from, 0); y < std::min(to, height); ++y)
                for (qsizetype x = 0; x < rowBytes; x += 64)
                    __builtin_prefetch(bits + y * stride + x, 1);
        }
    }

    if (count != previousCount) {
        entry.lines.resize(count);
        entry.texts.resize(count);
    }
    double width = 0;
    for (int i = 0; i < count; ++i) {
        LabelLine& line = entry.texts[i];
        const QString& text = buffer[i];
        if (i >= previousCount || entry.lines[i] != text) {
            changed |= 1u << i;
            // A copy of its own: the buffer keeps its storage for the next label.
            entry.lines[i] = QString(text.constData(), text.size());
            line.width = ws.text(i, entry.lines[i]).boundingRect().width();
        }
        line.alert = i == 0 && hasAlert;
        line.y = i * m_labelLineSpacing;
        width = std::max(width, line.width);
    }

    const QSize previousSize = entry.size;
    entry.size = count == 0
                     ? QSize()
                     : QSize(int(std::ceil(width)),
                             int(std::ceil((count - 1) * m_labelLineSpacing + m_labelFontHeight)));
    // A new size moves every line in the image; otherwise only changed lines are redrawn.
    if (entry.size != previousSize || count != previousCount)
        entry.changedLines = ~0u;
    else
        entry.changedLines |= changed;
}

void GeoTrackDisplay::drawLabelLines(QPainter* painter, const LabelCacheEntry& label,
                                     const QPen& textPen, QPointF topLeft, int first, int last,
                                     LabelWorkspace& ws) const
{
    for (int i = first; i <= last; ++i) {
        const LabelLine& line = label.texts[i];
        painter->setPen(line.alert ? m_alertPen : textPen);
        ws.text(i, label.lines[i]).draw(painter, topLeft + QPointF(0, line.y));
    }
}

// The label drawn into its image at the device's pixel ratio: background, then
// the lines. Drawn again whole when its size, colours, selection or ratio
// changed; otherwise only the rows of lines whose text changed. Drawing goes
// through one scratch image, so label images are plain pixels without a paint
// engine of their own; its painter stays open for all labels of a paint.
const QImage& GeoTrackDisplay::labelImage(LabelCacheEntry& label, bool selected, double pixelRatio,
                                          LabelWorkspace& ws) const
{
    const int p = m_showBackground ? m_labelPadding : 0;
    const QSize pixels(int(std::ceil((label.size.width() + 2 * p) * pixelRatio)),
                       int(std::ceil((label.size.height() + p) * pixelRatio)));
    // The image's size and ratio as kept with the label: most labels are only
    // checked, and their images' data is not touched.
    const bool whole = label.imageSize.isEmpty() || label.imageSize != pixels ||
                       label.imageRatio != pixelRatio || label.changedLines == ~0u ||
                       label.imageStyle != m_labelStyle || label.imageSelected != selected;
    if (!whole && label.changedLines == 0)
        return label.image;
    const quint32 changed = label.changedLines;
    label.changedLines = 0;
    label.imageStyle = m_labelStyle;
    label.imageSelected = selected;
    label.imageSize = QSize();
    if (qint64(pixels.width()) * pixels.height() > maxLabelImagePixels) {
        label.image = QImage();
        return label.image;
    }
    if (label.image.size() != pixels)
        label.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (label.image.isNull() || !beginLabelScratch(pixels, pixelRatio, ws)) {
        label.image = QImage();
        return label.image;
    }
    label.image.setDevicePixelRatio(pixelRatio);
    label.imageSize = pixels;
    label.imageRatio = pixelRatio;

    if (ws.fillRow.size() < size_t(pixels.width()) || ws.fillRow.front() != m_labelFillPixel)
        ws.fillRow.assign(std::max(ws.fillRow.size(), size_t(pixels.width())), m_labelFillPixel);
    const quint32* const fill = ws.fillRow.data();
    const QPen& textPen = selected ? m_selectedPen : m_labelPen;
    // constBits: the buffer the scratch's painter writes; bits() could detach from it.
    uchar* const scratch = const_cast<uchar*>(ws.scratch.constBits());
    const qsizetype scratchStride = ws.scratch.bytesPerLine();
    uchar* const image = label.image.bits();
    const qsizetype imageStride = label.image.bytesPerLine();
    label.imageBits = image;
    label.imageStride = imageStride;
    const QTransform toPixels = QTransform::fromScale(1 / pixelRatio, 1 / pixelRatio);
    // Fills the device rows [top, bottom) with the background, draws the lines
    // first … last clipped to them and copies the rows into the label's image.
    auto clipTo = [&](int top, int bottom) {
        ws.painter.setTransform(toPixels);
        ws.painter.setClipRect(QRect(0, top, pixels.width(), bottom - top));
        ws.painter.resetTransform();
    };
    auto drawRows = [&](int top, int bottom, int first, int last) {
        for (int y = top; y < bottom; ++y)
            std::memcpy(scratch + y * scratchStride, fill, size_t(pixels.width()) * sizeof(QRgb));
        clipTo(top, bottom);
        drawLabelLines(&ws.painter, label, textPen, QPointF(p, p), first, last, ws);
        for (int y = top; y < bottom; ++y)
            std::memcpy(image + y * imageStride, scratch + y * scratchStride,
                        size_t(pixels.width()) * sizeof(QRgb));
    };

    const int last = int(label.texts.size()) - 1;
    if (whole) {
        label.aboveLine = -1;
        drawRows(0, pixels.height(), 0, last);
        return label.image;
    }
    auto top = [&](int i) {
        return lineRows(label.texts, i, p, pixelRatio, pixels.height()).first;
    };
    auto bottom = [&](int i) {
        return lineRows(label.texts, i, p, pixelRatio, pixels.height()).second;
    };
    const int keptAbove = label.aboveLine;
    label.aboveLine = -1;
    for (int i = 0; i <= last && i < 32; ++i) {
        if (!(changed & (1u << i)))
            continue;
        // Neighbours sharing a pixel row with the changed line are drawn into it too.
        int first = i, end = i;
        while (first > 0 && bottom(first - 1) > top(i))
            --first;
        while (end < last && top(end + 1) < bottom(i))
            ++end;
        const int from = top(i), to = bottom(i);
        if (first == i || changed != 1u << i || to - from > 64) {
            drawRows(from, to, first, end);
            continue;
        }
        // The one changed line below a neighbour: the rows as the lines above
        // left them are put back when kept, else drawn and kept.
        const size_t bytes = size_t(pixels.width()) * sizeof(QRgb);
        if (keptAbove == i) {
            const quint32* kept = label.aboveRows.data();
            for (int y = from; y < to; ++y) {
                const bool plain = label.aboveFill >> (y - from) & 1;
                std::memcpy(scratch + y * scratchStride, plain ? fill : kept, bytes);
                if (!plain)
                    kept += pixels.width();
            }
            clipTo(from, to);
        } else {
            for (int y = from; y < to; ++y)
                std::memcpy(scratch + y * scratchStride, fill, bytes);
            clipTo(from, to);
            drawLabelLines(&ws.painter, label, textPen, QPointF(p, p), first, i - 1, ws);
            label.aboveFill = 0;
            label.aboveRows.clear();
            for (int y = from; y < to; ++y) {
                const uchar* row = scratch + y * scratchStride;
                if (std::memcmp(row, fill, bytes) == 0) {
                    label.aboveFill |= quint64(1) << (y - from);
                } else {
                    const auto* pixelsOfRow = reinterpret_cast<const quint32*>(row);
                    label.aboveRows.insert(label.aboveRows.end(), pixelsOfRow,
                                           pixelsOfRow + pixels.width());
                }
            }
        }
        label.aboveLine = i;
        drawLabelLines(&ws.painter, label, textPen, QPointF(p, p), i, end, ws);
        for (int y = from; y < to; ++y)
            std::memcpy(image + y * imageStride, scratch + y * scratchStride, bytes);
    }
    return label.image;
}

bool GeoTrackDisplay::beginLabelScratch(QSize pixels, double pixelRatio, LabelWorkspace& ws) const
{
    QImage& scratch = ws.scratch;
    if (scratch.width() < pixels.width() || scratch.height() < pixels.height() ||
        scratch.devicePixelRatio() != pixelRatio) {
        if (ws.painter.isActive())
            ws.painter.end();
        scratch = QImage(pixels.expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(pixelRatio);
    }
    if (scratch.isNull())
        return false;
    if (!ws.painter.isActive()) {
        if (!ws.painter.begin(&scratch))
            return false;
        ws.painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return true;
}

void GeoTrackDisplay::updateLabelFill()
{
    if (m_labelFillStyle == m_labelStyle)
        return;
    // Taken from a fill rather than computed: the raster engine rounds the
    // premultiplied colour its own way.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, 1, 1),
                     m_showBackground ? m_labelBackgroundColor : QColor(Qt::transparent));
    painter.end();
    m_labelFillPixel = *reinterpret_cast<const quint32*>(probe.constScanLine(0));
    m_labelFillStyle = m_labelStyle;
}

void GeoTrackDisplay::releaseHiddenLabelImages()
{
    // Labels not drawn in this paint give their images up: image memory follows
    // what is on screen, not the snapshot.
    if (m_labelImagesDrawn < m_labelCache.size()) {
        for (LabelCacheEntry& entry : m_labelCache)
            if (entry.lastPaint != m_labelPaint && !entry.image.isNull()) {
                entry.image = QImage();
                entry.imageSize = QSize();
                entry.aboveLine = -1;
                entry.aboveRows = {};
            }
    }
    ++m_labelPaint;
    m_labelImagesDrawn = 0;
}

bool GeoTrackDisplay::placeLabel(LabelCacheEntry& label, const SnapshotTrack& track,
                                 double pixelRatio, LabelWorkspace& ws, QRect& rect,
                                 const QImage*& image, bool& counted) const
{
    prepareLabel(label, track, ws);
    image = nullptr;
    if (label.texts.isEmpty())
        return false;
    const QPoint offset = labelOffsetFor(track.serial);
    rect = QRect(offset.x(), -offset.y(), label.size.width(), label.size.height());
    const bool selected = m_selectedTrackId != 0 && m_selectedTrackId == track.serial;
    counted = label.lastPaint == m_labelPaint;
    label.lastPaint = m_labelPaint;
    const QImage& kept = labelImage(label, selected, pixelRatio, ws);
    if (!kept.isNull())
        image = &kept;
    label.rect = rect;
    label.rectPaint = m_rectPaint;
    return true;
}

QPoint GeoTrackDisplay::leaderEnd(const QRect& r) const
{
    // The leader meets the box 4 pixels below its top, on the side facing the track.
    const int p = m_showBackground ? m_labelPadding : 0;
    const int x = r.left() + r.right() > -2 ? r.left() - p : r.right() + p;
    return QPoint(x, r.top() - p + 4);
}

void GeoTrackDisplay::paintLabel(QPainter* painter, const SnapshotTrack& track)
{
    QRect r;
    const QImage* image = nullptr;
    bool counted = false;
    const double pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    LabelCacheEntry& label = m_labelCache[track.serial];
    if (!placeLabel(label, track, pixelRatio, *m_workspaces.front(), r, image, counted))
        return;
    if (!counted)
        ++m_labelImagesDrawn;

    const int p = m_showBackground ? m_labelPadding : 0;
    const bool selected = m_selectedTrackId != 0 && m_selectedTrackId == track.serial;
    if (image) {
        // Blitted pixel for pixel at whole device pixels, where a fill of the box
        // would have snapped to.
        const QTransform local = painter->transform();
        const QPointF corner = local.map(QPointF(r.left() - p, r.top() - p)) * pixelRatio;
        const QPointF snapped(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5));
        painter->setTransform(QTransform());
        painter->drawImage(snapped / pixelRatio, *image);
        painter->setTransform(local);
    } else {
        if (m_showBackground)
            painter->fillRect(
                QRect(QPoint(r.left() - p, r.top() - p), QPoint(r.right() + p, r.bottom())),
                m_labelBackgroundColor);
        drawLabelLines(painter, label, selected ? m_selectedPen : m_labelPen, r.topLeft(), 0,
                       int(label.texts.size()) - 1, *m_workspaces.front());
    }

    painter->setPen(m_vectorPen);
    painter->drawLine(QPoint(0, 0), leaderEnd(r));
}

// Map layer contract ------------------------------------------------------------

void GeoTrackDisplay::paintLayer(QPainter* painter, const MapView&)
{
    paint(painter);
}
