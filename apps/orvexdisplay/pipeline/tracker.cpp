#include "tracker.h"

#include "logfilter.h"
#include "projector.h"

#include <QMetaMethod>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

constexpr int MaxCommBRate = 6000; // ft/min; beyond it the register is taken as corrupt
// The sphere of QGeoCoordinate::atDistanceAndAzimuth, in metres.
constexpr double EarthMeanRadius = 6371007.2;
constexpr double InverseEarthMeanRadius = 1.0 / EarthMeanRadius;
constexpr double DegreesToRadians = M_PI / 180.0;
constexpr double RadiansToDegrees = 180.0 / M_PI;

// The series below are written with constant coefficients: a division by a
// constant stays a division (it is not exact as a product) and would cost as
// much as a dozen products; and in Estrin's form, pairs of terms first, so
// that the products do not wait for one another.

// Sine and cosine of an angle at the centre of the earth, and for the angles
// of the series its versine 1 - cos, without cancellation. A sensor's reports
// lie within a few hundred kilometres, under 0.1 rad, where four terms of each
// series are exact to a few nanometres on the ground and far cheaper than the
// library's general routines, which every report would otherwise call.
// Answers whether the versine was set.
[[gnu::always_inline]] inline bool sinCosOfArc(double angle, double& sine, double& cosine,
                                               double& versine)
{
    if (!(std::fabs(angle) < 0.1)) {
        sine = std::sin(angle);
        cosine = std::cos(angle);
        return false;
    }
    const double a2 = angle * angle;
    const double a4 = a2 * a2;
    sine = angle + angle * a2 * ((-1.0 / 6 + a2 * (1.0 / 120)) + a4 * (-1.0 / 5040));
    versine = a2 * ((0.5 + a2 * (-1.0 / 24)) + a4 * (1.0 / 720));
    cosine = 1.0 - versine;
    return true;
}

// The arc tangent of a ratio under 0.1, where six terms of its series are
// exact to a tenth of a micrometre on the ground, and cheaper than the
// library's general routine.
[[gnu::always_inline]] inline double atanOfSmall(double t)
{
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t8 = t4 * t4;
    return t + t * t2 *
                   (((-1.0 / 3 + t2 * (1.0 / 5)) + t4 * (-1.0 / 7 + t2 * (1.0 / 9))) +
                    t8 * (-1.0 / 11));
}

// The arc sine of a value under 0.1, where nine terms of its series are exact
// to the last bit and cheaper than the library's general routine.
[[gnu::always_inline]] inline double asinOfSmall(double x)
{
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double x8 = x4 * x4;
    return x + x * x2 *
                   (((1.0 / 6 + x2 * (3.0 / 40)) + x4 * (15.0 / 336 + x2 * (105.0 / 3456))) +
                    x8 * ((945.0 / 42240 + x2 * (10395.0 / 599040)) +
                          x4 * (135135.0 / 9676800 + x2 * (2027025.0 / 175472640))));
}

// asin(s0 + x) - asin(s0) as terms[n] x^n, n from 1 (terms[0] is 0): the
// derivative (1 - s)^-1/2 (1 + s)^-1/2 is a product of two binomial series,
// which converge for |x| under 1 - |s0|. In long double, so that the
// coefficients are right to the last place.
void arcSineSeries(double sine, double* terms, int count)
{
    using Long = long double;
    const Long s0 = sine;
    std::vector<Long> below(static_cast<size_t>(count)), above(static_cast<size_t>(count));
    Long binomial = 1; // (2k choose k) / 4^k
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            binomial *= Long(2 * k - 1) / Long(2 * k);
        below[size_t(k)] = binomial * std::pow(1 - s0, Long(-k));
        above[size_t(k)] = binomial * std::pow(-(1 + s0), Long(-k));
    }
    const Long scale = 1 / std::sqrt((1 - s0) * (1 + s0));
    terms[0] = 0;
    for (int n = 1; n < count; ++n) {
        Long derivative = 0; // of x^(n-1)
        for (int k = 0; k < n; ++k)
            derivative += below[size_t(k)] * above[size_t(n - 1 - k)];
        terms[n] = double(scale * derivative / n);
    }
}

// Two series side by side, one to a lane: the latitude's and the northing's
// take the same powers, and one packed product costs what a single one does.
// Each lane's sums and products are those of the series alone, in the same
// order, so the results are the same to the last bit.
using Pair = double __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Pair pairOf(const double (&terms)[2])
{
    // The terms are kept 16-byte aligned: so told, the compiler folds the
    // load into the product or sum that takes it.
    Pair pair;
    std::memcpy(&pair, __builtin_assume_aligned(terms, 16), sizeof pair);
    return pair;
}

