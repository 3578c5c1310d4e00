#include "adsbtarget.h"
#include "adsbtargetreport.h"
#include "wendrel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmara::modes {

namespace {

const char* const kTag = "ADSBTarget";

// Latitudes where the number of CPR longitude zones drops from 59 to 58, 58 to
// 57, ... 2 to 1: (180/pi) acos(sqrt((1 - cos(pi/30)) / (1 - cos(2 pi / n)))).
constexpr double kNLTransitions[58] = {
    10.47047130, 14.82817437, 18.18626357, 21.02939493, 23.54504487, 25.82924707, 27.93898710,
    29.91135686, 31.77209708, 33.53993436, 35.22899598, 36.85025108, 38.41241892, 39.92256684,
    41.38651832, 42.80914012, 44.19454951, 45.54626723, 46.86733252, 48.16039128, 49.42776439,
    50.67150166, 51.89342469, 53.09516153, 54.27817472, 55.44378444, 56.59318756, 57.72747354,
    58.84763776, 59.95459277, 61.04917774, 62.13216659, 63.20427479, 64.26616523, 65.31845310,
    66.36171008, 67.39646774, 68.42322022, 69.44242631, 70.45451075, 71.45986473, 72.45884545,
    73.45177442, 74.43893416, 75.42056257, 76.39684391, 77.36789461, 78.33374083, 79.29428225,
    80.24923213, 81.19801349, 82.13956981, 83.07199445, 83.99173563, 84.89166191, 85.75541621,
    86.53536998, 87.00000000};

// The zone indexes are whole numbers of at most a few hundred: integer
// remainders give the same values as the floating-point ones.
int positiveMod(double a, int n)
{
    const int r = static_cast<int>(a) % n;
    return r < 0 ? r + n : r;
}

// Nautical miles between two positions, flat-earth approximation: enough to
// tell a plausible move from a wrongly decoded pair, which lands hundreds of
// miles away.
double distanceNm(double lat1, double lon1, double lat2, double lon2)
{
    double dLon = std::fabs(lon1 - lon2);
    if (dLon > 180)
        dLon = 360 - dLon;
    const double meanLat = (lat1 + lat2) / 2 * M_PI / 180;
    const double dx = dLon * 60 * std::cos(meanLat);
    const double dy = (lat1 - lat2) * 60;
    return std::sqrt(dx * dx + dy * dy);
}

// How far an aircraft may have moved: a fixed margin for the CPR resolution and
// receiver jitter plus a speed no civil aircraft reaches.
constexpr double kMarginNm = 5;
constexpr double kMaxSpeedNmPerMs = 1000.0 / 3600.0 / 1000.0; // 1000 kt

bool closeEnough(double lat1, double lon1, unsigned long long t1, double lat2, double lon2,
                 unsigned long long t2)
{
    const double dt = static_cast<double>(t1 > t2 ? t1 - t2 : t2 - t1);
    const double reach = kMarginNm + dt * kMaxSpeedNmPerMs;
    // The east-west leg without its cosine (at most 1) is no shorter, also as
    // rounded: a move within reach that way is within reach, and the cosine is
    // needed only for the rest.
    double dLon = std::fabs(lon1 - lon2);
    if (dLon > 180)
        dLon = 360 - dLon;
    const double east = dLon * 60;
    const double north = (lat1 - lat2) * 60;
    if (std::sqrt(east * east + north * north) <= reach)
        return true;
    return distanceNm(lat1, lon1, lat2, lon2) <= reach;
}

// Whether `nl` is the NL of the latitude: the transitions below and above its
// zone enclose it. Never for a NaN.
bool inNLZone(double latitude, int nl)
{
    const double a = std::fabs(latitude);
    const int above = 59 - nl; // the index cprNL's search ends at
    return nl >= 1 && nl <= 59 && (above == 0 || kNLTransitions[above - 1] <= a) &&
           (above == 58 || a < kNLTransitions[above]);
}

// Position quality of MOPS version 0 by type code 5 to 21.
struct V0Quality
{
    unsigned char nucp, pic, nic, sil;
};
constexpr V0Quality kV0Quality[17] = {
    {9, 14, 11, 2}, {8, 13, 10, 2}, {7, 11, 8, 2}, {0, 0, 0, 0},   {9, 14, 11, 2}, {8, 13, 10, 2},
    {7, 11, 8, 2},  {6, 10, 7, 2},  {5, 8, 6, 2},  {4, 6, 5, 2},   {3, 5, 4, 2},   {2, 2, 1, 2},
    {1, 1, 1, 2},   {0, 0, 0, 0},   {0, 0, 0, 0},  {9, 14, 11, 2}, {8, 13, 10, 2}};

} // namespace

