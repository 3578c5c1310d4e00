/*
 * Turns the bytes of a Mode S downlink frame whose format is already known into typed fields and
 * an aircraft address, with one final class per format. The caller picks the class first, for
 * instance from the first five bits; its decode() passes the bytes and the frame length to
 * takeBytes() and then runs its own decodeImpl(). That checks the format, reads the fields at
 * fixed bit offsets and sets the address, from the parity where the format has AP and otherwise
 * from AA. Accessors, fields() and description() report what is held in the object, so they belong
 * after a decode.
 */
#pragma once

#include "modesmessage.h"
#include "modesmessagefield.h"

namespace velmara::modes {

// A Mode S downlink message of one downlink format (DF, the first five bits).
class WENDREL_EXPORT DFMessage : public ModeSMessage
{
public:
    // 0 to 23 for DF0 to DF23; 24 for every code whose first two bits are 1 1.
    enum DownlinkFormat : unsigned int
    {
        // The values are the codes on the air: decoding compares them with the number in the first
        // byte, so the order must stay and nothing may be inserted.
        DF0 = 0,
        DF1,
        DF2,
        DF3,
        DF4,
        DF5,
        DF6,
        DF7,
        DF8,
        DF9,
        DF10,
        DF11,
        DF12,
        DF13,
        DF14,
        DF15,
        DF16,
        DF17,
        DF18,
        DF19,
        DF20,
        DF21,
        DF22,
        DF23,
        DF24,
    };

    // The format is fixed before any bytes are seen. Decoding only compares the received code with
    // it and fails on a mismatch.
    explicit DFMessage(DownlinkFormat format);
    DFMessage(DownlinkFormat format, unsigned long long timeStamp)
        : ModeSMessage(Downlink, timeStamp), _downlinkFormat(format)
    {
    }

    DownlinkFormat downlinkFormat() const { return _downlinkFormat; }
    // "DF-0" ... "DF-24".
    const std::string& downlinkFormatName() const { return downlinkFormatName(_downlinkFormat); }
    // The names are built once, on the first call, and returned by reference without a copy. A
    // value of 24 or more gives the last one.
    static const std::string& downlinkFormatName(DownlinkFormat format);
    // The format of a five-bit code: the code itself below 24, else 24.
    static DownlinkFormat downlinkFormatByCode(unsigned char code)
    {
        // Codes 24 to 31 all begin with 1 1, and their other three bits are not part of the
        // format: 27 (11011) gives DF24, while 23 (10111) stays DF23.
        return static_cast<DownlinkFormat>(code < 24 ? code : 24);
    }

