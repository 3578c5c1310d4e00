// Makes the start command's static map: the shorelines, lake shores and
// national borders of an area, taken from the GSHHG netCDF files that Debian
// packages for GMT (gmt-gshhg-low, -high, -full), written through the map
// engine's own binary map writer.
//
//   orvexdisplay_make_map /usr/share/gmt-gshhg h 56 64 22 44 out.map
//
// GMT keeps the lines cut into bins of a fixed size in degrees. Each bin has
// a run of segments, each segment a run of points given as unsigned 16-bit
// offsets from the bin's south-west corner in 1/65535 of the bin's side. Bins
// are numbered row by row from the north pole, each row from longitude 0 east.
// The shoreline file packs each segment's point count, level and the bin sides
// it enters and leaves into one integer; the border file keeps count and level
// in arrays of their own. A segment that neither enters nor leaves its bin is a
// whole ring and is closed here.

#include "mapdata.h"
#include "orvexbinmapfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <netcdf.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Points closer than this to the line kept through their neighbours go.
constexpr double kToleranceM = 60.0;
// Islands smaller than this across are left out.
constexpr double kMinIslandM = 1500.0;
// Lakes (and islands in lakes) by their area: the large ones a controller
// looks for, the smaller ones drawn fainter, the smallest left out so that a
// lake district does not hide the rest.
constexpr double kLargeLakeKm2 = 500.0;
constexpr double kMinLakeKm2 = 20.0;
constexpr double kEarthRadiusM = 6371000.0;
constexpr double kDegree = M_PI / 180.0;

struct Point
{
    double lat;
    double lon;
};
using Line = std::vector<Point>;

// A stretch of one line, with the area of the whole shore it belongs to (km²;
// 0 where the file gives none).
struct Stretch
{
    Line line;
    double areaKm2 = 0;
};

// One netCDF file, opened read-only; reads whole variables.
class NcFile
{
public:
    explicit NcFile(const QString& path)
    {
        if (nc_open(QFile::encodeName(path).constData(), NC_NOWRITE, &m_id) != NC_NOERR)
            m_id = -1;
    }
    ~NcFile()
    {
        if (m_id >= 0)
            nc_close(m_id);
    }
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;

    bool isOpen() const { return m_id >= 0; }

    template <typename T>
    std::optional<std::vector<T>> read(const char* name) const
    {
        int var = 0;
        int dims = 0;
        int dim[NC_MAX_VAR_DIMS];
        if (nc_inq_varid(m_id, name, &var) != NC_NOERR ||
            nc_inq_varndims(m_id, var, &dims) != NC_NOERR || dims != 1 ||
            nc_inq_vardimid(m_id, var, dim) != NC_NOERR)
            return std::nullopt;
        size_t length = 0;
        if (nc_inq_dimlen(m_id, dim[0], &length) != NC_NOERR)
            return std::nullopt;
        std::vector<T> values(length);
        int status = NC_NOERR;
        if constexpr (std::is_same_v<T, int>)
            status = nc_get_var_int(m_id, var, values.data());
        else if constexpr (std::is_same_v<T, double>)
            status = nc_get_var_double(m_id, var, values.data());
        else
            status = nc_get_var_short(m_id, var, values.data());
        if (status != NC_NOERR)
            return std::nullopt;
        return values;
    }

    std::optional<int> scalar(const char* name) const
    {
        const auto values = read<int>(name);
        if (!values || values->size() != 1)
            return std::nullopt;
        return values->front();
    }

private:
    int m_id = -1;
};

struct Area
{
    double south;
    double north;
    double west;
    double east;
};

// A segment of one bin, before its points are placed.
struct Segment
{
    int firstPoint;
    int points;
    int level;
    bool ring;
    double areaKm2;
};

