/*
 * Converts between enumeration values and texts by position in constant tables, one for each
 * enumeration. Two templates do the lookups, one for each direction, and the static members of the
 * provider classes only choose the table and the column. The row order must therefore match the
 * enumerations, and the identifiers must stay stable: for map layers and charts they are also
 * parts of URLs or offline directories.
 */
#include "tileserviceids.h"

#include <iterator>

namespace {

struct Row
{
    const char* identifier;
    // Null in the tables whose options have no display name; only their identifiers are read.
    const char* displayName;
};

// Index = enumeration value; row 0 is also every out-of-range value's answer.
const Row services[] = {
    {"none", "No Service"},    {"bingmaps", "Bing Maps"},
    {"openaip", "OpenAIP"},    {"googlemaps", "Google Maps"},
    {"tianditu", "Map World"}, {"tiandituannotation", "Map World Annotation"},
    {"faa", "FAA Charts"},
};

const Row bingImagery[] = {{"aerial", nullptr},    {"aerial-label", nullptr},
                           {"road", nullptr},      {"road-lite", nullptr},
                           {"road-gray", nullptr}, {"road-dark", nullptr}};

// The identifiers are sent to the service as the layer code and name the offline directories, so
// they are not free to be renamed.
const Row googleLayers[] = {{"r", "Map"},
                            {"h", "Road"},
                            {"t", "Terrain"},
                            {"s", "Satellite"},
                            {"m", "Map with Terrain"},
                            {"y", "Satellite with Road"},
                            {"p", "Terrain with Road"}};

const Row tiandituLayers[] = {{"img", "Imagery"}, {"vec", "Vector"}, {"ter", "Terrain"}};

// Runs parallel to tiandituLayers: the same index gives the annotation that belongs to the base
// layer.
const char* const tiandituAnnotations[] = {"cia", "cva", "cta"};

// These texts name the offline directories; the remote service names are kept in a table of their
// own.
const Row faaCharts[] = {{"vfr-sectional", nullptr},
                         {"vfr-terminal", nullptr},
                         {"ifr-area-low", nullptr},
                         {"ifr-high", nullptr}};

// N is deduced from the table, so the bound follows when rows are added. The reference stays valid
// because the tables are static.
template <size_t N>
const Row& rowOf(const Row (&table)[N], int value)
{
    return value >= 0 && size_t(value) < N ? table[value] : table[0];
}

// Compares exactly, including case: in bingImagery "road-gray" gives 4, while "Road-Gray" or an
// empty text matches no row and gives 0. A caller cannot tell an unknown text from the first
// row's.
template <size_t N>
int valueOf(const Row (&table)[N], const QString& text)
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(table[i].identifier))
            return int(i);
    }
    return 0;
}

} // namespace

QString TileProvider::serviceToString(int service)
{
    return QLatin1String(rowOf(services, service).identifier);
}

TileProvider::Service TileProvider::serviceFromString(const QString& text)
{
    // The cast is valid because valueOf returns only row indexes, which equal the enumeration
    // values.
    return Service(valueOf(services, text));
}

QString TileProvider::serviceDisplayName(int service)
{
    return QLatin1String(rowOf(services, service).displayName);
}

QString TileProviderBing::imageryToString(int imagery)
{
    return QLatin1String(rowOf(bingImagery, imagery).identifier);
}

TileProviderBing::Imagery TileProviderBing::imageryFromString(const QString& text)
{
    return Imagery(valueOf(bingImagery, text));
}

QString TileProviderGoogle::layerToString(int layer)
{
    return QLatin1String(rowOf(googleLayers, layer).identifier);
}

TileProviderGoogle::Layer TileProviderGoogle::layerFromString(const QString& text)
{
    return Layer(valueOf(googleLayers, text));
}

QString TileProviderGoogle::layerDisplayName(int layer)
{
    return QLatin1String(rowOf(googleLayers, layer).displayName);
}

QString TileProviderTianditu::layerToString(int layer)
{
    return QLatin1String(rowOf(tiandituLayers, layer).identifier);
}

TileProviderTianditu::Layer TileProviderTianditu::layerFromString(const QString& text)
{
    return Layer(valueOf(tiandituLayers, text));
}

QString TileProviderTianditu::layerDisplayName(int layer)
{
    return QLatin1String(rowOf(tiandituLayers, layer).displayName);
}

QString TileProviderTiandituAnnotation::annotationLayerCode(int layer)
{
    // This table holds plain strings rather than rows, so it needs its own bounds check: layer 2
    // gives "cta", layer 3 or -1 gives "cia".
    const bool known = layer >= 0 && size_t(layer) < std::size(tiandituAnnotations);
    return QLatin1String(tiandituAnnotations[known ? layer : 0]);
}

QString TileProviderFaa::chartToString(int chart)
{
    return QLatin1String(rowOf(faaCharts, chart).identifier);
}

TileProviderFaa::Chart TileProviderFaa::chartFromString(const QString& text)
{
    return Chart(valueOf(faaCharts, text));
}
