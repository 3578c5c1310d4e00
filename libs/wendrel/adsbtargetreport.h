/*
 * Carries the values of one aircraft as plain data, so that they can be passed on and formatted
 * without access to the live target. Each value is stored apart from its validity flag and its
 * times, and no setter of a value touches a time. Some value setters also set the flag, either by
 * checking the value or simply to true; the others leave it alone. Whoever fills a report should
 * therefore set the value first, then the flag, then the times, because a later value setter may
 * overwrite a flag. The text functions turn the stored values into strings.
 */
#pragma once

#include "adsbmessage.h"

#include <string>

namespace velmara::modes {

// A self-contained snapshot of one ADS-B target: every value with its validity
// flag, the time it was last received and, where kept, the time it last
// changed. Times are milliseconds since 1970-01-01 UTC, 0 meaning never.
class WENDREL_EXPORT ADSBTargetReport
{
public:
    using Time = unsigned long long;

    unsigned trackId() const { return _trackId; }
    // Does not touch the flag: an id of any value, 0 included, counts only after
    // setTrackIdValid(true).
    void setTrackId(const unsigned& id) { _trackId = id; }
    bool trackIdValid() const { return _trackIdValid; }
    void setTrackIdValid(bool valid) { _trackIdValid = valid; }

    Time lastUpdate() const { return _lastUpdate; }
    // Besides being a value of its own, this time decides with the address flag whether the whole
    // report is valid(). Leaving it at 0 makes the report invalid whatever else is set.
    void setLastUpdate(const Time& t) { _lastUpdate = t; }

    unsigned icaoAddress() const { return _icaoAddress; }
    // The flag is separate here too. Without setIcaoAddressValid(true), icaoAddressString()
    // returns an empty string and valid() is false, even with an address stored.
    void setIcaoAddress(const unsigned& address) { _icaoAddress = address; }
    bool icaoAddressValid() const { return _icaoAddressValid; }
    void setIcaoAddressValid(bool valid) { _icaoAddressValid = valid; }

    std::string callsign() const { return _callsign; }
    // Valid when the text is not empty.
    void setCallsign(const std::string& callsign);
    bool callsignValid() const { return _callsignValid; }
    // Overrides the flag that setCallsign() derived from the text. It has to come after that call,
    // since a further setCallsign() works the flag out again.
    void setCallsignValid(bool valid) { _callsignValid = valid; }
    Time callsignLastUpdate() const { return _callsignLastUpdate; }
    // Times are copied in by the caller. Setting an equal or a different callsign never moves
    // them, so this class does not detect changes itself.
    void setCallsignLastUpdate(const Time& t) { _callsignLastUpdate = t; }
    Time callsignLastChange() const { return _callsignLastChange; }
    void setCallsignLastChange(const Time& t) { _callsignLastChange = t; }

    unsigned char emitterCategory() const { return _emitterCategory; }
    // Marks the category valid for any number, so category 0 is a received value and differs from
    // none received.
    void setEmitterCategory(const unsigned char& category);
    bool emitterCategoryValid() const { return _emitterCategoryValid; }
    void setEmitterCategoryValid(bool valid) { _emitterCategoryValid = valid; }
    Time emitterCategoryLastUpdate() const { return _emitterCategoryLastUpdate; }
    void setEmitterCategoryLastUpdate(const Time& t) { _emitterCategoryLastUpdate = t; }
    Time emitterCategoryLastChange() const { return _emitterCategoryLastChange; }
    void setEmitterCategoryLastChange(const Time& t) { _emitterCategoryLastChange = t; }

    // Mode 3/A code, three bits per octal digit.
    unsigned squawk() const { return _squawk; }
    // Valid for codes 1 to 4095.
    void setSquawk(const unsigned& squawk);
    bool squawkValid() const { return _squawkValid; }
    // Called after setSquawk(), this can replace the range test, for example to mark code 0 as
    // valid when it was really received.
    void setSquawkValid(bool valid) { _squawkValid = valid; }
    Time squawkLastUpdate() const { return _squawkLastUpdate; }
    void setSquawkLastUpdate(const Time& t) { _squawkLastUpdate = t; }
    Time squawkLastChange() const { return _squawkLastChange; }
    void setSquawkLastChange(const Time& t) { _squawkLastChange = t; }