// The lines of every bin that overlaps the area, by level (index 0 unused).
// Returns nothing when the file is not a GSHHG binned file.
std::optional<std::vector<std::vector<Stretch>>> readBinned(const QString& path, const Area& area,
                                                            bool shoreline)
{
    const NcFile nc(path);
    if (!nc.isOpen())
        return std::nullopt;
    const auto binMinutes = nc.scalar("Bin_size_in_minutes");
    const auto columns = nc.scalar("N_bins_in_360_longitude_range");
    const auto firstSegment = nc.read<int>("Id_of_first_segment_in_a_bin");
    const auto segmentCount = nc.read<short>("N_segments_in_a_bin");
    const auto firstPoint = nc.read<int>("Id_of_first_point_in_a_segment");
    const auto dx = nc.read<short>("Relative_longitude_from_SW_corner_of_bin");
    const auto dy = nc.read<short>("Relative_latitude_from_SW_corner_of_bin");
    if (!binMinutes || *binMinutes <= 0 || !columns || *columns <= 0 || !firstSegment ||
        !segmentCount || firstSegment->size() != segmentCount->size() || !firstPoint || !dx ||
        !dy || dx->size() != dy->size())
        return std::nullopt;

    std::optional<std::vector<int>> packed;
    std::optional<std::vector<int>> shores;
    std::optional<std::vector<double>> areas;
    std::optional<std::vector<short>> counts;
    std::optional<std::vector<short>> levels;
    if (shoreline) {
        packed = nc.read<int>("Embedded_npts_levels_exit_entry_for_a_segment");
        shores = nc.read<int>("Id_of_GSHHS_ID");
        areas = nc.read<double>("The_km_squared_area_of_polygons");
        if (!packed || packed->size() != firstPoint->size() || !shores ||
            shores->size() != firstPoint->size() || !areas)
            return std::nullopt;
    } else {
        counts = nc.read<short>("N_points_for_a_segment");
        levels = nc.read<short>("Hierarchial_level_of_a_segment");
        if (!counts || !levels || counts->size() != firstPoint->size() ||
            levels->size() != firstPoint->size())
            return std::nullopt;
    }
    auto segment = [&](size_t s) {
        if (shoreline) {
            const int v = (*packed)[s];
            const int shore = (*shores)[s];
            const double km2 =
                shore >= 0 && size_t(shore) < areas->size() ? (*areas)[size_t(shore)] : 0;
            // Sides 0 to 3 are the bin's edges; 4 means the line stays inside.
            return Segment{(*firstPoint)[s], v >> 9, (v >> 6) & 7,
                           (v & 7) == 4 && (v >> 3 & 7) == 4, km2};
        }
        return Segment{(*firstPoint)[s], (*counts)[s], (*levels)[s], false, 0};
    };

    const double side = *binMinutes / 60.0;
    const int cols = *columns;
    const int rows = int(std::lround(180.0 / side));
    std::vector<std::vector<Stretch>> byLevel(8);
    for (int row = 0; row < rows; ++row) {
        const double south = 90.0 - (row + 1) * side;
        if (south + side <= area.south || south >= area.north)
            continue;
        for (int col = 0; col < cols; ++col) {
            double west = col * side;
            if (west >= 180.0)
                west -= 360.0;
            if (west + side <= area.west || west >= area.east)
                continue;
            const size_t bin = size_t(row) * size_t(cols) + size_t(col);
            if (bin >= firstSegment->size())
                return std::nullopt;
            for (int k = 0; k < (*segmentCount)[bin]; ++k) {
                const size_t s = size_t((*firstSegment)[bin]) + size_t(k);
                if (s >= firstPoint->size())
                    return std::nullopt;
                const Segment seg = segment(s);
                if (seg.points < 2 || seg.firstPoint < 0 ||
                    size_t(seg.firstPoint) + size_t(seg.points) > dx->size())
                    return std::nullopt;
                if (seg.level <= 0 || seg.level >= int(byLevel.size()))
                    continue;
                Line line;
                line.reserve(size_t(seg.points) + 1);
                for (int p = seg.firstPoint; p < seg.firstPoint + seg.points; ++p) {
                    line.push_back({south + quint16((*dy)[size_t(p)]) / 65535.0 * side,
                                    west + quint16((*dx)[size_t(p)]) / 65535.0 * side});
                }
                if (seg.ring &&
                    (line.front().lat != line.back().lat || line.front().lon != line.back().lon))
                    line.push_back(line.front());
                byLevel[size_t(seg.level)].push_back({std::move(line), seg.areaKm2});
            }
        }
    }
    return byLevel;
}

// Distances in metres on a plane tangent at the line's latitude: exact enough
// over the few hundred metres that simplifying looks at.
struct Plane
{
    double metresPerLon;
    double x(const Point& p) const { return p.lon * metresPerLon; }
    double y(const Point& p) const { return p.lat * kDegree * kEarthRadiusM; }
};

double distanceToChord(const Plane& plane, const Point& p, const Point& a, const Point& b)
{
    const double ax = plane.x(a), ay = plane.y(a);
    const double dx = plane.x(b) - ax, dy = plane.y(b) - ay;
    const double px = plane.x(p) - ax, py = plane.y(p) - ay;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0)
        return std::hypot(px, py);
    const double t = std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