// x (t[1] + t[2] x + ... + t[13] x^12) in Estrin's form, from x's powers.
// The rise stays under 0.15 of the series' radius of convergence, where the
// terms after the thirteenth add under a micrometre on the ground at any
// latitude, and under 4e-13 of the northing, so that the map point still
// passes for the projector's. Sixteen terms would be exact to the last bit,
// but the placement's cost goes by its count of instructions.
[[gnu::always_inline]] inline Pair seriesAt(const double (*t)[2], Pair x, Pair x2, Pair x4, Pair x8)
{
    const auto term = [t](int k) { return pairOf(t[k]); };
    const Pair p0 = (term(1) + term(2) * x) + x2 * (term(3) + term(4) * x);
    const Pair p1 = (term(5) + term(6) * x) + x2 * (term(7) + term(8) * x);
    const Pair p2 = (term(9) + term(10) * x) + x2 * (term(11) + term(12) * x);
    return x * ((p0 + x4 * p1) + x8 * (p2 + x4 * term(13)));
}

// The first eight terms only, exact to the last bit for an x a sixteenth of
// the largest.
[[gnu::always_inline]] inline Pair shortSeriesAt(const double (*t)[2], Pair x, Pair x2, Pair x4)
{
    const auto term = [t](int k) { return pairOf(t[k]); };
    const Pair p0 = (term(1) + term(2) * x) + x2 * (term(3) + term(4) * x);
    const Pair p1 = (term(5) + term(6) * x) + x2 * (term(7) + term(8) * x);
    return x * (p0 + x4 * p1);
}

constexpr double AzimuthStep = 360.0 / 65536.0; // 45/8192, exact in binary

// Sine and cosine side by side: one cache line per part of an azimuth.
struct SinCos
{
    double sine, cosine;
};
struct AzimuthTables
{
    SinCos coarse[256], fine[256];
};
// Made at load time, so that no call checks for it; no tracker runs before
// main.
const AzimuthTables azimuthTables = [] {
    AzimuthTables t;
    for (int i = 0; i < 256; ++i) {
        t.coarse[i] = {std::sin(i * 256 * AzimuthStep * DegreesToRadians),
                       std::cos(i * 256 * AzimuthStep * DegreesToRadians)};
        t.fine[i] = {std::sin(i * AzimuthStep * DegreesToRadians),
                     std::cos(i * AzimuthStep * DegreesToRadians)};
    }
    return t;
}();

// Sine and cosine of an azimuth of 0 to 65535 steps of 360/65536 degrees.
[[gnu::always_inline]] inline void sinCosOfSteps(int steps, double& sine, double& cosine)
{
    const SinCos& coarse = azimuthTables.coarse[steps >> 8];
    const SinCos& fine = azimuthTables.fine[steps & 0xFF];
    sine = coarse.sine * fine.cosine + coarse.cosine * fine.sine;
    cosine = coarse.cosine * fine.cosine - coarse.sine * fine.sine;
}

// Sine and cosine of an azimuth in degrees. Radars report azimuths in steps of
// 360/65536 degrees; such an angle is a coarse and a fine part from two small
// tables, and their sum formulas cost a few products where the library's
// general routine would run for every report.
[[gnu::always_inline]] inline void sinCosOfAzimuth(double azimuth, double& sine, double& cosine)
{
    // The nearest whole number of steps, taken without a division; a whole
    // number of steps times the step is exact, so the comparison is too.
    const double scaled = azimuth * (65536.0 / 360.0);
    if (scaled >= 0.0 && scaled < 65535.5) {
        const int steps = int(scaled + 0.5);
        if (steps * AzimuthStep == azimuth) {
            sinCosOfSteps(steps, sine, cosine);
            return;
        }
    }
    sine = std::sin(azimuth * DegreesToRadians);
    cosine = std::cos(azimuth * DegreesToRadians);
}

// Asked once, before any tracker runs: the processor model is filled in first.
const bool processorFuses = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
std::atomic<bool> fusedPlacement{processorFuses};

// Whether two coordinates share their data, and so hold the same values: a
// change to either would have detached it. One comparison instead of the calls
// into Qt Positioning that every report would otherwise make.
bool sharesData(const QGeoCoordinate& a, const QGeoCoordinate& b)
{
    static_assert(sizeof(QGeoCoordinate) == sizeof(void*),
                  "a coordinate is the pointer to its shared data");
    return std::memcmp(&a, &b, sizeof(QGeoCoordinate)) == 0;
}

// Azimuth in degrees clockwise from north of an offset east and north.
double azimuthOf(double east, double north)
{
    return 90.0 - std::atan2(north, east) * RadiansToDegrees;
}

} // namespace

