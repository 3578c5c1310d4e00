/*
 * Draws the open map through a GeoMapDisplay and lays a highlight over one element of it.
 * setMapData() has the display build a static map, which m_builtMap keeps for highlighting and
 * fitting. The highlight is stored as group, kind and row, not as a pointer, and findElement()
 * looks the element up anew at each paint, so it outlives a rebuild of the map. That lookup counts
 * through the document, so setDocument() has to come first and the document has to match the built
 * map. PreviewWidget puts a clickable banner above the canvas and asks its owner for a style sheet
 * through a signal.
 */
#include "previewcanvas.h"

#include "geoelement.h"
#include "geomapdisplay.h"
#include "geostaticmap.h"
#include "geostyle.h"
#include "projector.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kLight(240, 240, 240);
const QColor kDark(26, 26, 26);
const QColor kHighlight(255, 140, 0);

} // namespace

// The display gets the projector's address, so m_projector has to be declared before m_display in
// the class.
PreviewCanvas::PreviewCanvas(QWidget* parent)
    : GeoWidget(parent), m_projector(std::make_unique<MercatorProjector>()),
      m_display(new GeoMapDisplay(m_projector.get(), this))
{
    setMapDisplay(m_display);
    m_display->setStaticSymbolSize(QSize(24, 24));
    m_display->setBackgroundColor(kLight);
}

// As a child of the canvas the display would otherwise live until the QObject base is destroyed,
// which is after m_projector has been freed.
PreviewCanvas::~PreviewCanvas()
{
    // The display holds the projector by plain pointer: it goes first.
    delete m_display;
}

// An empty path loads nothing and only redraws.
bool PreviewCanvas::loadStyleSheet(const QString& path)
{
    if (!path.isEmpty() && !m_display->loadStyleSheet(path))
        return false;
    refreshMap(true);
    return true;
}

void PreviewCanvas::setMapData(const MapData& data)
{
    // The previous map is taken out first, or it would stay in the display beside the new one.
    m_display->removeStaticMap(m_builtMap);
    m_builtMap = m_display->addStaticMap(data, true);
    refreshMap(true);
}

void PreviewCanvas::clearMap()
{
    m_display->removeStaticMap(m_builtMap);
    m_builtMap.reset();
    refreshMap(true);
}

void PreviewCanvas::setDarkBackground(bool dark)
{
    m_display->setBackgroundColor(dark ? kDark : kLight);
    refreshMap(true);
}

// Turns a place in the tree into an index of the built map's flat list, which runs group by group,
// then kind by kind, then row by row. If group 0 has 5 elements and group 1 has 2 of its first
// kind, row 2 of the second kind in group 1 is at 5 + 2 + 2 = 9. The upper bound is that of the
// whole list, so the row has to exist within its kind.
GeoElement* PreviewCanvas::findElement(int groupRow, MapElementKind kind, int row) const
{
    if (!m_builtMap || !m_document || groupRow < 0 || groupRow >= m_document->groupCount())
        return nullptr;
    qsizetype position = row;
    for (int g = 0; g < groupRow; ++g)
        for (int k = 0; k < kMapElementKindCount; ++k)
            position += m_document->group(g).elementCount(k);
    // In the element's own group only the kinds before its own are added.
    for (int k = 0; k < int(kind) && k < kMapElementKindCount; ++k)
        position += m_document->group(groupRow).elementCount(k);
    const QList<GeoElement*>& elements = m_builtMap->elements();
    if (row < 0 || position < 0 || position >= elements.size())
        return nullptr;
    return elements.at(position);
}

// The place is stored even when no element is found there, and paintEvent() tries again. The view
// moves only when the element's centre lies outside the widget: in one 800 pixels wide, x = 820
// moves it and x = 790 does not.
void PreviewCanvas::highlightElement(int groupRow, MapElementKind kind, int row)
{
    m_highlightShown = true;
    m_highlightGroup = groupRow;
    m_highlightKind = kind;
    m_highlightRow = row;
    if (GeoElement* element = findElement(groupRow, kind, row)) {
        const QRectF bounds = element->boundingRect();
        const QPointF centre = bounds.topLeft() + QPointF(bounds.width() / 2, bounds.height() / 2);
        const QPointF pixel = fullTransform().map(centre);
        if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() > width() || pixel.y() > height())
            jumpTo(centre.x(), centre.y());
    }
    update();
}

void PreviewCanvas::clearHighlight()
{
    if (!m_highlightShown)
        return;
    m_highlightShown = false;
    update();
}

