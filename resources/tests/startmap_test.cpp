// The start command's static map as the display reads it: the index lists the
// binary map, the style sheet defines every class the map uses, and the lines
// lie where the shores are (a swapped axis or a misplaced bin would move them).
#include "mapindex.h"
#include "mapstylesheet.h"
#include "orvexbinmapfile.h"

#include <QDir>
#include <QFileInfo>
#include <QGeoCoordinate>

#include <gtest/gtest.h>

namespace {

const QDir samples(QStringLiteral(ORVEX_TEST_SOURCE_DIR "/samples"));

MapData readStartMap(QString* error)
{
    OrvexBinMapFile file;
    if (!file.open(QFileInfo(samples.filePath(QStringLiteral("gulf-of-finland.map"))),
                   MapFile::BinaryFormat, MapFile::ReadMode)) {
        *error = file.errorString();
        return {};
    }
    const MapData data = file.read();
    *error = file.errorString();
    file.close();
    return data;
}

// The distance from a place to the nearest point of a group's lines, in metres.
double nearest(const MapData& map, const QString& group, const QGeoCoordinate& place)
{
    double best = std::numeric_limits<double>::infinity();
    for (const MapGroup& g : map.groups) {
        if (g.name != group)
            continue;
        for (const MapPolyline& line : g.polylines)
            for (const QGeoCoordinate& c : line.coordinates)
                best = std::min(best, place.distanceTo(c));
    }
    return best;
}

} // namespace

TEST(StartMap, IndexStyleSheetAndMapLoadAndAgree)
{
    QString error;
    const QList<MapIndexEntry> entries =
        readMapIndex(samples.filePath(QStringLiteral("map.idx")), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].format, MapFile::BinaryFormat);
    EXPECT_TRUE(entries[0].hasVisible && entries[0].visible);
    const QFileInfo mapFile(samples, entries[0].file);
    ASSERT_TRUE(mapFile.exists()) << mapFile.filePath().toStdString();
    // Small enough to keep in the repository and to load at once.
    EXPECT_LT(mapFile.size(), 2 * 1024 * 1024);

    const MapStyleSheet sheet(samples.filePath(QStringLiteral("style.mss")), &error);
    ASSERT_TRUE(sheet.isValid()) << error.toStdString();

    const MapData map = readStartMap(&error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList groups;
    for (const MapGroup& group : map.groups) {
        groups << group.name;
        EXPECT_TRUE(sheet.contains(group.styleClass)) << group.styleClass.toStdString();
        EXPECT_FALSE(group.polylines.isEmpty()) << group.name.toStdString();
        for (const MapPolyline& line : group.polylines) {
            ASSERT_GE(line.coordinates.size(), 2);
            for (const QGeoCoordinate& c : line.coordinates)
                ASSERT_TRUE(c.latitude() >= 56 && c.latitude() <= 64 && c.longitude() >= 22 &&
                            c.longitude() <= 44)
                    << c.latitude() << " " << c.longitude();
        }
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("coastline"), QStringLiteral("lake"),
                                   QStringLiteral("small lake"), QStringLiteral("border")}));
}

TEST(StartMap, ShoresAndBordersLieWhereTheyAre)
{
    QString error;
    const MapData map = readStartMap(&error);
    ASSERT_FALSE(map.groups.isEmpty()) << error.toStdString();
    const struct
    {
        const char* place;
        const char* group;
        QGeoCoordinate at;
    } places[] = {
        {"the sea front of Kronstadt", "coastline", {59.985, 29.77}},
        {"the Gulf's shore at Tallinn", "coastline", {59.45, 24.75}},
        {"Lake Ladoga's shore at Novaya Ladoga", "lake", {60.11, 32.31}},
        {"Lake Onega's shore at Petrozavodsk", "lake", {61.79, 34.39}},
        {"the Narva at Ivangorod", "border", {59.375, 28.21}},
    };
    for (const auto& p : places)
        EXPECT_LT(nearest(map, QLatin1String(p.group), p.at), 3000) << p.place;
    // Nothing in the middle of Lake Ladoga or of the Gulf.
    EXPECT_GT(nearest(map, QStringLiteral("lake"), {60.8, 31.5}), 10000);
    EXPECT_GT(nearest(map, QStringLiteral("coastline"), {59.85, 25.8}), 8000);
}
