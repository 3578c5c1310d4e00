#pragma once

#include "wendrel_global.h"

#include <memory>
#include <string>
#include <vector>

namespace velmara::modes {

// The version of the ADS-B standard an aircraft transmits. The versions lay
// out some messages differently, so a message can only be read knowing it.
enum MOPSVersion : unsigned int
{
    MOPSVersion0 = 0, // DO-260
    MOPSVersion1 = 1, // DO-260A
    MOPSVersion2 = 2, // DO-260B
    MOPSVersionUnknown = 3
};

// One decoded bit field of an ADS-B message, for display: which field, where
// it sits in the 56 ME bits (0-based) and its value as text.
class WENDREL_EXPORT ADSBMessageField
{
public:
    enum Designator : unsigned int
    {
        TYPE = 0,
        TYPE_CODE,
        EMT_SET,
        EMT_CAT,
        CHAR_1,
        CHAR_2,
        CHAR_3,
        CHAR_4,
        CHAR_5,
        CHAR_6,
        CHAR_7,
        CHAR_8,
        MOV_CODE,
        GND_SPD,
        HDG_STATE,
        HDG,
        SAF,
        NIC_SUPP_B,
        ALT_SRC,
        ALT_RES,
        ALT,
        T,
        CPR_FMT,
        CPR_LAT,
        CPR_LON,
        VEL_SUB_TYPE,
        NUC_R,
        DIR_EW,
        DIR_NS,
        VEL_EW,
        VEL_NS,
        VR_SRC,
        VR_SIGN,
        VR,
        TEST_SUB_TYPE,
        DATA,
        AC_STAT_SUB_TYPE,
        EMG_STATE,
        MODE_A,
        TG_STAT_SUB_TYPE,
        NAC_P,
        NIC_BARO,
        SIL,
        SIL_SUPP,
        SUB_TYPE,
        VER_NUM,
        NIC_SUPP_A,
        UNKNOWN = 47
    };

    // Valid when the designator is known and the width is not 0.
    ADSBMessageField(Designator designator, unsigned char pos, unsigned char bits,
                     const std::string& description);

    // "TYPE", "CHAR_1", ...; "--" above 46.
    static const std::string& designatorName(Designator designator);
    static const std::string& designatorFullName(Designator designator);

    Designator designator() const { return _designator; }
    const std::string& name() const { return designatorName(_designator); }
    const std::string& fullName() const { return designatorFullName(_designator); }
    unsigned char pos() const { return _pos; }
    unsigned char bits() const { return _bits; }
    bool valid() const { return _valid; }
    // The value text; "NO_DESCRIPTION" when it is empty.
    const std::string& description() const;

    void setPos(unsigned char pos) { _pos = pos; }
    void setBits(unsigned char bits) { _bits = bits; }
    void setValid(bool valid) { _valid = valid; }
    void setDescription(const std::string& description) { _description = description; }

private:
    Designator _designator;
    unsigned char _pos;
    unsigned char _bits;
    bool _valid;
    std::string _description;
};

// A decoded ME field of an extended squitter: the seven bytes, the type code
// (first five bits) and the fields that the message class decoded.
class WENDREL_EXPORT ADSBMessage
{
public:
    enum ADSBMessageType : unsigned int
    {
        ACID = 0,
        POS_GND = 1,
        POS_AIR = 2,
        AIR_VEL = 3,
        TEST = 4,
        AC_STATUS = 5,
        TG_STATUS = 6,
        OP_STATUS = 7,
        RESERVED = 8
    };

    explicit ADSBMessage(ADSBMessageType type);
    // With the time stamp (ms since the epoch) already known: no clock is read.
    ADSBMessage(ADSBMessageType type, unsigned long long timeStamp)
        : _type(type), _timeStamp(timeStamp)
    {
    }
    virtual ~ADSBMessage() = default;
    ADSBMessage(const ADSBMessage&) = delete;
    ADSBMessage& operator=(const ADSBMessage&) = delete;

    // Decodes the first seven bytes; false when they are fewer, of another
    // message type, or the class rejects them.
    bool decode(const std::string& me);
    bool decode(const char* bytes, unsigned long long length);

    const std::string& data() const { return _data; }
    std::string dataHexString() const;
    bool valid() const { return _valid; }

    // The message type of a type code; 0 and the unassigned codes give RESERVED.
    static ADSBMessageType typeByCode(unsigned char code);
    unsigned char typeCode() const { return _typeCode; }
    ADSBMessageType type() const { return _type; }
    static const std::string& typeName(ADSBMessageType type);
    const std::string& typeName() const { return typeName(_type); }
    static const std::string& typeFullName(ADSBMessageType type);
    const std::string& typeFullName() const { return typeFullName(_type); }

    // Milliseconds since 1970-01-01 UTC.
    unsigned long long timeStamp() const { return _timeStamp; }
    void setTimeStamp(unsigned long long timeStamp) { _timeStamp = timeStamp; }
    unsigned char signalAmplitude() const { return _signalAmplitude; }
    void setSignalAmplitude(const unsigned char& amplitude) { _signalAmplitude = amplitude; }

    void addField(const ADSBMessageField& field);
    // The decoded fields, ordered by position.
    virtual std::vector<ADSBMessageField> fields() const;
    // One-line summary of the contents.
    virtual std::string description() const;

protected:
    // Reads the members from the data. The same decoding runs again, with
    // describing() true, when the field list is first asked for: it must then
    // log nothing and may add fields.
    virtual bool decodeImpl() = 0;
    bool describing() const { return _describing; }
    // Adds a field while describing; the text is made only then.
    template <typename Text>
    void addField(ADSBMessageField::Designator designator, unsigned pos, unsigned bits, Text text)
    {
        if (_describing)
            _fields.emplace_back(designator, static_cast<unsigned char>(pos),
                                 static_cast<unsigned char>(bits), text());
    }

    // The CPR half of a position message (ME bits 21 to 56) with its fields.
    void readCpr(unsigned char& time, int& format, unsigned int& latitude, unsigned int& longitude);
    // ME bit `bit` (1 to 56) and `count` bits from there, as in the standards.
    unsigned meBit(unsigned bit) const { return static_cast<unsigned>(_me >> (56 - bit)) & 1u; }
    unsigned meBits(unsigned first, unsigned count) const
    {
        return static_cast<unsigned>((_me >> (57 - first - count)) & ((1ULL << count) - 1));
    }

private:
    std::string _data;
    // The 56 ME bits as one number, bit 1 highest: a field is a shift and a mask.
    unsigned long long _me = 0;
    bool _valid = false;
    unsigned char _typeCode = 0;
    ADSBMessageType _type;
    unsigned long long _timeStamp;
    unsigned char _signalAmplitude = 0;
    // Most messages are never shown, so their field texts are made only when
    // asked for.
    void describe() const;
    mutable std::vector<ADSBMessageField> _fields;
    mutable bool _fieldsPending = false;
    mutable bool _describing = false;
};

} // namespace velmara::modes
