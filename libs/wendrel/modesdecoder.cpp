#include "modesdecoder.h"
#include "bits_p.h"
#include "dfmessage.h"
#include "modesencapsulation.h"
#include "pool_p.h"
#include "wendrel.h"

#include <algorithm>
#include <utility>

namespace velmara::modes {

namespace {

const std::string& tag()
{
    static const std::string name = "ModeSDecoder";
    return name;
}

// Stale book entries are swept out at most this often (seconds).
constexpr long long kSweepInterval = 10;

bool isDecodedFormat(DFMessage::DownlinkFormat format)
{
    switch (format) {
    case DFMessage::DF0:
    case DFMessage::DF4:
    case DFMessage::DF5:
    case DFMessage::DF11:
    case DFMessage::DF16:
    case DFMessage::DF17:
    case DFMessage::DF18:
    case DFMessage::DF19:
    case DFMessage::DF20:
    case DFMessage::DF21:
        return true;
    default:
        return false;
    }
}

template <typename T>
std::shared_ptr<ModeSMessage> decodeAs(const std::string& bytes, unsigned long long timeStamp)
{
    return detail::decodePooled<T>(bytes, timeStamp);
}

} // namespace

std::size_t ModeSDecoder::AddressTable::slotOf(unsigned int address) const
{
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = (address * 0x9E3779B1u) & mask;
    while (_slots[slot].used && _slots[slot].address != address)
        slot = (slot + 1) & mask;
    return slot;
}

const long long* ModeSDecoder::AddressTable::find(unsigned int address) const
{
    if (_slots.empty())
        return nullptr;
    const Slot& slot = _slots[slotOf(address)];
    return slot.used ? &slot.time : nullptr;
}

long long* ModeSDecoder::AddressTable::find(unsigned int address)
{
    return const_cast<long long*>(std::as_const(*this).find(address));
}

long long& ModeSDecoder::AddressTable::operator[](unsigned int address)
{
    // At most half full, so that a probe ends soon on a free slot.
    if (2 * (_size + 1) > _slots.size())
        grow();
    Slot& slot = _slots[slotOf(address)];
    if (!slot.used) {
        slot.used = true;
        slot.address = address;
        slot.time = 0;
        ++_size;
    }
    return slot.time;
}

void ModeSDecoder::AddressTable::grow()
{
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    for (const Slot& entry : old)
        if (entry.used)
            _slots[slotOf(entry.address)] = entry;
}

void ModeSDecoder::AddressTable::dropOlderThan(long long oldest)
{
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(old.size(), Slot{});
    _size = 0;
    for (const Slot& entry : old)
        if (entry.used && entry.time >= oldest) {
            _slots[slotOf(entry.address)] = entry;
            ++_size;
        }
}

ModeSDecoder::ModeSDecoder()
{
    Log::log(Log::Info, tag(), "Initialized.");
}

ModeSDecoder::~ModeSDecoder() = default;

std::size_t ModeSDecoder::interrogatorBookSize() const
{
    return static_cast<std::size_t>(
        std::count_if(_interrogatorBook.begin(), _interrogatorBook.end(),
                      [](const Interrogator& entry) { return entry.count; }));
}

bool ModeSDecoder::addressFresh(unsigned int address, long long now) const
{
    const long long* seen = _addressBook.find(address);
    return seen && *seen + _addressTimeout >= now;
}

// A stale entry already counts as missing; dropping it keeps the books as small
// as the traffic of the last few minutes.
void ModeSDecoder::dropStale(long long now)
{
    _lastSweep = now;
    _addressBook.dropOlderThan(now - _addressTimeout);
    for (Interrogator& entry : _interrogatorBook)
        if (entry.count && entry.lastSeen + _interrogatorTimeout < now)
            entry = Interrogator{};
}

// Replies that carry their address in the parity (AP) are trusted only when that
// address was recently confirmed by a message that proves it.
void ModeSDecoder::rateAddressReply(ModeSMessage& message, long long now)
{
    long long* seen = _addressBook.find(message.icaoAddress());
    if (seen && *seen + _addressTimeout >= now) {
        *seen = now;
        message.setConfidence(ModeSMessage::ConfidenceHigh);
    } else {
        message.setConfidence(ModeSMessage::ConfidenceLow);
    }
}

// An all-call reply names its address in the clear and hides the code of the
// interrogator it answers in the parity. A code heard often enough from known
// aircraft is trusted, and then vouches for new addresses in turn.
void ModeSDecoder::rateAllCall(ModeSMessage& message, long long now)
{
    const auto& pi = static_cast<const DF11Message&>(message).constFieldPI();
    const unsigned int ii = pi.interrogatorId();
    if (!pi.interrogatorIdValid()) {
        if (Log::enabled(Log::Info))
            Log::log(Log::Info, tag(), "Invalid interrogator id, II = %u", ii);
        message.setConfidence(ModeSMessage::ConfidenceNone);
        return;
    }
    // Found once: nothing is added to the book before the entry is written.
    long long* seen = _addressBook.find(message.icaoAddress());
    const bool addressKnown = seen && *seen + _addressTimeout >= now;
    Interrogator& entry = _interrogatorBook[ii];
    const bool interrogatorKnown = entry.count && entry.lastSeen + _interrogatorTimeout >= now;
    const unsigned int count = entry.count;

    if (addressKnown && interrogatorKnown) {
        *seen = now;
        entry.lastSeen = now;
        entry.count = count + 1;
        message.setConfidence(entry.count >= _interrogatorCountThreshold || ii == 0
                                  ? ModeSMessage::ConfidenceHigh
                                  : ModeSMessage::ConfidenceMedium);
    } else if (addressKnown) {
        message.setConfidence(ModeSMessage::ConfidenceLow);
        *seen = now;
        entry = Interrogator{now, 1};
    } else if (!interrogatorKnown) {
        message.setConfidence(ModeSMessage::ConfidenceNone);
    } else if (count < _interrogatorCountThreshold) {
        message.setConfidence(ModeSMessage::ConfidenceNone);
    } else {
        message.setConfidence(ModeSMessage::ConfidenceHigh);
        _addressBook[message.icaoAddress()] = now;
        entry.lastSeen = now;
        entry.count = count + 1;
    }
}

std::shared_ptr<ModeSMessage> ModeSDecoder::decode(ModeSMessage::ModeSMsgType type,
                                                   const std::string& data)
{
    return decodeAt(type, data, 0);
}

// The time comes with the frame when it has one, so that a busy stream reads
// no clock per message; the books then run on the frames' time, which the
// framing ties to the clock. Without one the clock is read once here. Flattened:
// the making and decoding of each format's message cost less inlined.
[[gnu::flatten]] std::shared_ptr<ModeSMessage>
ModeSDecoder::decodeAt(ModeSMessage::ModeSMsgType type, const std::string& data,
                       unsigned long long frameTime)
{
    if (data.empty())
        return {};
    if (type != ModeSMessage::Downlink) {
        Log::log(Log::Debug, tag(), "Unsupported UF message detected.");
        return {};
    }
    const unsigned long long stamp = frameTime ? frameTime : Clock::coarseNowMs() / 1000 * 1000;
    // Swept at most every few seconds; a clock set back far sweeps as well, the
    // small steps back of frames from receivers with different clocks do not.
    // Within the second of the last message the check gave its answer already.
    if (stamp - _secondStartMs >= 1000) {
        _second = static_cast<long long>(stamp / 1000);
        _secondStartMs = static_cast<unsigned long long>(_second) * 1000;
        if (_second >= _lastSweep + kSweepInterval || _second + kSweepInterval <= _lastSweep)
            dropStale(_second);
    }
    const long long now = _second;

    const auto format = DFMessage::downlinkFormatByCode(static_cast<unsigned char>(data[0]) >> 3);
    // A frame shorter than its format (a Mode A/C reply, a cut frame) cannot
    // decode; a squitter that short cannot be repaired either.
    const std::size_t needed = format >= DFMessage::DF16 ? 14 : 7;
    if (data.size() < needed && isDecodedFormat(format)) {
        if (format == DFMessage::DF17 || format == DFMessage::DF18)
            if (Log::enabled(Log::Info))
                Log::log(Log::Info, tag(), "Unable to fix error in DF-%u message.",
                         unsigned{format});
        return {};
    }

    std::shared_ptr<ModeSMessage> message;
    unsigned repairedBits = 0;
    switch (format) {
    case DFMessage::DF0:
        message = decodeAs<DF0Message>(data, stamp);
        break;
    case DFMessage::DF4:
        message = decodeAs<DF4Message>(data, stamp);
        break;
    case DFMessage::DF5:
        message = decodeAs<DF5Message>(data, stamp);
        break;
    case DFMessage::DF11:
        message = decodeAs<DF11Message>(data, stamp);
        break;
    case DFMessage::DF16:
        message = decodeAs<DF16Message>(data, stamp);
        break;
    case DFMessage::DF17:
    case DFMessage::DF18:
        message = decodeSquitter(format, data, stamp, repairedBits);
        break;
    case DFMessage::DF19:
        message = decodeAs<DF19Message>(data, stamp);
        break;
    case DFMessage::DF20:
        message = decodeAs<DF20Message>(data, stamp);
        break;
    case DFMessage::DF21:
        message = decodeAs<DF21Message>(data, stamp);
        break;
    default:
        if (Log::enabled(Log::Debug))
            Log::log(Log::Debug, tag(), "Undefined DF-%u message detected.", unsigned{format});
        return {};
    }
    if (!message)
        return {};
    if (frameTime)
        message->setTimeSource(ModeSMessage::TimeSourceFrame);

    switch (format) {
    case DFMessage::DF0:
    case DFMessage::DF4:
    case DFMessage::DF16:
    case DFMessage::DF20: {
        rateAddressReply(*message, now);
        // A metric altitude is not understood here, so the reply is not used.
        const ModeSMessageFieldAC* ac = nullptr;
        if (format == DFMessage::DF0)
            ac = &static_cast<DF0Message&>(*message).constFieldAC();
        else if (format == DFMessage::DF4)
            ac = &static_cast<DF4Message&>(*message).constFieldAC();
        else if (format == DFMessage::DF16)
            ac = &static_cast<DF16Message&>(*message).constFieldAC();
        else
            ac = &static_cast<DF20Message&>(*message).constFieldAC();
        if (ac->altitudeUnit() == 1)
            message->setConfidence(ModeSMessage::ConfidenceNone);
        break;
    }
    case DFMessage::DF5:
    case DFMessage::DF21:
        rateAddressReply(*message, now);
        break;
    case DFMessage::DF17:
    case DFMessage::DF18:
        // The squitter's own parity proves its address, unless a two-bit repair
        // made it agree (it then only passed because the address was known) or
        // the address is not an ICAO one (DF18 with a control field above 0).
        message->setConfidence(ModeSMessage::ConfidenceHigh);
        if (repairedBits < 2 && (format == DFMessage::DF17 ||
                                 static_cast<DF18Message&>(*message).constFieldCF().code() == 0))
            _addressBook[message->icaoAddress()] = now;
        break;
    case DFMessage::DF19:
        if (static_cast<DF19Message&>(*message).constFieldAF().code() != 0) {
            message->setConfidence(ModeSMessage::ConfidenceLow);
        } else {
            message->setConfidence(ModeSMessage::ConfidenceHigh);
            _addressBook[message->icaoAddress()] = now;
        }
        break;
    case DFMessage::DF11:
        rateAllCall(*message, now);
        break;
    default:
        break;
    }
    return message;
}

// An extended squitter carries its parity as it is, so a failed check can be
// repaired: the PI field holds the parity as received, and the one or two
// inverted bits that explain the difference are put right. A random frame
// passes some two-bit repair about once in 400, with a random address, so such
// a repair is kept only for an address that is already confirmed.
std::shared_ptr<ModeSMessage> ModeSDecoder::decodeSquitter(unsigned int format,
                                                           const std::string& data,
                                                           unsigned long long stamp,
                                                           unsigned& repairedBits)
{
    const long long now = static_cast<long long>(stamp / 1000);
    // Each decoded through its own class, which the compiler then knows.
    std::shared_ptr<DFMessage> squitter;
    if (format == DFMessage::DF17) {
        auto df17 = detail::makePooled<DF17Message>(stamp);
        if (df17->decode(data))
            return df17;
        squitter = std::move(df17);
    } else {
        auto df18 = detail::makePooled<DF18Message>(stamp);
        if (df18->decode(data))
            return df18;
        squitter = std::move(df18);
    }

    const unsigned int expected =
        format == DFMessage::DF17 ? static_cast<DF17Message&>(*squitter).constFieldPI().parity()
                                  : static_cast<DF18Message&>(*squitter).constFieldPI().parity();
    std::string repaired = data;
    unsigned char bit1 = 0, bit2 = 0;
    if (squitter->fixError1Bit(repaired, bit1, expected)) {
        if (Log::enabled(Log::Info))
            Log::log(Log::Info, tag(), "Fix 1 bit error in DF-%u message at %u.", format,
                     unsigned{bit1});
        repairedBits = 1;
    } else if (squitter->fixError2Bits(repaired, bit1, bit2, expected)) {
        const unsigned int address = detail::bitsAt(repaired, 8, 24);
        if (!addressFresh(address, now)) {
            Log::log(Log::Info, tag(),
                     "Fix 2 bits error in DF-%u message refused: address %06X not confirmed.",
                     format, address);
            return {};
        }
        Log::log(Log::Info, tag(), "Fix 2 bits error in DF-%u message at %u and %u.", format,
                 unsigned{bit1}, unsigned{bit2});
        repairedBits = 2;
    } else {
        if (Log::enabled(Log::Info))
            Log::log(Log::Info, tag(), "Unable to fix error in DF-%u message.", format);
        return {};
    }
    if (!squitter->decode(repaired)) {
        Log::log(Log::Error, tag(), "Faild to decode DF-%u message after CRC fixing.", format);
        return {};
    }
    return squitter;
}

std::shared_ptr<ModeSMessage> ModeSDecoder::decode(ModeSMessage::ModeSMsgType type,
                                                   const std::string& data,
                                                   unsigned long long timeStamp)
{
    return decodeAt(type, data, timeStamp);
}

std::shared_ptr<ModeSMessage> ModeSDecoder::decode(ModeSMessage::ModeSMsgType type,
                                                   const char* data, unsigned long long size)
{
    return decode(type, data ? std::string(data, size) : std::string());
}

std::shared_ptr<ModeSMessage> ModeSDecoder::decode(ModeSMessage::ModeSMsgType type,
                                                   const char* data, unsigned long long size,
                                                   unsigned long long timeStamp)
{
    return decode(type, data ? std::string(data, size) : std::string(), timeStamp);
}

// The path of every received frame: flattened as well, so that it takes the
// decoding inline instead of calling it.
[[gnu::flatten]] std::shared_ptr<ModeSMessage>
ModeSDecoder::decode(ModeSMessage::ModeSMsgType type,
                     const std::shared_ptr<ModeSEncapsulation>& frame)
{
    if (!frame)
        return {};
    return decodeAt(type, frame->constData(), frame->timeStamp());
}

} // namespace velmara::modes