Tracker::Tracker(QSharedPointer<TrackManager> trackManager, Projector* projector, QObject* parent)
    : QObject(parent), trackManager(std::move(trackManager)), projector(projector)
{
}

Tracker::~Tracker() = default;

int Tracker::type() const
{
    return 0;
}

bool Tracker::takesCategory(int) const
{
    return true;
}

void Tracker::procSirMMsg(QSharedPointer<AleniaSirMRadarMessage>) {}

QGeoCoordinate Tracker::offsetPosition(const QGeoCoordinate& origin, double east, double north)
{
    const double range = std::sqrt(east * east + north * north);
    return origin.atDistanceAndAzimuth(range, azimuthOf(east, north), 0.0);
}

void Tracker::debugMessage(const char* text)
{
    // Thousands of records a second may land here; skip the translation when
    // the line would go nowhere.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Tracker::message);
    if (logLevelShown(LogLevel::Debug) && m_messageEverConnected.load(std::memory_order_relaxed) &&
        isSignalConnected(signal))
        emit message(LogLevel::Debug, tr(text));
}

void Tracker::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&Tracker::message))
        m_messageEverConnected.store(true, std::memory_order_relaxed);
    QObject::connectNotify(signal);
}

Track* Tracker::trackByNumber(int number)
{
    if (Track* const cached = cachedByNumber(number)) {
        follow(cached, size_t(uint(number)));
        return cached;
    }
    return lookUpNumber(number);
}

Track* Tracker::lookUpNumber(int number)
{
    const auto slot = size_t(uint(number));
    if (trackManager->removals() != m_cachedRemovals) {
        m_cachedRemovals = trackManager->removals();
        // Followers may be gone too: no pointer into a freed track is kept.
        std::fill(m_numbers.begin(), m_numbers.end(), NumberEntry{});
    }
    Track* const track = trackManager->trackByTrackNumber(number).data(); // the store holds it on
    if (track == nullptr)
        return nullptr;
    if (slot < size_t(CachedNumbers)) {
        if (slot >= m_numbers.size())
            m_numbers.resize(slot + 1);
        m_numbers[slot].track = track;
    }
    if (slot < m_numbers.size())
        follow(track, slot);
    return track;
}

Track* Tracker::trackForNumber(int number)
{
    if (Track* track = trackByNumber(number))
        return track;
    const QSharedPointer<Track> track = trackManager->createTrack();
    if (track.isNull())
        return nullptr;
    track->setTrackNumber(number);
    trackManager->updateIndexes(track);
    return track.data();
}

Track* Tracker::keyTrack(const ast_dataitem_track_number_t& number,
                         const ast_dataitem_target_address_t& address, const char* noKeyText)
{
    const bool byNumber = number.present && number.track_number != 0;
    if (!byNumber && !address.present) {
        debugMessage(noKeyText);
        return nullptr;
    }
    Track* track = nullptr;
    if (byNumber) {
        track = trackByNumber(int(number.track_number));
        if (track != nullptr && TrackManager::keepsKeys(*track, address.present, address.address))
            return track;
    } else {
        // Reports keyed by address alone are rarer: the store's lookup will do.
        track = trackManager->trackByIcaoAddress(address.address).data();
    }
    if (track == nullptr) {
        const QSharedPointer<Track> made = trackManager->createTrack();
        if (made.isNull())
            return nullptr;
        track = made.data();
    }
    if (address.present)
        track->setIcaoAddress(address.address);
    if (byNumber)
        track->setTrackNumber(int(number.track_number));
    trackManager->updateIndexes(*track);
    return track;
}

