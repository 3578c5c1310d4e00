/*
 * Holds the live state of one aircraft: identity, position, motion, status flags, quality
 * indicators and message counters. The setters take a value together with the message time and
 * store both, and the getters read them back without locking or decoding. Most validity tests are
 * derived from a stored time instead of a separate flag, so a value written with time 0 generally
 * still reads as never received. Raw CPR frames are kept beside the decoded position because a
 * position needs an even and an odd frame. report() copies the state into an ADSBTargetReport,
 * which then no longer depends on this object.
 */
#pragma once

#include "adsbmessage.h"
#include "dfmessage.h"

#include <array>
#include <memory>
#include <string>

namespace velmara::modes {

// Forward declarations are enough here: the report appears only inside a shared_ptr return type
// and the tracker only in a friend declaration.
class ADSBTargetReport;
class ADSBTracker;

// What the library knows about one aircraft, keyed by its 24-bit ICAO address.
// Every value keeps the time it was last received (last update) and, where it
// matters, the time it last changed; 0 means never. Times are milliseconds
// since 1970-01-01 UTC, taken from the message that delivered the value.
class WENDREL_EXPORT ADSBTarget
{
public:
    using Time = unsigned long long;

    // Unknown has to stay 0, because a value-initialised Tracked<GroundStatus> starts with that
    // value.
    enum GroundStatus : unsigned int
    {
        Unknown = 0,
        OnGround = 1,
        Airborne = 2
    };

    // Explicit, so that a plain number is not silently converted into a target. An address of 0
    // gives a target whose icaoAddrValid() is false.
    explicit ADSBTarget(unsigned int icaoAddr);

    // There is no public setter for the track id; 0 stands for a target that has none.
    unsigned trackId() const { return _trackId; }
    bool trackIdValid() const { return _trackId != 0; }
    Time lastUpdate() const { return _lastUpdate; }
    unsigned icaoAddr() const { return _icaoAddr; }
    bool icaoAddrValid() const { return _icaoAddr != 0; }

    // Returned by value, so the caller's text stays the same when a later message changes the
    // callsign.
    std::string callsign() const { return _callsign.value; }
    // Tests the change time where others, such as squawkValid(), test the update time.
    // Tracked::set with a non-zero time makes both non-zero on the first call, so the two tests
    // agree for values stored through it.
    bool callsignValid() const { return _callsign.lc != 0; }
    Time callsignLastUpdate() const { return _callsign.lu; }
    Time callsignLastChange() const { return _callsign.lc; }

    unsigned char emitterCategory() const { return _emitterCategory.value; }
    bool emitterCategoryValid() const { return _emitterCategory.lc != 0; }
    Time emitterCategoryLastUpdate() const { return _emitterCategory.lu; }
    Time emitterCategoryLastChange() const { return _emitterCategory.lc; }

    unsigned squawk() const { return _squawk.value; }
    bool squawkValid() const { return _squawk.lu != 0; }
    Time squawkLastUpdate() const { return _squawk.lu; }
    Time squawkLastChange() const { return _squawk.lc; }

    double latitude() const { return _latitude; }
    double longitude() const { return _longitude; }
    // Validity rests on the time alone, since latitude 0 and longitude 0 are real coordinates and
    // cannot mark a missing position.
    bool positionValid() const { return _positionLastUpdate != 0; }
    Time positionLastUpdate() const { return _positionLastUpdate; }

    unsigned char signalAmplitude() const { return _signalAmplitude; }
    bool signalAmplitudeValid() const { return _signalAmplitudeLastUpdate != 0; }
    Time signalAmplitudeLastUpdate() const { return _signalAmplitudeLastUpdate; }

    int altitudeBaro() const { return _altitudeBaro; }
    bool altitudeBaroValid() const { return _altitudeBaroLastUpdate != 0; }
    Time altitudeBaroLastUpdate() const { return _altitudeBaroLastUpdate; }

    double groundSpeed() const { return _groundSpeed; }
    bool groundSpeedValid() const { return _groundSpeedLastUpdate != 0; }
    Time groundSpeedLastUpdate() const { return _groundSpeedLastUpdate; }

    double heading() const { return _heading; }
    // Heading has a flag of its own, so it is valid after any setHeading() call, even one with
    // time 0.
    bool headingValid() const { return _headingValid; }
    Time headingLastUpdate() const { return _headingLastUpdate; }

