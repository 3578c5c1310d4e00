#pragma once

#include <QString>

// Identifier texts (what the settings file stores) and display names (what the
// settings dialog shows) of the tile services and their options. Every
// conversion is total: a value outside a table falls back to the table's
// value 0. The provider machinery builds on these classes.

class TileProvider
{
public:
    enum Service : int {
        NoService = 0,
        Bing = 1,
        OpenAip = 2,
        Google = 3,
        Tianditu = 4,
        TiandituAnnotation = 5,
        Faa = 6,
    };

    static QString serviceToString(int service);
    // Exact, case-sensitive match; NoService otherwise.
    static Service serviceFromString(const QString& text);
    static QString serviceDisplayName(int service);
};

class TileProviderBing
{
public:
    enum Imagery : int { Aerial = 0, AerialLabel = 1, Road = 2, RoadLite = 3, RoadGray = 4, RoadDark = 5 };

    static QString imageryToString(int imagery);
    static Imagery imageryFromString(const QString& text);
};

class TileProviderGoogle
{
public:
    // The code of a layer is also the value of the service's "lyrs" parameter.
    enum Layer : int {
        Map = 0,
        RoadOnly = 1,
        Terrain = 2,
        Satellite = 3,
        MapWithTerrain = 4,
        SatelliteWithRoad = 5,
        TerrainWithRoad = 6,
    };

    static QString layerToString(int layer);
    static Layer layerFromString(const QString& text);
    static QString layerDisplayName(int layer);
};

class TileProviderTianditu
{
public:
    // Shared by the Map World imagery and annotation services.
    enum Layer : int { Imagery = 0, Vector = 1, Terrain = 2 };

    static QString layerToString(int layer);
    static Layer layerFromString(const QString& text);
    static QString layerDisplayName(int layer);
};

class TileProviderTiandituAnnotation
{
public:
    // The annotation layer laid over a Map World layer: "cia", "cva", "cta".
    static QString annotationLayerCode(int layer);
};

class TileProviderFaa
{
public:
    enum Chart : int { VfrSectional = 0, VfrTerminal = 1, IfrAreaLow = 2, IfrHigh = 3 };

    static QString chartToString(int chart);
    static Chart chartFromString(const QString& text);
};
