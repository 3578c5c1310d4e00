/*
 * Reads a map style sheet from XML into header texts and a map of classes, and writes it back in a
 * form the reader understands. Reading goes down from the top level to a class and then to its
 * pen, brush and font. Each reading helper starts on an opening tag and leaves the reader at the
 * matching end, which the loops above it rely on. Saving first copies the existing file aside,
 * then writes a temporary file that takes its place only on success.
 */
#include "mapstylesheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Pen style texts; any style without a text of its own is written "solid".
struct PenStyleText
{
    Qt::PenStyle style;
    const char* text;
};
// Both directions search this one table, so a style added here is read and written alike.
constexpr PenStyleText penStyleTexts[] = {
    {Qt::DashLine, "dash"},
    {Qt::DotLine, "dot"},
    {Qt::DashDotLine, "dashdot"},
    {Qt::DashDotDotLine, "dashdotdot"},
};

// The match is exact; "solid", "Dash" or an unknown word all give a solid line.
Qt::PenStyle penStyleFromText(const QString& text)
{
    for (const PenStyleText& p : penStyleTexts) {
        if (text == QLatin1String(p.text))
            return p.style;
    }
    return Qt::SolidLine;
}

QString penStyleToText(Qt::PenStyle style)
{
    for (const PenStyleText& p : penStyleTexts) {
        if (style == p.style)
            return QLatin1String(p.text);
    }
    return QStringLiteral("solid");
}

int readInteger(QXmlStreamReader& xml, bool* ok)
{
    return xml.readElementText().toInt(ok);
}

// Changes only what the element names, so the pen keeps its earlier colour, style or width
// otherwise. Each branch must consume its element whole, by reading its text or skipping it, or
// the loop would lose its place in the nesting.
void readPen(QXmlStreamReader& xml, QPen& pen)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("color")) {
            pen.setColor(QColor::fromString(xml.readElementText()));
        } else if (xml.name() == QLatin1String("line")) {
            pen.setStyle(penStyleFromText(xml.readElementText()));
        } else if (xml.name() == QLatin1String("width")) {
            bool ok = false;
            const int width = readInteger(xml, &ok);
            // Text that is not a number gives width 0, which Qt draws as a line one pixel wide at
            // any scale.
            pen.setWidth(ok ? width : 0);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Works like readPen() on the brush: children that are missing leave the values already set.
void readBrush(QXmlStreamReader& xml, QBrush& brush)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("color")) {
            brush.setColor(QColor::fromString(xml.readElementText()));
        } else if (xml.name() == QLatin1String("pattern")) {
            // Two patterns are known: "cross", and solid for any other text.
            brush.setStyle(xml.readElementText() == QLatin1String("cross") ? Qt::CrossPattern
                                                                           : Qt::SolidPattern);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readFont(QXmlStreamReader& xml, QFont& font)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("family")) {
            font.setFamily(xml.readElementText());
        } else if (xml.name() == QLatin1String("point")) {
            bool ok = false;
            const int size = readInteger(xml, &ok);
            // QFont takes only point sizes above zero; for other values the font keeps the size it
            // had.
            if (ok && size > 0)
                font.setPointSize(size);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Starts from the constructor's defaults and lets the children override them. The name may come
// back empty; the caller decides what to do with such a class.
MapStyleClass readClass(QXmlStreamReader& xml)
{
    MapStyleClass c(xml.attributes().value(QLatin1String("name")).toString());
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("color")) {
            c.color = QColor::fromString(xml.readElementText());
            // The class colour is also the default for pen and brush. It overwrites colours set by
            // an earlier "pen" or "brush" element, so "color" has to come first in a class, which
            // is where writeClass() puts it.
            c.pen.setColor(c.color);
            c.brush.setColor(c.color);
        } else if (xml.name() == QLatin1String("pen")) {
            readPen(xml, c.pen);
        } else if (xml.name() == QLatin1String("brush")) {
            readBrush(xml, c.brush);
        } else if (xml.name() == QLatin1String("font")) {
            readFont(xml, c.font);
        } else {
            xml.skipCurrentElement();
        }
    }
    return c;
}

// "#rrggbb": alpha is not stored.
QString colorText(const QColor& color)
{
    return color.name(QColor::HexRgb);
}

