#pragma once

#include "wendrel_global.h"

#include <string>
#include <vector>

namespace velmara::modes {

class ModeSMessageField;

// Base of every decoded Mode S message: the raw bytes, the outcome of the last
// decoding, the address, time and confidence attached to it, and the Mode S
// 24-bit parity with one- and two-bit repair.
class WENDREL_EXPORT ModeSMessage
{
public:
    enum ModeSMsgType : unsigned int
    {
        Uplink = 0,
        Downlink = 1
    };
    enum TimeSource : unsigned int
    {
        TimeSourceLocal = 0, // the local clock when the message was made
        TimeSourceFrame = 1, // the time stamp that came with the received frame
    };
    enum Confidence : unsigned int
    {
        ConfidenceNone = 0,
        ConfidenceLow = 1,
        ConfidenceMedium = 2,
        ConfidenceHigh = 3,
    };

    static constexpr unsigned char longFrameLength = 112;
    static constexpr unsigned char shortFrameLength = 56;

    explicit ModeSMessage(ModeSMsgType type);
    // With the time stamp (ms since the epoch) already known: no clock is read.
    ModeSMessage(ModeSMsgType type, unsigned long long timeStamp)
        : _modeSMsgType(type), _timeStamp(timeStamp)
    {
    }
    virtual ~ModeSMessage() = default;

    // Length of the message in bits: 56 or 112.
    virtual unsigned char bits() const = 0;
    // The message's fields in transmission order.
    virtual std::vector<const ModeSMessageField*> fields() const = 0;
    // "Mode-S Downlink Format Message" here; the formats print their fields.
    virtual std::string description() const;

    // Keeps all given bytes, computes the parity over bits() and decodes the
    // fields. Fewer bytes than the message needs: false, nothing else changes.
    bool decode(const std::string& data)
    {
        return takeBytes(data, bits()) && decoded(decodeImpl());
    }
    bool decode(const char* data, unsigned long long size);

    bool valid() const { return _valid; }
    const std::string& data() const { return _data; }
    std::string dataHexString() const;
    // bits() / 8: 7 or 14 bytes.
    unsigned char size() const { return bits() / 8; }

    ModeSMsgType modeSMsgType() const { return _modeSMsgType; }
    const std::string& modeSMsgTypeName() const;
    TimeSource timeSource() const { return _timeSource; }
    void setTimeSource(const TimeSource& source) { _timeSource = source; }
    // Milliseconds since 1970-01-01 UTC.
    unsigned long long timeStamp() const { return _timeStamp; }
    void setTimeStamp(const unsigned long long& timeStamp) { _timeStamp = timeStamp; }
    unsigned char signalAmplitude() const { return _signalAmplitude; }
    void setSignalAmplitude(unsigned char amplitude) { _signalAmplitude = amplitude; }
    Confidence confidence() const { return _confidence; }
    void setConfidence(Confidence confidence) { _confidence = confidence; }

    // CRC-24 computed by the last successful length check of decode().
    unsigned int calculatedParity() const { return _calculatedParity; }
    std::string calculatedParityHexString() const;
    // CRC-24 of the stored bytes, or of the given ones, over this message's bits().
    unsigned int calculateParity() const;
    unsigned int calculateParity(const std::string& data) const;

    // Finds the first bit whose inversion makes the computed parity agree with
    // `parity`, the parity field as received in `data`, and repairs `data`. A bit
    // of the parity field itself counts: inverting it changes the field instead.
    bool fixError1Bit(std::string& data, unsigned char& bit, unsigned int parity) const;
    // The same for the first pair (lowest first bit, then lowest second bit).
    bool fixError2Bits(std::string& data, unsigned char& bit1, unsigned char& bit2,
                       unsigned int parity) const;

    unsigned int icaoAddress() const { return _icaoAddress; }
    void setIcaoAddress(unsigned int address) { _icaoAddress = address; }
    std::string icaoAddressHexString() const;

    static const std::string& uplinkName();
    static const std::string& downlinkName();

protected:
    // CRC-24 of the first `bits` bits.
    static unsigned int parityOf(const std::string& data, unsigned bits);
    // What decode() does before the fields, for a message of `bits` bits: keeps
    // the bytes and computes the parity; false, the message invalid, when too
    // few. Inline, so that where the class is known its length and fields are
    // reached without a virtual call; the two message lengths are copied as
    // constants.
    bool takeBytes(const std::string& data, unsigned bits)
    {
        switch (data.size()) {
        case 7:
            detail::setShortBytes<7>(_data, data.data());
            break;
        case 14:
            detail::setShortBytes<14>(_data, data.data());
            break;
        default:
            _data = data;
            break;
        }
        if (_data.size() < bits / 8) {
            _valid = false;
            return false;
        }
        // From the bytes given, equal to the copy: their reads then need not
        // wait for the copy's stores.
        _calculatedParity = parityOf(data, bits);
        return true;
    }
    // Stores the outcome of decodeImpl().
    bool decoded(bool valid)
    {
        _valid = valid;
        return valid;
    }
    // Decodes the fields from data(); the parity is already computed.
    virtual bool decodeImpl() = 0;

private:
    std::string _data;
    bool _valid = false;
    ModeSMsgType _modeSMsgType;
    TimeSource _timeSource = TimeSourceLocal;
    unsigned long long _timeStamp;
    unsigned char _signalAmplitude = 0;
    Confidence _confidence = ConfidenceNone;
    unsigned int _calculatedParity = 0;
    unsigned int _icaoAddress = 0;
};

} // namespace velmara::modes
