/*
 * Checks the binary map format from both sides: maps are written and read back through temporary
 * files, and whole files are compared with bytes that Qt's stream operators produce in memory. The
 * reference encoder builds on the same MapData, so the format is pinned without trusting the
 * writer to test the reader. Other tests build or cut files by hand, to show what is still
 * returned and what is reported for an old version, a wrong order, missing bytes, absurd counts or
 * an oversized picture.
 */
#include "mapfixtures.h"
#include "orvexbinmapfile.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QGeoCoordinate>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

namespace {

// Reads even when open() fails, so a caller that needs to tell a refused file from a damaged one
// must pass `opened`. The error text is overwritten on each call, also with an empty one, which
// lets tests reuse one string.
MapData readBinary(const QString& path, QString* error, bool* opened = nullptr)
{
    OrvexBinMapFile file;
    const bool ok = file.open(QFileInfo(path), MapFile::BinaryFormat, MapFile::ReadMode);
    if (opened)
        *opened = ok;
    MapData data = file.read();
    *error = file.errorString();
    return data;
}

bool writeBinary(const QString& path, const MapData& data)
{
    OrvexBinMapFile file;
    if (!file.open(QFileInfo(path), MapFile::BinaryFormat, MapFile::WriteMode))
        return false;
    file.write(data);
    // The outcome of close() is the result, and the file is closed before a test looks at its
    // bytes.
    return file.close();
}

// Qt's own stream operators give the reference bytes of each record.
QDataStream& qtRecord(QDataStream& s, const MapData& m, bool withFile)
{
    s << m.name << m.title << m.author << m.version << m.description << m.comment;
    // The cast fixes the count at four bytes; size() is 64 bits wide on a 64-bit build and would
    // stream as eight.
    s << quint32(m.groups.size());
    for (const MapGroup& g : m.groups) {
        s << g.name << g.styleClass;
        s << quint32(g.polylines.size());
        for (const MapPolyline& p : g.polylines)
            s << p.name << p.coordinates;
        s << quint32(g.polygons.size());
        for (const MapPolygon& p : g.polygons)
            s << p.name << p.coordinates;
        s << quint32(g.labels.size());
        for (const MapLabel& l : g.labels)
            s << l.name << l.caption << l.coordinate;
        s << quint32(g.symbols.size());
        for (const MapSymbol& y : g.symbols)
            s << y.name << y.type << y.coordinate;
        s << quint32(g.images.size());
        for (const MapImage& i : g.images) {
            s << i.name;
            // Leaving out the file text gives the image record of a "MAP1" file; the rest of the
            // layout is the same.
            if (withFile)
                s << i.file;
            s << i.pixmap << i.northWest << i.southEast;
        }
    }
    return s;
}

QByteArray qtBytes(const char* magic, const MapData& m, bool withFile = true)
{
    QByteArray bytes(magic);
    QBuffer buffer(&bytes);
    // Append makes the stream start behind the magic. With WriteOnly alone it would start at
    // offset 0 and overwrite those four bytes.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    QDataStream s(&buffer);
    // Version and precision are set explicitly because both change the bytes. With doubles, a
    // coordinate takes 3 x 8 = 24 bytes: latitude, longitude and altitude.
    s.setVersion(17);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    qtRecord(s, m, withFile);
    return bytes;
}

TEST(BinaryMap, RoundTripKeepsEveryFieldBitExact)
{
    QTemporaryDir dir;
    MapData map = fullMap();
    // 123.25 and 95.5 have exact binary forms, so the checks below can compare with equality
    // instead of a tolerance.
    map.groups[0].polylines[0].coordinates[1].setAltitude(123.25);
    map.groups[0].symbols[0].coordinate.setLatitude(95.5); // out of range, kept as stored
    const QString path = dir.filePath(QStringLiteral("full.map"));
    ASSERT_TRUE(writeBinary(path, map));
    QString error;
    const MapData back = readBinary(path, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    expectSameMap(map, back, 0.0, true);
    EXPECT_EQ(back.groups[0].polylines[0].coordinates[1].altitude(), 123.25);
    EXPECT_EQ(back.groups[0].symbols[0].coordinate.latitude(), 95.5);
    // A coordinate without altitude holds NaN, which is unequal even to itself, so it needs
    // isnan().
    EXPECT_TRUE(std::isnan(back.groups[0].labels[0].coordinate.altitude()));

    MapData empty;
    ASSERT_TRUE(writeBinary(path, empty));
    expectSameMap(empty, readBinary(path, &error), 0.0, true);
    EXPECT_TRUE(error.isEmpty());
}

TEST(BinaryMap, BytesAreThoseOfQtStreamOperators)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bytes.map"));
    const MapData map = fullMap();
    ASSERT_TRUE(writeBinary(path, map));
    EXPECT_EQ(readBytes(path), qtBytes("MAP2", map)) << "labels stream before symbols";

    // The shorter map goes over the longer file, so the comparison also fails if old bytes stay
    // behind. Expected are 32 bytes: the magic (4), six null strings of four 0xff bytes each (24)
    // and a group count of zero (4).
    ASSERT_TRUE(writeBinary(path, MapData()));
    QByteArray expected("MAP2");
    for (int i = 0; i < 6; ++i)
        expected.append("\xff\xff\xff\xff", 4);
    expected.append(4, '\0');
    EXPECT_EQ(readBytes(path), expected);
}

TEST(BinaryMap, VersionOneHasNoFileNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.map"));
    MapData map = fullMap();
    writeBytes(path, qtBytes("MAP1", map, false));

    OrvexBinMapFile file;
    ASSERT_TRUE(file.open(QFileInfo(path), MapFile::BinaryFormat, MapFile::ReadMode));
    EXPECT_EQ(file.fileVersion(), 1);
    // The class-wide version must already agree with the object's after open(), before anything is
    // read.
    EXPECT_EQ(OrvexBinMapFile::lastFileVersion(), 1);
    const MapData back = file.read();
    EXPECT_TRUE(file.errorString().isEmpty()) << file.errorString().toStdString();
    file.close();
    ASSERT_EQ(back.groups.size(), 2);
    ASSERT_EQ(back.groups[0].images.size(), 1);
    EXPECT_TRUE(back.groups[0].images[0].file.isNull());
    EXPECT_TRUE(sameImage(back.groups[0].images[0].pixmap, map.groups[0].images[0].pixmap));

    // Written again it becomes version 2 with a null file text.
    const QString again = dir.filePath(QStringLiteral("again.map"));
    ASSERT_TRUE(writeBinary(again, back));
    // A null string streams as four 0xff bytes and an empty one as four zeros, so the byte
    // comparison below also tells these two apart.
    map.groups[0].images[0].file = QString();
    EXPECT_EQ(readBytes(again), qtBytes("MAP2", map));
}

TEST(BinaryMap, SwappedLabelsAndSymbolsReadWrongly)
{
    // The order on disk is labels, then symbols: a file written the other way
    // round reads its symbols as labels.
    MapData map;
    MapGroup& g = map.group(QStringLiteral("g"));
    // A symbol is two strings and a coordinate, just like a label, which is why the reader can
    // take one for the other without losing its place.
    g.symbols.append(MapSymbol{QStringLiteral("s"), QStringLiteral("vor"), QGeoCoordinate(1, 2)});
    QByteArray bytes("MAP2");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    QDataStream s(&buffer);
    s.setVersion(17);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // After the group's two strings come zero polylines, zero polygons and a count of 1 that the
    // reader takes for labels. The last two zeros then pass as the symbol and image counts.
    s << QString() << QString() << QString() << QString() << QString() << QString() << quint32(1)
      << g.name << g.styleClass << quint32(0) << quint32(0) << quint32(1) << g.symbols[0].name
      << g.symbols[0].type << g.symbols[0].coordinate << quint32(0) << quint32(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("swap.map"));
    writeBytes(path, bytes);
    QString error;
    const MapData back = readBinary(path, &error);
    ASSERT_EQ(back.groups.size(), 1);
    EXPECT_EQ(back.groups[0].labels.size(), 1);
    EXPECT_TRUE(back.groups[0].symbols.isEmpty());
}

TEST(BinaryMap, MagicAloneIsCutShort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("magic.map"));
    writeBytes(path, "MAP2");
    QString error;
    bool opened = false;
    const MapData back = readBinary(path, &error, &opened);
    // Four bytes are enough for open(); the missing header only shows in read().
    EXPECT_TRUE(opened);
    EXPECT_TRUE(back.groups.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("damaged or cut short"))) << error.toStdString();
}

