/*
 * Feeds small XML texts to readMapIndex and checks the entries and the error text it gives back.
 * Well-formed input covers which attribute values are accepted and how a missing attribute differs
 * from a bad one. Damaged input shows that entries completed before the damage are still returned,
 * with the error set beside them.
 */
#include "mapindex.h"
#include "testfiles.h"

#include <QTemporaryDir>

namespace {

QList<MapIndexEntry> readIndex(const QByteArray& text, QString* error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.idx"));
    writeBytes(path, text);
    return readMapIndex(path, error);
}

TEST(MapIndex, AttributesAndTheirFlags)
{
    // Starts with old text because a successful read must clear it, not just leave it alone.
    QString error = QStringLiteral("stale");
    // The root name is free and "file" elements are found at different depths; entries come back
    // in document order, which the indexes below rely on.
    const QList<MapIndexEntry> entries = readIndex(R"(<?xml version="1.0"?>
<anything>
  <file format="xml" visible="true" priority="60" minzoom="0" maxzoom="4294967295">a.xml</file>
  <nested><deeper><file format="map" visible="TRUE" priority="-5" minzoom="1.5" maxzoom="12x">b.map</file></deeper></nested>
  <file format="Map" visible="1" priority="+7" minzoom=" 3" maxzoom="99999999999">c.map</file>
  <file>plain.xml</file>
  <file format="legacy" priority="">old.mapx</file>
</anything>)",
                                                   &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(entries.size(), 5);

    const MapIndexEntry& a = entries[0];
    EXPECT_EQ(a.file, QStringLiteral("a.xml"));
    EXPECT_TRUE(a.hasVisible && a.visible);
    EXPECT_TRUE(a.hasPriority);
    EXPECT_EQ(a.priority, 60);
    EXPECT_TRUE(a.hasMinZoom);
    EXPECT_EQ(a.minZoom, 0);
    EXPECT_TRUE(a.hasMaxZoom);
    EXPECT_EQ(a.maxZoom, std::numeric_limits<int>::max()) << "held at the field's largest value";
    EXPECT_EQ(a.format, MapFile::XmlFormat);

    struct Row
    {
        int index;
        bool visible;
        int priority, minZoom, maxZoom;
        MapFile::Format format;
        const char* formatText;
    };
    // Numbers with a sign, a fraction, a leading space or trailing letters give 0. So does
    // 99999999999, which is beyond 32 unsigned bits, while 4294967295 still fits and is held at
    // the int maximum. "TRUE" and "1" do not count as true, and "Map" is no known format, though
    // its text is kept.
    const Row rows[] = {
        {1, false, 0, 0, 0, MapFile::BinaryFormat, "map"},
        {2, false, 0, 0, 0, MapFile::UnknownFormat, "Map"},
        {4, false, 0, 0, 0, MapFile::LegacyFormat, "legacy"},
    };
    for (const Row& r : rows) {
        const MapIndexEntry& e = entries[r.index];
        // Row 4 has no visible attribute, so only the other two must carry the flag.
        EXPECT_TRUE(e.hasVisible || r.index == 4);
        EXPECT_EQ(e.visible, r.visible) << r.index;
        // A flag means the attribute is present, not that its value is good: the empty priority in
        // row 4 sets it and reads as 0.
        EXPECT_TRUE(e.hasPriority) << r.index;
        EXPECT_EQ(e.priority, r.priority) << r.index;
        EXPECT_EQ(e.minZoom, r.minZoom) << r.index;
        EXPECT_EQ(e.maxZoom, r.maxZoom) << r.index;
        EXPECT_EQ(e.format, r.format) << r.index;
        EXPECT_EQ(e.formatText, QLatin1String(r.formatText)) << r.index;
    }
    const MapIndexEntry& plain = entries[3];
    EXPECT_FALSE(plain.hasVisible || plain.hasPriority || plain.hasMinZoom || plain.hasMaxZoom);
    EXPECT_EQ(plain.format, MapFile::UnknownFormat);
    EXPECT_TRUE(plain.formatText.isEmpty());
}

TEST(MapIndex, DamagedOrMissingFiles)
{
    QString error;
    const QList<MapIndexEntry> cut = readIndex(
        "<index>\n<file format=\"xml\">a.xml</file>\n<file format=\"map\">b.map</file>\n<file for",
        &error);
    // The text breaks off inside the third element; the two finished ones are kept.
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[1].file, QStringLiteral("b.map"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Malformed map index file \"")))
        << error.toStdString();

    const QList<MapIndexEntry> child = readIndex("<i><file>a<b/></file></i>", &error);
    EXPECT_TRUE(child.isEmpty());
    EXPECT_FALSE(error.isEmpty()) << "a child element inside \"file\" is an error";

    EXPECT_TRUE(readIndex("<index><map/></index>", &error).isEmpty());
    // The call before left an error in this variable, so it must have been cleared here. An index
    // without "file" elements is valid and simply empty.
    EXPECT_TRUE(error.isEmpty());

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.idx"));
    EXPECT_TRUE(readMapIndex(missing, &error).isEmpty());
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Cannot open map index file \"%1\": ").arg(missing)));
    // The error pointer is optional, also when reading fails.
    EXPECT_TRUE(readMapIndex(missing, nullptr).isEmpty());
}

} // namespace