// Douglas and Peucker's simplification, with an explicit stack: a coastline
// of thousands of points would recurse deeply.
Line simplify(const Line& line, const Plane& plane)
{
    if (line.size() < 3)
        return line;
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<size_t, size_t>> spans{{0, line.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double worst = 0;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = distanceToChord(plane, line[i], line[first], line[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // A ring's chord is a point; its farthest point always stays.
        if (worst > kToleranceM || (first == 0 && last == line.size() - 1 && at != first)) {
            keep[at] = true;
            spans.push_back({first, at});
            spans.push_back({at, last});
        }
    }
    Line out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (keep[i])
            out.push_back(line[i]);
    }
    return out;
}

bool isSmallRing(const Line& line, const Plane& plane, double least)
{
    if (line.size() < 2 || line.front().lat != line.back().lat ||
        line.front().lon != line.back().lon)
        return false;
    double minX = plane.x(line[0]), maxX = minX, minY = plane.y(line[0]), maxY = minY;
    for (const Point& p : line) {
        minX = std::min(minX, plane.x(p));
        maxX = std::max(maxX, plane.x(p));
        minY = std::min(minY, plane.y(p));
        maxY = std::max(maxY, plane.y(p));
    }
    return std::max(maxX - minX, maxY - minY) < least;
}

template <typename Keep>
int addLines(MapGroup& group, const std::vector<Stretch>& stretches, const Plane& plane, Keep keep)
{
    int points = 0;
    for (const Stretch& stretch : stretches) {
        if (!keep(stretch))
            continue;
        const Line simple = simplify(stretch.line, plane);
        MapPolyline polyline;
        polyline.coordinates.reserve(qsizetype(simple.size()));
        for (const Point& p : simple)
            polyline.coordinates.append(QGeoCoordinate(p.lat, p.lon));
        points += int(simple.size());
        group.polylines.append(polyline);
    }
    return points;
}

bool number(const char* text, double& value)
{
    bool ok = false;
    value = QString::fromLocal8Bit(text).toDouble(&ok);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Area area{};
    if (argc != 8 || !number(argv[3], area.south) || !number(argv[4], area.north) ||
        !number(argv[5], area.west) || !number(argv[6], area.east) || area.south >= area.north ||
        area.west >= area.east || area.south < -90 || area.north > 90 || area.west < -180 ||
        area.east > 180) {
        std::fprintf(stderr,
                     "usage: %s gshhg-folder resolution(c|l|i|h|f) south north west east out.map\n",
                     argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString resolution = QString::fromLocal8Bit(argv[2]);
    const QString shorePath = folder + QStringLiteral("/binned_GSHHS_%1.nc").arg(resolution);
    const QString borderPath = folder + QStringLiteral("/binned_border_%1.nc").arg(resolution);
    const auto shores = readBinned(shorePath, area, true);
    if (!shores) {
        std::fprintf(stderr, "cannot read %s as GSHHG shorelines\n", qPrintable(shorePath));
        return 1;
    }
    const auto borders = readBinned(borderPath, area, false);
    if (!borders) {
        std::fprintf(stderr, "cannot read %s as GSHHG borders\n", qPrintable(borderPath));
        return 1;
    }

    const Plane plane{std::cos((area.south + area.north) / 2 * kDegree) * kDegree * kEarthRadiusM};
    MapData map;
    map.name = QStringLiteral("gulf-of-finland");
    map.title = QStringLiteral("Gulf of Finland and Lake Ladoga");
    map.description = QStringLiteral("Shorelines, lake shores and national borders from %1 to "
                                     "%2 N, %3 to %4 E")
                          .arg(area.south)
                          .arg(area.north)
                          .arg(area.west)
                          .arg(area.east);
    map.author = QStringLiteral("GSHHG 2.3.7 (Wessel and Smith), LGPL-3.0");
    map.version = QStringLiteral("1");
    map.comment = QStringLiteral("Made with orvexdisplay_make_map from binned_GSHHS_%1.nc and "
                                 "binned_border_%1.nc")
                      .arg(resolution);
    // Level 1 is the sea's shore; 2 a lake's, 3 an island's in a lake and 4 a
    // pond's on such an island, all drawn as lake shores. Border level 1 is
    // a national border (2 and 3 are internal and maritime ones).
    int points =
        addLines(map.group(QStringLiteral("coastline")), (*shores)[1], plane,
                 [&](const Stretch& p) { return !isSmallRing(p.line, plane, kMinIslandM); });
    for (size_t level = 2; level <= 4; ++level) {
        points += addLines(map.group(QStringLiteral("lake")), (*shores)[level], plane,
                           [](const Stretch& p) { return p.areaKm2 >= kLargeLakeKm2; });
        points += addLines(
            map.group(QStringLiteral("small lake")), (*shores)[level], plane,
            [](const Stretch& p) { return p.areaKm2 >= kMinLakeKm2 && p.areaKm2 < kLargeLakeKm2; });
    }
    points += addLines(map.group(QStringLiteral("border")), (*borders)[1], plane,
                       [](const Stretch&) { return true; });

    OrvexBinMapFile file;
    const QFileInfo out(QString::fromLocal8Bit(argv[7]));
    if (!file.open(out, MapFile::BinaryFormat, MapFile::WriteMode)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[7], qPrintable(file.errorString()));
        return 1;
    }
    file.write(map);
    if (!file.close()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[7], qPrintable(file.errorString()));
        return 1;
    }
    for (const MapGroup& group : map.groups)
        std::printf("%s: %lld lines\n", qPrintable(group.name), qlonglong(group.polylines.size()));
    std::printf("%d points\n", points);
    return 0;
}