    // Both coordinates are 0 in a new report, which is also a real place, so positionValid() has
    // to be asked before they are used.
    double latitude() const { return _latitude; }
    double longitude() const { return _longitude; }
    // Valid when |latitude| <= 90 and |longitude| <= 180.
    void setPosition(double latitude, double longitude);
    bool positionValid() const { return _positionValid; }
    // Can withdraw a position that is in range, for instance when the source never had one and
    // only its default 0, 0 was copied. That pair passes the range test, so the flag must then be
    // cleared after setPosition().
    void setPositionValid(bool valid) { _positionValid = valid; }
    Time positionLastUpdate() const { return _positionLastUpdate; }
    void setPositionLastUpdate(const Time& t) { _positionLastUpdate = t; }

    unsigned char signalAmplitude() const { return _signalAmplitude; }
    // Sets the flag from the value: 0 means no signal was measured, any other amplitude from 1 to
    // 255 is valid.
    void setSignalAmplitude(const unsigned char& amplitude);
    bool signalAmplitudeValid() const { return _signalAmplitudeValid; }
    void setSignalAmplitudeValid(bool valid) { _signalAmplitudeValid = valid; }
    Time signalAmplitudeLastUpdate() const { return _signalAmplitudeLastUpdate; }
    void setSignalAmplitudeLastUpdate(const Time& t) { _signalAmplitudeLastUpdate = t; }

    int altitudeBaro() const { return _altitudeBaro; }
    // Marks the altitude valid for any number. Zero and negative heights are real barometric
    // altitudes, so neither can serve as a sign of a missing value.
    void setAltitudeBaro(int feet);
    bool altitudeBaroValid() const { return _altitudeBaroValid; }
    void setAltitudeBaroValid(bool valid) { _altitudeBaroValid = valid; }
    Time altitudeBaroLastUpdate() const { return _altitudeBaroLastUpdate; }
    void setAltitudeBaroLastUpdate(const Time& t) { _altitudeBaroLastUpdate = t; }

    double groundSpeed() const { return _groundSpeed; }
    // A speed of 0 is valid as well, so an aircraft standing still differs from one whose speed
    // was not received.
    void setGroundSpeed(double knots);
    bool groundSpeedValid() const { return _groundSpeedValid; }
    void setGroundSpeedValid(bool valid) { _groundSpeedValid = valid; }
    Time groundSpeedLastUpdate() const { return _groundSpeedLastUpdate; }
    void setGroundSpeedLastUpdate(const Time& t) { _groundSpeedLastUpdate = t; }

    double heading() const { return _heading; }
    // Stores the angle unchanged, without bringing it into the range of 0 to 360, and marks it
    // valid.
    void setHeading(double degrees);
    bool headingValid() const { return _headingValid; }
    void setHeadingValid(bool valid) { _headingValid = valid; }
    Time headingLastUpdate() const { return _headingLastUpdate; }
    void setHeadingLastUpdate(const Time& t) { _headingLastUpdate = t; }

    int verticalRateBaro() const { return _verticalRateBaro; }
    // A rate of 0 is level flight and valid; the sign is kept as given.
    void setVerticalRateBaro(int feetPerMinute);
    bool verticalRateBaroValid() const { return _verticalRateBaroValid; }
    void setVerticalRateBaroValid(bool valid) { _verticalRateBaroValid = valid; }
    Time verticalRateBaroLastUpdate() const { return _verticalRateBaroLastUpdate; }
    void setVerticalRateBaroLastUpdate(const Time& t) { _verticalRateBaroLastUpdate = t; }

    // True on the ground.
    bool groundStatus() const { return _groundStatus; }
    // Two states here against three in ADSBTarget::GroundStatus. Unknown has no value of its own
    // and can only be shown by calling setGroundStatusValid(false) after this method, which itself
    // sets the flag to true.
    void setGroundStatus(bool onGround);
    bool groundStatusValid() const { return _groundStatusValid; }
    void setGroundStatusValid(bool valid) { _groundStatusValid = valid; }
    Time groundStatusLastUpdate() const { return _groundStatusLastUpdate; }
    void setGroundStatusLastUpdate(const Time& t) { _groundStatusLastUpdate = t; }
    Time groundStatusLastChange() const { return _groundStatusLastChange; }
    void setGroundStatusLastChange(const Time& t) { _groundStatusLastChange = t; }

