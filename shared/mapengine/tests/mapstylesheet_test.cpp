/*
 * Saves style sheets, reads them back and checks what is kept, what is lost and what happens with
 * odd or broken input. The sample sheet goes through save and the reading constructor to show the
 * rules for values the format cannot hold. Handwritten XML then tests the reader alone: accepted
 * roots, repeated and nameless classes, bad values and defaults. The remaining tests cover cut or
 * missing files and the backup that save makes before replacing a sheet.
 */
#include "mapstylesheet.h"
#include "testfiles.h"
#include "xmllint.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Each class stands for a different case: "runway" has a pen in the class colour but a brush of
// its own, "taxi" uses styles that fall back to solid, and "apron" has pen and brush both alike to
// the class.
MapStyleSheet sampleSheet()
{
    MapStyleSheet sheet;
    sheet.name = QStringLiteral("ops");
    sheet.title = QStringLiteral("Operations & <night>");
    sheet.comment = QStringLiteral("\u00e4");

    MapStyleClass runway(QStringLiteral("runway"));
    runway.color = QColor(10, 20, 30);
    runway.pen = QPen(QColor(10, 20, 30), 3, Qt::DashDotLine);
    runway.brush = QBrush(QColor(200, 0, 0), Qt::CrossPattern);
    runway.font = QFont(QStringLiteral("DejaVu Sans"), 11);
    runway.font.setBold(true); // lost: only family and point size are stored
    sheet.classes.insert(runway.name, runway);

    MapStyleClass taxi(QStringLiteral("taxi"));
    taxi.color = Qt::yellow;
    taxi.pen = QPen(Qt::green, 2, Qt::NoPen);           // no text of its own: solid
    taxi.brush = QBrush(Qt::yellow, Qt::Dense4Pattern); // not cross: solid
    taxi.font = QFont();
    // The empty family makes the writer leave the font out, so reading back gives the default
    // font.
    taxi.font.setFamily(QString());
    sheet.classes.insert(taxi.name, taxi);

    MapStyleClass apron(QStringLiteral("apron"));
    apron.color = QColor(1, 2, 3, 50); // alpha is not stored
    apron.pen.setColor(apron.color);
    apron.brush.setColor(apron.color);
    apron.font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    apron.font.setPixelSize(14); // no point size: only the family is written
    sheet.classes.insert(apron.name, apron);
    return sheet;
}

TEST(MapStyleSheet, SavedAndReadBackFollowsTheLossyRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("style.mss"));
    QString error;
    ASSERT_TRUE(sampleSheet().save(path, &error)) << error.toStdString();
    expectValidAgainstSchema(path, fixturePath(QStringLiteral("mapstylesheet.xsd")));

    const QByteArray text = readBytes(path);
    // Only "taxi" differs, green on yellow. "runway" and "apron" have pens in their class colour,
    // so theirs is left out. The line break and the eight spaces are part of the search, so a
    // change of the file's indentation breaks this count.
    EXPECT_EQ(text.count("<pen>\n        <color>"), 1) << "only the pen unlike its class colour";

    const MapStyleSheet back(path, &error);
    EXPECT_TRUE(back.isValid());
    // The names come back sorted, not in the order of insertion, which was runway, taxi, apron.
    EXPECT_EQ(back.classNames(), QStringList({"apron", "runway", "taxi"}));
    EXPECT_EQ(back.title, QStringLiteral("Operations & <night>"));
    EXPECT_EQ(back.comment, QStringLiteral("\u00e4"));

    const MapStyleClass runway = back.styleClass(QStringLiteral("runway"));
    EXPECT_TRUE(runway.defined);
    EXPECT_EQ(runway.color, QColor(10, 20, 30));
    EXPECT_EQ(runway.pen.color(), QColor(10, 20, 30));
    EXPECT_EQ(runway.pen.style(), Qt::DashDotLine);
    EXPECT_EQ(runway.pen.width(), 3);
    EXPECT_EQ(runway.brush.color(), QColor(200, 0, 0));
    EXPECT_EQ(runway.brush.style(), Qt::CrossPattern);
    EXPECT_EQ(runway.font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(runway.font.pointSize(), 11);
    EXPECT_FALSE(runway.font.bold());

    const MapStyleClass taxi = back.styleClass(QStringLiteral("taxi"));
    EXPECT_EQ(taxi.pen.style(), Qt::SolidLine);
    EXPECT_EQ(taxi.pen.color(), QColor(Qt::green));
    EXPECT_EQ(taxi.brush.style(), Qt::SolidPattern);
    EXPECT_EQ(taxi.font, QFont()) << "no family written: the default font";

    const MapStyleClass apron = back.styleClass(QStringLiteral("apron"));
    EXPECT_EQ(apron.font.family(), QStringLiteral("DejaVu Sans Mono"));
    // QColor compares alpha too, so this also shows that the 50 given in the sample has become
    // fully opaque.
    EXPECT_EQ(apron.color, QColor(1, 2, 3));
    EXPECT_EQ(apron.pen.color(), QColor(1, 2, 3)) << "a pen like its class reads back alike";
    EXPECT_EQ(apron.brush.color(), QColor(1, 2, 3));
}