template <bool ShortRanges>
[[gnu::always_inline]] inline void
Tracker::placePolar(Placement& placement, const QGeoCoordinate& origin, double rangeMetres,
                    double azimuth, int azimuthSteps)
{
    // Every report of a sensor starts from the same origin: its values and its
    // latitude's sine and cosine are taken once.
    if (!sharesData(origin, m_origin)) {
        m_origin = origin;
        m_originValid = origin.isValid();
        m_originLatitude = origin.latitude();
        m_originLongitude = origin.longitude();
        m_originAltitude = origin.altitude();
        m_sinOriginLatitude = std::sin(m_originLatitude * DegreesToRadians);
        m_cosOriginLatitude = std::cos(m_originLatitude * DegreesToRadians);
        m_mercatorReference = MercatorProjector::reference(m_sinOriginLatitude);
        // Beyond 89 degrees the projector limits the latitude.
        const bool series = m_originValid && std::fabs(m_originLatitude) <= 89.0;
        m_seriesLimit = series ? 0.15 * (1.0 - std::fabs(m_sinOriginLatitude)) : -1.0;
        if (series) {
            double latitudeSeries[SeriesTerms];
            double northingSeries[SeriesTerms];
            arcSineSeries(m_sinOriginLatitude, latitudeSeries, SeriesTerms);
            MercatorProjector::northingSeries(m_sinOriginLatitude, northingSeries, SeriesTerms);
            for (int k = 0; k < SeriesTerms; ++k) {
                m_series[k][0] = latitudeSeries[k];
                m_series[k][1] = northingSeries[k];
            }
        }
    }
    if (!m_originValid) {
        placement = Placement{};
        return;
    }
    // The great circle from the origin on the mean-radius sphere.
    double sinAngle = 0;
    double cosAngle = 1;
    double versAngle = 0;
    const bool near =
        sinCosOfArc(rangeMetres * InverseEarthMeanRadius, sinAngle, cosAngle, versAngle);
    double sinBearing = 0;
    double cosBearing = 1;
    if (azimuthSteps >= 0 && azimuthSteps < 65536 && azimuthSteps * AzimuthStep == azimuth)
        sinCosOfSteps(azimuthSteps, sinBearing, cosBearing);
    else
        sinCosOfAzimuth(azimuth, sinBearing, cosBearing);
    const double sinLatitude =
        m_sinOriginLatitude * cosAngle + m_cosOriginLatitude * sinAngle * cosBearing;
    // The longitude difference is the angle of (east, north), both divided by
    // the origin's cosine of latitude; so written it does not wait for the
    // latitude.
    const double east = sinBearing * sinAngle;
    const double north =
        cosAngle * m_cosOriginLatitude - m_sinOriginLatitude * sinAngle * cosBearing;
    const double difference =
        north > 0.0 && std::fabs(east) <= 0.1 * north
            ? atanOfSmall(east / north)
            : std::atan2(east * m_cosOriginLatitude, cosAngle - m_sinOriginLatitude * sinLatitude);
    double longitude = m_originLongitude + difference * RadiansToDegrees;
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
    // The sine of latitude less the origin's, without cancellation.
    const double rise =
        m_cosOriginLatitude * sinAngle * cosBearing - m_sinOriginLatitude * versAngle;
    const bool bySeries = near && std::fabs(rise) <= m_seriesLimit;
    // A surface radar's rises are tiny: eight terms are exact to the last bit.
    const bool shortSeries = ShortRanges && std::fabs(rise) <= m_seriesLimit * (1.0 / 16);
    double latitude = 0;
    Pair bothSeries{};
    if (bySeries) {
        const Pair x = {rise, rise};
        const Pair x2 = x * x;
        const Pair x4 = x2 * x2;
        bothSeries = shortSeries ? shortSeriesAt(m_series, x, x2, x4)
                                 : seriesAt(m_series, x, x2, x4, x4 * x4);
        latitude = m_originLatitude + bothSeries[0] * RadiansToDegrees;
    } else {
        // Near the origin the latitude is the origin's plus a small
        // difference, whose sine is sin(phi - phi0): a few products where the
        // arc sine of the whole latitude would be the library's general routine.
        const double clamped = std::clamp(sinLatitude, -1.0, 1.0);
        const double sinDifference = clamped * m_cosOriginLatitude -
                                     std::sqrt(1.0 - clamped * clamped) * m_sinOriginLatitude;
        latitude = std::fabs(sinDifference) < 0.1
                       ? m_originLatitude + asinOfSmall(sinDifference) * RadiansToDegrees
                       : std::asin(clamped) * RadiansToDegrees;
    }
    placement.latitude = latitude;
    placement.longitude = longitude;
    placement.altitude = m_originAltitude;
    placement.mapped = false;
    // On the Mercator plane the map point follows from the latitude's sine,
    // at hand here, alongside the latitude rather than after it.
    if (near && mercator() != nullptr) {
        double y = 0;
        bool placed = bySeries;
        if (bySeries)
            y = m_series[0][1] + bothSeries[1];
        else
            placed = MercatorProjector::northing(y, m_mercatorReference, sinLatitude, rise);
        if (placed) {
            placement.mapPoint = QPointF(MercatorProjector::easting(longitude), y);
            placement.mapped = true;
        }
    }
}

void Tracker::setPolarPosition(Track& track, const QGeoCoordinate& origin, double rangeMetres,
                               double azimuth, int azimuthSteps)
{
    if (fusedPlacement.load(std::memory_order_relaxed))
        setPolarPositionFused(track, origin, rangeMetres, azimuth, azimuthSteps);
    else
        setPolarPositionPlain(track, origin, rangeMetres, azimuth, azimuthSteps);
}

void Tracker::setPolarPositionPlain(Track& track, const QGeoCoordinate& origin, double rangeMetres,
                                    double azimuth, int azimuthSteps)
{
    Placement placement;
    placePolar<false>(placement, origin, rangeMetres, azimuth, azimuthSteps);
    applyPlacement(track, placement);
}

