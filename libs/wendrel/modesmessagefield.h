#pragma once

#include "wendrel_global.h"

#include <string>

namespace velmara::modes {

// One named field of a Mode S downlink message: its two-letter designator, its
// width, where it was decoded and whether that worked. The message classes own
// their fields as members; fields are never deleted through this base.
class WENDREL_EXPORT ModeSMessageField
{
public:
    enum Designator : unsigned int
    {
        AA = 0,  // address announced
        AC = 1,  // altitude code
        AF = 2,  // application field
        AP = 3,  // address/parity
        CA = 4,  // capability
        CF = 5,  // control field
        DR = 6,  // downlink request
        FS = 7,  // flight status
        ID = 8,  // identity
        MB = 9,  // Comm-B message
        ME = 10, // extended squitter message
        MV = 11, // ACAS message
        PI = 12, // parity/interrogator identifier
        UM = 13, // utility message
        VS = 14, // vertical status
    };

    explicit ModeSMessageField(Designator designator) : _designator(designator) {}

    // Short and full names of a designator; "--" and "Unknown field" above VS.
    static const std::string& designatorName(Designator designator);
    static const std::string& designatorFullName(Designator designator);

    Designator designator() const { return _designator; }
    const std::string& name() const { return designatorName(_designator); }
    const std::string& fullName() const { return designatorFullName(_designator); }
    // Bit position of the last decoding that had enough bytes.
    unsigned char pos() const { return _pos; }
    bool valid() const { return _valid; }

    // Decodes the field at bit `pos` of the message bytes. Too few bytes: false,
    // position and validity unchanged. A position the field does not take: false.
    bool decode(const std::string& data, unsigned char pos)
    {
        // Inline, so that a message decoding its own member fields calls their
        // decodeImpl() directly.
        if (data.size() < (unsigned{pos} + bits() + 7) / 8)
            return false;
        _pos = pos;
        _valid = decodeImpl(data, pos);
        return _valid;
    }
    bool decode(const char* data, unsigned long long size, unsigned char pos);

    // Width of the field in bits.
    virtual unsigned char bits() const = 0;
    // "name:full name" here; each field prints its value instead.
    virtual std::string description() const;

protected:
    ~ModeSMessageField() = default;
    virtual bool decodeImpl(const std::string& data, unsigned char pos) = 0;
    // Stores the outcome of a decoding that had enough bytes.
    bool decoded(unsigned char pos, bool valid)
    {
        _pos = pos;
        _valid = valid;
        return valid;
    }
    // The three bytes from `byte` on as one number, the first the most significant.
    static unsigned int threeBytesAt(const std::string& data, unsigned byte)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + byte;
        return unsigned{p[0]} << 16 | unsigned{p[1]} << 8 | p[2];
    }
    // The three bits after the format in the first byte.
    static unsigned char lowBitsOfFirst(const std::string& data)
    {
        return static_cast<unsigned char>(data[0] & 7);
    }

private:
    Designator _designator;
    unsigned char _pos = 0;
    bool _valid = false;
};

// decode() of a class that is final: its own decodeImpl() called directly, so
// that a message decoding its member fields has them inline, not through the
// table of virtual functions.
#define WENDREL_FIELD_DECODE(Class)                                                                \
public:                                                                                            \
    using ModeSMessageField::decode;                                                               \
    bool decode(const std::string& data, unsigned char pos)                                        \
    {                                                                                              \
        if (data.size() < (unsigned{pos} + Class::bits() + 7) / 8)                                 \
            return false;                                                                          \
        return decoded(pos, Class::decodeImpl(data, pos));                                         \
    }

// AA: the 24-bit aircraft address sent in the clear (DF11, DF17 to DF19).
class WENDREL_EXPORT ModeSMessageFieldAA final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldAA)
public:
    ModeSMessageFieldAA() : ModeSMessageField(AA) {}
    unsigned char bits() const override { return 24; }
    std::string description() const override;
    unsigned int icaoAddress() const { return _icaoAddress; }
    std::string icaoAddressHexString() const;

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 8)
            return false;
        _icaoAddress = threeBytesAt(data, 1);
        return true;
    }

private:
    unsigned int _icaoAddress = 0;
};

