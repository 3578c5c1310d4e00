/*
 * Writes a map as indented XML and reads it back, with the pictures kept as files of their own.
 * Saving runs from writeData through writeImage to picturePath, which chooses the file and, where
 * needed, stores the pixmap there before its relative path goes into the XML. Loading runs from
 * readData, which takes the header texts and hands each group to readGroup, which also loads the
 * pictures. Both directions resolve picture names against the folder of the map file. The reader
 * is a single cursor shared by the reading methods, so each of them must leave it at the end tag
 * of the element it was called for.
 */
#include "orvexxmlmapfile.h"

#include "coordinatetext.h"
#include "mappicture.h"

#include <QDir>

namespace {

QString coordinateText(const QGeoCoordinate& c)
{
    return formatCoordinate(c, CoordinateTextStyle::DmsHundredths);
}

// The path must already be cleaned, or a ".." in it would pass as text. The slash added to the
// folder keeps "/maps/ab/x.png" from counting as inside "/maps/a", and the size test excludes the
// folder itself when it is the root.
bool isInside(const QString& cleanPath, const QString& folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

// An element name becomes a file name: path separators and control characters
// would lead elsewhere and are replaced.
QString pictureBaseName(const QString& name)
{
    QString base = name.isEmpty() ? QStringLiteral("image") : name;
    for (QChar& c : base) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return base;
}

} // namespace

OrvexXmlMapFile::OrvexXmlMapFile(QObject* parent) : MapFile(XmlFormat, parent) {}

OrvexXmlMapFile::~OrvexXmlMapFile()
{
    // Runs while the reader and writer still exist; members are destroyed only after this body.
    close();
}

bool OrvexXmlMapFile::openDevice()
{
    if (mode() == ReadMode)
        m_reader.setDevice(device());
    else
        m_writer.setDevice(device());
    return true;
}

void OrvexXmlMapFile::writeData(const MapData& data)
{
    QXmlStreamWriter& w = m_writer;
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("map"));

    w.writeStartElement(QStringLiteral("meta"));
    w.writeTextElement(QStringLiteral("name"), data.name);
    w.writeTextElement(QStringLiteral("title"), data.title);
    w.writeTextElement(QStringLiteral("description"), data.description);
    w.writeTextElement(QStringLiteral("author"), data.author);
    w.writeTextElement(QStringLiteral("version"), data.version);
    w.writeTextElement(QStringLiteral("comment"), data.comment);
    w.writeEndElement();

    // Leaves the attribute out for unnamed elements. The reader gets an empty text for a missing
    // attribute, so nothing is lost.
    auto startNamed = [&w](const char* element, const QString& name) {
        w.writeStartElement(QLatin1String(element));
        if (!name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), name);
    };
    auto writeLine = [&](const char* element, const QString& name,
                         const QList<QGeoCoordinate>& coordinates) {
        startNamed(element, name);
        for (const QGeoCoordinate& c : coordinates)
            w.writeTextElement(QStringLiteral("coordinate"), coordinateText(c));
        w.writeEndElement();
    };

    w.writeStartElement(QStringLiteral("data"));
    // Elements are written kind by kind, in list order within each kind. A hand-edited file that
    // mixes labels and polylines therefore comes back sorted by kind after saving.
    for (const MapGroup& group : data.groups) {
        w.writeStartElement(QStringLiteral("group"));
        w.writeAttribute(QStringLiteral("name"), group.name);
        w.writeAttribute(QStringLiteral("class"), group.styleClass);
        for (const MapPolyline& line : group.polylines)
            writeLine("polyline", line.name, line.coordinates);
        for (const MapPolygon& area : group.polygons)
            writeLine("polygon", area.name, area.coordinates);
        for (const MapLabel& label : group.labels) {
            startNamed("label", label.name);
            w.writeTextElement(QStringLiteral("caption"), label.caption);
            w.writeTextElement(QStringLiteral("coordinate"), coordinateText(label.coordinate));
            w.writeEndElement();
        }
        for (const MapSymbol& symbol : group.symbols) {
            startNamed("symbol", symbol.name);
            w.writeTextElement(QStringLiteral("type"), symbol.type);
            w.writeTextElement(QStringLiteral("coordinate"), coordinateText(symbol.coordinate));
            w.writeEndElement();
        }
        for (const MapImage& image : group.images)
            writeImage(image);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();

    // A picture that could not be saved has already set its own message, which is kept as the
    // first cause.
    if (w.hasError() && errorString().isEmpty()) {
        setErrorString(tr("Cannot write map file \"%1\": %2.")
                           .arg(fileInfo().absoluteFilePath(), device()->errorString()));
    }
}