    bool spiStatus() const { return _spiStatus; }
    // Unlike setGroundStatus(), this leaves the flag alone. A false SPI is a real state, so
    // setSpiStatusValid() has to tell it from one not received.
    void setSpiStatus(bool spi) { _spiStatus = spi; }
    bool spiStatusValid() const { return _spiStatusValid; }
    void setSpiStatusValid(bool valid) { _spiStatusValid = valid; }
    Time spiStatusLastUpdate() const { return _spiStatusLastUpdate; }
    void setSpiStatusLastUpdate(const Time& t) { _spiStatusLastUpdate = t; }
    Time spiStatusLastChange() const { return _spiStatusLastChange; }
    void setSpiStatusLastChange(const Time& t) { _spiStatusLastChange = t; }

    bool alertStatus() const { return _alertStatus; }
    // Works as for SPI: the value alone does not make the alert status valid.
    void setAlertStatus(bool alert) { _alertStatus = alert; }
    bool alertStatusValid() const { return _alertStatusValid; }
    void setAlertStatusValid(bool valid) { _alertStatusValid = valid; }
    Time alertStatusLastUpdate() const { return _alertStatusLastUpdate; }
    void setAlertStatusLastUpdate(const Time& t) { _alertStatusLastUpdate = t; }
    Time alertStatusLastChange() const { return _alertStatusLastChange; }
    void setAlertStatusLastChange(const Time& t) { _alertStatusLastChange = t; }

    MOPSVersion mopsVersion() const { return _mopsVersion; }
    void setMopsVersion(const MOPSVersion& version) { _mopsVersion = version; }
    // The version has no validity flag. A report holds some version from the start, and this tells
    // whether it was confirmed or is only assumed.
    bool mopsVersionConfirmed() const { return _mopsVersionConfirmed; }
    void setMopsVersionConfirmed(bool confirmed) { _mopsVersionConfirmed = confirmed; }
    Time mopsVersionLastUpdate() const { return _mopsVersionLastUpdate; }
    void setMopsVersionLastUpdate(const Time& t) { _mopsVersionLastUpdate = t; }
    Time mopsVersionLastChange() const { return _mopsVersionLastChange; }
    void setMopsVersionLastChange(const Time& t) { _mopsVersionLastChange = t; }

    unsigned char nucp() const { return _nucp; }
    // From here down to SIL the value setters store the number and nothing else. Each indicator
    // needs its own call for the flag, or it stays invalid with the right number inside.
    void setNUCp(unsigned char value) { _nucp = value; }
    bool nucpValid() const { return _nucpValid; }
    void setNUCpValid(bool valid) { _nucpValid = valid; }
    Time nucpLastUpdate() const { return _nucpLastUpdate; }
    void setNUCpLastUpdate(const Time& t) { _nucpLastUpdate = t; }
    Time nucpLastChange() const { return _nucpLastChange; }
    void setNUCpLastChange(const Time& t) { _nucpLastChange = t; }

    unsigned char nucr() const { return _nucr; }
    void setNUCr(const unsigned char& value) { _nucr = value; }
    bool nucrValid() const { return _nucrValid; }
    // The flag is taken as given and not compared with the MOPS version held here.
    // ADSBTarget::nucrValid() makes that test, so its result is what belongs in this flag.
    void setNUCrValid(bool valid) { _nucrValid = valid; }
    Time nucrLastUpdate() const { return _nucrLastUpdate; }
    void setNUCrLastUpdate(const Time& t) { _nucrLastUpdate = t; }
    Time nucrLastChange() const { return _nucrLastChange; }
    void setNUCrLastChange(const Time& t) { _nucrLastChange = t; }

