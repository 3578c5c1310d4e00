/*
 * Writes small map documents to a temporary folder, reads them through LegacyMapFile and checks
 * the groups, header fields and error text that come back. readLegacy does the round trip for both
 * tests and hands the error to the caller, who decides whether one was expected.
 */
#include "legacymapfile.h"
#include "testfiles.h"

#include <QTemporaryDir>

namespace {

MapData readLegacy(const QByteArray& text, QString* error,
                   const QString& fileName = QStringLiteral("field.mapx"))
{
    QTemporaryDir dir;
    // The file name matters, because the map's name is taken from it: the part before the first
    // dot, so "north.old.mapx" gives "north".
    const QString path = dir.filePath(fileName);
    writeBytes(path, text);
    LegacyMapFile file;
    // Opening succeeds even for an empty or malformed document. Such errors appear in read(), so
    // the error text is fetched after it.
    EXPECT_TRUE(file.open(QFileInfo(path), MapFile::LegacyFormat, MapFile::ReadMode));
    MapData data = file.read();
    *error = file.errorString();
    return data;
}

// The groups come out as runway, nil, apron and hold. Both runway lines share the first group
// although a label stands between them. That label has no class and goes to "nil", and it is found
// although it is nested in a layer element.
TEST(LegacyMap, ElementsGoToTheGroupOfTheirClassInOrderOfFirstAppearance)
{
    QString error;
    const MapData map = readLegacy(R"(<?xml version="1.0"?>
<airport>
  <default title="Field" description="d" author="a" edition="7"/>
  <line class="runway" comment="07/25">
    <point lat="50.0" lon="8.0"/><point lat=" 50.1 " lon="8.1"/>
  </line>
  <layer><label name="n" content="TWR" lat="50.05" lon="8.05"/></layer>
  <line class="runway">
    <point lat="51" lon="9"/><unknown><x/></unknown><point lat="51.5" lon="9.5"/>
    <point lat="52" lon="east"/><point lat="52"/><point lat="53" lon="10"/>
  </line>
  <polygon class="apron"><point lat="1" lon="1"/><point lat="2" lon="2"/></polygon>
  <polygon class="hold"><point lat="1" lon="1"/></polygon>
  <zlabel class="runway" lat="x" lon="1" content="dropped"/>
</airport>)",
                                   &error, QStringLiteral("north.old.mapx"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(map.name, QStringLiteral("north"));
    EXPECT_EQ(map.title, QStringLiteral("Field"));
    EXPECT_EQ(map.description, QStringLiteral("d"));
    EXPECT_EQ(map.author, QStringLiteral("a"));
    EXPECT_EQ(map.version, QStringLiteral("7"));
    EXPECT_TRUE(map.comment.isEmpty());

    // Asserted and not just expected, because the lines below index into the list.
    ASSERT_EQ(map.groups.size(), 4);
    const MapGroup& runway = map.groups[0];
    EXPECT_EQ(runway.name, QStringLiteral("runway"));
    EXPECT_EQ(runway.styleClass, QStringLiteral("runway"));
    ASSERT_EQ(runway.polylines.size(), 2);
    EXPECT_EQ(runway.polylines[0].name, QStringLiteral("07/25"));
    EXPECT_EQ(runway.polylines[0].coordinates.size(), 2);
    // The latitude is written with spaces around it, which must not make it invalid.
    EXPECT_DOUBLE_EQ(runway.polylines[0].coordinates[1].latitude(), 50.1);
    EXPECT_EQ(runway.polylines[1].coordinates.size(), 3)
        << "unknown children are passed over; points without a number are left out";
    EXPECT_TRUE(runway.labels.isEmpty());

    EXPECT_EQ(map.groups[1].name, QStringLiteral("nil"));
    ASSERT_EQ(map.groups[1].labels.size(), 1);
    EXPECT_EQ(map.groups[1].labels[0].name, QStringLiteral("n"));
    EXPECT_EQ(map.groups[1].labels[0].caption, QStringLiteral("TWR"));
    EXPECT_EQ(map.groups[2].polygons.size(), 1) << "two vertices are enough";
    EXPECT_EQ(map.groups[3].name, QStringLiteral("hold"));
    EXPECT_TRUE(map.groups[3].polygons.isEmpty()) << "one vertex drops the polygon, not its group";
}

// A wrong root, an empty text and an airport without a known element give the same message. The
// last case breaks off in its fourth line, after groups a and b are complete, and these are kept
// despite the error.
TEST(LegacyMap, DocumentErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
        int groups;
    };
    const Case cases[] = {
        {"<map><line/></map>", "This is not a valid Legacy format map file.", 0},
        {"", "This is not a valid Legacy format map file.", 0},
        {"<airport><runway/><taxi>x</taxi></airport>",
         "This is not a valid Legacy format map file.", 0},
        {"<airport>\n<line class=\"a\"><point lat=\"1\" lon=\"1\"/><point lat=\"2\" lon=\"2\"/>"
         "</line>\n<label class=\"b\" lat=\"1\" lon=\"1\"/>\n<line class=\"c\"><point",
         "Failed to parse the legacy map file at line 4.", 2},
    };
    for (const Case& c : cases) {
        QString error;
        const MapData map = readLegacy(c.text, &error);
        EXPECT_EQ(error, QLatin1String(c.error)) << c.text;
        EXPECT_EQ(map.name, QStringLiteral("field"));
        // A lower bound: the unfinished third line may or may not have left a group of its own.
        EXPECT_GE(map.groups.size(), c.groups) << c.text;
    }
}

} // namespace
