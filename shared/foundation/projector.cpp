#include "projector.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// WGS-84 constants, used exactly as the display has always used them so that
// stored plane coordinates stay comparable.
constexpr double a = 6378137.0;
constexpr double twoA = 12756274.0;
constexpr double e = 0.0818191908426216;
constexpr double halfE = 0.0409095954213108;
constexpr double e2 = 0.006694379990141334;
constexpr double pi = 3.141592653589793;
constexpr double degToRad = pi / 180.0;
constexpr double radToDeg = 180.0 / pi;

constexpr double mercatorLatitudeLimit = 89.5;
constexpr double mercatorTolerance = 1e-9;
constexpr int mercatorIterations = 15;
constexpr int stereographicIterations = 7;
constexpr double metresPerDegree = 60.0 * MetresPerNauticalMile;

// Latitude on the conformal sphere: the sphere on which the ellipsoid's angles
// are kept, so a spherical formula can be used for the oblique aspect.
double conformalLatitude(double phi)
{
    const double s = std::sin(phi);
    return 2.0 * std::atan(std::sqrt(((1.0 + s) / (1.0 - s)) *
                                     std::pow((1.0 - e * s) / (1.0 + e * s), e))) -
           pi / 2.0;
}

// The inverse hyperbolic tangent of a value under 0.1, where eight terms of
// its series are exact to the last bit. The coefficients are constants (a
// division by a constant stays a division) and the terms go in pairs first
// (Estrin's form), so that the products do not wait for one another.
[[gnu::always_inline]] inline double atanhOfSmall(double z)
{
    const double z2 = z * z;
    const double z4 = z2 * z2;
    return z + z * z2 *
                   (((1.0 / 3 + z2 * (1.0 / 5)) + z4 * (1.0 / 7 + z2 * (1.0 / 9))) +
                    (z4 * z4) * ((1.0 / 11 + z2 * (1.0 / 13)) + z4 * (1.0 / 15)));
}

// Sine and spherical isometric latitude atanh(sin phi) of a latitude in
// degrees, from the nearest whole degree's values in a table: the sine by the
// sum formula with a few terms of the series for the rest (under half a
// degree), the isometric latitude by the sum formula of atanh. Within a few
// units of the last place of the library's routines at a fraction of their
// cost, and every track report is projected. Near the poles, where the sum of
// atanh grows, the logarithm stays.
// Out of line: the common path then needs no registers saved for the calls.
[[gnu::noinline]] void sineAndIsometricByLibrary(double degrees, double& sine, double& isometric)
{
    sine = std::sin(degrees * degToRad);
    isometric = 0.5 * std::log((1.0 + sine) / (1.0 - sine));
}

struct LatitudeTable
{
    double sine[181], cosine[181], isometric[181];
};

// Made at load time, so that no call checks for it; no projection runs
// before main.
const LatitudeTable latitudeTable = [] {
    LatitudeTable t;
    for (int i = 0; i <= 180; ++i) {
        t.sine[i] = std::sin((i - 90) * degToRad);
        t.cosine[i] = std::cos((i - 90) * degToRad);
        t.isometric[i] = std::atanh(t.sine[i]);
    }
    return t;
}();

void sineAndIsometric(double degrees, double& sine, double& isometric)
{
    if (!(std::fabs(degrees) <= 90.0)) {
        sineAndIsometricByLibrary(degrees, sine, isometric);
        return;
    }
    const LatitudeTable& table = latitudeTable;
    const int whole = int(degrees + (degrees >= 0.0 ? 0.5 : -0.5)) + 90;
    const double rest = (degrees - (whole - 90)) * degToRad;
    const double rest2 = rest * rest;
    const double sinRest =
        rest + rest * rest2 * (-1.0 / 6 + rest2 * (1.0 / 120 + rest2 * (-1.0 / 5040)));
    const double versRest = rest2 * (0.5 + rest2 * (-1.0 / 24 + rest2 * (1.0 / 720)));
    const double sk = table.sine[whole];
    const double ck = table.cosine[whole];
    const double rise = ck * sinRest - sk * versRest; // sine minus sk, without cancellation
    sine = sk + rise;
    const double t = rise / (1.0 - sine * sk);
    if (std::fabs(t) < 0.1)
        isometric = table.isometric[whole] + atanhOfSmall(t);
    else
        sineAndIsometricByLibrary(degrees, sine, isometric);
}

} // namespace

MercatorProjector::Reference MercatorProjector::reference(double sine)
{
    // Nearer the poles forward() limits the latitude.
    static const double limit = std::sin(89.0 * degToRad);
    Reference reference;
    reference.sine = std::fabs(sine) <= limit ? sine : std::numeric_limits<double>::quiet_NaN();
    reference.isometric = std::atanh(reference.sine);
    return reference;
}

bool MercatorProjector::northing(double& y, const Reference& reference, double sine, double rise)
{
    // atanh(sine) is the reference's plus atanh(t), as sineAndIsometric below
    // takes it from the nearest whole degree.
    const double t = rise / (1.0 - sine * reference.sine);
    if (!(std::fabs(t) < 0.1))
        return false;
    y = (reference.isometric + atanhOfSmall(t) - e * atanhOfSmall(e * sine)) * a;
    return true;
}