// The same for processors with fused multiply-add, which the compiler may use
// for each product and sum: a radar's placement is a chain of them, shorter
// and of fewer instructions fused. Their results differ only in the last bits.
[[gnu::target("fma")]] void Tracker::setPolarPositionFused(Track& track,
                                                           const QGeoCoordinate& origin,
                                                           double rangeMetres, double azimuth,
                                                           int azimuthSteps)
{
    Placement placement;
    placePolar<false>(placement, origin, rangeMetres, azimuth, azimuthSteps);
    applyPlacement(track, placement);
}

bool Tracker::fusedArithmetic()
{
    return fusedPlacement.load(std::memory_order_relaxed);
}

void Tracker::setFusedArithmetic(bool fused)
{
    fusedPlacement.store(fused && processorFuses, std::memory_order_relaxed);
}

namespace {

// A polynomial in two small angles u and v, without terms above NearDegree:
// the near sums' coefficients are worked out with it once per origin, in long
// double so that they are right to the last place of a double.
constexpr int NearDegree = 7;
using Long = long double;

struct Bivariate
{
    Long c[NearDegree + 1][NearDegree + 1] = {}; // of u^i v^j

    static Bivariate constant(Long value)
    {
        Bivariate p;
        p.c[0][0] = value;
        return p;
    }
    Bivariate operator+(const Bivariate& b) const
    {
        Bivariate sum;
        for (int i = 0; i <= NearDegree; ++i)
            for (int j = 0; i + j <= NearDegree; ++j)
                sum.c[i][j] = c[i][j] + b.c[i][j];
        return sum;
    }
    Bivariate operator*(Long k) const
    {
        Bivariate product;
        for (int i = 0; i <= NearDegree; ++i)
            for (int j = 0; i + j <= NearDegree; ++j)
                product.c[i][j] = c[i][j] * k;
        return product;
    }
    Bivariate operator*(const Bivariate& b) const
    {
        Bivariate product;
        for (int i = 0; i <= NearDegree; ++i)
            for (int j = 0; i + j <= NearDegree; ++j)
                for (int k = 0; i + j + k <= NearDegree; ++k)
                    for (int l = 0; i + j + k + l <= NearDegree; ++l)
                        product.c[i + k][j + l] += c[i][j] * b.c[k][l];
        return product;
    }
};

// terms[0] + terms[1] p + ... + terms[NearDegree] p^NearDegree, for a p
// without a constant term.
Bivariate composed(const Long* terms, const Bivariate& p)
{
    Bivariate sum = Bivariate::constant(terms[NearDegree]);
    for (int k = NearDegree - 1; k >= 0; --k)
        sum = sum * p + Bivariate::constant(terms[k]);
    return sum;
}

// The sum of the absolute coefficients of degree `degree`.
Long sizeOfDegree(const Bivariate& p, int degree)
{
    Long size = 0;
    for (int i = 0; i <= degree; ++i)
        size += std::fabs(p.c[i][degree - i]);
    return size;
}

// How far the near sums may reach: their neglected terms stay within this of
// the geodesic's and the projector's values, in metres.
constexpr double NearBound = 1e-7;
// Degree of the latitude, longitude and northing sums.
constexpr int NearSumDegree = 4;

} // namespace

