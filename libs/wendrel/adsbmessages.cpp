// Decoding of the ADS-B message kinds. ME bits are numbered 1 to 56 as in the
// standards; a field's position is its first bit minus 1. Each decoding also
// runs, without its log lines, to describe the fields when they are asked for.

#include "adsbmessages.h"
#include "bits_p.h"
#include "pool_p.h"
#include "wendrel.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace velmara::modes {

using Field = ADSBMessageField;

namespace {

std::string bitText(unsigned bit)
{
    return bit ? "1" : "0";
}

// "%f": six digits after the point.
std::string fixed6(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The stream's default notation: six significant digits.
std::string general(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string octal4(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.4o", value);
    return text;
}

} // namespace

// --- Airborne position -----------------------------------------------------
//
// ME bits 9-20 are the altitude with the Q bit at 16: Q = 1 counts 25-foot
// steps from -1000 ft in the other eleven bits; Q = 0 carries the Mode C
// Gillham code in 100-foot steps. Bits 21-56 are the time flag, the CPR format
// (even or odd) and the 17-bit CPR latitude and longitude: one half of a
// position that only an even/odd pair resolves globally.

bool ADSBAirbornePositionMessage::decodeImpl()
{
    const unsigned tc = typeCode();
    if (!((tc >= 9 && tc <= 18) || (tc >= 20 && tc <= 22)))
        return false;
    _altitudeSource = tc >= 20 ? 1 : 0;
    addField(Field::ALT_SRC, 0, 5, [&] { return std::string(_altitudeSource ? "GNSS" : "BARO"); });

    const unsigned q = meBit(16);
    _altResolution = q ? 25 : 100;
    addField(Field::ALT_RES, 15, 1, [&] { return std::string(q ? "25FT" : "100FT"); });

    // The 12 altitude bits are the 13-bit Mode S altitude code without its M bit.
    const unsigned alt12 = meBits(9, 12);
    const unsigned code13 = ((alt12 >> 6) << 7) | (alt12 & 0x3Fu);
    _hasAltitude = detail::altitudeFromCode(code13, _altitude);
    addField(Field::ALT, 8, 12,
             [&] { return std::string(_hasAltitude ? std::to_string(_altitude) + "FT" : "n/a"); });

    readCpr(_time, _cprFormat, _cprLatitude, _cprLongitude);
    return true;
}

// ME bits 21 to 56 of both position messages: the time flag, the CPR format
// (F = 0 even, kept as 1) and the 17-bit CPR latitude and longitude.
void ADSBMessage::readCpr(unsigned char& time, int& format, unsigned int& latitude,
                          unsigned int& longitude)
{
    time = static_cast<unsigned char>(meBit(21));
    addField(Field::T, 20, 1, [&] { return bitText(time); });
    format = meBit(22) ? 0 : 1;
    addField(Field::CPR_FMT, 21, 1, [&] { return std::string(format ? "EVEN" : "ODD"); });
    latitude = meBits(23, 17);
    addField(Field::CPR_LAT, 22, 17, [&] { return std::to_string(latitude); });
    longitude = meBits(40, 17);
    addField(Field::CPR_LON, 39, 17, [&] { return std::to_string(longitude); });
}

std::string ADSBAirbornePositionMessage::description() const
{
    return "TC=POS_AIR, AT=" + std::string(_altitudeSource == 1 ? "GNSS" : "BARO") +
           ", ALT=" + std::to_string(_altitude) + ", CPR=" + (_cprFormat == 1 ? "EVEN" : "ODD") +
           ", LAT=" + std::to_string(_cprLatitude) + ", LON=" + std::to_string(_cprLongitude);
}

// ME bit 8 is the single antenna flag in versions 0 and 1 and NIC supplement B
// in version 2; each version class reads it after the common part.
bool ADSBAirbornePositionMessage::decodeWithBit8(ADSBMessageField::Designator designator,
                                                 unsigned char& bit8)
{
    if (!ADSBAirbornePositionMessage::decodeImpl())
        return false;
    bit8 = static_cast<unsigned char>(meBit(8));
    addField(designator, 7, 1, [&] { return bitText(bit8); });
    return true;
}

bool ADSBAirbornePositionMessageV0::decodeImpl()
{
    return decodeWithBit8(Field::SAF, _singleAntenna);
}

std::string ADSBAirbornePositionMessageV0::description() const
{
    return ADSBAirbornePositionMessage::description();
}

bool ADSBAirbornePositionMessageV1::decodeImpl()
{
    return decodeWithBit8(Field::SAF, _singleAntenna);
}

std::string ADSBAirbornePositionMessageV1::description() const
{
    return ADSBAirbornePositionMessage::description();
}

bool ADSBAirbornePositionMessageV2::decodeImpl()
{
    return decodeWithBit8(Field::NIC_SUPP_B, _nicSupplementB);
}

std::string ADSBAirbornePositionMessageV2::description() const
{
    return ADSBAirbornePositionMessage::description();
}

// --- Surface position ------------------------------------------------------
//
// The movement code is a non-linear speed scale: fine steps while taxiing,
// coarse ones at take-off speed.

namespace {

double groundSpeedOfMovement(unsigned code)
{
    if (code <= 1)
        return 0;
    if (code == 2)
        return 0.125;
    if (code <= 8)
        return 0.125 + (code - 3) * 0.14583332;
    if (code <= 12)
        return 1 + (code - 9) * 0.25;
    if (code <= 38)
        return 2 + (code - 13) * 0.5;
    if (code <= 93)
        return 15 + (code - 39);
    if (code <= 108)
        return 70 + (code - 94) * 2.0;
    if (code <= 123)
        return 100 + (code - 109) * 5.0;
    if (code == 124)
        return 175;
    return 0;
}

} // namespace

bool ADSBSurfacePositionMessage::decodeImpl()
{
    _movementCode = static_cast<unsigned char>(meBits(6, 7));
    addField(Field::MOV_CODE, 5, 7, [&] { return std::to_string(_movementCode); });
    _movement = _movementCode >= 1 && _movementCode <= 124;
    if (_movementCode >= 125 && !describing())
        Log::log(Log::Error, "ADSBGndPosMsg", "Reserved Movement Code: %u.",
                 unsigned{_movementCode});
    _groundSpeed = groundSpeedOfMovement(_movementCode);
    addField(Field::GND_SPD, 5, 7, [&] { return std::string(fixed6(_groundSpeed)); });

    _headingValid = static_cast<unsigned char>(meBit(13));
    addField(Field::HDG_STATE, 12, 1, [&] { return std::string(bitText(_headingValid)); });
    _heading = _headingValid ? meBits(14, 7) * 360 * 0.0078125 : 0;
    addField(Field::HDG, 13, 7, [&] { return std::string(fixed6(_heading)); });

    readCpr(_time, _cprFormat, _cprLatitude, _cprLongitude);
    return true;
}

std::string ADSBSurfacePositionMessage::description() const
{
    return "TC=POS_GND, SPD=" + general(_groundSpeed) + ", HDG=" + general(_heading) +
           ", CPR=" + (_cprFormat == 1 ? "EVEN" : "ODD") + ", LAT=" + std::to_string(_cprLatitude) +
           ", LON=" + std::to_string(_cprLongitude);
}

// --- Airborne velocity -----------------------------------------------------
//
// Subtypes 1 and 2 give the velocity over ground as an east-west and a
// north-south component, each a direction bit and a raw magnitude where 0
// means "no information" and n means n - 1 knots (times 4 when supersonic).

namespace {

const char* velocitySubtypeText(unsigned subtype)
{
    switch (subtype) {
    case 1:
        return "GROUND_SPEED";
    case 2:
        return "GROUND_SPEED_SUPER_SONIC";
    case 3:
        return "AIR_SPEED";
    default:
        return "AIR_SPEED_SUPER_SONIC";
    }
}

// Headings of the velocities decoded lately: an aircraft sends the same one
// for seconds, and the arc tangent costs more than the rest of the decoding.
// Keyed by the raw bits the heading comes from (the directions included, so
// that the sign of a zero component stays as the arc tangent gives it).
struct HeadingMemo
{
    unsigned key; // raw bits + 1, 0 for none
    double heading;
};
constexpr unsigned kHeadingMemoSize = 256;
thread_local constinit HeadingMemo headingMemo[kHeadingMemoSize] WENDREL_TLS_MODEL{};

// The heading in degrees (0 to 360, north 0, clockwise) of east and north
// components whose signs are sent apart from their sizes.
double headingOf(unsigned key, int east, int north, bool west, bool south)
{
    HeadingMemo& memo = headingMemo[(key * 0x9E3779B1u) >> 24];
    if (memo.key == key + 1)
        return memo.heading;
    const double signedEast = west ? -east : east;
    const double signedNorth = south ? -north : north;
    double heading = std::atan2(signedEast, signedNorth) * 360 / 6.283185307179586;
    if (heading < 0)
        heading += 360;
    memo = {key + 1, heading};
    return heading;
}

} // namespace

bool ADSBAirborneVelocityMessage::decodeImpl()
{
    const unsigned subtype = meBits(6, 3);
    if (subtype < 1 || subtype > 4) {
        if (!describing())
            Log::log(Log::Error, "ADSBAirVelMsg", "Unknown Subtype=%u.", subtype);
        return false;
    }
    _velocityType = static_cast<int>(subtype);
    addField(Field::VEL_SUB_TYPE, 5, 3, [&] { return std::string(velocitySubtypeText(subtype)); });
    if (subtype >= 3) {
        if (!describing())
            Log::log(Log::Warning, "ADSBAirVelMsg", "Unsupported AIR_SPD message detected.");
        return false;
    }

    const unsigned dEW = meBit(14), vEW = meBits(15, 10);
    const unsigned dNS = meBit(25), vNS = meBits(26, 10);
    _groundSpeed = 0;
    _heading = 0;
    if (vEW && vNS) {
        const int k = subtype == 2 ? 4 : 1;
        const int east = k * static_cast<int>(vEW - 1);
        const int north = k * static_cast<int>(vNS - 1);
        _groundSpeed = std::sqrt(static_cast<double>(east * east + north * north));
        const unsigned key =
            (subtype == 2 ? 1u << 22 : 0) | dEW << 21 | vEW << 11 | dNS << 10 | vNS;
        _heading = headingOf(key, east, north, dEW, dNS);
        if (_groundSpeed == 0)
            _heading = 0;
    }
    addField(Field::DIR_EW, 13, 1, [&] { return std::string(dEW ? "E->W" : "W->E"); });
    addField(Field::VEL_EW, 14, 10, [&] { return std::to_string(vEW); });
    addField(Field::DIR_NS, 24, 1, [&] { return std::string(dNS ? "N->S" : "S->N"); });
    addField(Field::VEL_NS, 25, 10, [&] { return std::to_string(vNS); });

    const unsigned baro = meBit(36);
    _verticalRateSource = baro ? 0 : 1;
    addField(Field::VR_SRC, 35, 1, [&] { return std::string(baro ? "BARO" : "GNSS"); });
    const unsigned down = meBit(37);
    addField(Field::VR_SIGN, 36, 1, [&] { return std::string(down ? "DOWN" : "UP"); });
    const unsigned raw = meBits(38, 9);
    addField(Field::VR, 37, 9, [&] { return std::to_string(raw); });
    _verticalRate = raw ? 64 * (static_cast<int>(raw) - 1) : 0;
    if (down)
        _verticalRate = -_verticalRate;
    return true;
}

std::string ADSBAirborneVelocityMessage::description() const
{
    std::string text = "TC=AIR_VEL";
    if (_velocityType == 1 || _velocityType == 2)
        text += ", ST=" + std::string(_velocityType == 1 ? "GS" : "GS_SS") +
                ", GS=" + general(_groundSpeed) + ", HDG=" + general(_heading);
    else
        text += ", ST=" + std::string(_velocityType == 3 ? "AS" : "AS_SS");
    return text + ", VR=" + std::to_string(_verticalRate);
}

bool ADSBAirborneVelocityMessageV0::decodeImpl()
{
    if (!ADSBAirborneVelocityMessage::decodeImpl())
        return false;
    _nucr = static_cast<unsigned char>(meBits(11, 3));
    addField(Field::NUC_R, 10, 3, [&] { return std::to_string(_nucr); });
    return true;
}

std::string ADSBAirborneVelocityMessageV0::description() const
{
    return ADSBAirborneVelocityMessage::description() + ", NUCr=" + std::to_string(_nucr);
}

bool ADSBAirborneVelocityMessageV1::decodeImpl()
{
    return ADSBAirborneVelocityMessage::decodeImpl();
}

std::string ADSBAirborneVelocityMessageV1::description() const
{
    return ADSBAirborneVelocityMessage::description();
}

bool ADSBAirborneVelocityMessageV2::decodeImpl()
{
    return ADSBAirborneVelocityMessage::decodeImpl();
}

std::string ADSBAirborneVelocityMessageV2::description() const
{
    return ADSBAirborneVelocityMessage::description();
}

// --- Identification --------------------------------------------------------
//
// Eight 6-bit characters of a reduced alphabet: letters, blank and digits.

bool ADSBIdentityMessage::decodeImpl()
{
    static constexpr char kAlphabet[] =
        "?ABCDEFGHIJKLMNOPQRSTUVWXYZ????? ???????????????0123456789??????";
    _emitterCategory = static_cast<unsigned char>(meBits(6, 3));
    addField(Field::EMT_CAT, 5, 3, [&] { return std::to_string(_emitterCategory); });
    for (unsigned i = 0; i < 8; ++i) {
        _callsign[i] = kAlphabet[meBits(9 + 6 * i, 6)];
        addField(static_cast<Field::Designator>(Field::CHAR_1 + i), 8 + 6 * i, 6,
                 [&] { return std::string(std::string(1, _callsign[i])); });
    }
    return true;
}

std::string ADSBIdentityMessage::description() const
{
    return "TC=ACID, EC=" + std::to_string(_emitterCategory) + ", CS=" + _callsign;
}

// --- Aircraft status -------------------------------------------------------

namespace {

const char* const kTag28 = "ADSBAcStatMsg";

const char* emergencyText(int state)
{
    static const char* const texts[] = {"NO_EMG",  "EMERGENCY", "MEDICAL",   "MIN_FUEL",
                                        "NO_COMM", "HIJACK",    "AC_DOWNED", "UNDEFINED"};
    return state >= 0 && state < 8 ? texts[state] : "UNDEFINED";
}

} // namespace

bool ADSBAircraftStatusMessage::decodeImpl()
{
    static const char* const subtypes[] = {"NO_INFO", "EMERGENCY", "TCAS_RA"};
    const unsigned subtype = meBits(6, 3);
    if (subtype > 2) {
        if (!describing())
            Log::log(Log::Error, kTag28, "Unknown Subtype=%u.", subtype);
        _subtype = 3;
        return false;
    }
    _subtype = static_cast<int>(subtype);
    addField(Field::AC_STAT_SUB_TYPE, 5, 3, [&] { return std::string(subtypes[subtype]); });
    if (subtype == 1)
        _emergencyState = static_cast<int>(meBits(9, 3));
    else if (!describing())
        Log::log(Log::Error, kTag28, "Unsupported subtype %u detected.", subtype);
    addField(Field::EMG_STATE, 8, 3, [&] { return std::string(emergencyText(_emergencyState)); });
    return true;
}

std::string ADSBAircraftStatusMessage::description() const
{
    std::string text = "TC=AC_STATUS";
    if (_subtype == 1)
        text += ", ST=EMG, EMG=" + std::to_string(_emergencyState);
    return text;
}

bool ADSBAircraftStatusMessageV0::decodeImpl()
{
    return ADSBAircraftStatusMessage::decodeImpl();
}

std::string ADSBAircraftStatusMessageV0::description() const
{
    return ADSBAircraftStatusMessage::description();
}

bool ADSBAircraftStatusMessageV2::decodeImpl()
{
    if (!ADSBAircraftStatusMessage::decodeImpl())
        return false;
    if (subtype() == 2) {
        if (!describing())
            Log::log(Log::Warning, kTag28, "Unsupported TCAS RA message detected.");
        return false;
    }
    if (subtype() == 0)
        return true;
    // ME bits 12-24 hold the identity code in the pulse order of the Mode S
    // identity field.
    _modeACode = detail::identityFromCode(meBits(12, 13));
    addField(Field::MODE_A, 11, 13, [&] { return std::string(octal4(_modeACode)); });
    return true;
}

std::string ADSBAircraftStatusMessageV2::modeAOctString() const
{
    return octal4(_modeACode);
}

std::string ADSBAircraftStatusMessageV2::description() const
{
    return ADSBAircraftStatusMessage::description() + ", MA=" + octal4(_modeACode);
}

// --- Target state and status -----------------------------------------------

bool ADSBTargetStatusMessage::decodeImpl()
{
    _subtype = static_cast<unsigned char>(meBits(6, 2));
    if (meBit(6)) {
        if (!describing())
            Log::log(Log::Error, "ADSBTgStatMsg", "Unknown Subtype=%u.", unsigned{_subtype});
        return false;
    }
    addField(Field::TG_STAT_SUB_TYPE, 5, 2, [&] { return std::to_string(_subtype); });
    _nacp = static_cast<unsigned char>(meBits(40, 4));
    addField(Field::NAC_P, 39, 4, [&] { return std::to_string(_nacp); });
    _nicBaro = static_cast<unsigned char>(meBit(44));
    addField(Field::NIC_BARO, 43, 1, [&] { return std::to_string(_nicBaro); });
    _sil = static_cast<unsigned char>(meBits(45, 2));
    addField(Field::SIL, 44, 2, [&] { return std::to_string(_sil); });
    return true;
}

std::string ADSBTargetStatusMessage::description() const
{
    return "TC=TG_STATUS, ST=" + std::to_string(_subtype) + ", NACp=" + std::to_string(_nacp) +
           ", NICbaro=" + std::to_string(_nicBaro) + ", SIL=" + std::to_string(_sil);
}

bool ADSBTargetStatusMessageV1::decodeImpl()
{
    return ADSBTargetStatusMessage::decodeImpl();
}

std::string ADSBTargetStatusMessageV1::description() const
{
    return ADSBTargetStatusMessage::description();
}

bool ADSBTargetStatusMessageV2::decodeImpl()
{
    if (!ADSBTargetStatusMessage::decodeImpl() || subtype() != 1)
        return false;
    _silSupplement = meBit(8) != 0;
    addField(Field::SIL_SUPP, 7, 1, [&] { return std::string(bitText(_silSupplement)); });
    return true;
}

std::string ADSBTargetStatusMessageV2::description() const
{
    return ADSBTargetStatusMessage::description() + ", SILsupp=" + bitText(_silSupplement);
}

// --- Operational status ----------------------------------------------------

bool ADSBAircraftOperationalStatusMessage::decodeImpl()
{
    _versionNumber = static_cast<unsigned char>(meBits(41, 3));
    if (_versionNumber == 0) {
        if (!describing())
            Log::log(Log::Error, "ADSBOpStatMsg", "MOPS Version 0 detected.");
        return false;
    }
    if (_versionNumber >= 3 && !describing())
        Log::log(Log::Error, "ADSBOpStatMsg", "Unsupported MOPS Version %u detected.",
                 unsigned{_versionNumber});
    addField(Field::VER_NUM, 40, 3, [&] { return std::to_string(_versionNumber); });
    _nicSupplementA = meBit(44) != 0;
    addField(Field::NIC_SUPP_A, 43, 1, [&] { return std::string(bitText(_nicSupplementA)); });
    return true;
}

MOPSVersion ADSBAircraftOperationalStatusMessage::version() const
{
    return _versionNumber <= 2 ? static_cast<MOPSVersion>(_versionNumber) : MOPSVersionUnknown;
}

std::string ADSBAircraftOperationalStatusMessage::description() const
{
    return "TC=OP_STAT, VN=" + std::to_string(_versionNumber) +
           ", NICsa=" + bitText(_nicSupplementA);
}

// --- Test ------------------------------------------------------------------

bool ADSBTestMessage::decodeImpl()
{
    _subtype = static_cast<unsigned char>(meBits(6, 3));
    if (_subtype != 0 && !describing())
        Log::log(Log::Error, "ADSBTestMsg", "Unknown Subtype=%u.", unsigned{_subtype});
    addField(Field::TEST_SUB_TYPE, 5, 3, [&] { return std::to_string(_subtype); });
    _testData = data().substr(1, 6);
    addField(Field::DATA, 8, 48, [&] { return std::string(detail::hexBytes(_testData)); });
    return true;
}

std::string ADSBTestMessage::description() const
{
    return "TC=TEST, ST=" + std::to_string(_subtype);
}

} // namespace velmara::modes