void MercatorProjector::northingSeries(double sine, double* terms, int count)
{
    // atanh(s0 + x) - atanh(s0) = sum of x^n/(2n) ((1 - s0)^-n - (-1)^n (1 + s0)^-n),
    // from 1/(1 - s^2) = (1/(1 - s) + 1/(1 + s))/2; the same for e atanh(e s).
    // In long double, so that the coefficients are right to the last place.
    using Long = long double;
    const Long s0 = sine;
    const Long es0 = Long(e) * s0;
    Long below = 1, above = 1, eBelow = 1, eAbove = 1, ePower = e, sign = 1;
    for (int n = 0; n < count; ++n) {
        if (n == 0) {
            terms[0] = double((std::atanh(s0) - Long(e) * std::atanh(es0)) * a);
            continue;
        }
        below /= 1 - s0;
        above /= 1 + s0;
        eBelow /= 1 - es0;
        eAbove /= 1 + es0;
        ePower *= e;
        sign = -sign;
        terms[n] =
            double(a * ((below - sign * above) - ePower * (eBelow - sign * eAbove)) / (2 * n));
    }
}

bool MercatorProjector::forward(double& x, double& y, const double& latitude,
                                const double& longitude) const
{
    // The isometric latitude, -ln(tan(pi/4 - phi/2) * ((1 + e sin phi) / (1 - e sin phi))^(e/2)),
    // written with inverse hyperbolic tangents: atanh(sin phi) - e atanh(e sin phi).
    double sinPhi = 0;
    double isometric = 0;
    sineAndIsometric(std::clamp(latitude, -mercatorLatitudeLimit, mercatorLatitudeLimit), sinPhi,
                     isometric);
    // e sin(phi) stays below 0.082.
    x = easting(longitude);
    y = (isometric - e * atanhOfSmall(e * sinPhi)) * a;
    return true;
}

bool MercatorProjector::inverse(double& latitude, double& longitude, const double& x,
                                const double& y) const
{
    // The isometric latitude gives the spherical latitude at once; the
    // ellipsoid's correction converges in a few fixed-point steps.
    const double t = std::exp(y / -a);
    double phi = pi / 2.0 - 2.0 * std::atan(t);
    for (int i = 0; i < mercatorIterations; ++i) {
        const double s = e * std::sin(phi);
        const double delta =
            pi / 2.0 - 2.0 * std::atan(t * std::pow((1.0 - s) / (1.0 + s), halfE)) - phi;
        phi += delta;
        if (std::fabs(delta) <= mercatorTolerance)
            break;
    }
    latitude = phi * 180.0 / pi;
    longitude = x * 180.0 / pi / a;
    return !(std::fabs(longitude) > 180.0 || std::fabs(latitude) > 90.0);
}

StereographicProjector::StereographicProjector(const double& centreLatitude,
                                               const double& centreLongitude)
    : m_centreLatitude(centreLatitude), m_centreLongitude(centreLongitude)
{
    const double phi0 = centreLatitude * degToRad;
    const double s0 = std::sin(phi0);
    m_twoAM0 = twoA * std::cos(phi0) / std::sqrt(1.0 - e2 * s0 * s0);
    const double chi0 = conformalLatitude(phi0);
    m_sinChi0 = std::sin(chi0);
    m_cosChi0 = std::cos(chi0);
}

bool StereographicProjector::forward(double& x, double& y, const double& latitude,
                                     const double& longitude) const
{
    const double chi = conformalLatitude(latitude * degToRad);
    const double dLambda = (longitude - m_centreLongitude) * degToRad;
    const double sinChi = std::sin(chi);
    const double cosChi = std::cos(chi);
    const double cosDLambda = std::cos(dLambda);
    const double A =
        m_twoAM0 / (m_cosChi0 * (1.0 + m_sinChi0 * sinChi + m_cosChi0 * cosChi * cosDLambda));
    x = A * cosChi * std::sin(dLambda);
    y = A * (m_cosChi0 * sinChi - m_sinChi0 * cosChi * cosDLambda);
    return true;
}

bool StereographicProjector::inverse(double& latitude, double& longitude, const double& x,
                                     const double& y) const
{
    const double rho = std::sqrt(x * x + y * y);
    if (rho == 0.0) {
        latitude = m_centreLatitude;
        longitude = m_centreLongitude;
        return true;
    }
    const double ce = 2.0 * std::atan2(rho * m_cosChi0, m_twoAM0);
    const double sinCe = std::sin(ce);
    const double cosCe = std::cos(ce);
    const double chi = std::asin(cosCe * m_sinChi0 + y * sinCe * m_cosChi0 / rho);
    // Back from the conformal sphere to the ellipsoid; seven steps are far
    // beyond double precision for any latitude.
    const double tanChi = std::tan(pi / 4.0 + chi / 2.0);
    double phi = chi;
    for (int i = 0; i < stereographicIterations; ++i) {
        const double es = e * std::sin(phi);
        phi = 2.0 * std::atan(tanChi * std::pow((1.0 + es) / (1.0 - es), halfE)) - pi / 2.0;
    }
    latitude = phi * radToDeg;
    longitude = std::atan2(x * sinCe, rho * m_cosChi0 * cosCe - y * m_sinChi0 * sinCe) * radToDeg +
                m_centreLongitude;
    return true;
}

bool SimpleProjector::forward(double& x, double& y, const double& latitude,
                              const double& longitude) const
{
    x = longitude * metresPerDegree;
    y = latitude * metresPerDegree;
    return true;
}

bool SimpleProjector::inverse(double& latitude, double& longitude, const double& x,
                              const double& y) const
{
    longitude = x / metresPerDegree;
    latitude = y / metresPerDegree;
    return true;
}
