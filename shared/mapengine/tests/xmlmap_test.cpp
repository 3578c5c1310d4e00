/*
 * Tests writing map data to the XML map format and reading it back, on real files in temporary
 * folders. readXml() and writeXml() each wrap one OrvexXmlMapFile, so no state passes from a write
 * to the following read except through the disk. The picture tests build a map with a single image
 * through oneImage() and ask writtenFile() which name the document ended up with. Together they
 * fix the accepted input, the error texts, where pictures may be written, and that a failed save
 * leaves the older document unchanged.
 */
#include "mapfixtures.h"
#include "orvexxmlmapfile.h"
#include "testfiles.h"
#include "xmllint.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// One hundredth of an arc-second, halved: the rounding of the coordinate text.
constexpr double hundredthTolerance = 0.5 / 360000.0 + 1e-12;

// A failed open is recorded as a test failure but does not stop the read. error must not be null;
// the tests expect it to be empty after a document without errors.
MapData readXml(const QString& path, QString* error)
{
    OrvexXmlMapFile file;
    EXPECT_TRUE(file.open(QFileInfo(path), MapFile::XmlFormat, MapFile::ReadMode));
    MapData data = file.read();
    *error = file.errorString();
    return data;
}

// error is filled only once the file could be opened; if open() fails it keeps its former value.
bool writeXml(const QString& path, const MapData& data, QString* error = nullptr)
{
    OrvexXmlMapFile file;
    if (!file.open(QFileInfo(path), MapFile::XmlFormat, MapFile::WriteMode))
        return false;
    file.write(data);
    // The result of close() stands for the whole save, so a failure met in write(), such as a
    // picture that cannot be stored, has to surface here.
    const bool ok = file.close();
    if (error)
        *error = file.errorString();
    return ok;
}

TEST(XmlMap, RoundTripKeepsEveryFieldToTheHundredthSecond)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.xml"));
    MapData map = fullMap();
    map.groups[0].symbols[0].type = QStringLiteral("VorDme");
    ASSERT_TRUE(writeXml(path, map));
    expectValidAgainstSchema(path, fixturePath(QStringLiteral("xmlmap.xsd")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("chart.png"))));

    QString error;
    const MapData back = readXml(path, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    map.groups[0].symbols[0].type = QStringLiteral("vordme"); // comes back in lower case
    // The text keeps 1/360000 of a degree, so rounding may move a coordinate by half of that,
    // about 0.0000014 degrees. The empty map further down has no coordinates and is compared with
    // a tolerance of 0.
    expectSameMap(map, back, hundredthTolerance, false);
    // The coordinate text holds latitude and longitude only, so the altitude comes back as
    // not-a-number, which is how QGeoCoordinate marks an absent one.
    EXPECT_TRUE(std::isnan(back.groups[0].labels[0].coordinate.altitude()));

    const QByteArray text = readBytes(path);
    EXPECT_TRUE(text.contains("<polyline/>")) << "no name attribute for an unnamed element";
    EXPECT_TRUE(text.contains("<symbol>\n"));
    EXPECT_TRUE(text.contains("<group name=\"\" class=\"\"/>"));
    // Degrees, minutes and seconds run together, with two digits for degrees of latitude and three
    // for longitude: 50° 01' 57.00" north, 8° 32' 03.12" east.
    EXPECT_TRUE(text.contains("<coordinate>500157.00N0083203.12E</coordinate>"));

    MapData empty;
    ASSERT_TRUE(writeXml(path, empty));
    expectValidAgainstSchema(path, fixturePath(QStringLiteral("xmlmap.xsd")));
    expectSameMap(empty, readXml(path, &error), 0, false);
    EXPECT_TRUE(error.isEmpty());
}