    unsigned char nic() const { return _nic; }
    void setNIC(unsigned char value) { _nic = value; }
    bool nicValid() const { return _nicValid; }
    // An indicator of 0 is a value of its own, so only this flag separates a received 0 from the
    // default.
    void setNICValid(bool valid) { _nicValid = valid; }
    Time nicLastUpdate() const { return _nicLastUpdate; }
    void setNICLastUpdate(const Time& t) { _nicLastUpdate = t; }
    Time nicLastChange() const { return _nicLastChange; }
    void setNICLastChange(const Time& t) { _nicLastChange = t; }

    bool nicSuppA() const { return _nicSuppA; }
    // The supplements have an update time but no change time, as in ADSBTarget, which keeps none
    // for them either.
    void setNICSuppA(bool value) { _nicSuppA = value; }
    bool nicSuppAValid() const { return _nicSuppAValid; }
    void setNICSuppAValid(bool valid) { _nicSuppAValid = valid; }
    Time nicSuppALastUpdate() const { return _nicSuppALastUpdate; }
    void setNICSuppALastUpdate(const Time& t) { _nicSuppALastUpdate = t; }

    bool nicSuppB() const { return _nicSuppB; }
    void setNICSuppB(bool value) { _nicSuppB = value; }
    bool nicSuppBValid() const { return _nicSuppBValid; }
    // Like the NUCr flag, this does not look at the version. ADSBTarget asks for version 2 or
    // later for supplements B and C, and for version 1 or later for A.
    void setNICSuppBValid(bool valid) { _nicSuppBValid = valid; }
    Time nicSuppBLastUpdate() const { return _nicSuppBLastUpdate; }
    void setNICSuppBLastUpdate(const Time& t) { _nicSuppBLastUpdate = t; }

    bool nicSuppC() const { return _nicSuppC; }
    void setNICSuppC(bool value) { _nicSuppC = value; }
    bool nicSuppCValid() const { return _nicSuppCValid; }
    void setNICSuppCValid(bool valid) { _nicSuppCValid = valid; }
    Time nicSuppCLastUpdate() const { return _nicSuppCLastUpdate; }
    void setNICSuppCLastUpdate(const Time& t) { _nicSuppCLastUpdate = t; }

    unsigned char pic() const { return _pic; }
    void setPIC(const unsigned char& value) { _pic = value; }
    bool picValid() const { return _picValid; }
    void setPICValid(bool valid) { _picValid = valid; }
    Time picLastUpdate() const { return _picLastUpdate; }
    void setPICLastUpdate(const Time& t) { _picLastUpdate = t; }
    Time picLastChange() const { return _picLastChange; }
    void setPICLastChange(const Time& t) { _picLastChange = t; }

    unsigned char nacp() const { return _nacp; }
    void setNACp(const unsigned char& value) { _nacp = value; }
    bool nacpValid() const { return _nacpValid; }
    void setNACpValid(bool valid) { _nacpValid = valid; }
    Time nacpLastUpdate() const { return _nacpLastUpdate; }
    void setNACpLastUpdate(const Time& t) { _nacpLastUpdate = t; }
    // Stays as it is when the update time moves on, so the gap between the two shows how long the
    // value has been steady.
    Time nacpLastChange() const { return _nacpLastChange; }
    void setNACpLastChange(const Time& t) { _nacpLastChange = t; }

    unsigned char sil() const { return _sil; }
    void setSIL(const unsigned char& value) { _sil = value; }
    bool silValid() const { return _silValid; }
    void setSILValid(bool valid) { _silValid = valid; }
    Time silLastUpdate() const { return _silLastUpdate; }
    void setSILLastUpdate(const Time& t) { _silLastUpdate = t; }
    Time silLastChange() const { return _silLastChange; }
    void setSILLastChange(const Time& t) { _silLastChange = t; }