    int verticalRateBaro() const { return _verticalRateBaro; }
    bool verticalRateBaroValid() const { return _verticalRateLastUpdate != 0; }
    Time verticalRateBaroLastUpdate() const { return _verticalRateLastUpdate; }

    unsigned char transponderCommCapability() const { return _capability; }
    bool transponderCommCapabilityValid() const { return _capabilityLastUpdate != 0; }
    Time transponderCommCapabilityLastUpdate() const { return _capabilityLastUpdate; }

    GroundStatus groundStatus() const { return _groundStatus.value; }
    bool groundStatusValid() const { return _groundStatus.lu != 0; }
    Time groundStatusLastUpdate() const { return _groundStatus.lu; }
    Time groundStatusLastChange() const { return _groundStatus.lc; }

    bool spiStatus() const { return _spi.value; }
    bool spiStatusValid() const { return _spi.lu != 0; }
    Time spiStatusLastUpdate() const { return _spi.lu; }
    Time spiStatusLastChange() const { return _spi.lc; }

    bool alertStatus() const { return _alert.value; }
    bool alertStatusValid() const { return _alert.lu != 0; }
    Time alertStatusLastUpdate() const { return _alert.lu; }
    Time alertStatusLastChange() const { return _alert.lc; }

    MOPSVersion mopsVersion() const { return _mopsVersion; }
    bool mopsVersionConfirmed() const { return _mopsConfirmed; }
    // The exact opposite of confirmed, so a new target reads as version 0, assumed.
    bool mopsVersionAssumed() const { return !_mopsConfirmed; }
    Time mopsVersionLastUpdate() const { return _mopsLastUpdate; }
    Time mopsVersionLastChange() const { return _mopsLastChange; }

    unsigned char nucp() const { return _nucp.value; }
    bool nucpValid() const { return _nucp.lu != 0; }
    Time nucpLastUpdate() const { return _nucp.lu; }
    Time nucpLastChange() const { return _nucp.lc; }

    unsigned char nucr() const { return _nucr.value; }
    // The version is tested on reading as well as in setNUCr(), so a NUCr stored under version 0
    // stops being valid once the version differs.
    bool nucrValid() const { return _nucr.lu != 0 && _mopsVersion == MOPSVersion0; }
    Time nucrLastUpdate() const { return _nucr.lu; }
    Time nucrLastChange() const { return _nucr.lc; }

    unsigned char nic() const { return _nic.value; }
    bool nicValid() const { return _nic.lu != 0; }
    Time nicLastUpdate() const { return _nic.lu; }
    Time nicLastChange() const { return _nic.lc; }

    bool nicSupplementA() const { return _nicSuppA; }
    // Supplement A counts from version 1 on, B and C from version 2 on. Under version 1 a received
    // A can be valid while B and C stay invalid whatever their times say.
    bool nicSupplementAValid() const { return _nicSuppALastUpdate != 0 && _mopsVersion > 0; }
    Time nicSuppALastUpdate() const { return _nicSuppALastUpdate; }
    bool nicSupplementB() const { return _nicSuppB; }
    bool nicSupplementBValid() const { return _nicSuppBLastUpdate != 0 && _mopsVersion >= 2; }
    Time nicSuppBLastUpdate() const { return _nicSuppBLastUpdate; }
    bool nicSupplementC() const { return _nicSuppC; }
    bool nicSupplementCValid() const { return _nicSuppCLastUpdate != 0 && _mopsVersion >= 2; }
    Time nicSuppCLastUpdate() const { return _nicSuppCLastUpdate; }

    unsigned char pic() const { return _pic.value; }
    bool picValid() const { return _pic.lu != 0; }
    Time picLastUpdate() const { return _pic.lu; }
    Time picLastChange() const { return _pic.lc; }

    unsigned char nacp() const { return _nacp.value; }
    bool nacpValid() const { return _nacp.lc != 0; }
    Time nacpLastUpdate() const { return _nacp.lu; }
    Time nacpLastChange() const { return _nacp.lc; }

    unsigned char sil() const { return _sil.value; }
    bool silValid() const { return _sil.lc != 0; }
    Time silLastUpdate() const { return _sil.lu; }
    Time silLastChange() const { return _sil.lc; }

