#pragma once

// Map projections between WGS-84 latitude/longitude in degrees and a plane in
// metres (x east, y north). Projectors hold no mutable state, so one object is
// shared by plain pointer and called from several threads without a lock.
class Projector
{
public:
    virtual ~Projector() = default;

    // Projects a position; answers whether x and y are usable.
    virtual bool forward(double& x, double& y, const double& latitude,
                         const double& longitude) const = 0;
    // Returns a plane point to a position; answers whether it is usable.
    virtual bool inverse(double& latitude, double& longitude, const double& x,
                         const double& y) const = 0;
};

// Ellipsoidal WGS-84 Mercator, true scale on the equator, origin at Greenwich.
// Latitudes are limited to ±89.5 degrees; longitudes are not wrapped.
class MercatorProjector : public Projector
{
public:
    MercatorProjector() = default;

    // Always true; latitudes beyond ±89.5 degrees project as ±89.5.
    bool forward(double& x, double& y, const double& latitude,
                 const double& longitude) const override;
    // False when the result lies beyond ±90 or ±180 degrees (outputs are still written).
    bool inverse(double& latitude, double& longitude, const double& x,
                 const double& y) const override;

    // For positions near a fixed latitude, such as a sensor's reports, whose
    // caller has the sine of their latitude: y from that sine, without the
    // latitude's own sine that forward() must find first. Agrees with forward()
    // to a few units in the last place.
    struct Reference
    {
        double sine = 0;      // of the fixed latitude
        double isometric = 0; // atanh(sine)
    };
    // The reference of the latitude with this sine; not usable (northing()
    // declines) beyond ±89 degrees.
    static Reference reference(double sine);
    // y for the latitude whose sine is sine, given also as the reference's
    // sine plus rise, computed without cancellation. False, with y untouched,
    // too far from the reference (beyond about 0.1 cos(reference) radians,
    // 4 degrees at 40 degrees of latitude); forward() does those.
    static bool northing(double& y, const Reference& reference, double sine, double rise);
    // The same y as a series in the rise of the sine above the reference's
    // sine: terms[0] + terms[1] rise + ... + terms[count - 1] rise^(count - 1),
    // to a few units in the last place for 17 terms while |rise| stays under
    // 0.15 (1 - |sine|). A sum of products, where northing() divides.
    static void northingSeries(double sine, double* terms, int count);
    // x of forward(); in the header, as every track report takes it.
    static double easting(double longitude)
    {
        return longitude * (3.141592653589793 / 180.0 * 6378137.0);
    }
};

// Ellipsoidal oblique stereographic projection about a centre, scale 1 there.
class StereographicProjector : public Projector
{
public:
    StereographicProjector(const double& centreLatitude, const double& centreLongitude);

    bool forward(double& x, double& y, const double& latitude,
                 const double& longitude) const override;
    bool inverse(double& latitude, double& longitude, const double& x,
                 const double& y) const override;

private:
    double m_centreLatitude;
    double m_centreLongitude;
    double m_twoAM0;  // 2a·m0
    double m_sinChi0; // sine of the centre's conformal latitude
    double m_cosChi0;
};

// Equirectangular: one degree is 60 nautical miles on both axes.
class SimpleProjector : public Projector
{
public:
    SimpleProjector() = default;

    bool forward(double& x, double& y, const double& latitude,
                 const double& longitude) const override;
    bool inverse(double& latitude, double& longitude, const double& x,
                 const double& y) const override;
};
