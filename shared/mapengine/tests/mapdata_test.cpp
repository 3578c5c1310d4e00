/*
 * Checks that a lookup by name returns the group already there or appends a new one, and that the
 * debug dump of a map shows its title and counts.
 */
#include "mapdata.h"

#include <gtest/gtest.h>

namespace {

TEST(MapData, GroupFindsExactNameOrAppendsOne)
{
    MapData map;
    // The reference points into the map's own list, so the label appended through it is what the
    // next lookup finds. It is not used after "Runway" adds a group, which may move the elements.
    MapGroup& runway = map.group(QStringLiteral("runway"));
    EXPECT_EQ(runway.name, QStringLiteral("runway"));
    EXPECT_EQ(runway.styleClass, QStringLiteral("runway"));
    runway.labels.append(MapLabel{});
    ASSERT_EQ(map.groups.size(), 1);

    EXPECT_EQ(map.group(QStringLiteral("runway")).labels.size(), 1);
    EXPECT_EQ(map.groups.size(), 1) << "a second lookup must not append";

    map.group(QStringLiteral("Runway"));
    EXPECT_EQ(map.groups.size(), 2) << "names are compared with letter case";
}

TEST(MapData, DebugDumpListsGroupsAndCounts)
{
    MapData map;
    map.title = QStringLiteral("Field");
    MapGroup& g = map.group(QStringLiteral("taxi"));
    g.polylines.append(MapPolyline{QString(), {QGeoCoordinate(1, 2), QGeoCoordinate(3, 4)}});
    QString text;
    QDebug(&text) << map;
    EXPECT_TRUE(text.startsWith(QStringLiteral("MAP_DATA BEGIN")));
    EXPECT_TRUE(text.contains(QStringLiteral("Title: \"Field\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\tNum Polylines: 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("\t\tNum Coordinates: 2")));
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("MAP_DATA END")));
}

} // namespace