// Cut at every offset, a map never crashes the reader, always reports the
// damage, and never yields more than a longer cut does.
TEST(BinaryMap, CutAtEveryOffsetKeepsWhatCameBefore)
{
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full.map"));
    MapData map = fullMap();
    map.groups[0].images[0].pixmap = QPixmap(); // keep the sweep short
    ASSERT_TRUE(writeBinary(full, map));
    const QByteArray bytes = readBytes(full);
    const QString cut = dir.filePath(QStringLiteral("cut.map"));
    int previous = 0;
    QString error;
    // Starts at 4, since a shorter cut would damage the magic itself, and stops one byte short of
    // the whole file, which is read without error below.
    for (qsizetype n = 4; n < bytes.size(); ++n) {
        writeBytes(cut, bytes.left(n));
        const MapData back = readBinary(cut, &error);
        EXPECT_FALSE(error.isEmpty()) << "cut at " << n;
        const int count = elementCount(back);
        EXPECT_GE(count, previous) << "cut at " << n;
        previous = count;
    }
    EXPECT_EQ(elementCount(readBinary(full, &error)), elementCount(map));
    EXPECT_TRUE(error.isEmpty());
    // Without this the sweep would also pass if each cut gave zero elements.
    EXPECT_GT(previous, 0);
}