// Fixes what the reader puts up with: of repeated elements the last wins, unknown elements are
// passed over, and a group is found even inside an unknown wrapper.
TEST(XmlMap, ReadingIsForgiving)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loose.xml"));
    writeBytes(path, R"(<map>
  <name>first</name><name>second</name><title>T</title>
  <group name="g" class="c">
    <polyline name="p"><coordinate>500000.00N0080000.00E</coordinate><coordinate>not a place</coordinate><coordinate>500000N0080000E</coordinate><junk>x</junk></polyline>
    <symbol><type>NDB</type><type>VOR</type><coordinate>100000.00S0200000.00W</coordinate></symbol>
    <mystery>text</mystery>
  </group>
  <wrapper><group name="inner" class="k"/></wrapper>
</map>)");
    QString error;
    const MapData map = readXml(path, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(map.name, QStringLiteral("second"));
    EXPECT_EQ(map.title, QStringLiteral("T"));
    ASSERT_EQ(map.groups.size(), 2);
    const MapGroup& g = map.groups[0];
    ASSERT_EQ(g.polylines.size(), 1);
    ASSERT_EQ(g.polylines[0].coordinates.size(), 3) << "a bad coordinate stays in place, invalid";
    EXPECT_TRUE(g.polylines[0].coordinates[0].isValid());
    EXPECT_FALSE(g.polylines[0].coordinates[1].isValid());
    EXPECT_TRUE(g.polylines[0].coordinates[2].isValid()) << "the compact style is read too";
    ASSERT_EQ(g.symbols.size(), 1);
    EXPECT_EQ(g.symbols[0].type, QStringLiteral("vor"));
    // 100000.00S reads as 10° 00' 00.00", and south makes it negative.
    EXPECT_DOUBLE_EQ(g.symbols[0].coordinate.latitude(), -10.0);
    EXPECT_EQ(map.groups[1].name, QStringLiteral("inner"));
}

// Each text must give its message and also the number of groups met before the break, because what
// was read up to an error is kept.
TEST(XmlMap, DocumentErrors)
{
    struct Case
    {
        const char* text;
        const char* error;
        int groups;
    };
    const Case cases[] = {
        {"", "This is not a valid OrvexXML format map file.", 0},
        {"<airport><group/></airport>", "This is not a valid OrvexXML format map file.", 0},
        {"<map>\n<group name=\"a\"><polyline><coordinate>500000.00N0080000.00E</coordinate>"
         "</polyline></group>\n<group name=\"b\"><label><caption>x</caption>\n<coor",
         "Failed to parse the map file at line 4.", 2},
        {"<map><group name=\"a\"><label><caption>x<b/></caption></label></group></map>",
         "Failed to parse the map file at line 1.", 1},
        {"<map><title>x<b/></title></map>", "Failed to parse the map file at line 1.", 0},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    for (const Case& c : cases) {
        writeBytes(path, c.text);
        QString error;
        const MapData map = readXml(path, &error);
        EXPECT_EQ(error, QLatin1String(c.error)) << c.text;
        EXPECT_EQ(map.groups.size(), c.groups) << c.text;
    }
}

// Builds one group "g" with one image reaching from 1° N 1° E to 0° N 2° E. An empty file leaves
// the choice of a picture name to the writer; otherwise it says where the picture should go.
MapData oneImage(const QString& name, const QString& file, const QPixmap& pixmap = testPicture())
{
    MapData map;
    MapImage image;
    image.name = name;
    image.file = file;
    image.pixmap = pixmap;
    image.northWest = QGeoCoordinate(1, 1);
    image.southEast = QGeoCoordinate(0, 2);
    map.group(QStringLiteral("g")).images.append(image);
    return map;
}

QString writtenFile(const QString& path)
{
    QString error;
    const MapData back = readXml(path, &error);
    if (back.groups.isEmpty() || back.groups[0].images.isEmpty())
        return QStringLiteral("<none>");
    return back.groups[0].images[0].file;
}

TEST(XmlMap, PicturesGetFreeNamesBesideTheMap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.xml"));
    // Both names are occupied, so the search has to go past chart.png and chart1.png and end at
    // chart2.png.
    writeBytes(dir.filePath(QStringLiteral("chart.png")), "taken");
    writeBytes(dir.filePath(QStringLiteral("chart1.png")), "taken");
    ASSERT_TRUE(writeXml(path, oneImage(QStringLiteral("chart"), QString())));
    EXPECT_EQ(writtenFile(path), QStringLiteral("chart2.png"));
    EXPECT_TRUE(QImageReader(dir.filePath(QStringLiteral("chart2.png"))).canRead());

    // With neither a name nor a file to go by, the base name is "image".
    ASSERT_TRUE(writeXml(path, oneImage(QString(), QString())));
    EXPECT_EQ(writtenFile(path), QStringLiteral("image.png"));

    // An existing file is only referred to, never overwritten.
    ASSERT_TRUE(writeXml(path, oneImage(QStringLiteral("x"), QStringLiteral("chart.png"))));
    EXPECT_EQ(writtenFile(path), QStringLiteral("chart.png"));
    // The bytes "taken" are no picture, so finding them unchanged proves that the writer left the
    // file alone.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("chart.png"))), QByteArray("taken"));

    // A name cannot lead out of the folder.
    ASSERT_TRUE(writeXml(path, oneImage(QStringLiteral("../up"), QString())));
    // The slash turns into an underscore, which makes "../up" a plain file name in the map's
    // folder.
    EXPECT_EQ(writtenFile(path), QStringLiteral(".._up.png"));
}

// An upper-case suffix must still select JPEG, and the relative path is stored as given. The
// folder is made beforehand because the writer does not create one.
TEST(XmlMap, PictureInSubfolderKeepsItsFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pics")));
    const QString path = dir.filePath(QStringLiteral("m.xml"));
    ASSERT_TRUE(writeXml(path, oneImage(QStringLiteral("x"), QStringLiteral("pics/photo.JPG"))));
    EXPECT_EQ(writtenFile(path), QStringLiteral("pics/photo.JPG"));
    QImageReader reader(dir.filePath(QStringLiteral("pics/photo.JPG")));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
}

// A received map may name any path: saving it writes nothing outside its folder.
TEST(XmlMap, PicturePathsOutsideTheFolderAreSavedBesideTheMap)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("maps")));
    // The map lies one folder below the root, so a path that climbs out lands in the root, where
    // the test can look for it.
    const QString path = root.filePath(QStringLiteral("maps/m.xml"));
    const QString absolute = root.filePath(QStringLiteral("abs.png"));
    // Three ways out: a leading "..", an absolute path, and a ".." behind a subfolder that does
    // not exist here.
    for (const QString& file :
         {QStringLiteral("../escape.png"), absolute, QStringLiteral("sub/../../escape.png")}) {
        ASSERT_TRUE(writeXml(path, oneImage(QStringLiteral("pic"), file)));
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("escape.png"))));
        EXPECT_FALSE(QFile::exists(absolute));
        const QString written = writtenFile(path);
        EXPECT_FALSE(written.contains(QLatin1String(".."))) << written.toStdString();
        // Only the start of the name is fixed, since pictures from earlier rounds stay in the
        // folder and occupy names.
        EXPECT_TRUE(written.startsWith(QLatin1String("pic"))) << written.toStdString();
        EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("maps/") + written)));
    }
}