// AC: the 13-bit altitude code of surveillance and Comm-B altitude replies.
class WENDREL_EXPORT ModeSMessageFieldAC final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldAC)
public:
    ModeSMessageFieldAC() : ModeSMessageField(AC) {}
    unsigned char bits() const override { return 13; }
    // The altitude in feet, or "n/a" when the field carries none.
    std::string description() const override;
    // The M bit: 1 when the altitude is reported in metres.
    int altitudeUnit() const { return _altitudeUnit; }
    // 25 or 100 feet.
    int altitudeResolution() const { return _altitudeResolution; }
    // Feet; meaningful only when hasAltitude() is true.
    int altitude() const { return _altitude; }
    // False for an all-zero field or an impossible Mode C (Gillham) pattern.
    bool hasAltitude() const { return _hasAltitude; }

protected:
    bool decodeImpl(const std::string& data, unsigned char pos) override;

private:
    int _altitudeUnit = 0;
    int _altitudeResolution = 100;
    int _altitude = 0;
    bool _hasAltitude = false;
};

// AF: application field of DF19 (0 means an ADS-B squitter follows).
class WENDREL_EXPORT ModeSMessageFieldAF final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldAF)
public:
    ModeSMessageFieldAF() : ModeSMessageField(AF) {}
    unsigned char bits() const override { return 3; }
    std::string description() const override;
    unsigned char code() const { return _code; }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 5)
            return false;
        _code = lowBitsOfFirst(data);
        return true;
    }

private:
    unsigned char _code = 0;
};

// AP: address overlaid on the parity. The transponder XORs its address into the
// CRC, so XORing the CRC computed here gives the address back.
class WENDREL_EXPORT ModeSMessageFieldAP final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldAP)
public:
    ModeSMessageFieldAP() : ModeSMessageField(AP) {}
    unsigned char bits() const override { return 24; }
    std::string description() const override;
    unsigned int addressParity() const { return _addressParity; }
    std::string addressParityHexString() const;
    unsigned int parity() const { return _parity; }
    unsigned int icaoAddress() const { return _icaoAddress; }
    // Stores the computed parity and returns the address it uncovers.
    unsigned int setParity(unsigned int parity)
    {
        _parity = parity;
        _icaoAddress = (_addressParity ^ parity) & 0xFFFFFFu;
        return _icaoAddress;
    }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 32 && pos != 88)
            return false;
        _addressParity = threeBytesAt(data, pos / 8u);
        return true;
    }

private:
    unsigned int _addressParity = 0;
    unsigned int _parity = 0;
    unsigned int _icaoAddress = 0;
};

// CA: transponder capability of DF11 and DF17.
class WENDREL_EXPORT ModeSMessageFieldCA final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldCA)
public:
    ModeSMessageFieldCA() : ModeSMessageField(CA) {}
    unsigned char bits() const override { return 3; }
    std::string description() const override;
    unsigned char capability() const { return _capability; }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 5)
            return false;
        _capability = lowBitsOfFirst(data);
        return true;
    }

private:
    unsigned char _capability = 0;
};

// CF: control field of DF18 (what kind of non-transponder device sent it).
class WENDREL_EXPORT ModeSMessageFieldCF final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldCF)
public:
    ModeSMessageFieldCF() : ModeSMessageField(CF) {}
    unsigned char bits() const override { return 3; }
    std::string description() const override;
    unsigned char code() const { return _code; }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 5)
            return false;
        _code = lowBitsOfFirst(data);
        return true;
    }

private:
    unsigned char _code = 0;
};

// FS: flight status (airborne/on ground, alert, special position identification).
class WENDREL_EXPORT ModeSMessageFieldFS final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldFS)
public:
    ModeSMessageFieldFS() : ModeSMessageField(FS) {}
    unsigned char bits() const override { return 3; }
    std::string description() const override;
    unsigned int flightStatus() const { return _flightStatus; }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 5)
            return false;
        _flightStatus = lowBitsOfFirst(data);
        return true;
    }

private:
    unsigned int _flightStatus = 7;
};

// ID: the Mode A identity code (squawk) in its interleaved pulse order.
class WENDREL_EXPORT ModeSMessageFieldID final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldID)
public:
    ModeSMessageFieldID() : ModeSMessageField(ID) {}
    unsigned char bits() const override { return 13; }
    // Four octal digits.
    std::string description() const override;
    unsigned int identity() const { return _identity; }