void writeClass(QXmlStreamWriter& xml, const MapStyleClass& c)
{
    xml.writeStartElement(QStringLiteral("class"));
    xml.writeAttribute(QStringLiteral("name"), c.name);
    xml.writeTextElement(QStringLiteral("color"), colorText(c.color));

    xml.writeStartElement(QStringLiteral("pen"));
    // A pen colour equal to the class colour is left out, since readClass() passes the class
    // colour on to the pen. With a red class and a red pen only the class colour is written, and
    // both come back red. The brush below follows the same rule.
    if (c.pen.color() != c.color)
        xml.writeTextElement(QStringLiteral("color"), colorText(c.pen.color()));
    xml.writeTextElement(QStringLiteral("line"), penStyleToText(c.pen.style()));
    xml.writeTextElement(QStringLiteral("width"), QString::number(c.pen.width()));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("brush"));
    if (c.brush.color() != c.color)
        xml.writeTextElement(QStringLiteral("color"), colorText(c.brush.color()));
    xml.writeTextElement(QStringLiteral("pattern"), c.brush.style() == Qt::CrossPattern
                                                        ? QStringLiteral("cross")
                                                        : QStringLiteral("solid"));
    xml.writeEndElement();

    // Without a family the whole font element is left out, its point size included.
    if (!c.font.family().isEmpty()) {
        xml.writeStartElement(QStringLiteral("font"));
        xml.writeTextElement(QStringLiteral("family"), c.font.family());
        // pointSize() is -1 for a font sized in pixels; no size is written then.
        if (c.font.pointSize() > 0)
            xml.writeTextElement(QStringLiteral("point"), QString::number(c.font.pointSize()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void setError(QString* errorString, const QString& text)
{
    if (errorString)
        *errorString = text;
}

} // namespace

// The defaults that stand when a sheet leaves something out: black, a solid line one wide, and a
// solid fill.
MapStyleClass::MapStyleClass(const QString& name)
    : name(name), color(Qt::black), pen(Qt::black, 1, Qt::SolidLine),
      brush(Qt::black, Qt::SolidPattern)
{
}

// `valid` starts out false and is set only after parsing, so the early returns leave an invalid,
// empty sheet. On success errorString is not touched; a caller that tests it must clear it first.
MapStyleSheet::MapStyleSheet(const QString& path, QString* errorString)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        setError(errorString,
                 tr("Style sheet \"%1\" does not exist or is not readable.").arg(path));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(errorString, file.errorString());
        return;
    }

    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement())
        readTopLevel(xml);
    // An empty file also ends here as invalid, because the reader reports a premature end of the
    // document.
    valid = !xml.hasError();
    if (!valid)
        setError(errorString, xml.errorString());
}

// "map" is entered: its children are read as top-level elements. "meta" and
// "style" are read wherever they stand at that level; the root's name is not
// checked beyond that.
void MapStyleSheet::readTopLevel(QXmlStreamReader& xml)
{
    if (xml.name() == QLatin1String("map")) {
        while (xml.readNextStartElement())
            readTopLevel(xml);
    } else if (xml.name() == QLatin1String("meta")) {
        // Pairs each element name with the member that receives its text, so a new header needs a
        // row here and a line in save(). If an element is repeated, the last one wins.
        const std::pair<const char*, QString*> headers[] = {
            {"name", &name},     {"title", &title},     {"description", &description},
            {"author", &author}, {"version", &version}, {"comment", &comment},
        };
        while (xml.readNextStartElement()) {
            QString* field = nullptr;
            for (const auto& [element, text] : headers) {
                if (xml.name() == QLatin1String(element))
                    field = text;
            }
            if (field)
                *field = xml.readElementText();
            else
                xml.skipCurrentElement();
        }
    } else if (xml.name() == QLatin1String("style")) {
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("class")) {
                xml.skipCurrentElement();
                continue;
            }
            const MapStyleClass c = readClass(xml);
            // A class without a name could not be looked up, and one cut short by an XML error
            // would be half filled; neither is entered. A later class of the same name replaces
            // the earlier one whole.
            if (!c.name.isEmpty() && !xml.hasError())
                classes.insert(c.name, c);
        }
    } else {
        xml.skipCurrentElement();
    }
}

MapStyleClass MapStyleSheet::styleClass(const QString& className) const
{
    const auto it = classes.constFind(className);
    if (it != classes.constEnd())
        return *it;
    // The substitute is not entered in `classes`, so contains() stays false for the name and
    // save() does not write it.
    MapStyleClass c(className);
    c.defined = false;
    return c;
}

// The steps go from directory to backup to new file, and each failure returns before the next
// step. A failed backup therefore leaves the sheet itself unwritten. As in the constructor,
// errorString is set only on failure.
bool MapStyleSheet::save(const QString& path, QString* errorString) const
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath())) {
        setError(errorString, tr("Cannot create directory \"%1\".").arg(dir.absolutePath()));
        return false;
    }
    if (info.exists()) {
        const QString backup = info.absoluteFilePath() + QStringLiteral(".bak");
        // QFile::copy() refuses to overwrite, so the previous backup has to go first. Only one
        // generation is kept.
        QFile::remove(backup);
        if (!QFile::copy(info.absoluteFilePath(), backup)) {
            setError(errorString, tr("Cannot write backup file \"%1\".").arg(backup));
            return false;
        }
    }

    // Output collects in a temporary file; until commit() the sheet at `path` keeps its old
    // content.
    QSaveFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        setError(errorString, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("map"));
    xml.writeStartElement(QStringLiteral("meta"));
    xml.writeTextElement(QStringLiteral("name"), name);
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeTextElement(QStringLiteral("description"), description);
    xml.writeTextElement(QStringLiteral("author"), author);
    xml.writeTextElement(QStringLiteral("version"), version);
    xml.writeTextElement(QStringLiteral("comment"), comment);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("style"));
    // QMap runs in key order, so classes are written sorted by key and not in the order they were
    // read or added.
    for (const MapStyleClass& c : classes)
        writeClass(xml, c);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    if (xml.hasError()) {
        // The writer stops at the first device error; keep the old sheet.
        setError(errorString, file.errorString());
        file.cancelWriting();
        file.commit();
        return false;
    }
    // Only here does the new sheet replace the old one. Late write errors can still show up at
    // this point, so the result decides whether the save succeeded.
    if (!file.commit()) {
        setError(errorString, file.errorString());
        return false;
    }
    return true;
}
