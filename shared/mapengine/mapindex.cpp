/*
 * Turns a map index document into a list of entries with one forward pass of an XML stream reader.
 * Each optional attribute sets a "has" flag beside its value, so callers can tell an absent
 * setting from one that is zero or false. Broken numbers do not stop the reading, but broken XML
 * does.
 */
#include "mapindex.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <limits>

namespace {

// An unsigned decimal number of at most 32 bits; anything else is 0. Values
// beyond the field's range are held at its largest value rather than wrapped.
int unsignedNumber(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // Checking digits first turns away signs and surrounding spaces, which toUInt() could accept.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok)
        return 0;
    // "3000000000" fits 32 bits unsigned and is held at 2147483647, while "5000000000" does not
    // fit, fails in toUInt() and gives 0.
    return int(std::min<uint>(value, uint(std::numeric_limits<int>::max())));
}

// An absent attribute leaves both outputs as they were. One that is present but unusable still
// sets the flag, with the value 0.
void readNumber(const QXmlStreamAttributes& attributes, const char* name, bool* has, int* value)
{
    if (!attributes.hasAttribute(QLatin1String(name)))
        return;
    *has = true;
    *value = unsignedNumber(attributes.value(QLatin1String(name)));
}

QString tr(const char* text)
{
    return QCoreApplication::translate("MapIndex", text);
}

} // namespace

QList<MapIndexEntry> readMapIndex(const QString& path, QString* errorString)
{
    QList<MapIndexEntry> entries;
    if (errorString)
        errorString->clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString =
                tr("Cannot open map index file \"%1\": %2.").arg(path, file.errorString());
        return entries;
    }

    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        // Elements named "file" are taken at whatever depth they stand; the root's name is not
        // checked.
        if (!xml.isStartElement() || xml.name() != QLatin1String("file"))
            continue;
        MapIndexEntry entry;
        // The attributes are taken before readElementText(), which moves the reader on to the end
        // of the element.
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.hasAttribute(QLatin1String("visible"))) {
            entry.hasVisible = true;
            // Only the exact text "true" shows the map; "1" or "TRUE" count as given but false.
            entry.visible = attributes.value(QLatin1String("visible")) == QLatin1String("true");
        }
        readNumber(attributes, "priority", &entry.hasPriority, &entry.priority);
        readNumber(attributes, "minzoom", &entry.hasMinZoom, &entry.minZoom);
        readNumber(attributes, "maxzoom", &entry.hasMaxZoom, &entry.maxZoom);
        if (attributes.hasAttribute(QLatin1String("format"))) {
            entry.formatText = attributes.value(QLatin1String("format")).toString();
            entry.format = MapFile::formatFromString(entry.formatText);
        }
        entry.file = xml.readElementText();
        // A child element inside "file" is an error for readElementText(), as is broken XML; the
        // entry being read is then left out.
        if (xml.hasError())
            break;
        entries.append(entry);
    }

    if (xml.hasError() && errorString)
        *errorString = tr("Malformed map index file \"%1\": %2.").arg(path, xml.errorString());
    return entries;
}
