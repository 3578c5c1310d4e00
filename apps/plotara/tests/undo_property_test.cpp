/*
 * Checks that undo and redo restore a map exactly. Random edits go through the document's editing
 * methods, each pushing one command; the map is saved after the edits, after undoing everything
 * and after redoing everything, and the files are compared byte for byte. A second test makes
 * fixed edits to check the command texts and the rows to which a conversion and its undo move
 * elements. There insertGroupAt changes the map without a command and just sets the scene.
 */
#include "mapdocument.h"
#include "plotarakit.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Builds an element of the given kind, with the serial number in its name so that edits with
// different serials write different names. The line is drawn for every kind, although just
// polylines and polygons use it.
MapElementData randomElement(QRandomGenerator& random, MapElementKind kind, int serial)
{
    MapElementData e;
    e.kind = kind;
    const QString name = QStringLiteral("e%1").arg(serial);
    auto coordinate = [&random] {
        // Steps of a hundredth of a degree: 59.50 to 60.49 and 23.50 to 24.49.
        return at(59.5 + random.bounded(100) / 100.0, 23.5 + random.bounded(100) / 100.0);
    };
    QList<QGeoCoordinate> line;
    for (int i = 0, n = 1 + random.bounded(5); i < n; ++i)
        line.append(coordinate());
    switch (kind) {
    case MapElementKind::Polyline:
        e.polyline = {name, line};
        break;
    case MapElementKind::Polygon:
        e.polygon = {name, line};
        break;
    case MapElementKind::Symbol:
        e.symbol = {name, QStringLiteral("vor"), coordinate()};
        break;
    case MapElementKind::Label:
        e.label = {name, QStringLiteral("L%1").arg(serial), coordinate()};
        break;
    case MapElementKind::Image: {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        e.image = {name, QStringLiteral("chart.png"), QPixmap::fromImage(picture), coordinate(),
                   coordinate()};
        break;
    }
    }
    return e;
}

// One edit of a random kind at a random valid place; false when the map offers none.
bool randomEdit(MapDocument& document, QRandomGenerator& random, int serial)
{
    const int groups = document.groupCount();
    // Gives 0 to 7: 0 adds a group and 7 falls to the default branch. Without groups every number
    // adds one, since the choice of a group below needs at least one to pick from.
    const int command = random.bounded(8);
    if (command == 0 || groups == 0) {
        MapGroup group;
        group.name = QStringLiteral("g%1").arg(serial);
        document.addGroup(groups, group);
        return true;
    }
    const int g = random.bounded(groups);
    const auto kind = MapElementKind(random.bounded(kMapElementKindCount));
    const int count = document.group(g).elementCount(int(kind));
    switch (command) {
    case 1:
        // With three groups or more, a removal leaves at least two, so the run does not drain the
        // map.
        if (groups < 3)
            return false;
        document.removeGroup(g);
        return true;
    case 2:
        document.modifyGroup(g, QStringLiteral("m%1").arg(serial),
                             random.bounded(2) ? QStringLiteral("coast") : QString());
        return true;
    case 3:
        document.addElement(g, kind, count, randomElement(random, kind, serial));
        return true;
    case 4:
        if (count == 0)
            return false;
        document.removeElement(g, kind, random.bounded(count));
        return true;
    case 5:
        if (count == 0)
            return false;
        document.modifyElement(g, kind, random.bounded(count), randomElement(random, kind, serial));
        return true;
    case 6: {
        if (kind != MapElementKind::Polyline && kind != MapElementKind::Polygon)
            return false;
        if (count == 0)
            return false;
        const auto other =
            kind == MapElementKind::Polyline ? MapElementKind::Polygon : MapElementKind::Polyline;
        document.convertElement(g, kind, random.bounded(count), other,
                                randomElement(random, other, serial));
        return true;
    }
    default:
        document.modifyMeta({QStringLiteral("n%1").arg(serial), "t", "d", "a", "v", "c"});
        return true;
    }
}

} // namespace

