#include "adsbmessage.h"
#include "bits_p.h"
#include "wendrel.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velmara::modes {

namespace {

const std::string& dashes()
{
    static const std::string text = "--";
    return text;
}

// Names of the designators in code order; the full names are the same texts
// except for the type field.
const std::array<std::string, 47>& designatorNames()
{
    static const std::array<std::string, 47> names{
        "TYPE",      "TYPE_CODE", "EMT_SET",   "EMT_CAT",    "CHAR_1",    "CHAR_2",   "CHAR_3",
        "CHAR_4",    "CHAR_5",    "CHAR_6",    "CHAR_7",     "CHAR_8",    "MOV_CODE", "GND_SPD",
        "HDG_STATE", "HDG",       "SAF",       "NIC_SUPP_B", "ALT_SRC",   "ALT_RES",  "ALT",
        "T",         "CPR_FMT",   "CPR_LAT",   "CPR_LON",    "SUB_TYPE",  "NUC_R",    "DIR_EW",
        "DIR_NS",    "VEL_EW",    "VEL_NS",    "VR_SRC",     "VR_SIGN",   "VR",       "SUB_TYPE",
        "DATA",      "SUB_TYPE",  "EMG_STATE", "MODE_A",     "SUB_TYPE",  "NAC_P",    "NIC_BARO",
        "SIL",       "SIL_SUPP",  "SUB_TYPE",  "VER_NUM",    "NIC_SUPP_A"};
    return names;
}

struct TypeText
{
    std::string name;
    std::string fullName;
};

const std::array<TypeText, 9>& typeTexts()
{
    static const std::array<TypeText, 9> texts{{
        {"ACID", "Aircraft Identification"},
        {"POS_GND", "Surface Position"},
        {"POS_AIR", "Airborne Position"},
        {"AIR_VEL", "Airborne Velocities"},
        {"TEST", "Test"},
        {"AC_STATUS", "Aircraft Status"},
        {"TG_STATUS", "Target State and Status Information"},
        {"OP_STATUS", "Aircraft Operation Status"},
        {"RESERVED", "Reserved"},
    }};
    return texts;
}

using Type = ADSBMessage::ADSBMessageType;

// Message type of type codes 1 to 31, as the standards assign them.
constexpr std::array<Type, 31> kTypeOfCode{
    Type::ACID,      Type::ACID,     Type::ACID,      Type::ACID,      // 1-4
    Type::POS_GND,   Type::POS_GND,  Type::POS_GND,   Type::POS_GND,   // 5-8
    Type::POS_AIR,   Type::POS_AIR,  Type::POS_AIR,   Type::POS_AIR,   // 9-12
    Type::POS_AIR,   Type::POS_AIR,  Type::POS_AIR,   Type::POS_AIR,   // 13-16
    Type::POS_AIR,   Type::POS_AIR,  Type::AIR_VEL,   Type::POS_AIR,   // 17-20
    Type::POS_AIR,   Type::POS_AIR,  Type::TEST,      Type::RESERVED,  // 21-24
    Type::RESERVED,  Type::RESERVED, Type::RESERVED,  Type::AC_STATUS, // 25-28
    Type::TG_STATUS, Type::RESERVED, Type::OP_STATUS,                  // 29-31
};

} // namespace

ADSBMessageField::ADSBMessageField(Designator designator, unsigned char pos, unsigned char bits,
                                   const std::string& description)
    : _designator(designator), _pos(pos), _bits(bits), _valid(designator != UNKNOWN && bits != 0),
      _description(description)
{
}

const std::string& ADSBMessageField::designatorName(Designator designator)
{
    return designator < designatorNames().size() ? designatorNames()[designator] : dashes();
}

const std::string& ADSBMessageField::designatorFullName(Designator designator)
{
    static const std::string type = "Type";
    if (designator == TYPE)
        return type;
    return designatorName(designator);
}

const std::string& ADSBMessageField::description() const
{
    static const std::string none = "NO_DESCRIPTION";
    return _description.empty() ? none : _description;
}

ADSBMessage::ADSBMessage(ADSBMessageType type)
    : _type(type), _timeStamp(Clock::coarseNowMs() / 1000 * 1000)
{
}

ADSBMessage::ADSBMessageType ADSBMessage::typeByCode(unsigned char code)
{
    if (code == 0 || code > kTypeOfCode.size())
        return RESERVED;
    return kTypeOfCode[code - 1];
}

const std::string& ADSBMessage::typeName(ADSBMessageType type)
{
    return typeTexts()[type < RESERVED ? type : RESERVED].name;
}

const std::string& ADSBMessage::typeFullName(ADSBMessageType type)
{
    return typeTexts()[type < RESERVED ? type : RESERVED].fullName;
}

bool ADSBMessage::decode(const std::string& me)
{
    if (me.size() < 7)
        return false;
    describe(); // the fields of an earlier decoding stay in the list
    // Seven bytes, a constant: copied and turned into one number without a loop,
    // from two overlapping words read into registers. Gathered in a buffer on the
    // stack and read back whole, they would wait for the stores to reach memory.
    detail::setShortBytes<7>(_data, me.data());
    std::uint32_t head, tail;
    std::memcpy(&head, me.data(), 4);
    std::memcpy(&tail, me.data() + 3, 4);
    if constexpr (std::endian::native == std::endian::little) {
        head = __builtin_bswap32(head);
        tail = __builtin_bswap32(tail);
    }
    _me = std::uint64_t{head} << 24 | (tail & 0xFFFFFF);
    _typeCode = static_cast<unsigned char>(static_cast<unsigned char>(_data[0]) >> 3);
    if (typeByCode(_typeCode) != _type) {
        Log::log(Log::Error, "ADSBMessage", "Type code mismatch.");
        return false;
    }
    _valid = decodeImpl();
    _fieldsPending = true;
    return _valid;
}

// Runs the decoding again over the same bytes, now adding its fields; it sets
// the members to the values they already hold.
void ADSBMessage::describe() const
{
    if (!_fieldsPending)
        return;
    _fieldsPending = false;
    auto& self = const_cast<ADSBMessage&>(*this);
    _describing = true;
    self.addField(ADSBMessageField::TYPE, 0, 5, [this] { return typeName(); });
    self.addField(ADSBMessageField::TYPE_CODE, 0, 5, [this] { return std::to_string(_typeCode); });
    self.decodeImpl();
    _describing = false;
    // The classes add their fields almost in order: an insertion sort moves the
    // few that are not.
    for (std::size_t i = 1; i < _fields.size(); ++i)
        for (std::size_t j = i; j > 0 && _fields[j].pos() < _fields[j - 1].pos(); --j)
            std::swap(_fields[j], _fields[j - 1]);
}

std::vector<ADSBMessageField> ADSBMessage::fields() const
{
    describe();
    return _fields;
}

void ADSBMessage::addField(const ADSBMessageField& field)
{
    describe();
    _fields.push_back(field);
}

bool ADSBMessage::decode(const char* bytes, unsigned long long length)
{
    return decode(bytes ? std::string(bytes, length) : std::string());
}

std::string ADSBMessage::dataHexString() const
{
    return detail::hexBytes(_data);
}

std::string ADSBMessage::description() const
{
    return "ADS-B Type-" + std::to_string(_typeCode) + " " + typeName() + " Message";
}

} // namespace velmara::modes
