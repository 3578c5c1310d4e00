// Cost of the projections, which run for every track update and every drawn
// map vertex, and of the coordinate text that dialogs and files read and write.

#include "coordinatetext.h"
#include "projector.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Point
{
    double latitude;
    double longitude;
};

// A terminal area: positions within a few degrees of one centre.
const std::vector<Point>& points()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and every benchmark works on the same positions.
    static const std::vector<Point> all = [] {
        // The fixed seed repeats the same sequence in each run, which keeps figures comparable
        // between runs.
        std::mt19937 random(17);
        std::uniform_real_distribution<double> lat(37.0, 43.0), lon(112.0, 121.0);
        // The size must stay a power of two: the loops wrap their index with & 4095, so 4095 is
        // followed by 0 again.
        std::vector<Point> p(4096);
        for (Point& q : p)
            q = {lat(random), lon(random)};
        return p;
    }();
    return all;
}

void forward(benchmark::State& state, const Projector& projector)
{
    // Fetched before the loop so that building the points is not timed.
    const auto& p = points();
    size_t i = 0;
    double x, y;
    for (auto _ : state) {
        const Point& q = p[i++ & 4095];
        projector.forward(x, y, q.latitude, q.longitude);
        // Marks the result as used; otherwise the compiler could drop a projection whose output
        // nobody reads.
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    // One projection per iteration, so the reported items per second are projections per second.
    state.SetItemsProcessed(state.iterations());
}

// Projects the points with the same projector first, untimed, so the timed loop gets plane
// coordinates that belong to that projection.
void inverse(benchmark::State& state, const Projector& projector)
{
    std::vector<std::pair<double, double>> plane;
    for (const Point& q : points()) {
        double x, y;
        projector.forward(x, y, q.latitude, q.longitude);
        plane.emplace_back(x, y);
    }
    size_t i = 0;
    double lat, lon;
    for (auto _ : state) {
        const auto& q = plane[i++ & 4095];
        projector.inverse(lat, lon, q.first, q.second);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
    state.SetItemsProcessed(state.iterations());
}

const MercatorProjector mercator;
// The centre lies inside the range points() draws from, latitude 37 to 43 and longitude 112 to
// 121.
const StereographicProjector stereographic(40.05, 116.733);

void BM_MercatorForward(benchmark::State& state)
{
    forward(state, mercator);
}
void BM_MercatorInverse(benchmark::State& state)
{
    inverse(state, mercator);
}
void BM_StereographicForward(benchmark::State& state)
{
    forward(state, stereographic);
}
void BM_StereographicInverse(benchmark::State& state)
{
    inverse(state, stereographic);
}

void BM_FormatHundredths(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        // The timed work includes making the QGeoCoordinate as well as formatting it.
        const Point& q = points()[i++ & 4095];
        benchmark::DoNotOptimize(formatCoordinate(QGeoCoordinate(q.latitude, q.longitude),
                                                  CoordinateTextStyle::DmsHundredths));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseAnyStyle(benchmark::State& state)
{
    // The texts are prepared before timing and all have the DmsHundredths style, so the figure
    // covers parsing of that style alone.
    QStringList texts;
    for (const Point& q : points())
        texts.append(formatCoordinate(QGeoCoordinate(q.latitude, q.longitude),
                                      CoordinateTextStyle::DmsHundredths));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseCoordinateAnyStyle(texts[qsizetype(i++ & 4095)]));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MercatorForward);
BENCHMARK(BM_MercatorInverse);
BENCHMARK(BM_StereographicForward);
BENCHMARK(BM_StereographicInverse);
BENCHMARK(BM_FormatHundredths);
BENCHMARK(BM_ParseAnyStyle);

} // namespace

BENCHMARK_MAIN();