ADSBTarget::ADSBTarget(unsigned int icaoAddr) : _icaoAddr(icaoAddr) {}

int ADSBTarget::cprNL(double latitude)
{
    // The first transition above the latitude; the table rises.
    const double* above =
        std::upper_bound(std::begin(kNLTransitions), std::end(kNLTransitions), std::fabs(latitude));
    return above == std::end(kNLTransitions) ? 1 : 59 - static_cast<int>(above - kNLTransitions);
}

unsigned ADSBTarget::statisticDfMsgCount() const
{
    unsigned sum = 0;
    for (unsigned count : _dfCount)
        sum += count;
    return sum;
}

void ADSBTarget::setCallsign(const std::string& callsign, Time t)
{
    const std::string old = _callsign.value;
    if (_callsign.set(callsign, t) && !old.empty())
        Log::log(Log::Info, kTag, "Callsign Change old = %s new = %s", old.c_str(),
                 callsign.c_str());
}

void ADSBTarget::setCallsign(const std::string& callsign, Time t, Time tChange)
{
    setCallsign(callsign, t);
    _callsign.lc = tChange;
}

void ADSBTarget::setEmitterCategory(unsigned char category, Time t)
{
    if (category != _emitterCategory.value)
        Log::log(Log::Debug, kTag, "Emitter category change old = %u new = %u",
                 unsigned{_emitterCategory.value}, unsigned{category});
    _emitterCategory.set(category, t);
}

void ADSBTarget::setEmitterCategory(unsigned char category, Time t, Time tChange)
{
    setEmitterCategory(category, t);
    _emitterCategory.lu = t;
    _emitterCategory.lc = tChange;
}

void ADSBTarget::setSquawk(unsigned squawk, Time t)
{
    const unsigned old = _squawk.value;
    if (_squawk.set(squawk, t) && old != 0)
        Log::log(Log::Info, kTag, "Squawk Change old = %.4o new = %.4o", old, squawk);
}

void ADSBTarget::setSpi(bool spi, Time t)
{
    if (spi != _spi.value)
        Log::log(Log::Info, kTag, "SPI change old = %d new = %d", int{_spi.value}, int{spi});
    _spi.set(spi, t);
}

void ADSBTarget::setAlert(bool alert, Time t)
{
    if (alert != _alert.value)
        Log::log(Log::Info, kTag, "Alert status change old = %d new = %d", int{_alert.value},
                 int{alert});
    _alert.set(alert, t);
}

void ADSBTarget::setMOPSVersion(const MOPSVersion& version, Time t)
{
    if (version != _mopsVersion) {
        _mopsVersion = version;
        _mopsLastChange = t;
        resetQualityIndicators();
    }
    _mopsLastUpdate = t;
}

void ADSBTarget::setMOPSVersionConfirmed(Time t)
{
    if (!_mopsConfirmed) {
        _mopsConfirmed = true;
        _mopsLastChange = t;
    }
    _mopsLastUpdate = t;
}

void ADSBTarget::setMOPSVersionAssumed(Time t)
{
    if (_mopsConfirmed) {
        _mopsConfirmed = false;
        _mopsLastChange = t;
    }
    _mopsLastUpdate = t;
}

void ADSBTarget::setNUCp(unsigned char value, Time t)
{
    _nucp.set(value, t);
}

void ADSBTarget::setNIC(unsigned char value, Time t)
{
    _nic.set(value, t);
}

void ADSBTarget::setPIC(unsigned char value, Time t)
{
    _pic.set(value, t);
}

void ADSBTarget::setNACp(unsigned char value, Time t)
{
    _nacp.set(value, t);
}

