#pragma once

#include "modesmessage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace velmara::modes {

class ModeSEncapsulation;

// Turns received Mode S frames into downlink messages: picks the format class
// from the first byte, repairs one or two wrong bits of extended squitters and
// rates each message's confidence from the addresses and interrogator codes it
// has recently seen confirmed.
class WENDREL_EXPORT ModeSDecoder
{
public:
    ModeSDecoder();
    ~ModeSDecoder();
    ModeSDecoder(const ModeSDecoder&) = delete;
    ModeSDecoder& operator=(const ModeSDecoder&) = delete;

    // The decoded message, or null when the bytes give none.
    std::shared_ptr<ModeSMessage> decode(ModeSMessage::ModeSMsgType type, const std::string& data);
    // As above; a non-zero time stamp (ms since the epoch) replaces the message's.
    std::shared_ptr<ModeSMessage> decode(ModeSMessage::ModeSMsgType type, const std::string& data,
                                         unsigned long long timeStamp);
    std::shared_ptr<ModeSMessage> decode(ModeSMessage::ModeSMsgType type, const char* data,
                                         unsigned long long size);
    std::shared_ptr<ModeSMessage> decode(ModeSMessage::ModeSMsgType type, const char* data,
                                         unsigned long long size, unsigned long long timeStamp);
    // Decodes a received frame, taking over its time stamp when it has one.
    std::shared_ptr<ModeSMessage> decode(ModeSMessage::ModeSMsgType type,
                                         const std::shared_ptr<ModeSEncapsulation>& frame);

    // Entries currently held in the two books (stale ones are dropped as time passes).
    std::size_t addressBookSize() const { return _addressBook.size(); }
    std::size_t interrogatorBookSize() const;

private:
    // ICAO address to time, open-addressed: one probe on most messages, no node
    // per entry. Stale entries go in a sweep, which rebuilds the table.
    class AddressTable
    {
    public:
        long long* find(unsigned int address);
        const long long* find(unsigned int address) const;
        long long& operator[](unsigned int address);
        std::size_t size() const { return _size; }
        // Removes the entries whose time is older than `oldest`.
        void dropOlderThan(long long oldest);

    private:
        struct Slot
        {
            unsigned int address = 0;
            bool used = false;
            long long time = 0;
        };
        std::size_t slotOf(unsigned int address) const;
        void grow();

        std::vector<Slot> _slots;
        std::size_t _size = 0;
    };

    struct Interrogator
    {
        long long lastSeen = 0;
        unsigned int count = 0;
    };

    bool addressFresh(unsigned int address, long long now) const;
    void dropStale(long long now);
    void rateAddressReply(ModeSMessage& message, long long now);
    void rateAllCall(ModeSMessage& message, long long now);
    std::shared_ptr<ModeSMessage> decodeAt(ModeSMessage::ModeSMsgType type, const std::string& data,
                                           unsigned long long frameTime);
    std::shared_ptr<ModeSMessage> decodeSquitter(unsigned int format, const std::string& data,
                                                 unsigned long long stamp, unsigned& repairedBits);

    // When each ICAO address was last confirmed (seconds since the epoch).
    AddressTable _addressBook;
    unsigned int _addressTimeout = 600;
    // Interrogator codes (0 to 79) seen in all-call replies; a count of 0 is a
    // code not held.
    std::array<Interrogator, 80> _interrogatorBook{};
    unsigned int _interrogatorTimeout = 60;
    unsigned int _interrogatorCountThreshold = 10;
    long long _lastSweep = 0;
    // The second of the last message's time and its first millisecond: the
    // messages of one second take it without a division or a sweep check.
    long long _second = 0;
    unsigned long long _secondStartMs = 0;
};

} // namespace velmara::modes
