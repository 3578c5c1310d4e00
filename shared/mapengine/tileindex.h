#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QString>

// The address of one web map tile on the spherical Mercator grid: at zoom z the
// world is 2^z × 2^z tiles of 256 × 256 pixels, x growing east from −180°,
// y growing south from the northern clip latitude.
class TileIndex
{
public:
    // The deepest zoom of the grid: beyond it pixel positions no longer fit an int.
    static constexpr int MaxZoom = 23;

    TileIndex() = default;
    TileIndex(int x, int y, quint8 zoom) : m_x(x), m_y(y), m_zoom(zoom) {}

    int x() const { return m_x; }
    int y() const { return m_y; }
    quint8 zoom() const { return m_zoom; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }
    void setZoom(quint8 zoom) { m_zoom = zoom; }

    // True for 1 ≤ zoom ≤ 23 with x and y inside the grid of that zoom.
    bool isValid() const;
    // "(x, y, zoom)".
    QString toString() const;
    // One digit per zoom level, most significant first; empty at zoom 0 and above zoom 23.
    QString toQuadKey() const;
    // The inverse of toQuadKey; (0, 0, 0) for a text with another character or longer than 23.
    static TileIndex fromQuadKey(const QString& quadKey);

    // Zoom first, then x, then y: the key order of every map keyed by tile.
    bool operator<(const TileIndex& other) const;
    bool operator==(const TileIndex& other) const = default;

private:
    int m_x = 0;
    int m_y = 0;
    quint8 m_zoom = 0;
};

inline size_t qHash(const TileIndex& tile, size_t seed = 0)
{
    return qHashMulti(seed, tile.x(), tile.y(), tile.zoom());
}

Q_DECLARE_METATYPE(TileIndex)

// The arithmetic of the tile grid (the published quadkey tile system: latitudes
// clipped to ±85.05112878°, 256-pixel tiles). Zooms above 23 count as 23.
namespace TileMath {

constexpr int TileSize = 256;
constexpr double EarthCircumference = 40075016.686; // metres at the equator
constexpr double MaxLatitude = 85.05112878;

double clamp(double value, double min, double max);
// Width and height of the world in pixels: 256 << zoom.
unsigned mapSize(int zoom);
// The pixel of a position, clipped to the grid.
QPoint coordinateToPixel(double latitude, double longitude, int zoom);
// The position of a pixel's north-west corner: x = longitude, y = latitude.
QPointF pixelToCoordinate(int px, int py, int zoom);
// The tile holding a pixel.
QPoint pixelToTile(QPoint pixel);
// The pixel of a tile's north-west corner.
QPoint tileToPixel(QPoint tile);
// The zoom whose pixels are just finer than the ground resolution (metres per
// pixel, > 0), shifted by the offset and kept within the limits.
int zoomForResolution(double groundResolution, int minZoom, int maxZoom, int zoomOffset);

} // namespace TileMath