    unsigned statisticDfMsgCount(DFMessage::DownlinkFormat format) const
    {
        // The table has 25 entries, so formats 0 to 24 have a counter; a higher number reads as 0
        // instead of reaching past the array.
        return format < _dfCount.size() ? _dfCount[format] : 0;
    }
    // The sum over all downlink formats.
    unsigned statisticDfMsgCount() const;
    unsigned statisticADSBMsgCount(ADSBMessage::ADSBMessageType type) const
    {
        // The same guard for 9 entries: types 0 to 8 are counted, and anything above reads as 0.
        return type < _adsbCount.size() ? _adsbCount[type] : 0;
    }
    bool statisticValid() const { return _statisticLastUpdate != 0; }
    Time statisticLastUpdate() const { return _statisticLastUpdate; }

    // The inline value setters below leave this time alone, so it has to be set separately when
    // they are used.
    void setLastUpdate(Time t) { _lastUpdate = t; }
    void setCallsign(const std::string& callsign, Time t);
    void setCallsign(const std::string& callsign, Time t, Time tChange);
    void setEmitterCategory(unsigned char category, Time t);
    void setEmitterCategory(unsigned char category, Time t, Time tChange);
    void setSquawk(unsigned squawk, Time t);
    // Stores the pair as given, without the plausibility check, and leaves the CPR frames and the
    // remembered rejected position untouched.
    void setPosition(double lat, double lon, Time t)
    {
        _latitude = lat;
        _longitude = lon;
        _positionLastUpdate = t;
    }
    void setSignalAmplitude(unsigned char amplitude, Time t)
    {
        _signalAmplitude = amplitude;
        _signalAmplitudeLastUpdate = t;
    }
    void setAltitudeBaro(int feet, Time t)
    {
        _altitudeBaro = feet;
        _altitudeBaroLastUpdate = t;
    }
    void setGroundSpeed(double knots, Time t)
    {
        _groundSpeed = knots;
        _groundSpeedLastUpdate = t;
    }
    void setHeading(double degrees, Time t)
    {
        _heading = degrees;
        _headingLastUpdate = t;
        _headingValid = true;
    }
    void setVerticalRateBaro(int feetPerMinute, Time t)
    {
        _verticalRateBaro = feetPerMinute;
        _verticalRateLastUpdate = t;
    }
    // Works without Tracked::set and differs from it in one case: a first status of Unknown equals
    // the initial value, so only the update time is written and the change time stays 0. Example:
    // OnGround at 1000 and again at 2000 gives change 1000, update 2000; Airborne at 3000 then
    // sets both to 3000.
    void setGroundStatus(GroundStatus status, Time t)
    {
        if (status != _groundStatus.value) {
            _groundStatus.value = status;
            _groundStatus.lc = t;
        }
        _groundStatus.lu = t;
    }
    void setSpi(bool spi, Time t);
    void setAlert(bool alert, Time t);
    // A different version clears the quality indicators, which it defines.
    void setMOPSVersion(const MOPSVersion& version, Time t);
    void setMOPSVersionConfirmed(Time t);
    void setMOPSVersionAssumed(Time t);
    void setNUCp(unsigned char value, Time t);
    // Ignored unless the MOPS version is 0.
    void setNUCr(unsigned char value, Time t)
    {
        // The version starts at 0, so NUCr is accepted from the first message on. When a version
        // and a NUCr arrive together, the order of the two calls decides whether the value is
        // kept.
        if (_mopsVersion == MOPSVersion0)
            _nucr.set(value, t);
    }
    void setNIC(unsigned char value, Time t);
    void setPIC(unsigned char value, Time t);
    void setNACp(unsigned char value, Time t);
    void setSIL(unsigned char value, Time t);
    void setNICSupplementA(bool value, Time t);
    void setNICSupplementB(bool value, Time t);
    void setNICSupplementC(bool value, Time t);
    void resetQualityIndicators();
    // NUCp, NIC, PIC (and for MOPS version 0 NACp, SIL) of an airborne
    // position's type code.
    void updateQualityIndicators(unsigned char typeCode, Time t);

    // A format outside the table is not counted but still moves the statistic time, so
    // statisticValid() can be true while the counters are all 0.
    void increaseStatistic(DFMessage::DownlinkFormat format, Time t)
    {
        if (format < _dfCount.size())
            ++_dfCount[format];
        _statisticLastUpdate = t;
    }
    // Chosen by the enum type of the argument. It shares the statistic time with the downlink
    // format counters, so that time tells the latest count of either kind.
    void increaseStatistic(ADSBMessage::ADSBMessageType type, Time t)
    {
        if (type < _adsbCount.size())
            ++_adsbCount[type];
        _statisticLastUpdate = t;
    }
    void resetStatistic();

