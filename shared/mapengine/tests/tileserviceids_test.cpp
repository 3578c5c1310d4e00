/*
 * Checks the static conversions between the numbers of services, imagery, layers and charts and
 * their texts. One table-driven test runs each pair of functions in both directions and past the
 * ends of its table; a second compares the display names and annotation codes with lists whose
 * index is the value. Texts are matched exactly, and anything unknown ends up at value 0.
 */
#include "tileserviceids.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

// Wraps one pair of conversion functions in std::function, so enums of different classes can run
// through the same loop.
struct IdTable
{
    const char* name;
    std::function<QString(int)> toText;
    std::function<int(const QString&)> fromText;
    QStringList texts; // index = value
};

// The order of the texts is the numbering itself: a new value belongs at the end of its list,
// since inserting one shifts all that follow.
const IdTable tables[] = {
    {"service",
     TileProvider::serviceToString,
     TileProvider::serviceFromString,
     {"none", "bingmaps", "openaip", "googlemaps", "tianditu", "tiandituannotation", "faa"}},
    {"bing imagery",
     TileProviderBing::imageryToString,
     TileProviderBing::imageryFromString,
     {"aerial", "aerial-label", "road", "road-lite", "road-gray", "road-dark"}},
    {"google layer",
     TileProviderGoogle::layerToString,
     TileProviderGoogle::layerFromString,
     {"r", "h", "t", "s", "m", "y", "p"}},
    {"map world layer",
     TileProviderTianditu::layerToString,
     TileProviderTianditu::layerFromString,
     {"img", "vec", "ter"}},
    {"faa chart",
     TileProviderFaa::chartToString,
     TileProviderFaa::chartFromString,
     {"vfr-sectional", "vfr-terminal", "ifr-area-low", "ifr-high"}},
};

// Every value survives value -> text -> value; values beyond the table and
// unknown or differently cased texts fall back to value 0.
TEST(TileServiceIds, RoundTripAndFallbacks)
{
    for (const IdTable& t : tables) {
        SCOPED_TRACE(t.name);
        for (int v = 0; v < t.texts.size(); ++v) {
            EXPECT_EQ(t.toText(v), t.texts[v]);
            EXPECT_EQ(t.fromText(t.toText(v)), v);
        }
        // The size is the first number past the table, for example 7 for the services, and must
        // read as "none".
        EXPECT_EQ(t.toText(int(t.texts.size())), t.texts[0]);
        EXPECT_EQ(t.toText(-1), t.texts[0]);
        // The last text is used because its value is not 0: if case were ignored, "FAA" would give
        // 6 instead of the fallback.
        EXPECT_EQ(t.fromText(t.texts.last().toUpper()), 0);
        EXPECT_EQ(t.fromText(QString()), 0);
    }
    EXPECT_EQ(TileProvider::serviceFromString(QStringLiteral("BingMaps")), TileProvider::NoService);
    EXPECT_EQ(TileProviderGoogle::layerFromString(QStringLiteral("R")), TileProviderGoogle::Map);
}

TEST(TileServiceIds, DisplayNames)
{
    const QStringList services{"No Service",  "Bing Maps", "OpenAIP",
                               "Google Maps", "Map World", "Map World Annotation",
                               "FAA Charts"};
    for (int v = 0; v < services.size(); ++v)
        EXPECT_EQ(TileProvider::serviceDisplayName(v), services[v]);
    // Display names fall back like the id texts do: 7 is one past "FAA Charts" and gives the name
    // of value 0.
    EXPECT_EQ(TileProvider::serviceDisplayName(7), QStringLiteral("No Service"));
    EXPECT_EQ(TileProvider::serviceToString(7), QStringLiteral("none"));

    const QStringList google{"Map",
                             "Road",
                             "Terrain",
                             "Satellite",
                             "Map with Terrain",
                             "Satellite with Road",
                             "Terrain with Road"};
    for (int v = 0; v < google.size(); ++v)
        EXPECT_EQ(TileProviderGoogle::layerDisplayName(v), google[v]);
    EXPECT_EQ(TileProviderGoogle::layerDisplayName(9), QStringLiteral("Map"));

    const QStringList mapWorld{"Imagery", "Vector", "Terrain"};
    const QStringList annotations{"cia", "cva", "cta"};
    // Map layers and annotation layers share their numbers, so one index checks both lists: 1 is
    // "Vector" for the map and "cva" for its annotation.
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(TileProviderTianditu::layerDisplayName(v), mapWorld[v]);
        EXPECT_EQ(TileProviderTiandituAnnotation::annotationLayerCode(v), annotations[v]);
    }
    EXPECT_EQ(TileProviderTianditu::layerDisplayName(3), QStringLiteral("Imagery"));
    EXPECT_EQ(TileProviderTiandituAnnotation::annotationLayerCode(-4), QStringLiteral("cia"));
}

} // namespace