void OrvexXmlMapFile::writeImage(const MapImage& image)
{
    m_writer.writeStartElement(QStringLiteral("image"));
    if (!image.name.isEmpty())
        m_writer.writeAttribute(QStringLiteral("name"), image.name);
    m_writer.writeTextElement(QStringLiteral("northwest"), coordinateText(image.northWest));
    m_writer.writeTextElement(QStringLiteral("southeast"), coordinateText(image.southEast));
    // May write the picture file. It returns an absolute path, stored relative to the map so that
    // the folder can be moved as a whole.
    const QString path = picturePath(image);
    m_writer.writeTextElement(QStringLiteral("file"),
                              QDir(fileInfo().absolutePath()).relativeFilePath(path));
    m_writer.writeEndElement();
}

// Where the picture is kept: its own file when that lies inside the map's
// folder, else a free name beside the map. A received map may name any path;
// saving it must not create files elsewhere.
QString OrvexXmlMapFile::picturePath(const MapImage& image)
{
    const QDir folder(fileInfo().absolutePath());
    const QString folderPath = QDir::cleanPath(folder.absolutePath());
    if (!image.file.isEmpty()) {
        // An absolute name is taken as it is and a relative one is joined to the folder. For a map
        // in "/maps/a", "img/../b.png" becomes "/maps/a/b.png" and is accepted, while "../b.png"
        // becomes "/maps/b.png" and is not.
        const QString path = QDir::cleanPath(folder.absoluteFilePath(image.file));
        if (isInside(path, folderPath)) {
            // An existing file is never overwritten, even when the pixmap in memory differs from
            // it. With a null pixmap nothing is written, but the name is kept, so a map whose
            // picture failed to load does not lose its reference.
            if (!QFileInfo::exists(path) && !image.pixmap.isNull()) {
                const QString suffix = QFileInfo(path).suffix().toLower();
                // The suffix selects the image format: "Plan.JPG" is saved as "jpg", and a name
                // without a suffix as "png".
                const QByteArray format = suffix.isEmpty() ? QByteArray("png") : suffix.toLatin1();
                savePicture(image.pixmap, path, format);
            }
            return path;
        }
        qDebug() << "Picture file outside the map folder, saved beside the map instead:"
                 << image.file;
    }

    const QString base = pictureBaseName(image.name);
    QString path = folder.absoluteFilePath(base + QStringLiteral(".png"));
    // For a picture named "tower" this tries tower.png, tower1.png, tower2.png and so on until a
    // name is free.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder.absoluteFilePath(base + QString::number(n) + QStringLiteral(".png"));
    // Saved at once, before the next image looks for a name. Otherwise two pictures both called
    // "tower" would find tower.png free and share it.
    if (!image.pixmap.isNull())
        savePicture(image.pixmap, path, "png");
    return path;
}

void OrvexXmlMapFile::savePicture(const QPixmap& pixmap, const QString& path, const char* format)
{
    // Only the first failure is reported. The map and the remaining pictures are still written.
    if (!pixmap.save(path, format) && errorString().isEmpty())
        setErrorString(tr("Cannot write picture file \"%1\" of map file \"%2\".")
                           .arg(path, fileInfo().absoluteFilePath()));
}

MapData OrvexXmlMapFile::readData()
{
    MapData data;
    // With another root element, or none, nothing is kept and an empty map is returned, unlike an
    // error further on, which returns what was read so far.
    if (!m_reader.readNextStartElement() || m_reader.name() != QLatin1String("map")) {
        setErrorString(tr("This is not a valid OrvexXML format map file."));
        return MapData();
    }

    const std::pair<const char*, QString*> headers[] = {
        {"name", &data.name},     {"title", &data.title},     {"description", &data.description},
        {"author", &data.author}, {"version", &data.version}, {"comment", &data.comment},
    };
    // Outside groups every element is entered, so "meta" and "data" are optional.
    while (!m_reader.atEnd() && !m_reader.hasError()) {
        m_reader.readNext();
        if (!m_reader.isStartElement())
            continue;
        // readGroup consumes everything up to the group's end tag, so a "name" element inside a
        // group cannot be taken for the map's name.
        if (m_reader.name() == QLatin1String("group")) {
            readGroup(data);
            continue;
        }
        for (const auto& [element, field] : headers) {
            // Matched at any depth outside groups; if an element occurs twice, the last one wins.
            if (m_reader.name() == QLatin1String(element)) {
                *field = m_reader.readElementText();
                break;
            }
        }
    }

    if (m_reader.hasError())
        setErrorString(tr("Failed to parse the map file at line %1.").arg(m_reader.lineNumber()));
    return data;
}

