/*
 * Turns the content of a static map into drawing elements in map-plane coordinates. build walks
 * the groups, fetches one shared style for each, and passes every new element through adopt, which
 * copies the map's current priority and zoom range into it and takes ownership. Symbols also go
 * through a cache, so equal ones share an icon.
 */
#include "geostaticmap.h"
#include "geomapdisplay.h"
#include "geoprojection.h"
#include "projector.h"

#include <QFile>

GeoStaticMap::GeoStaticMap(GeoMapDisplay* display, Projector* projector)
    : projector(projector), display(display)
{
}

GeoStaticMap::~GeoStaticMap()
{
    // Frees the elements themselves, so no list elsewhere may still use these pointers afterwards.
    qDeleteAll(m_elements);
}

void GeoStaticMap::setVisibility(bool vs)
{
    if (vs == visible)
        return;
    visible = vs;
    emit visibilityChanged(vs);
}

void GeoStaticMap::setPriority(uint priority)
{
    m_priority = priority;
}

void GeoStaticMap::setVisibleZoom(uint min, uint max)
{
    m_minZoom = min;
    m_maxZoom = max;
}

// Icons are shared within the map by picture and colour; an unknown symbol type
// falls back to the default diamond.
QSharedPointer<SymbolIcon> GeoStaticMap::symbolIcon(QString type, const QColor& color)
{
    QString path = QStringLiteral(":/resource/local/map-%1.svg").arg(type);
    if (!QFile::exists(path)) {
        // The type is replaced along with the path, so that all unknown types share one cache key,
        // such as "default|#000000".
        type = QStringLiteral("default");
        path = QStringLiteral(":/resource/local/map-default.svg");
    }
    const QString key = type + QLatin1Char('|') + color.name(QColor::HexRgb);
    // The lookup inserts a null pointer for a new key, and the reference lets the code below fill
    // it in place. The symbol size is not part of the key: it is read when the icon is first made.
    QSharedPointer<SymbolIcon>& icon = symbolCache[key];
    if (!icon)
        icon = QSharedPointer<SymbolIcon>::create(path, display->staticSymbolSize(), color);
    return icon;
}

void GeoStaticMap::adopt(GeoElement* element, const QSharedPointer<GeoStyle>& style)
{
    element->map = this;
    element->style = style;
    element->priority = m_priority;
    element->minZoom = m_minZoom;
    element->maxZoom = m_maxZoom;
    // From here on the map owns the element and deletes it in its destructor.
    m_elements.append(element);
}

bool GeoStaticMap::build(const MapData& data)
{
    m_title = data.title;
    m_author = data.author;
    m_version = data.version;
    m_description = data.description;

    auto project = [this](const QGeoCoordinate& c) { return projectCoordinate(*projector, c); };
    auto projectAll = [&project](const QList<QGeoCoordinate>& coordinates) {
        QPolygonF points;
        points.reserve(coordinates.size());
        for (const QGeoCoordinate& c : coordinates)
            points.append(project(c));
        return points;
    };

    for (const MapGroup& group : data.groups) {
        const QSharedPointer<GeoStyle> style = display->styleForClass(group.styleClass);
        for (const MapPolyline& line : group.polylines) {
            auto* element = new GeoPolyline;
            element->setPoints(projectAll(line.coordinates));
            adopt(element, style);
        }
        for (const MapPolygon& polygon : group.polygons) {
            auto* element = new GeoPolygon;
            element->setPoints(projectAll(polygon.coordinates));
            adopt(element, style);
        }
        // Icons are made for a definite colour, so a style without a valid one gives black
        // symbols.
        const QColor symbolColor = style->color.isValid() ? style->color : QColor(Qt::black);
        for (const MapSymbol& symbol : group.symbols) {
            auto* element = new GeoSymbol;
            element->icon = symbolIcon(symbol.type, symbolColor);
            element->position = project(symbol.coordinate);
            adopt(element, style);
        }
        for (const MapLabel& label : group.labels) {
            auto* element = new GeoLabel;
            element->position = project(label.coordinate);
            element->text = label.caption;
            adopt(element, style);
        }
        for (const MapImage& image : group.images) {
            auto* element = new GeoImage;
            const QPointF a = project(image.northWest);
            const QPointF b = project(image.southEast);
            // Sorted because north has the larger map y: corners (100, 500) and (300, 200) give an
            // origin of (100, 200), a width of 200 and a height of 300.
            element->rect = QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                                   std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
            // Stored upside down: the view's transform mirrors map y.
            element->pixmap = image.pixmap.transformed(QTransform::fromScale(1, -1));
            adopt(element, style);
        }
    }
    // Groups count, not elements: a map whose groups are all empty still returns true.
    return !data.groups.isEmpty();
}