TEST(XmlMap, PictureThatCannotBeSavedFailsTheWriteAndKeepsTheOldMap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.xml"));
    // A good document is saved first so that there is something to preserve; its bytes are
    // compared after the failed save.
    ASSERT_TRUE(writeXml(path, MapData()));
    const QByteArray old = readBytes(path);
    QString error;
    EXPECT_FALSE(
        writeXml(path, oneImage(QStringLiteral("x"), QStringLiteral("nofolder/p.png")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write picture file")))
        << error.toStdString();
    EXPECT_EQ(readBytes(path), old);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nofolder"))).exists()) << "no folder is created";
}

// Pictures named by a map come only from regular files of bounded size.
TEST(XmlMap, UnreadablePicturesAreSkipped)
{
    QTemporaryDir dir;
    // Opening a FIFO for reading blocks until a writer appears, and none does here, so a reader
    // that opened it like a regular file would hang this test.
    ASSERT_EQ(mkfifo(dir.filePath(QStringLiteral("fifo.png")).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("huge-header.png")),
                            dir.filePath(QStringLiteral("huge.png"))));
    writeBytes(dir.filePath(QStringLiteral("junk.png")), "not a picture");
    const QString path = dir.filePath(QStringLiteral("m.xml"));
    for (const char* file : {"fifo.png", "folder.png", "huge.png", "junk.png", "missing.png"}) {
        // Only one corner is given. The image must still be listed with that corner and its file
        // name, even though its pixmap stays null and no error is reported.
        writeBytes(path, QByteArray("<map><group><image><file>") + file +
                             "</file><northwest>010000.00N0010000.00E</northwest></image>"
                             "</group></map>");
        QString error;
        const MapData map = readXml(path, &error);
        EXPECT_TRUE(error.isEmpty()) << file;
        ASSERT_EQ(map.groups.size(), 1);
        ASSERT_EQ(map.groups[0].images.size(), 1);
        const MapImage& image = map.groups[0].images[0];
        EXPECT_TRUE(image.pixmap.isNull()) << file;
        EXPECT_EQ(image.file, QLatin1String(file));
        EXPECT_TRUE(image.northWest.isValid());
    }
}

} // namespace
