/*
 * Reads an XML map with the root "airport" into a MapData in one forward pass. The reader must be
 * bound to the device by openDevice before readData runs. readData looks at start elements at
 * whatever depth they stand and passes over names it doesn't know; for a line or polygon it lends
 * the shared stream to readPoints, which uses up everything to that element's end tag. Problems
 * are reported through setErrorString, and what was gathered until then is still returned.
 */
#include "legacymapfile.h"

#include <cmath>

namespace {

// Decimal degrees in the C locale; blanks around the number are allowed.
bool readDegrees(const QXmlStreamAttributes& attributes, const char* name, double* value)
{
    if (!attributes.hasAttribute(QLatin1String(name)))
        return false;
    bool ok = false;
    *value = attributes.value(QLatin1String(name)).toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}

bool readPosition(const QXmlStreamAttributes& attributes, QGeoCoordinate* position)
{
    double lat = 0, lon = 0;
    // The position is written only when both values can be read; otherwise the caller's coordinate
    // stays as it was.
    if (!readDegrees(attributes, "lat", &lat) || !readDegrees(attributes, "lon", &lon))
        return false;
    *position = QGeoCoordinate(lat, lon);
    return true;
}

QString classOf(const QXmlStreamAttributes& attributes)
{
    // Only a missing attribute gives "nil"; class="" yields an empty name.
    if (!attributes.hasAttribute(QLatin1String("class")))
        return QStringLiteral("nil");
    return attributes.value(QLatin1String("class")).toString();
}

// The vertices of a "line" or "polygon": every "point" up to the element's own
// end tag, whatever else stands between them.
QList<QGeoCoordinate> readPoints(QXmlStreamReader& xml)
{
    QList<QGeoCoordinate> points;
    // Counts the elements open below the shape. In <line><point/></line> the point takes it to 1
    // and back to 0, so the next end tag is the line's own.
    int depth = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            QGeoCoordinate c;
            if (xml.name() == QLatin1String("point") && readPosition(xml.attributes(), &c))
                points.append(c);
        } else if (xml.isEndElement()) {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return points;
}

} // namespace

LegacyMapFile::LegacyMapFile(QObject* parent) : MapFile(LegacyFormat, parent) {}

LegacyMapFile::~LegacyMapFile()
{
    close();
}

bool LegacyMapFile::openDevice()
{
    if (mode() != ReadMode)
        return false;
    m_xml.setDevice(device());
    return true;
}

MapData LegacyMapFile::readData()
{
    MapData data;
    data.name = fileInfo().baseName();
    if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("airport")) {
        setErrorString(tr("This is not a valid Legacy format map file."));
        return data;
    }

    // Set by a known element even if its content is then dropped, such as a line with one point.
    bool found = false;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        m_xml.readNext();
        if (!m_xml.isStartElement())
            continue;
        const QStringView name = m_xml.name();
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (name == QLatin1String("default")) {
            found = true;
            const std::pair<const char*, QString*> fields[] = {
                {"title", &data.title},
                {"description", &data.description},
                {"author", &data.author},
                {"edition", &data.version},
            };
            for (const auto& [attribute, field] : fields) {
                if (attributes.hasAttribute(QLatin1String(attribute)))
                    *field = attributes.value(QLatin1String(attribute)).toString();
            }
        } else if (name == QLatin1String("line") || name == QLatin1String("polygon")) {
            found = true;
            // Settled before readPoints moves the reader on, since name is a view into the
            // reader's current token.
            const bool isLine = name == QLatin1String("line");
            const QString className = classOf(attributes);
            const QString comment = attributes.value(QLatin1String("comment")).toString();
            data.group(className);
            const QList<QGeoCoordinate> points = readPoints(m_xml);
            if (points.size() < 2)
                continue;
            MapGroup& group = data.group(className);
            if (isLine)
                group.polylines.append(MapPolyline{comment, points});
            else
                group.polygons.append(MapPolygon{comment, points});
        } else if (name == QLatin1String("label") || name == QLatin1String("zlabel")) {
            found = true;
            MapGroup& group = data.group(classOf(attributes));
            QGeoCoordinate position;
            if (readPosition(attributes, &position)) {
                group.labels.append(MapLabel{attributes.value(QLatin1String("name")).toString(),
                                             attributes.value(QLatin1String("content")).toString(),
                                             position});
            }
        }
    }

    // A parse error goes first: it can stop the loop before a known element is met.
    if (m_xml.hasError())
        setErrorString(
            tr("Failed to parse the legacy map file at line %1.").arg(m_xml.lineNumber()));
    else if (!found)
        setErrorString(tr("This is not a valid Legacy format map file."));
    return data;
}