void ADSBTarget::setSIL(unsigned char value, Time t)
{
    _sil.set(value, t);
}

void ADSBTarget::setNICSupplementA(bool value, Time t)
{
    _nicSuppA = value;
    _nicSuppALastUpdate = t;
}

void ADSBTarget::setNICSupplementB(bool value, Time t)
{
    _nicSuppB = value;
    _nicSuppBLastUpdate = t;
}

void ADSBTarget::setNICSupplementC(bool value, Time t)
{
    _nicSuppC = value;
    _nicSuppCLastUpdate = t;
}

// The indicators mean something only under the version that defined them, so
// they are forgotten entirely: value and both times, which makes every one of
// them invalid until the next position message.
void ADSBTarget::resetQualityIndicators()
{
    _nucp = {};
    _nic = {};
    _pic = {};
    _nacp = {};
    _sil = {};
}

void ADSBTarget::updateQualityIndicators(unsigned char tc, Time t)
{
    if (_mopsVersion == MOPSVersion0) {
        const V0Quality q = tc >= 5 && tc <= 21 ? kV0Quality[tc - 5] : V0Quality{0, 0, 0, 0};
        setNUCp(q.nucp, t);
        setNIC(q.nic, t);
        setPIC(q.pic, t);
        setNACp(q.nic, t);
        setSIL(q.sil, t);
        return;
    }
    if (_mopsVersion != MOPSVersion1 && _mopsVersion != MOPSVersion2) {
        resetQualityIndicators();
        return;
    }

    // A supplement is "set" or "clear" only once it has been received.
    const bool aSet = _nicSuppALastUpdate && _nicSuppA;
    const bool aClear = _nicSuppALastUpdate && !_nicSuppA;
    const bool bSet = _nicSuppBLastUpdate && _nicSuppB;
    const bool bClear = _nicSuppBLastUpdate && !_nicSuppB;
    const bool cSet = _nicSuppCLastUpdate && _nicSuppC;
    const bool cClear = _nicSuppCLastUpdate && !_nicSuppC;
    const bool v2 = _mopsVersion == MOPSVersion2;
    // Version 1 reads supplement A where version 2 reads B (type codes 11,
    // 13 and 16), and version 2 splits type code 7 from 11 and reads C for 8.
    const bool s = v2 ? bSet : aSet;

    struct Quality
    {
        unsigned char nucp, nic, pic;
    };
    Quality q{0, 0, 0};
    switch (tc) {
    case 5:
    case 9:
    case 20:
        q = {9, 11, 14};
        break;
    case 6:
    case 10:
    case 21:
        q = {8, 10, 13};
        break;
    case 7:
        q = {7, static_cast<unsigned char>(aSet ? 9 : 8),
             static_cast<unsigned char>(aSet ? 12 : 11)};
        break;
    case 11:
        q = {7, static_cast<unsigned char>(s ? 9 : 8), static_cast<unsigned char>(s ? 12 : 11)};
        break;
    case 8:
        if (!v2)
            q = aSet ? Quality{6, 7, 10} : Quality{0, 0, 0};
        else if (aSet && cSet)
            q = {6, 7, 10};
        else if (aSet && cClear)
            q = {5, 6, 9};
        else if (aClear && cSet)
            q = {4, 6, 7};
        break;
    case 12:
        q = {6, 7, 10};
        break;
    case 13:
        if (v2 && aClear && bSet)
            q = {5, 6, 9};
        else if (v2)
            q = bClear ? Quality{5, 6, 8} : Quality{4, 6, 7};
        else
            q = aClear ? Quality{5, 6, 8} : Quality{4, 6, 7};
        break;
    case 14:
        q = {4, 5, 6};
        break;
    case 15:
        q = {3, 4, 5};
        break;
    case 16:
        q = {2, static_cast<unsigned char>(s ? 3 : 2), static_cast<unsigned char>(s ? 4 : 3)};
        break;
    case 17:
        q = {1, 1, 1};
        break;
    default:
        break;
    }
    setNUCp(q.nucp, t);
    setNIC(q.nic, t);
    setPIC(q.pic, t);
}

void ADSBTarget::resetStatistic()
{
    _dfCount.fill(0);
    _adsbCount.fill(0);
    _statisticLastUpdate = 0;
}