QRectF PreviewCanvas::highlightRect(GeoElement* element) const
{
    const QTransform toPixels = fullTransform();
    const QRectF bounds = element->boundingRect();
    const QRectF mapped = toPixels.mapRect(bounds);
    // The size is tested after mapping to pixels. Points and lines that are flat in one direction
    // go on to the boxes built around the centre.
    if (mapped.width() > 0 && mapped.height() > 0)
        return mapped.adjusted(-4, -4, 4, 4);
    const QPointF p =
        toPixels.map(bounds.topLeft() + QPointF(bounds.width() / 2, bounds.height() / 2));
    // The box assumes a text centred on the point with its baseline 10 pixels above it, plus a
    // margin of 4. With an ascent of 12 and a descent of 3 it reaches from 26 to 3 pixels above
    // the point.
    if (auto* label = dynamic_cast<GeoLabel*>(element)) {
        const QFontMetricsF metrics(label->style ? label->style->font : QFont());
        const double w = metrics.horizontalAdvance(label->text);
        const double a = metrics.ascent();
        const double d = metrics.descent();
        return QRectF(p.x() - w / 2 - 4, p.y() - 10 - a - 4, w + 8, a + d + 8);
    }
    // Symbols have a fixed pixel size at any zoom. At 24 by 24 the box starts 12 + 4 = 16 pixels
    // left of and above the point and is 32 wide and high.
    if (dynamic_cast<GeoSymbol*>(element)) {
        const QSize size = m_display->staticSymbolSize();
        return QRectF(p.x() - size.width() / 2 - 4, p.y() - size.height() / 2 - 4, size.width() + 8,
                      size.height() + 8);
    }
    return QRectF(p.x() - 7, p.y() - 7, 14, 14);
}

void PreviewCanvas::paintEvent(QPaintEvent* event)
{
    // The map is painted first so that the highlight lies on top of it.
    GeoWidget::paintEvent(event);
    if (!m_highlightShown || !m_builtMap)
        return;
    GeoElement* element = findElement(m_highlightGroup, m_highlightKind, m_highlightRow);
    if (!element)
        return;
    const QRectF r = highlightRect(element);
    QPainter painter(this);
    QColor fill = kHighlight;
    fill.setAlpha(46);
    painter.fillRect(r, fill);
    const QPen pen(QBrush(kHighlight), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    // Without this drawRect() could fill the box again; the see-through fill is already in place.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    painter.setBrush(kHighlight);
    for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        painter.drawRect(QRectF(corner.x() - 3, corner.y() - 3, 6, 6));
}

void PreviewCanvas::fitView()
{
    if (!m_builtMap)
        return;
    QRectF united;
    for (GeoElement* element : m_builtMap->elements()) {
        // Points and flat lines get a size of 2 around their place, so a single point becomes a 2
        // by 2 box. No rectangle is null after that, and united is null only before the first
        // element.
        QRectF r = element->boundingRect();
        if (r.width() <= 0)
            r = QRectF(r.x() - 1, r.y(), r.width() + 2, r.height());
        if (r.height() <= 0)
            r = QRectF(r.x(), r.y() - 1, r.width(), r.height() + 2);
        united = united.isNull() ? r : united.united(r);
    }
    if (united.width() <= 0 || united.height() <= 0)
        return;
    // The tighter direction decides, with a tenth of the widget left free. A 1000 by 1000 drawing
    // in an 800 by 600 widget gives min(0.72, 0.54) = 0.54. The lower limit of 1.0 stops a tiny
    // drawing from being enlarged without bound.
    const double s = std::min(0.9 * width() / std::max(1.0, united.width()),
                              0.9 * height() / std::max(1.0, united.height()));
    // The new transform holds only a scale, which drops rotation and offset, so the move to the
    // centre has to follow it.
    changeViewPort(QTransform::fromScale(s, s));
    jumpTo(united.center().x(), united.center().y());
}

PreviewWidget::PreviewWidget(QWidget* parent)
    : QWidget(parent), m_canvas(new PreviewCanvas(this)), m_banner(new QLabel(this))
{
    m_banner->setObjectName(QStringLiteral("lblStyleBanner"));
    m_banner->setWordWrap(true);
    // The label does not handle its link itself; eventFilter() takes a press anywhere on the
    // banner instead.
    m_banner->setTextInteractionFlags(Qt::NoTextInteraction);
    m_banner->setCursor(Qt::PointingHandCursor);
    m_banner->setStyleSheet(
        QStringLiteral("QLabel { background: #fff3cd; color: black; border: 1px solid #b8860b; "
                       "border-radius: 3px; padding: 6px; }"));
    m_banner->setText(tr("No style sheet loaded. Style classes that are not defined will be "
                         "rendered in black.<br><a href=\"#load\">Click here to load a style "
                         "sheet...</a>"));
    m_banner->hide();
    m_banner->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner, 0);
    layout->addWidget(m_canvas, 1);
    connect(m_banner, &QLabel::linkActivated, this, &PreviewWidget::loadStyleSheetRequested);
}

bool PreviewWidget::loadStyleSheet(const QString& path)
{
    if (!m_canvas->loadStyleSheet(path))
        return false;
    m_banner->hide();
    return true;
}

void PreviewWidget::clearStyleSheet()
{
    m_canvas->refreshMap(true);
    m_banner->show();
}

bool PreviewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_banner && event->type() == QEvent::MouseButtonPress) {
        emit loadStyleSheetRequested();
        // The press is used up here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