    // Global airborne CPR decoding of the stored even and odd frames. The
    // position is kept only when the pair gives a latitude within +-90 degrees
    // that agrees with the previous position.
    void decodeCPRPosition();

    // A snapshot of every value.
    std::shared_ptr<ADSBTargetReport> report() const;

    // The number of CPR longitude zones at a latitude (NZ = 15).
    static int cprNL(double latitude);

private:
    // Lets the tracker reach private state that has no public setter, such as the track id.
    friend class ADSBTracker;

    // A value with the time it was last received (lu) and the time it last changed (lc). T needs a
    // default value, copy assignment and operator==.
    template <typename T>
    struct Tracked
    {
        T value{};
        Time lu = 0;
        Time lc = 0;
        // Stores the value; true when it changed (or was set for the first time).
        bool set(const T& v, Time t)
        {
            // The test for lc == 0 makes the first value count as a change even when it equals the
            // default. Example: on a new Tracked<bool>, set(false, 1000) returns true with lc = lu
            // = 1000; set(false, 2000) returns false and moves only lu to 2000. Without the test,
            // lc would stay 0 and validity checks based on it would fail.
            const bool changed = !(v == value) || lc == 0;
            if (changed) {
                value = v;
                lc = t;
            }
            lu = t;
            return changed;
        }
    };

    // One CPR position as encoded integers, not degrees. A single airborne frame fits many places
    // on the globe, so the latest of each parity is held for global decoding.
    struct CprFrame
    {
        int latitude = 0;
        int longitude = 0;
        Time time = 0;
    };

    // Const, so the check itself cannot store anything; accepting or remembering a position is up
    // to its caller.
    bool plausible(double lat, double lon, Time t) const;

    unsigned _trackId = 0;
    Time _lastUpdate = 0;
    // The one scalar member without an initialiser, so the constructor has to set it.
    unsigned _icaoAddr;
    Tracked<std::string> _callsign;
    Tracked<unsigned char> _emitterCategory;
    Tracked<unsigned> _squawk;
    CprFrame _oddFrame;
    CprFrame _evenFrame;
    // NL of the last decoded latitude (0 before): an aircraft stays in its
    // zone for minutes, so the next one is first checked against it.
    int _cprNL = 0;
    double _latitude = 0;
    double _longitude = 0;
    Time _positionLastUpdate = 0;
    unsigned char _signalAmplitude = 0;
    Time _signalAmplitudeLastUpdate = 0;
    int _altitudeBaro = 0;
    Time _altitudeBaroLastUpdate = 0;
    double _groundSpeed = 0;
    Time _groundSpeedLastUpdate = 0;
    double _heading = 0;
    Time _headingLastUpdate = 0;
    bool _headingValid = false;
    int _verticalRateBaro = 0;
    Time _verticalRateLastUpdate = 0;
    unsigned char _capability = 0;
    Time _capabilityLastUpdate = 0;
    Tracked<GroundStatus> _groundStatus;
    Tracked<bool> _spi;
    Tracked<bool> _alert;
    // Version 0 and unconfirmed is the starting point, which also opens the NUCr path before any
    // version is known.
    MOPSVersion _mopsVersion = MOPSVersion0;
    bool _mopsConfirmed = false;
    Time _mopsLastUpdate = 0;
    Time _mopsLastChange = 0;
    Tracked<unsigned char> _nucp;
    Tracked<unsigned char> _nucr;
    Tracked<unsigned char> _nic;
    // The supplements are plain values with an update time only; unlike the Tracked members, they
    // keep no change time.
    bool _nicSuppA = false;
    Time _nicSuppALastUpdate = 0;
    bool _nicSuppB = false;
    Time _nicSuppBLastUpdate = 0;
    bool _nicSuppC = false;
    Time _nicSuppCLastUpdate = 0;
    Tracked<unsigned char> _pic;
    Tracked<unsigned char> _nacp;
    Tracked<unsigned char> _sil;
    // The sizes of these two arrays are the limits tested by the counting and reading methods, so
    // enlarging an array is enough to admit more indexes.
    std::array<unsigned, 25> _dfCount{};
    std::array<unsigned, 9> _adsbCount{};
    Time _statisticLastUpdate = 0;
    // A decoded position that disagreed with the stored one; a next position
    // that agrees with it shows the stored one was the wrong one.
    double _rejectedLatitude = 0;
    double _rejectedLongitude = 0;
    Time _rejectedTime = 0;
};

} // namespace velmara::modes