    // Names only the format, for example "Mode-S DF-17 Message"; the format classes override it
    // with the contents of their fields.
    std::string description() const override;

protected:
    // Checks the length and that the first byte carries this class's format.
    bool decodeImpl() override;

private:
    DownlinkFormat _downlinkFormat;
};

// Declares the member field XX with its accessors fieldXX() and constFieldXX().
#define WENDREL_DF_FIELD(XX)                                                                       \
public:                                                                                            \
    ModeSMessageField##XX& field##XX()                                                             \
    {                                                                                              \
        return _field##XX;                                                                         \
    }                                                                                              \
    const ModeSMessageField##XX& constField##XX() const                                            \
    {                                                                                              \
        return _field##XX;                                                                         \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    ModeSMessageField##XX _field##XX;

// decode() of a format class, which is final: its own length and decodeImpl()
// reached directly, not through the table of virtual functions.
#define WENDREL_DF_DECODE(Class)                                                                   \
public:                                                                                            \
    using ModeSMessage::decode;                                                                    \
    bool decode(const std::string& data)                                                           \
    {                                                                                              \
        return takeBytes(data, Class::bits()) && decoded(Class::decodeImpl());                     \
    }

// DF0: short air-air surveillance (ACAS) reply.
class WENDREL_EXPORT DF0Message final : public DFMessage
{
    // The field macro ends in a private section, so public has to be opened again after the last
    // field. The decode macro calls this class's decodeImpl() by its qualified name, which a
    // further override would not reach; the class must stay final.
    WENDREL_DF_DECODE(DF0Message)
    WENDREL_DF_FIELD(VS)
    WENDREL_DF_FIELD(AC)
    WENDREL_DF_FIELD(AP)
public:
    DF0Message() : DFMessage(DF0) {}
    explicit DF0Message(unsigned long long timeStamp) : DFMessage(DF0, timeStamp) {}
    ~DF0Message() override = default;
    // Given to takeBytes() by decode(); decodeImpl() is not run when that returns false.
    unsigned char bits() const override { return shortFrameLength; }
    // Pointers to members of this object, in frame order; they must not be used after the message
    // is gone. The list is the same whether or not decoding succeeded.
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // Stops before reading any field if the length or format is wrong. Otherwise reads VS at bit
    // 5, AC at bit 19 and AP at bit 32, and derives the address from AP and the computed parity.
    // The address is set even when a field fails and the result is false.
    bool decodeImpl() override;
};

// DF4: surveillance altitude reply.
class WENDREL_EXPORT DF4Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF4Message)
    WENDREL_DF_FIELD(FS)
    WENDREL_DF_FIELD(AC)
    WENDREL_DF_FIELD(AP)
public:
    DF4Message() : DFMessage(DF4) {}
    explicit DF4Message(unsigned long long timeStamp) : DFMessage(DF4, timeStamp) {}
    ~DF4Message() override = default;
    unsigned char bits() const override { return shortFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // Reads FS at bit 5, AC at bit 19 and AP at bit 32. True means that the format matched and the
    // fields decoded, not that the address was confirmed.
    bool decodeImpl() override;
};

// DF5: surveillance identity reply.
class WENDREL_EXPORT DF5Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF5Message)
    WENDREL_DF_FIELD(FS)
    WENDREL_DF_FIELD(ID)
    WENDREL_DF_FIELD(AP)
public:
    DF5Message() : DFMessage(DF5) {}
    explicit DF5Message(unsigned long long timeStamp) : DFMessage(DF5, timeStamp) {}
    ~DF5Message() override = default;
    unsigned char bits() const override { return shortFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // Follows the steps of DF4, with ID instead of AC at bit 19.
    bool decodeImpl() override;
};

// DF11: all-call reply; the address in the clear, the interrogator code in the parity.
class WENDREL_EXPORT DF11Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF11Message)
    WENDREL_DF_FIELD(CA)
    WENDREL_DF_FIELD(AA)
    WENDREL_DF_FIELD(PI)
public:
    DF11Message() : DFMessage(DF11) {}
    explicit DF11Message(unsigned long long timeStamp) : DFMessage(DF11, timeStamp) {}
    ~DF11Message() override = default;
    unsigned char bits() const override { return shortFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    // Includes PI, unlike the squitters, because here it tells which interrogator was answered.
    std::string description() const override;

protected:
    // Reads CA at bit 5, AA at bit 8 and PI at bit 32, then gives PI the computed parity. The code
    // this uncovers does not affect the result, and the address is taken from AA in any case.
    bool decodeImpl() override;
};

// DF16: long air-air surveillance (ACAS) reply.
class WENDREL_EXPORT DF16Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF16Message)
    WENDREL_DF_FIELD(VS)
    WENDREL_DF_FIELD(AC)
    WENDREL_DF_FIELD(MV)
    WENDREL_DF_FIELD(AP)
public:
    DF16Message() : DFMessage(DF16) {}
    explicit DF16Message(unsigned long long timeStamp) : DFMessage(DF16, timeStamp) {}
    ~DF16Message() override = default;
    unsigned char bits() const override { return longFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // MV fills the 56 bits from bit 32, so AP moves to bit 88, where the short replies have it at
    // bit 32.
    bool decodeImpl() override;
};