QString OrvexXmlMapFile::unknownElement()
{
    qDebug() << "Unknown element:" << m_reader.name();
    // Reading the text moves the cursor to the end tag of an element that holds only text, so the
    // caller's loop goes on with its next sibling.
    return m_reader.readElementText();
}

// Reads one group. It is appended before its children are read, and each
// element before its own children, so a damaged file still yields what came
// before the damage.
void OrvexXmlMapFile::readGroup(MapData& data)
{
    QXmlStreamReader& r = m_reader;
    MapGroup newGroup;
    newGroup.name = r.attributes().value(QLatin1String("name")).toString();
    newGroup.styleClass = r.attributes().value(QLatin1String("class")).toString();
    data.groups.append(newGroup);
    // Taken after the append, because the list holds a copy of newGroup. It stays valid since
    // nothing else is appended to data.groups before this method returns; the references to the
    // last label, symbol and image below rely on the same rule.
    MapGroup& group = data.groups.last();
    const QDir folder(fileInfo().absolutePath());

    // Valid only while the cursor is on the element's start tag, so the name must be taken before
    // any child is read.
    auto name = [&r] { return r.attributes().value(QLatin1String("name")).toString(); };
    auto is = [&r](const char* element) { return r.name() == QLatin1String(element); };
    auto readLine = [&](QList<QGeoCoordinate>& coordinates) {
        // Returns false at the end tag of the enclosing element or on an error. Each branch has to
        // consume its child completely, or the loop would end at the child's end tag instead.
        while (r.readNextStartElement()) {
            if (is("coordinate"))
                coordinates.append(parseCoordinateAnyStyle(r.readElementText()));
            else
                unknownElement();
        }
    };

    while (r.readNextStartElement()) {
        if (is("polyline")) {
            group.polylines.append(MapPolyline{name(), {}});
            readLine(group.polylines.last().coordinates);
        } else if (is("polygon")) {
            group.polygons.append(MapPolygon{name(), {}});
            readLine(group.polygons.last().coordinates);
        } else if (is("label")) {
            group.labels.append(MapLabel{name(), {}, {}});
            MapLabel& label = group.labels.last();
            while (r.readNextStartElement()) {
                if (is("coordinate"))
                    label.coordinate = parseCoordinateAnyStyle(r.readElementText());
                else if (is("caption"))
                    label.caption = r.readElementText();
                else
                    unknownElement();
            }
        } else if (is("symbol")) {
            group.symbols.append(MapSymbol{name(), {}, {}});
            MapSymbol& symbol = group.symbols.last();
            while (r.readNextStartElement()) {
                if (is("coordinate"))
                    symbol.coordinate = parseCoordinateAnyStyle(r.readElementText());
                else if (is("type"))
                    symbol.type = r.readElementText().toLower();
                else
                    unknownElement();
            }
        } else if (is("image")) {
            group.images.append(MapImage{name(), {}, {}, {}, {}});
            MapImage& image = group.images.last();
            while (r.readNextStartElement()) {
                if (is("file")) {
                    image.file = r.readElementText();
                    // Only this local path is made absolute. The image keeps the name as written
                    // in the file, and picturePath resolves it again when saving.
                    const QString path = folder.absoluteFilePath(image.file);
                    QString why;
                    const QImage picture = loadMapPicture(path, &why);
                    // A missing or unreadable picture is no error for the map: the image stays in
                    // the group with its name and corners but a null pixmap.
                    image.pixmap = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
                    if (picture.isNull())
                        qDebug() << "Failed to load image file:" << path << why;
                } else if (is("northwest")) {
                    image.northWest = parseCoordinateAnyStyle(r.readElementText());
                } else if (is("southeast")) {
                    image.southEast = parseCoordinateAnyStyle(r.readElementText());
                } else {
                    unknownElement();
                }
            }
        } else {
            unknownElement();
        }
    }
}