TEST(BinaryMap, HugeCountsAreRefusedWithoutReserving)
{
    // The first count is negative when taken as a signed 32-bit number (-16), the second is the
    // largest positive one, and 1000 is a plausible count with no data behind it.
    const quint32 counts[] = {0xFFFFFFF0u, 0x7FFFFFFFu, 1000};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.map"));
    for (quint32 count : counts) {
        // A header, one group whose polyline list claims `count` lines.
        QByteArray bytes("MAP2");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly | QIODevice::Append);
        QDataStream s(&buffer);
        s.setVersion(17);
        s << QStringLiteral("kept") << QString() << QString() << QString() << QString() << QString()
          << quint32(1) << QStringLiteral("g") << QStringLiteral("c") << count;
        writeBytes(path, bytes);
        QString error;
        const MapData back = readBinary(path, &error);
        // The header read before the bad count survives, while the group whose list broke off is
        // dropped.
        EXPECT_EQ(back.name, QStringLiteral("kept"));
        EXPECT_TRUE(back.groups.isEmpty());
        EXPECT_FALSE(error.isEmpty()) << count;
    }
}

TEST(BinaryMap, OversizedPictureIsSkipped)
{
    MapData map;
    MapImage image;
    image.name = QStringLiteral("huge");
    image.northWest = QGeoCoordinate(1, 1);
    // group() adds the missing group and returns a reference into the map, so the image lands in
    // the map itself.
    map.group(QStringLiteral("g")).images.append(image);
    QByteArray bytes = qtBytes("MAP2", map);
    // Replace the null picture marker by a PNG that claims 20,000 x 20,000 pixels.
    const QByteArray png = readBytes(fixturePath(QStringLiteral("huge-header.png")));
    ASSERT_FALSE(png.isEmpty());
    const QByteArray nullMarker(4, '\0');
    // The only image is the last record, so counting from the end works: two coordinates of 24
    // bytes and the 4-byte marker put it 52 bytes before the end.
    const qsizetype at = bytes.size() - 2 * 24 - 4;
    ASSERT_EQ(bytes.mid(at, 4), nullMarker);
    // The marker becomes a big-endian 1, meaning a picture follows. Its length is passed
    // explicitly because the text starts with zero bytes.
    bytes.replace(at, 4, QByteArray("\0\0\0\1", 4) + png);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.map"));
    writeBytes(path, bytes);
    QString error;
    const MapData back = readBinary(path, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(back.groups.size(), 1);
    ASSERT_EQ(back.groups[0].images.size(), 1);
    EXPECT_TRUE(back.groups[0].images[0].pixmap.isNull());
    // The corner stored behind the picture still reads correctly, so skipping the picture leaves
    // the stream at the right place.
    EXPECT_DOUBLE_EQ(back.groups[0].images[0].northWest.latitude(), 1.0);
}

} // namespace