void Tracker::prepareNear(const QGeoCoordinate& origin)
{
    m_near = NearTerms{};
    m_near.origin = origin;
    m_near.latitude = origin.latitude();
    m_near.longitude = origin.longitude();
    m_near.altitude = origin.altitude();
    // Towards the poles the sums would reach no distance worth having.
    if (!origin.isValid() || std::fabs(m_near.latitude) > 89.0)
        return;
    const Long phi0 = Long(m_near.latitude) * Long(DegreesToRadians);
    const Long s0 = std::sin(phi0);
    const Long c0 = std::cos(phi0);
    double asinTerms[NearDegree + 1];
    double northingTerms[NearDegree + 1];
    arcSineSeries(double(s0), asinTerms, NearDegree + 1);
    MercatorProjector::northingSeries(double(s0), northingTerms, NearDegree + 1);
    Long cosTerms[NearDegree + 1] = {}; // of cos x and sin x / x in x^2
    Long sincTerms[NearDegree + 1] = {};
    Long factorial = 1; // (2k)!
    for (int k = 0; k <= NearDegree; ++k) {
        if (k > 0)
            factorial *= Long(2 * k - 1) * Long(2 * k);
        cosTerms[k] = (k % 2 == 0 ? 1 : -1) / factorial;
        sincTerms[k] = (k % 2 == 0 ? 1 : -1) / (factorial * Long(2 * k + 1));
    }
    Long asinOfRise[NearDegree + 1], northingOfRise[NearDegree + 1];
    Long alternating[NearDegree + 1] = {}, atanTerms[NearDegree + 1] = {};
    for (int k = 0; k <= NearDegree; ++k) {
        asinOfRise[k] = asinTerms[k];
        northingOfRise[k] = k == 0 ? 0 : northingTerms[k];
        alternating[k] = k % 2 == 0 ? 1 : -1;
        atanTerms[k] = k % 2 == 0 ? 0 : (k % 4 == 1 ? 1 : -1) / Long(k);
    }
    // u and v: the angles at the centre of the earth east and north of the
    // origin; the angle of the great circle is their hypotenuse.
    Bivariate u, v;
    u.c[1][0] = 1;
    v.c[0][1] = 1;
    const Bivariate angle2 = u * u + v * v;
    const Bivariate cosine = composed(cosTerms, angle2);
    const Bivariate sinc = composed(sincTerms, angle2);
    // The sine of latitude less the origin's, and the latitude from it; the
    // longitude is the angle of the great circle's east and north parts, as
    // the polar placement takes it.
    const Bivariate rise = (cosine + Bivariate::constant(-1)) * s0 + v * sinc * c0;
    const Bivariate latitude = composed(asinOfRise, rise);
    const Bivariate below =
        cosine + v * sinc * (-s0 / c0) + Bivariate::constant(-1); // north / c0 less 1
    const Bivariate ratio = u * sinc * (1 / c0) * composed(alternating, below);
    const Bivariate longitude = composed(atanTerms, ratio);
    const Bivariate northing = composed(northingOfRise, rise);

    const Long radius = EarthMeanRadius;
    const Long toDegrees = 180 / std::numbers::pi_v<Long>;
    const auto perMetre = [&](const Bivariate& p, int i, int j) {
        return double(p.c[i][j] / std::pow(radius, Long(i + j)) * toDegrees);
    };
    // Latitude: n, n^2, n^3, n^4, w, w n, w n^2, w^2 with w = e^2; the
    // latitude is even in e, the longitude odd.
    const int latitudePowers[8][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4},
                                      {2, 0}, {2, 1}, {2, 2}, {4, 0}};
    for (int k = 0; k < 8; ++k)
        m_near.latitudeTerms[k] = perMetre(latitude, latitudePowers[k][0], latitudePowers[k][1]);
    // Longitude over e: 1, n, n^2, n^3, w, w n.
    const int longitudePowers[6][2] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {3, 0}, {3, 1}};
    for (int k = 0; k < 6; ++k)
        m_near.longitudeTerms[k] =
            perMetre(longitude, longitudePowers[k][0], longitudePowers[k][1]);
    // Northing less the origin's, in the same powers as the latitude, so that
    // both sums start together from the offsets.
    m_near.northing = northingTerms[0];
    for (int k = 0; k < 8; ++k)
        m_near.northingTerms[k] =
            double(northing.c[latitudePowers[k][0]][latitudePowers[k][1]] /
                   std::pow(radius, Long(latitudePowers[k][0] + latitudePowers[k][1])));

    // The largest range whose neglected terms stay within the bound; the
    // latitude difference is at most the angle of the great circle.
    const auto neglected = [&](Long range) {
        const Long angle = range / radius;
        Long metres = 0;
        for (int degree = NearSumDegree + 1; degree <= NearDegree; ++degree)
            metres +=
                ((sizeOfDegree(latitude, degree) + sizeOfDegree(longitude, degree) * c0) * radius +
                 sizeOfDegree(northing, degree)) *
                std::pow(angle, Long(degree));
        return metres;
    };
    Long within = 0;
    Long beyond = 100000;
    if (neglected(beyond) <= NearBound) {
        within = beyond;
    } else {
        for (int i = 0; i < 60; ++i) {
            const Long middle = (within + beyond) / 2;
            (neglected(middle) <= NearBound ? within : beyond) = middle;
        }
    }
    m_near.limit = double(within);
}

