#pragma once

// The ADS-B message classes, one per message kind and, where the MOPS versions
// lay a message out differently, one per version.

#include "adsbmessage.h"

namespace velmara::modes {

// Airborne position (type codes 9-18 barometric, 20-22 GNSS height): the
// altitude and one CPR-encoded half of the position.
class WENDREL_EXPORT ADSBAirbornePositionMessage : public ADSBMessage
{
public:
    ADSBAirbornePositionMessage() : ADSBMessage(POS_AIR) {}
    explicit ADSBAirbornePositionMessage(unsigned long long timeStamp)
        : ADSBMessage(POS_AIR, timeStamp)
    {
    }
    std::string description() const override;

    // 0 barometric altitude, 1 GNSS height.
    unsigned int altitudeSource() const { return _altitudeSource; }
    // 25 or 100 feet.
    int altResolution() const { return _altResolution; }
    // Feet; meaningful only when hasAltitude() is true.
    int altitude() const { return _altitude; }
    // False when the altitude bits are all 0 or no valid Gillham pattern.
    bool hasAltitude() const { return _hasAltitude; }
    unsigned char timeApplicability() const { return _time; }
    // 1 for an even frame, 0 for an odd one.
    int cprFormat() const { return _cprFormat; }
    unsigned int cprLatitude() const { return _cprLatitude; }
    unsigned int cprLongitude() const { return _cprLongitude; }

protected:
    bool decodeImpl() override;
    // The common decoding, then ME bit 8 into `bit8` as the given field.
    bool decodeWithBit8(ADSBMessageField::Designator designator, unsigned char& bit8);

private:
    unsigned int _altitudeSource = 0;
    int _altResolution = 25;
    int _altitude = 0;
    unsigned char _time = 0;
    int _cprFormat = 0;
    unsigned int _cprLatitude = 0;
    unsigned int _cprLongitude = 0;
    bool _hasAltitude = false;
};

class WENDREL_EXPORT ADSBAirbornePositionMessageV0 : public ADSBAirbornePositionMessage
{
public:
    using ADSBAirbornePositionMessage::ADSBAirbornePositionMessage;
    std::string description() const override;
    // Single antenna flag (ME bit 8).
    unsigned char singalAntena() const { return _singleAntenna; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _singleAntenna = 0;
};

class WENDREL_EXPORT ADSBAirbornePositionMessageV1 : public ADSBAirbornePositionMessage
{
public:
    using ADSBAirbornePositionMessage::ADSBAirbornePositionMessage;
    std::string description() const override;
    unsigned char singalAntena() const { return _singleAntenna; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _singleAntenna = 0;
};

class WENDREL_EXPORT ADSBAirbornePositionMessageV2 : public ADSBAirbornePositionMessage
{
public:
    using ADSBAirbornePositionMessage::ADSBAirbornePositionMessage;
    std::string description() const override;
    // NIC supplement B (ME bit 8).
    unsigned char nicSupplementB() const { return _nicSupplementB; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _nicSupplementB = 0;
};

// Surface position (type codes 5-8): movement, track and a CPR position.
class WENDREL_EXPORT ADSBSurfacePositionMessage : public ADSBMessage
{
public:
    ADSBSurfacePositionMessage() : ADSBMessage(POS_GND) {}
    explicit ADSBSurfacePositionMessage(unsigned long long timeStamp)
        : ADSBMessage(POS_GND, timeStamp)
    {
    }
    std::string description() const override;