    // A report names a target: it has a time and a valid address.
    bool valid() const { return _lastUpdate != 0 && _icaoAddressValid; }
    // "%6.2X" of the address; empty when the address is not valid.
    std::string icaoAddressString() const;
    // At least four octal digits.
    std::string squawkString() const;
    // DDMMSS followed by N or S.
    std::string latitudeString() const;
    // DDDMMSS followed by E or W.
    std::string longitudeString() const;
    // Joins the two strings without a separator; the fixed widths keep them apart. Example: 52.51
    // and 13.5 give "523036N0133000E". positionValid() is not consulted, so the caller has to ask
    // first.
    std::string positionString() const;
    // Static, as it needs no report: a plain helper giving upper-case words.
    static std::string boolToString(bool value);
    // "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC; empty for 0.
    static std::string timeToString(const Time& t);
    // The report as a complete HTML page using the given style sheet text.
    std::string toHtml(const std::string& css) const;

private:
    // The initialisers make a new report consistently empty: every flag is false and every time 0,
    // so valid() is false until a time and a valid address are set.
    unsigned _trackId = 0;
    bool _trackIdValid = false;
    Time _lastUpdate = 0;
    unsigned _icaoAddress = 0;
    bool _icaoAddressValid = false;
    std::string _callsign;
    bool _callsignValid = false;
    // In these pairs the first time moves with each reception and the second only with a new
    // value, provided the caller copies them from Tracked members.
    Time _callsignLastUpdate = 0, _callsignLastChange = 0;
    unsigned char _emitterCategory = 0;
    bool _emitterCategoryValid = false;
    Time _emitterCategoryLastUpdate = 0, _emitterCategoryLastChange = 0;
    unsigned _squawk = 0;
    bool _squawkValid = false;
    Time _squawkLastUpdate = 0, _squawkLastChange = 0;
    // One flag and one time serve both coordinates, because setPosition() takes them together.
    double _latitude = 0, _longitude = 0;
    bool _positionValid = false;
    Time _positionLastUpdate = 0;
    unsigned char _signalAmplitude = 0;
    bool _signalAmplitudeValid = false;
    Time _signalAmplitudeLastUpdate = 0;
    int _altitudeBaro = 0;
    bool _altitudeBaroValid = false;
    Time _altitudeBaroLastUpdate = 0;
    double _groundSpeed = 0;
    bool _groundSpeedValid = false;
    Time _groundSpeedLastUpdate = 0;
    double _heading = 0;
    bool _headingValid = false;
    Time _headingLastUpdate = 0;
    int _verticalRateBaro = 0;
    bool _verticalRateBaroValid = false;
    Time _verticalRateBaroLastUpdate = 0;
    // The value false means airborne only while the second flag is true; otherwise nothing is
    // known.
    bool _groundStatus = false, _groundStatusValid = false;
    Time _groundStatusLastUpdate = 0, _groundStatusLastChange = 0;
    bool _spiStatus = false, _spiStatusValid = false;
    Time _spiStatusLastUpdate = 0, _spiStatusLastChange = 0;
    bool _alertStatus = false, _alertStatusValid = false;
    Time _alertStatusLastUpdate = 0, _alertStatusLastChange = 0;
    // The same default as in ADSBTarget: version 0, not confirmed.
    MOPSVersion _mopsVersion = MOPSVersion0;
    bool _mopsVersionConfirmed = false;
    Time _mopsVersionLastUpdate = 0, _mopsVersionLastChange = 0;
    unsigned char _nucp = 0;
    bool _nucpValid = false;
    Time _nucpLastUpdate = 0, _nucpLastChange = 0;
    unsigned char _nucr = 0;
    bool _nucrValid = false;
    Time _nucrLastUpdate = 0, _nucrLastChange = 0;
    unsigned char _nic = 0;
    bool _nicValid = false;
    Time _nicLastUpdate = 0, _nicLastChange = 0;
    bool _nicSuppA = false, _nicSuppAValid = false;
    Time _nicSuppALastUpdate = 0;
    bool _nicSuppB = false, _nicSuppBValid = false;
    Time _nicSuppBLastUpdate = 0;
    bool _nicSuppC = false, _nicSuppCValid = false;
    Time _nicSuppCLastUpdate = 0;
    unsigned char _pic = 0;
    bool _picValid = false;
    Time _picLastUpdate = 0, _picLastChange = 0;
    unsigned char _nacp = 0;
    bool _nacpValid = false;
    Time _nacpLastUpdate = 0, _nacpLastChange = 0;
    unsigned char _sil = 0;
    bool _silValid = false;
    Time _silLastUpdate = 0, _silLastChange = 0;
};

} // namespace velmara::modes