void Tracker::setNearPolarPosition(Track& track, const QGeoCoordinate& origin, double rangeMetres,
                                   double azimuth, int azimuthSteps)
{
    if (!sharesData(origin, m_near.origin))
        prepareNear(origin);
    if (!(std::fabs(rangeMetres) <= m_near.limit)) {
        Placement placement;
        placePolar<true>(placement, origin, rangeMetres, azimuth, azimuthSteps);
        applyPlacement(track, placement);
        return;
    }
    double sine = 0;
    double cosine = 1;
    // The report's own count of steps, when it is the azimuth, spares the
    // tables' index the wait for a conversion from the degrees.
    if (azimuthSteps >= 0 && azimuthSteps < 65536 && azimuthSteps * AzimuthStep == azimuth)
        sinCosOfSteps(azimuthSteps, sine, cosine);
    else
        sinCosOfAzimuth(azimuth, sine, cosine);
    const double e = rangeMetres * sine;
    const double n = rangeMetres * cosine;
    // The powers once, then each sum's products side by side: the three sums
    // wait for the offsets only, not for one another.
    const double n2 = n * n;
    const double w = e * e;
    const double n3 = n2 * n;
    const double n4 = n2 * n2;
    const double wn = w * n;
    const double wn2 = w * n2;
    const double w2 = w * w;
    const auto evenSum = [&](const double* a) {
        return ((a[0] * n + a[1] * n2) + (a[2] * n3 + a[3] * n4)) +
               ((a[4] * w + a[5] * wn) + (a[6] * wn2 + a[7] * w2));
    };
    const double* b = m_near.longitudeTerms;
    const double across =
        e * (((b[0] + b[1] * n) + (b[2] * n2 + b[3] * n3)) + (b[4] * w + b[5] * wn));
    double longitude = m_near.longitude + across;
    if (longitude > 180.0)
        longitude -= 360.0;
    else if (longitude < -180.0)
        longitude += 360.0;
    const double latitude = m_near.latitude + evenSum(m_near.latitudeTerms);
    track.setPosition(latitude, longitude, m_near.altitude);
    if (mercator() != nullptr) {
        const double y = m_near.northing + evenSum(m_near.northingTerms);
        track.setMapPoint(QPointF(MercatorProjector::easting(longitude), y));
        m_placed = {&track, latitude, longitude};
    }
}

const MercatorProjector* Tracker::mercator()
{
    if (projector != m_projectorSeen) {
        m_projectorSeen = projector;
        m_mercator = dynamic_cast<const MercatorProjector*>(projector);
    }
    return m_mercator;
}

void Tracker::setOffsetPosition(Track& track, const QGeoCoordinate& origin, double east,
                                double north)
{
    setPolarPosition(track, origin, std::sqrt(east * east + north * north), azimuthOf(east, north));
}

void Tracker::setMapPointFrom(Track& track, const QGeoCoordinate& position)
{
    setMapPointFrom(track, position.latitude(), position.longitude());
}

void Tracker::setMapPointFrom(Track& track, double latitude, double longitude)
{
    double x = 0;
    double y = 0;
    projector->forward(x, y, latitude, longitude);
    track.setMapPoint(QPointF(x, y));
}

void Tracker::placeAndTrail(Track& track)
{
    // setPolarPosition may have placed the position already.
    const bool placed = m_placed.track == &track && m_placed.latitude == track.latitude() &&
                        m_placed.longitude == track.longitude();
    m_placed.track = nullptr;
    if (track.positionValid() && !placed)
        setMapPointFrom(track, track.latitude(), track.longitude());
    track.addTrailPoint();
}

void Tracker::placeReported(Track& track, const QGeoCoordinate& origin,
                            const ast_dataitem_position_wgs84_t* wgs84,
                            const ast_dataitem_position_cartesian_t* cartesian)
{
    const bool hasWgs84 = wgs84 != nullptr && wgs84->present;
    const bool hasCartesian = cartesian != nullptr && cartesian->present;
    if (hasWgs84)
        track.setPosition(QGeoCoordinate(wgs84->latitude, wgs84->longitude));
    if (hasCartesian) {
        const QGeoCoordinate offset = offsetPosition(origin, cartesian->x, cartesian->y);
        setMapPointFrom(track, offset);
        if (!hasWgs84)
            track.setPosition(offset);
    } else if (hasWgs84) {
        setMapPointFrom(track, track.latitude(), track.longitude());
    }
}

void Tracker::setCartesianVelocity(Track& track, const ast_dataitem_velocity_cartesian_t& velocity)
{
    double heading = 90.0 - std::atan2(velocity.vy, velocity.vx) * 180.0 / M_PI;
    if (heading < 0)
        heading += 360.0;
    const double speed = std::sqrt(velocity.vx * velocity.vx + velocity.vy * velocity.vy);
    track.setGroundSpeed(velocity.present ? speed * 3600.0 / MetresPerNauticalMile : 0.0);
    track.setGroundSpeedValid(velocity.present);
    track.setHeading(velocity.present ? heading : 0.0);
    track.setHeadingValid(velocity.present);
}