// DF17: extended squitter (ADS-B) of a transponder.
class WENDREL_EXPORT DF17Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF17Message)
    WENDREL_DF_FIELD(CA)
    WENDREL_DF_FIELD(AA)
    WENDREL_DF_FIELD(ME)
    WENDREL_DF_FIELD(PI)
public:
    DF17Message() : DFMessage(DF17) {}
    explicit DF17Message(unsigned long long timeStamp) : DFMessage(DF17, timeStamp) {}
    ~DF17Message() override = default;
    unsigned char bits() const override { return longFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // Reads CA at bit 5, AA at bit 8, ME at bit 32 and PI at bit 88, and tests the parity last. On
    // a mismatch it returns false without setting the address, although the fields have already
    // been read.
    bool decodeImpl() override;
};

// DF18: extended squitter of a device that is not a transponder.
class WENDREL_EXPORT DF18Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF18Message)
    WENDREL_DF_FIELD(CF)
    WENDREL_DF_FIELD(AA)
    WENDREL_DF_FIELD(ME)
    WENDREL_DF_FIELD(PI)
public:
    DF18Message() : DFMessage(DF18) {}
    explicit DF18Message(unsigned long long timeStamp) : DFMessage(DF18, timeStamp) {}
    ~DF18Message() override = default;
    unsigned char bits() const override { return longFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // Same order and parity test as DF17, with CF instead of CA at bit 5.
    bool decodeImpl() override;
};

// DF19: military extended squitter; only application field 0 carries ADS-B.
class WENDREL_EXPORT DF19Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF19Message)
    WENDREL_DF_FIELD(AF)
    WENDREL_DF_FIELD(AA)
    WENDREL_DF_FIELD(ME)
    WENDREL_DF_FIELD(PI)
public:
    DF19Message() : DFMessage(DF19) {}
    explicit DF19Message(unsigned long long timeStamp) : DFMessage(DF19, timeStamp) {}
    ~DF19Message() override = default;
    unsigned char bits() const override { return longFrameLength; }
    // Only AF unless AF decoded as 0.
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // AF at bit 5 is read first because it decides whether the rest has a known layout. With AF =
    // 3, for example, the result is that of AF alone: the other fields, the parity test and the
    // address are skipped. With AF = 0 it goes on as DF17 does from AA onwards.
    bool decodeImpl() override;
};

// DF20: Comm-B altitude reply.
class WENDREL_EXPORT DF20Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF20Message)
    WENDREL_DF_FIELD(FS)
    WENDREL_DF_FIELD(AC)
    WENDREL_DF_FIELD(MB)
    WENDREL_DF_FIELD(AP)
public:
    DF20Message() : DFMessage(DF20) {}
    explicit DF20Message(unsigned long long timeStamp) : DFMessage(DF20, timeStamp) {}
    ~DF20Message() override = default;
    unsigned char bits() const override { return longFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    // Leaves out MB, which has to be read through its own accessor.
    std::string description() const override;

protected:
    // A DF4 layout with MB put in at bit 32, which moves AP to bit 88.
    bool decodeImpl() override;
};

// DF21: Comm-B identity reply.
class WENDREL_EXPORT DF21Message final : public DFMessage
{
    WENDREL_DF_DECODE(DF21Message)
    WENDREL_DF_FIELD(FS)
    WENDREL_DF_FIELD(ID)
    WENDREL_DF_FIELD(MB)
    WENDREL_DF_FIELD(AP)
public:
    DF21Message() : DFMessage(DF21) {}
    explicit DF21Message(unsigned long long timeStamp) : DFMessage(DF21, timeStamp) {}
    ~DF21Message() override = default;
    unsigned char bits() const override { return longFrameLength; }
    std::vector<const ModeSMessageField*> fields() const override;
    std::string description() const override;

protected:
    // A DF5 layout with MB put in at bit 32; the address again comes from AP at bit 88.
    bool decodeImpl() override;
};

#undef WENDREL_DF_FIELD

} // namespace velmara::modes