// A new position must lie within reach of the last one. A pair that was decoded
// wrongly (frames of two aircraft, a frame repaired into another) lands far
// away; it is held back, and if the next position agrees with it rather than
// with the stored one, the stored one was the wrong one and is replaced.
bool ADSBTarget::plausible(double lat, double lon, Time t) const
{
    if (_positionLastUpdate == 0)
        return true;
    if (closeEnough(lat, lon, t, _latitude, _longitude, _positionLastUpdate))
        return true;
    return _rejectedTime != 0 &&
           closeEnough(lat, lon, t, _rejectedLatitude, _rejectedLongitude, _rejectedTime);
}

// Global CPR decoding. Each frame gives the latitude within a zone of 6 degrees
// (even, 60 zones) or 360/59 degrees (odd, 59 zones); the difference between the
// two encodings tells the zone index j. The longitude works the same way with
// NL(lat) zones, so both frames must lie at latitudes with the same NL; the
// newer frame decides the final values.
void ADSBTarget::decodeCPRPosition()
{
    constexpr double kScale = 131072.0; // 2^17
    constexpr double kDlat0 = 6.0;
    constexpr double kDlat1 = 360.0 / 59.0;
    const double yz0 = _evenFrame.latitude, yz1 = _oddFrame.latitude;
    const double xz0 = _evenFrame.longitude, xz1 = _oddFrame.longitude;
    const Time t0 = _evenFrame.time, t1 = _oddFrame.time;

    const double j = std::floor((59 * yz0 - 60 * yz1) / kScale + 0.5);
    double rlat0 = kDlat0 * (positiveMod(j, 60) + yz0 / kScale);
    double rlat1 = kDlat1 * (positiveMod(j, 59) + yz1 / kScale);
    if (rlat0 >= 270)
        rlat0 -= 360;
    if (rlat1 >= 270)
        rlat1 -= 360;
    if (std::fabs(rlat0) > 90 || std::fabs(rlat1) > 90)
        return;
    int nl = _cprNL;
    if (!inNLZone(rlat0, nl))
        nl = _cprNL = cprNL(rlat0);
    if (!inNLZone(rlat1, nl) && cprNL(rlat1) != nl)
        return;

    const bool evenDecides = t0 > t1;
    const double lat = evenDecides ? rlat0 : rlat1;
    const int ni = evenDecides ? nl : std::max(nl - 1, 1);
    const double xz = evenDecides ? xz0 : xz1;
    const double m = std::floor((xz0 * (nl - 1) - xz1 * nl) / kScale + 0.5);
    double lon = (360.0 / ni) * (positiveMod(m, ni) + xz / kScale);
    if (lon > 180)
        lon -= 360;

    const Time t = std::max(t0, t1);
    if (!plausible(lat, lon, t)) {
        _rejectedLatitude = lat;
        _rejectedLongitude = lon;
        _rejectedTime = t;
        return;
    }
    _rejectedTime = 0;
    setPosition(lat, lon, t);
}