namespace {

// A register whose seven octets can be read.
bool keyedRegister(const ast_bds_t& bds)
{
    return bds.valid == 1 && bds.data != nullptr && bds.length == 7;
}

// The 56 MB bits of a keyed register, bit 1 the highest. Read as four, two
// and one octets: copied to the stack and read back as one word, the seven
// octets would wait for the two stores to drain.
[[gnu::always_inline]] inline quint64 registerBits(const ast_bds_t& bds)
{
    return quint64(qFromBigEndian<quint32>(bds.data)) << 24 |
           quint64(qFromBigEndian<quint16>(bds.data + 4)) << 8 | bds.data[6];
}

// A vertical rate field of BDS 6,0 in the low 11 bits of field (MB bits 35 to
// 45 shifted down by 11, or 46 to 56): a status bit, then the rate in 32 ft/min
// steps as a 10-bit two's complement number. Usable with the status set and the
// rate within the limit. Worked out here rather than by decoding the whole
// register: an aircraft's rate moves from scan to scan.
struct VerticalRate
{
    bool usable;
    int feetPerMinute;
};
VerticalRate verticalRateOf(quint64 field)
{
    const int steps = int(quint32(field) << 22) >> 22;
    const bool status = (field >> 10) & 1;
    return {status && std::abs(steps) * 32 <= MaxCommBRate, steps * 32};
}

// What one register gave, from the track's memo while the fields the value came
// from repeat: most aircraft send the same selected altitude scan after scan
// while other fields of the register move, and the decoder works out every
// field of the register. fields masks the 56 MB bits (bit 1 the highest) that
// the value may come from.
template <typename Decode>
const Track::CommBMemo& decodedOnce(Track::CommBMemo& memo, const ast_bds_t& bds, quint64 fields,
                                    Decode decode)
{
    const bool keyed = keyedRegister(bds);
    const quint64 bits = keyed ? registerBits(bds) : 0;
    if (!keyed || !memo.known || ((bits ^ memo.octets) & memo.fields) != 0) {
        memo.octets = bits;
        memo.fields = fields;
        memo.known = keyed;
        memo.found = false;
        decode(memo);
    }
    return memo;
}

// The selected altitude of a BDS 4,0 register into memo. Out of line: most
// reports repeat the memo's, and the decoder's result would cost every report
// a stack frame.
[[gnu::noinline, gnu::cold]] void decodeSelectedAltitude(Track::CommBMemo& memo,
                                                         const ast_bds_t& bds)
{
    const ast_bds_40_t r = ast_bds_40_decode(bds);
    if (r.present && (r.mcp_altitude_status || r.fms_altitude_status)) {
        memo.found = true;
        memo.value = r.mcp_altitude_status ? r.mcp_altitude : r.fms_altitude;
    }
}

// MB bits first to last (1 to 56) as a mask of decodedOnce.
constexpr quint64 mbBits(int first, int last)
{
    return ((quint64(1) << (last - first + 1)) - 1) << (56 - last);
}

} // namespace

bool Tracker::applyCommB(Track& track, const ast_dataitem_modes_mb_t& mb, qint64 nowMs)
{
    if (!mb.present)
        return false;
    const uint64_t count = std::min<uint64_t>(mb.count, AST_MODES_MB_MAX_REGISTERS);
    // The first register of each kind counts. Found from masks of the
    // registers of each kind, not by branches: the mix of registers changes
    // from report to report, and every guess the branches got wrong would
    // cost more than the whole scan (a selection in the loop, the compiler
    // turns back into a branch).
    unsigned selectedMask = 0;
    unsigned rateMask = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t code = mb.bds[i].code;
        selectedMask |= unsigned(code == 0x40) << i;
        rateMask |= unsigned(code == 0x60) << i;
    }
    if (selectedMask != 0) {
        const ast_bds_t& bds = mb.bds[std::countr_zero(selectedMask)];
        const Track::CommBMemo& memo =
            decodedOnce(track.selectedAltitudeMemo(), bds, mbBits(1, 26),
                        [&](Track::CommBMemo& memo) { decodeSelectedAltitude(memo, bds); });
        if (memo.found) {
            track.setSelectedAltitude(memo.value, nowMs);
            track.setSelectedAltitudeValid(true);
        }
    }
    if (rateMask == 0)
        return false;
    const ast_bds_t& rate = mb.bds[std::countr_zero(rateMask)];
    if (!keyedRegister(rate))
        return false;
    // The barometric rate when its field gives one, else the inertial rate,
    // which wavers more.
    const quint64 bits = registerBits(rate);
    const VerticalRate barometric = verticalRateOf(bits >> 11);
    const VerticalRate inertial = verticalRateOf(bits);
    if (!barometric.usable && !inertial.usable)
        return false;
    track.setVerticalRate(barometric.usable ? barometric.feetPerMinute : inertial.feetPerMinute,
                          nowMs);
    track.setVerticalRateValid(true);
    return true;
}