    unsigned char movementCode() const { return _movementCode; }
    bool movement() const { return _movement; }
    double groundSpeed() const { return _groundSpeed; }
    unsigned char headingValid() const { return _headingValid; }
    double heading() const { return _heading; }
    unsigned char timeApplicability() const { return _time; }
    int cprFormat() const { return _cprFormat; }
    unsigned int cprLatitude() const { return _cprLatitude; }
    unsigned int cprLongitude() const { return _cprLongitude; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _movementCode = 0;
    bool _movement = false;
    double _groundSpeed = 0;
    unsigned char _headingValid = 0;
    double _heading = 0;
    unsigned char _time = 0;
    int _cprFormat = 0;
    unsigned int _cprLatitude = 0;
    unsigned int _cprLongitude = 0;
};

// Airborne velocity (type code 19): ground speed and track from the east-west
// and north-south components, and the vertical rate. Airspeed subtypes are
// refused.
class WENDREL_EXPORT ADSBAirborneVelocityMessage : public ADSBMessage
{
public:
    ADSBAirborneVelocityMessage() : ADSBMessage(AIR_VEL) {}
    explicit ADSBAirborneVelocityMessage(unsigned long long timeStamp)
        : ADSBMessage(AIR_VEL, timeStamp)
    {
    }
    std::string description() const override;