std::shared_ptr<ADSBTargetReport> ADSBTarget::report() const
{
    auto r = std::make_shared<ADSBTargetReport>();
    r->setTrackId(_trackId);
    r->setTrackIdValid(_trackId != 0);
    r->setLastUpdate(_lastUpdate);
    r->setIcaoAddress(_icaoAddr);
    r->setIcaoAddressValid(_icaoAddr != 0);

    r->setCallsign(_callsign.value);
    r->setCallsignValid(!_callsign.value.empty());
    r->setCallsignLastUpdate(_callsign.lu);
    r->setCallsignLastChange(_callsign.lc);

    r->setEmitterCategory(_emitterCategory.value);
    r->setEmitterCategoryValid(_emitterCategory.lc != 0);
    r->setEmitterCategoryLastUpdate(_emitterCategory.lu);
    r->setEmitterCategoryLastChange(_emitterCategory.lc);

    r->setSquawk(_squawk.value);
    r->setSquawkValid(_squawk.lu != 0);
    r->setSquawkLastUpdate(_squawk.lu);
    r->setSquawkLastChange(_squawk.lc);

    r->setPosition(_latitude, _longitude);
    r->setPositionValid(_positionLastUpdate != 0);
    r->setPositionLastUpdate(_positionLastUpdate);

    r->setSignalAmplitude(_signalAmplitude);
    r->setSignalAmplitudeValid(_signalAmplitudeLastUpdate != 0);
    r->setSignalAmplitudeLastUpdate(_signalAmplitudeLastUpdate);

    r->setAltitudeBaro(_altitudeBaro);
    r->setAltitudeBaroValid(_altitudeBaroLastUpdate != 0);
    r->setAltitudeBaroLastUpdate(_altitudeBaroLastUpdate);

    r->setGroundSpeed(_groundSpeed);
    r->setGroundSpeedValid(_groundSpeedLastUpdate != 0);
    r->setGroundSpeedLastUpdate(_groundSpeedLastUpdate);

    r->setHeading(_heading);
    r->setHeadingValid(_headingValid);
    r->setHeadingLastUpdate(_headingLastUpdate);

    r->setVerticalRateBaro(_verticalRateBaro);
    r->setVerticalRateBaroValid(_verticalRateLastUpdate != 0);
    r->setVerticalRateBaroLastUpdate(_verticalRateLastUpdate);

    r->setGroundStatus(_groundStatus.value == OnGround);
    r->setGroundStatusValid(_groundStatus.lu != 0);
    r->setGroundStatusLastUpdate(_groundStatus.lu);
    r->setGroundStatusLastChange(_groundStatus.lc);

    r->setSpiStatus(_spi.value);
    r->setSpiStatusValid(_spi.lu != 0);
    r->setSpiStatusLastUpdate(_spi.lu);
    r->setSpiStatusLastChange(_spi.lc);

    r->setAlertStatus(_alert.value);
    r->setAlertStatusValid(_alert.lu != 0);
    r->setAlertStatusLastUpdate(_alert.lu);
    r->setAlertStatusLastChange(_alert.lc);

    r->setMopsVersion(_mopsVersion);
    r->setMopsVersionConfirmed(_mopsConfirmed);
    r->setMopsVersionLastUpdate(_mopsLastUpdate);
    r->setMopsVersionLastChange(_mopsLastChange);

    r->setNUCp(_nucp.value);
    r->setNUCpValid(_nucp.lu != 0);
    r->setNUCpLastUpdate(_nucp.lu);
    r->setNUCpLastChange(_nucp.lc);

    r->setNUCr(_nucr.value);
    r->setNUCrValid(_nucr.lu != 0 && _mopsVersion == MOPSVersion0);
    r->setNUCrLastUpdate(_nucr.lu);
    r->setNUCrLastChange(_nucr.lc);

    r->setNIC(_nic.value);
    r->setNICValid(_nic.lu != 0);
    r->setNICLastUpdate(_nic.lu);
    r->setNICLastChange(_nic.lc);

    r->setNICSuppA(_nicSuppA);
    r->setNICSuppAValid(_nicSuppALastUpdate != 0 && _mopsVersion > 0);
    r->setNICSuppALastUpdate(_nicSuppALastUpdate);
    r->setNICSuppB(_nicSuppB);
    r->setNICSuppBValid(_nicSuppBLastUpdate != 0 && _mopsVersion >= 2);
    r->setNICSuppBLastUpdate(_nicSuppBLastUpdate);
    r->setNICSuppC(_nicSuppC);
    r->setNICSuppCValid(_nicSuppCLastUpdate != 0 && _mopsVersion >= 2);
    r->setNICSuppCLastUpdate(_nicSuppCLastUpdate);

    r->setPIC(_pic.value);
    r->setPICValid(_pic.lu != 0);
    r->setPICLastUpdate(_pic.lu);
    r->setPICLastChange(_pic.lc);

    r->setNACp(_nacp.value);
    r->setNACpValid(_nacp.lc != 0);
    r->setNACpLastUpdate(_nacp.lu);
    r->setNACpLastChange(_nacp.lc);

    r->setSIL(_sil.value);
    r->setSILValid(_sil.lc != 0);
    r->setSILLastUpdate(_sil.lu);
    r->setSILLastChange(_sil.lc);
    return r;
}

} // namespace velmara::modes