// A seeded run of 1,000 edits of every kind on a real map: undoing all of them
// gives back the original file byte for byte, redoing all gives the final one.
TEST(UndoProperty, ThousandEditsUndoToTheOriginalBytesAndRedoToTheFinal)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("coast.xml"));
    writeXmlMap(original, sampleMap());
    const QByteArray originalBytes = readBytes(original);
    const QString out = dir.filePath(QStringLiteral("out.xml"));

    MapDocument document;
    ASSERT_TRUE(document.load(original));
    // The fixed seed makes each run repeat the same edits, so a failure can be reproduced.
    QRandomGenerator random(20261217);
    int edits = 0;
    // The serial grows with every try, but edits just with those made: removing from an empty list
    // returns false and costs a number, not an edit.
    for (int serial = 0; edits < 1000; ++serial)
        edits += randomEdit(document, random, serial) ? 1 : 0;
    ASSERT_EQ(document.undoStack()->count(), 1000) << "no two edits merged";
    ASSERT_TRUE(document.save(out));
    const QByteArray finalBytes = readBytes(out);
    // Without a difference here the comparison after the undo would prove nothing.
    ASSERT_NE(finalBytes, originalBytes);

    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    ASSERT_TRUE(document.save(out));
    EXPECT_EQ(readBytes(out), originalBytes);

    while (document.undoStack()->canRedo())
        document.undoStack()->redo();
    ASSERT_TRUE(document.save(out));
    EXPECT_EQ(readBytes(out), finalBytes);
}

TEST(UndoProperty, CommandTextsAndConvertRows)
{
    MapDocument document;
    MapData map = sampleMap();
    // Makes three polylines and two polygons, so that the row converted below lies between two
    // others and its undo must put it back there.
    map.groups[0].polylines.append({QStringLiteral("third"), {at(1, 1), at(2, 2)}});
    map.groups[0].polygons.append({QStringLiteral("second"), {at(1, 1)}});
    document.insertGroupAt(0, map.groups[0]);
    const MapGroup before = document.group(0);

    MapElementData polygon;
    polygon.kind = MapElementKind::Polygon;
    polygon.polygon = {QStringLiteral("converted"), {at(3, 3)}};
    document.convertElement(0, MapElementKind::Polyline, 1, MapElementKind::Polygon, polygon);
    EXPECT_EQ(document.undoStack()->text(0), "Convert Polyline");
    ASSERT_EQ(document.group(0).polygons.size(), 3);
    EXPECT_EQ(document.group(0).polygons[2].name, "converted");
    EXPECT_EQ(document.group(0).polylines.size(), 2);
    document.undoStack()->undo();
    ASSERT_EQ(document.group(0).polylines.size(), 3);
    EXPECT_EQ(document.group(0).polylines[1].coordinates, before.polylines[1].coordinates);
    EXPECT_EQ(document.group(0).polygons.size(), 2);

    // Pushing drops the undone conversion from the stack, so this becomes its single command.
    document.addElement(0, MapElementKind::Label, 1, MapElementData());
    EXPECT_EQ(document.undoStack()->text(document.undoStack()->count() - 1), "Add Label");
    const QStringList expected = {"Add Group",    "Remove Group", "Modify Group",
                                  "Remove Image", "Modify Label", "Modify Map Information"};
    document.addGroup(1, MapGroup());
    document.removeGroup(1);
    document.modifyGroup(0, "x", "y");
    // Brings in the sample's group with the image without a command, which is why the six texts
    // skip it.
    document.insertGroupAt(1, map.groups[1]);
    document.removeElement(1, MapElementKind::Image, 0);
    document.modifyElement(0, MapElementKind::Label, 0, MapElementData());
    document.modifyMeta({});
    QStringList texts;
    // The stack holds seven commands, so i runs from 1 to 6 and leaves out Add Label at 0.
    for (int i = document.undoStack()->count() - 6; i < document.undoStack()->count(); ++i)
        texts << document.undoStack()->text(i);
    EXPECT_EQ(texts, expected);
    // Removing an image and undoing brings its picture back.
    document.undoStack()->undo();
    document.undoStack()->undo();
    document.undoStack()->undo();
    // The three undos took back the map information, the label and the image removal, in that
    // order.
    ASSERT_EQ(document.group(1).images.size(), 1);
    EXPECT_FALSE(document.group(1).images[0].pixmap.isNull());
}