protected:
    bool decodeImpl(const std::string& data, unsigned char pos) override;

private:
    unsigned int _identity = 0;
};

// The 56-bit payloads (MB, ME, MV): seven bytes taken as they are.
class WENDREL_EXPORT ModeSMessageFieldPayload : public ModeSMessageField
{
public:
    explicit ModeSMessageFieldPayload(Designator designator) : ModeSMessageField(designator)
    {
        _data.reserve(7);
    }
    unsigned char bits() const override { return 56; }
    // The 7 bytes as 14 hexadecimal digits.
    std::string description() const override;
    const std::string& data() const { return _data; }
    std::string dataHexString() const;

protected:
    ~ModeSMessageFieldPayload() = default;
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 32)
            return false;
        detail::setShortBytes<7>(_data, data.data() + 4);
        return true;
    }

private:
    std::string _data;
};

// MB: Comm-B register contents of DF20 and DF21.
class WENDREL_EXPORT ModeSMessageFieldMB final : public ModeSMessageFieldPayload
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldPayload)
public:
    ModeSMessageFieldMB() : ModeSMessageFieldPayload(MB) {}
};

// ME: the ADS-B message of an extended squitter.
class WENDREL_EXPORT ModeSMessageFieldME final : public ModeSMessageFieldPayload
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldPayload)
public:
    ModeSMessageFieldME() : ModeSMessageFieldPayload(ME) {}
};

// MV: ACAS coordination data of DF16.
class WENDREL_EXPORT ModeSMessageFieldMV final : public ModeSMessageFieldPayload
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldPayload)
public:
    ModeSMessageFieldMV() : ModeSMessageFieldPayload(MV) {}
};

// PI: parity overlaid with the interrogator identifier (DF11) or with zero
// (DF17 to DF19, where the parity must match exactly).
class WENDREL_EXPORT ModeSMessageFieldPI final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldPI)
public:
    ModeSMessageFieldPI() : ModeSMessageField(PI) {}
    unsigned char bits() const override { return 24; }
    std::string description() const override;
    unsigned int parityInterrogatorId() const { return _parityInterrogatorId; }
    std::string parityInterrogatorIdHexString() const;
    unsigned int parity() const { return _parity; }
    unsigned int interrogatorId() const { return _interrogatorId; }
    // Interrogator codes run from 0 to 79 (II and SI codes).
    bool interrogatorIdValid() const { return _interrogatorId < 80; }
    // Stores the computed parity; returns the interrogator identifier it uncovers.
    unsigned int setParity(unsigned int parity)
    {
        _parity = parity;
        _interrogatorId = (_parityInterrogatorId ^ parity) & 0xFFFFFFu;
        return _interrogatorId;
    }
    // Stores an assumed identifier; returns the parity the sender must have computed.
    unsigned int setInterrogatorId(unsigned int interrogatorId)
    {
        _interrogatorId = interrogatorId;
        _parity = (_parityInterrogatorId ^ interrogatorId) & 0xFFFFFFu;
        return _parity;
    }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 32 && pos != 88)
            return false;
        _parityInterrogatorId = threeBytesAt(data, pos / 8u);
        return true;
    }

private:
    unsigned int _parityInterrogatorId = 0;
    unsigned int _parity = 0;
    unsigned int _interrogatorId = 0;
};

// VS: vertical status of ACAS replies (airborne or on the ground).
class WENDREL_EXPORT ModeSMessageFieldVS final : public ModeSMessageField
{
    WENDREL_FIELD_DECODE(ModeSMessageFieldVS)
public:
    ModeSMessageFieldVS() : ModeSMessageField(VS) {}
    unsigned char bits() const override { return 1; }
    std::string description() const override;
    unsigned int verticalStatus() const { return _verticalStatus; }

protected:
    // Inline, so that a message decoding its own fields has the checks folded.
    bool decodeImpl(const std::string& data, unsigned char pos) override
    {
        if (pos != 5)
            return false;
        _verticalStatus = (static_cast<unsigned char>(data[0]) >> 2) & 1u;
        return true;
    }

private:
    unsigned int _verticalStatus = 0;
};

} // namespace velmara::modes