TEST(MapStyleSheet, ReadingRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.mss"));
    // A bare "style" root is accepted here. The unknown elements, with or without children, must
    // be skipped without disturbing what follows them.
    writeBytes(path, R"(<style>
  <class name="a"><pen><line>DASH</line><width>x</width><color>#00ff00</color></pen><color>red</color></class>
  <class name="a"><pen><line>dot</line></pen><font><point>-3</point><family>F</family><size>9</size></font></class>
  <class><color>#123456</color></class>
  <class name="b"><color>nonsense</color><brush><pattern>Cross</pattern></brush><extra><x/></extra></class>
  <other/>
</style>)");
    QString error;
    const MapStyleSheet sheet(path, &error);
    EXPECT_TRUE(sheet.isValid()) << error.toStdString();
    EXPECT_EQ(sheet.classNames(), QStringList({"a", "b"})) << "a class without a name is dropped";
    const MapStyleClass a = sheet.styleClass(QStringLiteral("a"));
    EXPECT_EQ(a.pen.style(), Qt::DotLine) << "the later class of a name wins";
    // The red of the first class "a" is gone: the later class replaces it as a whole and starts
    // from the defaults instead of adding to it.
    EXPECT_EQ(a.color, QColor(Qt::black));
    EXPECT_EQ(a.font.family(), QStringLiteral("F"));
    // A point size of -3 is refused and "size" is not a known element, so the default size stays.
    EXPECT_EQ(a.font.pointSize(), QFont().pointSize());
    const MapStyleClass b = sheet.styleClass(QStringLiteral("b"));
    // An unreadable colour gives an invalid QColor, not the black that an absent one gives.
    EXPECT_FALSE(b.color.isValid());
    // Pattern names are compared with letter case, so "Cross" is unknown and falls back to solid.
    EXPECT_EQ(b.brush.style(), Qt::SolidPattern);

    // A class-level colour after the pen overwrites the pen colour; a bad width is 0.
    writeBytes(path, R"(<map><meta><title>T</title><unknown>u</unknown></meta><style>
  <class name="c"><pen><line>DASH</line><width>x</width><color>#00ff00</color></pen><color>red</color></class>
</style></map>)");
    // The same class content stood first in the sheet above, where a later class of that name
    // replaced it. Here nothing replaces it, so its own values can be checked.
    const MapStyleSheet second(path, &error);
    const MapStyleClass c = second.styleClass(QStringLiteral("c"));
    EXPECT_EQ(c.pen.style(), Qt::SolidLine) << "letter case counts";
    EXPECT_EQ(c.pen.width(), 0);
    EXPECT_EQ(c.pen.color(), QColor(Qt::red));
    EXPECT_EQ(second.title, QStringLiteral("T"));

    // Asking for an unknown class still yields a usable style under the requested name: black,
    // solid, one wide, in the default font. Only the defined flag and contains tell it from a real
    // class.
    const MapStyleClass undefined = second.styleClass(QStringLiteral("nope"));
    EXPECT_FALSE(undefined.defined);
    EXPECT_FALSE(second.contains(QStringLiteral("nope")));
    EXPECT_EQ(undefined.name, QStringLiteral("nope"));
    EXPECT_EQ(undefined.pen, QPen(Qt::black, 1, Qt::SolidLine));
    EXPECT_EQ(undefined.brush, QBrush(Qt::black, Qt::SolidPattern));
    EXPECT_EQ(undefined.font, QFont());

    writeBytes(path, "<sheet><style><class name=\"x\"/></style></sheet>");
    const MapStyleSheet other(path, &error);
    // An unexpected root is not an error, so callers must ask isEmpty as well as isValid.
    EXPECT_TRUE(other.isValid());
    EXPECT_TRUE(other.isEmpty()) << "another root yields no classes";
}

TEST(MapStyleSheet, DamagedAndMissingSheets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.mss"));
    writeBytes(path,
               "<map><meta><name>n</name></meta><style><class name=\"a\"><color>#010203</color>"
               "</class><class name=\"b\"><color>#0");
    QString error;
    const MapStyleSheet cut(path, &error);
    EXPECT_FALSE(cut.isValid());
    EXPECT_FALSE(error.isEmpty());
    // Class "a" was closed before the cut and is kept; "b" was still open and is dropped. The name
    // from the meta part survives too, although the sheet as a whole is invalid.
    EXPECT_EQ(cut.classNames(), QStringList({"a"}));
    EXPECT_EQ(cut.name, QStringLiteral("n"));

    const QString missing = dir.filePath(QStringLiteral("none.mss"));
    const MapStyleSheet none(missing, &error);
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(error,
              QStringLiteral("Style sheet \"%1\" does not exist or is not readable.").arg(missing));
    // A folder fails like a missing file, and the null pointer shows that the error text is
    // optional.
    const MapStyleSheet folder(dir.path(), nullptr);
    EXPECT_FALSE(folder.isValid());
}

TEST(MapStyleSheet, SavingKeepsABackupAndCreatesFolders)
{
    QTemporaryDir dir;
    // Neither a nor a/b exists yet, so save has to create both levels.
    const QString path = dir.filePath(QStringLiteral("a/b/style.mss"));
    QString error;
    MapStyleSheet sheet = sampleSheet();
    ASSERT_TRUE(sheet.save(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak"))) << "nothing to back up yet";
    const QByteArray first = readBytes(path);

    // Without a change both saves could write the same bytes, and the backup could not be told
    // from the new sheet.
    sheet.classes.remove(QStringLiteral("taxi"));
    ASSERT_TRUE(sheet.save(path, &error));
    EXPECT_EQ(readBytes(path + QStringLiteral(".bak")), first);
    EXPECT_NE(readBytes(path), first);

    // A plain file where the folder should be cannot become a folder.
    writeBytes(dir.filePath(QStringLiteral("blocker")), "x");
    // The message names the folder that could not be made, which is the path of the plain file,
    // not that of the sheet.
    const QString blocked = dir.filePath(QStringLiteral("blocker/style.mss"));
    EXPECT_FALSE(sheet.save(blocked, &error));
    EXPECT_EQ(
        error,
        QStringLiteral("Cannot create directory \"%1\".").arg(QFileInfo(blocked).absolutePath()));
}

} // namespace