    // 1 ground speed, 2 supersonic ground speed, 3 airspeed, 4 supersonic airspeed.
    int velocityType() const { return _velocityType; }
    double groundSpeed() const { return _groundSpeed; }
    double heading() const { return _heading; }
    // 0 barometric, 1 GNSS.
    int verticalRateSource() const { return _verticalRateSource; }
    // Feet per minute, positive up.
    int verticalRate() const { return _verticalRate; }

protected:
    bool decodeImpl() override;

private:
    int _velocityType = 1;
    double _groundSpeed = 0;
    double _heading = 0;
    int _verticalRateSource = 0;
    int _verticalRate = 0;
};

class WENDREL_EXPORT ADSBAirborneVelocityMessageV0 : public ADSBAirborneVelocityMessage
{
public:
    using ADSBAirborneVelocityMessage::ADSBAirborneVelocityMessage;
    std::string description() const override;
    unsigned char nucr() const { return _nucr; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _nucr = 0;
};

class WENDREL_EXPORT ADSBAirborneVelocityMessageV1 : public ADSBAirborneVelocityMessage
{
public:
    using ADSBAirborneVelocityMessage::ADSBAirborneVelocityMessage;
    std::string description() const override;

protected:
    bool decodeImpl() override;
};

class WENDREL_EXPORT ADSBAirborneVelocityMessageV2 : public ADSBAirborneVelocityMessage
{
public:
    using ADSBAirborneVelocityMessage::ADSBAirborneVelocityMessage;
    std::string description() const override;

protected:
    bool decodeImpl() override;
};

// Identification (type codes 1-4): emitter category and callsign.
class WENDREL_EXPORT ADSBIdentityMessage : public ADSBMessage
{
public:
    ADSBIdentityMessage() : ADSBMessage(ACID) {}
    explicit ADSBIdentityMessage(unsigned long long timeStamp) : ADSBMessage(ACID, timeStamp) {}
    std::string description() const override;
    unsigned char emitterCategory() const { return _emitterCategory; }
    // Always eight characters; blanks stay in place.
    const std::string& callsign() const { return _callsign; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _emitterCategory = 0;
    std::string _callsign = std::string(8, ' ');
};

// Aircraft status (type code 28): emergency state, in version 2 the Mode A code.
class WENDREL_EXPORT ADSBAircraftStatusMessage : public ADSBMessage
{
public:
    ADSBAircraftStatusMessage() : ADSBMessage(AC_STATUS) {}
    explicit ADSBAircraftStatusMessage(unsigned long long timeStamp)
        : ADSBMessage(AC_STATUS, timeStamp)
    {
    }
    std::string description() const override;
    int subtype() const { return _subtype; }
    int emergencyState() const { return _emergencyState; }

protected:
    bool decodeImpl() override;

private:
    int _subtype = 3;
    int _emergencyState = 0;
};

class WENDREL_EXPORT ADSBAircraftStatusMessageV0 : public ADSBAircraftStatusMessage
{
public:
    using ADSBAircraftStatusMessage::ADSBAircraftStatusMessage;
    std::string description() const override;

protected:
    bool decodeImpl() override;
};

class WENDREL_EXPORT ADSBAircraftStatusMessageV2 : public ADSBAircraftStatusMessage
{
public:
    using ADSBAircraftStatusMessage::ADSBAircraftStatusMessage;
    std::string description() const override;
    unsigned int modeACode() const { return _modeACode; }
    // "%.4o" of the code.
    std::string modeAOctString() const;

protected:
    bool decodeImpl() override;

private:
    unsigned int _modeACode = 0;
};

// Target state and status (type code 29): position quality values.
class WENDREL_EXPORT ADSBTargetStatusMessage : public ADSBMessage
{
public:
    ADSBTargetStatusMessage() : ADSBMessage(TG_STATUS) {}
    explicit ADSBTargetStatusMessage(unsigned long long timeStamp)
        : ADSBMessage(TG_STATUS, timeStamp)
    {
    }
    std::string description() const override;
    unsigned char subtype() const { return _subtype; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _subtype = 0;
    unsigned char _nacp = 0;
    unsigned char _nicBaro = 0;
    unsigned char _sil = 0;
};

class WENDREL_EXPORT ADSBTargetStatusMessageV1 : public ADSBTargetStatusMessage
{
public:
    using ADSBTargetStatusMessage::ADSBTargetStatusMessage;
    std::string description() const override;

protected:
    bool decodeImpl() override;
};

class WENDREL_EXPORT ADSBTargetStatusMessageV2 : public ADSBTargetStatusMessage
{
public:
    using ADSBTargetStatusMessage::ADSBTargetStatusMessage;
    std::string description() const override;

protected:
    bool decodeImpl() override;

private:
    bool _silSupplement = false;
};

// Aircraft operational status (type code 31): the MOPS version the aircraft
// announces and NIC supplement A.
class WENDREL_EXPORT ADSBAircraftOperationalStatusMessage : public ADSBMessage
{
public:
    ADSBAircraftOperationalStatusMessage() : ADSBMessage(OP_STATUS) {}
    explicit ADSBAircraftOperationalStatusMessage(unsigned long long timeStamp)
        : ADSBMessage(OP_STATUS, timeStamp)
    {
    }
    std::string description() const override;
    unsigned char versionNumber() const { return _versionNumber; }
    // The version number as a MOPS version; 3 and above give unknown.
    MOPSVersion version() const;
    bool nicSupplementA() const { return _nicSupplementA; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _versionNumber = 0;
    bool _nicSupplementA = false;
};

// Test message (type code 23).
class WENDREL_EXPORT ADSBTestMessage : public ADSBMessage
{
public:
    ADSBTestMessage() : ADSBMessage(TEST) {}
    explicit ADSBTestMessage(unsigned long long timeStamp) : ADSBMessage(TEST, timeStamp) {}
    std::string description() const override;
    unsigned char subtype() const { return _subtype; }
    const std::string& testData() const { return _testData; }

protected:
    bool decodeImpl() override;

private:
    unsigned char _subtype = 0;
    std::string _testData;
};

// A value class of ADS-B service identity that the library offers as is.
class WENDREL_EXPORT ADSBServiceStatus
{
public:
    enum ReportMode : unsigned int
    {
        Undefined = 0
    };

    unsigned char sac() const { return _sac; }
    unsigned char sic() const { return _sic; }
    unsigned char serviceId() const { return _serviceId; }
    ReportMode reportMode() const { return _reportMode; }
    unsigned short reportPeriod() const { return _reportPeriod; }
    void setSac(const unsigned char& sac) { _sac = sac; }
    void setSic(const unsigned char& sic) { _sic = sic; }
    void setServiceId(const unsigned char& id) { _serviceId = id; }
    void setReportMode(const ReportMode& mode) { _reportMode = mode; }
    void setReportPeriod(const unsigned short& period) { _reportPeriod = period; }

private:
    unsigned char _sac = 0;
    unsigned char _sic = 0;
    unsigned char _serviceId = 1;
    ReportMode _reportMode = Undefined;
    unsigned short _reportPeriod = 1000;
};

} // namespace velmara::modes
