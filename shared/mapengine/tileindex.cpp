/*
 * Does the arithmetic of a square tile grid: validity, text forms and ordering of a tile address,
 * and conversion between positions, pixels and tiles. A position becomes a pixel, and whole-number
 * division makes that a tile; multiplication and the inverse projection lead back. No function
 * keeps state. The position and pixel conversions clamp their input to the grid, while the quadkey
 * functions answer unusable input with an empty value.
 */
#include "tileindex.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

bool TileIndex::isValid() const
{
    if (m_zoom < 1 || m_zoom > MaxZoom)
        return false;
    // The last index in a row or column, for example 7 at zoom 3. Zoom 0 is refused above although
    // it has a quadkey, the empty text.
    const double last = std::pow(2.0, m_zoom) - 1;
    return m_x >= 0 && m_x <= last && m_y >= 0 && m_y <= last;
}

QString TileIndex::toString() const
{
    return QStringLiteral("(%1, %2, %3)").arg(m_x).arg(m_y).arg(m_zoom);
}

// Each digit picks one of the four quarters of the tile one level up: bit 0 is
// the x bit (east half), bit 1 the y bit (south half) of that level.
QString TileIndex::toQuadKey() const
{
    if (m_zoom > MaxZoom)
        return {};
    QString key;
    key.reserve(m_zoom);
    // Runs from the highest bit down. For (3, 5, 3) x is 011 and y is 101 in binary, so the digits
    // are 2, 1, 3 and the key is "213".
    for (int i = m_zoom; i > 0; --i) {
        const int digit = 2 * ((m_y >> (i - 1)) & 1) + ((m_x >> (i - 1)) & 1);
        key.append(QChar('0' + digit));
    }
    return key;
}

TileIndex TileIndex::fromQuadKey(const QString& quadKey)
{
    const qsizetype n = quadKey.size();
    if (n > MaxZoom)
        return {};
    int x = 0;
    int y = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The first digit carries the highest bit. "213" sets 4 in y, then 2 in x, then 1 in both,
        // giving (3, 5, 3); the length of the text is the zoom.
        const int bit = 1 << (n - 1 - i);
        switch (quadKey.at(i).unicode()) {
        case '0':
            break;
        case '1':
            x |= bit;
            break;
        case '2':
            y |= bit;
            break;
        case '3':
            x |= bit;
            y |= bit;
            break;
        default:
            return {};
        }
    }
    return TileIndex(x, y, quint8(n));
}

bool TileIndex::operator<(const TileIndex& other) const
{
    if (m_zoom != other.m_zoom)
        return m_zoom < other.m_zoom;
    if (m_x != other.m_x)
        return m_x < other.m_x;
    return m_y < other.m_y;
}

namespace TileMath {

double clamp(double value, double min, double max)
{
    // With this argument order a NaN comes out as min, so callers that convert the result to int
    // still get a number in range.
    return std::min(std::max(min, value), max);
}

unsigned mapSize(int zoom)
{
    // At zoom 23 this is 2^31, which fits unsigned but not int; the largest pixel index, 2^31 - 1,
    // still fits an int.
    return unsigned(TileSize) << std::clamp(zoom, 0, TileIndex::MaxZoom);
}

QPoint coordinateToPixel(double latitude, double longitude, int zoom)
{
    latitude = clamp(latitude, -MaxLatitude, MaxLatitude);
    longitude = clamp(longitude, -180.0, 180.0);
    // The latitude was clipped first, so s stays short of 1 and -1, where the logarithm below
    // would not be finite.
    const double s = std::sin(latitude * M_PI / 180.0);
    const double fx = (longitude + 180.0) / 360.0;
    const double fy = 0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI);
    const double size = mapSize(zoom);
    // Adding 0.5 makes the later cut to int round to the nearest pixel, and the upper limit keeps
    // longitude 180 in the last column. Position (0, 0) at zoom 1 gives 0.5 * 512 + 0.5 = 256.5,
    // hence pixel 256.
    const double px = clamp(fx * size + 0.5, 0, size - 1);
    const double py = clamp(fy * size + 0.5, 0, size - 1);
    return QPoint(int(px), int(py));
}

QPointF pixelToCoordinate(int px, int py, int zoom)
{
    const double size = mapSize(zoom);
    const double x = clamp(px, 0, size - 1);
    const double y = clamp(py, 0, size - 1);
    const double longitude = (x / size - 0.5) * 360.0;
    const double latitude = 90.0 - 360.0 * std::atan(std::exp(-(0.5 - y / size) * 2 * M_PI)) / M_PI;
    return QPointF(longitude, latitude);
}

QPoint pixelToTile(QPoint pixel)
{
    return QPoint(pixel.x() / TileSize, pixel.y() / TileSize);
}

QPoint tileToPixel(QPoint tile)
{
    return QPoint(tile.x() * TileSize, tile.y() * TileSize);
}

int zoomForResolution(double groundResolution, int minZoom, int maxZoom, int zoomOffset)
{
    // For 100 m per pixel the quotient is about 1565, its logarithm about 10.6, so zoom 11, whose
    // pixels measure about 76 m at the equator.
    const double wanted = std::ceil(std::log2(EarthCircumference / (TileSize * groundResolution)));
    // A resolution too fine or too coarse for any zoom ends at a limit, never in an overflow.
    const int c = int(clamp(wanted, -1000, 1000));
    return std::max(std::min(zoomOffset + c, maxZoom), minZoom);
}

} // namespace TileMath
