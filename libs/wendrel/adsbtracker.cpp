/*
 * Turns decoded Mode S messages and target reports into a table of targets keyed by ICAO address.
 * A message goes from procModeSMsg through dispatch to the handler of its format, which passes a
 * confidence gate, finds or creates the target and writes the values with the message's time; DF17
 * payloads also go through the ADS-B decoder, with the MOPS version held in the target. The map
 * owns the entries, and a hash index of pointers into it speeds up look-ups, so erasing an entry
 * obliges the code to drop the index. Track numbers have their own bit table and count, which must
 * agree. Killed targets pass their data to the aircraft table before they leave the map.
 */
#include "adsbtracker.h"
#include "adsbtargetreport.h"
#include "wendrel.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <typeinfo>

namespace velmara::modes {

namespace {

const char* const kTag = "ADSBTracker";

// A CPR pair older than this may belong to different positions of a fast
// aircraft and is not decoded.
constexpr unsigned long long kCprPairWindowMs = 10000;

// The message as a T, or null when it is none: the decoder's own classes by
// their type object, others through a general cast.
template <typename T, typename Base>
const T* exactly(const Base& message)
{
    // typeid looks at the object's real class, so after a match the static cast is exact. The
    // dynamic cast below is left for classes derived from T and gives null for the rest.
    if (typeid(message) == typeid(T))
        return static_cast<const T*>(&message);
    return dynamic_cast<const T*>(&message);
}

} // namespace

ADSBTracker::ADSBTracker()
{
    Log::log(Log::Info, kTag, "Initialized.");
}

ADSBTracker::~ADSBTracker() = default;

// Targets dropped here don't go through removed(), so the aircraft table learns nothing from them.
// To keep that data, kill the targets first.
void ADSBTracker::reset()
{
    _targets.clear();
    // The index points at entries that the line above has destroyed, so it has to go before the
    // next look-up.
    forgetIndex();
    _trackIdInUse.assign(_trackIdInUse.size(), false);
    _trackIdsInUse = 0;
    _nextTrackId = kLowestTrackId;
}

// The limits apply from the next altitude on; altitudes already stored are not checked again.
void ADSBTracker::setAltituteBaroChecking(bool enabled, unsigned int seconds, unsigned int feet)
{
    _altitudeCheck = enabled;
    _altitudeCheckSeconds = seconds;
    _altitudeCheckFeet = feet;
}

// Flattened: every message takes the dispatch, the target look-up and, for a
// squitter, the ADS-B decoding, which cost less inlined here than called.
[[gnu::flatten]] std::shared_ptr<ADSBTarget>
ADSBTracker::procModeSMsg(const std::shared_ptr<ModeSMessage>& message)
{
    // A null message or one that is not a downlink gives an empty result and touches no target.
    if (!message || message->modeSMsgType() != ModeSMessage::Downlink)
        return {};
    // The frame decoder makes only these classes; for them the exact type
    // shows they are downlink-format messages without a general cast.
    static const std::type_info* const kFormats[] = {
        &typeid(DF17Message), &typeid(DF11Message), &typeid(DF0Message),  &typeid(DF4Message),
        &typeid(DF5Message),  &typeid(DF20Message), &typeid(DF21Message), &typeid(DF16Message)};
    const ModeSMessage& object = *message;
    const std::type_info& type = typeid(object);
    // Made by this library, the type is the very object of its class: an
    // address compare, not a compare of type names.
    // The caller's pointer keeps the message alive, so it is handed on by
    // reference: no count goes up and down per message.
    for (const std::type_info* format : kFormats)
        if (&type == format)
            return dispatch(static_cast<const DFMessage&>(object));
    // One class can have several type objects when shared libraries are involved. This second pass
    // compares them by value and catches a type whose address differs.
    for (const std::type_info* format : kFormats)
        if (type == *format)
            return dispatch(static_cast<const DFMessage&>(object));
    // A class derived from one of the formats equals none of the entries above and is found here;
    // a message that is no DFMessage at all ends with an empty result.
    const auto* df = dynamic_cast<const DFMessage*>(&object);
    if (!df)
        return {};
    return dispatch(*df);
}

// The entry for callers that already hold a downlink-format message; it needs no type search and
// goes straight to the dispatch.
std::shared_ptr<ADSBTarget> ADSBTracker::procDFMsg(std::shared_ptr<DFMessage> message)
{
    if (!message)
        return {};
    return dispatch(*message);
}

// A message of a format class is of that class: the frame decoder and the
// tests make them so, and a class of a caller's own is still derived from it.
std::shared_ptr<ADSBTarget> ADSBTracker::dispatch(const DFMessage& message)
{
    // The casts are unchecked: they rely on downlinkFormat() and the object's class agreeing. A
    // new format needs a case here and an entry in the list of procModeSMsg, without which it
    // takes the slower cast.
    switch (message.downlinkFormat()) {
    case DFMessage::DF0:
        return applyAcasReply(static_cast<const DF0Message&>(message));
    case DFMessage::DF4:
        return applyAltitudeReply(static_cast<const DF4Message&>(message));
    case DFMessage::DF5:
        return applyIdentityReply(static_cast<const DF5Message&>(message));
    case DFMessage::DF11:
        return procDF11(static_cast<const DF11Message&>(message));
    case DFMessage::DF16:
        return applyAcasReply(static_cast<const DF16Message&>(message));
    case DFMessage::DF17:
        return procDF17(static_cast<const DF17Message&>(message));
    case DFMessage::DF20:
        return applyAltitudeReply(static_cast<const DF20Message&>(message));
    case DFMessage::DF21:
        return applyIdentityReply(static_cast<const DF21Message&>(message));
    default:
        Log::log(Log::Warning, kTag, "Unsupported %s message detected.",
                 message.downlinkFormatName().c_str());
        return {};
    }
}

// Replies whose address comes out of the parity are used only once the frame
// decoder has seen that address confirmed.
bool ADSBTracker::acceptsReply(const ModeSMessage& message) const
{
    // The comparison relies on the confidence levels being declared in rising order. DF17 doesn't
    // use this gate and asks for high confidence itself.
    return message.confidence() >= ModeSMessage::ConfidenceMedium;
}

// An altitude code without an altitude (all zero, or an impossible Mode C
// pattern) is not an altitude of 0 ft.
void ADSBTracker::applyAltitude(const std::shared_ptr<ADSBTarget>& target,
                                const ModeSMessageFieldAC& ac, unsigned long long t)
{
    // updateTargetAltituteBaro takes feet, so a code in another unit is passed over and the target
    // keeps its earlier altitude and time.
    if (ac.hasAltitude() && ac.altitudeUnit() == 0)
        updateTargetAltituteBaro(target, ac.altitude(), t);
}

// Translates the flight status by using it as the row number of the table, so the order of the
// rows matters. Status 3, for example, gives on ground, no SPI and alert; status 4 sets SPI and
// alert but leaves the ground state open.
void ADSBTracker::applyFlightStatus(ADSBTarget& target, unsigned fs, unsigned long long t)
{
    struct Status
    {
        ADSBTarget::GroundStatus ground;
        bool spi;
        bool alert;
    };
    static constexpr Status kStatus[6] = {
        {ADSBTarget::Airborne, false, false}, {ADSBTarget::OnGround, false, false},
        {ADSBTarget::Airborne, false, true},  {ADSBTarget::OnGround, false, true},
        {ADSBTarget::Unknown, true, true},    {ADSBTarget::Unknown, true, false}};
    // Values from 6 up have no row. They must stop here, before the table is indexed, and they
    // leave all three states as they were.
    if (fs >= 6)
        return;
    target.setGroundStatus(kStatus[fs].ground, t);
    target.setSpi(kStatus[fs].spi, t);
    target.setAlert(kStatus[fs].alert, t);
}

// The surveillance replies share their steps: the confidence gate, the target
// of the address, what the reply carries, and the count of its format.
template <typename Reply, typename Apply>
std::shared_ptr<ADSBTarget> ADSBTracker::applyReply(const Reply& message, Apply apply)
{
    // The gate comes before createTarget, so a doubtful address can't create a target or use up a
    // track number.
    if (!acceptsReply(message))
        return {};
    auto target = createTarget(message.icaoAddress());
    // This happens when the address is new and all track numbers are held; the reply is then
    // dropped.
    if (!target)
        return {};
    const auto t = message.timeStamp();
    target->setLastUpdate(t);
    apply(target, t);
    // Replies refused above don't reach this line, so the count covers the applied ones.
    target->increaseStatistic(message.downlinkFormat(), t);
    return target;
}

// Air-air replies: vertical status and altitude.
template <typename Reply>
std::shared_ptr<ADSBTarget> ADSBTracker::applyAcasReply(const Reply& message)
{
    // The lambda holds the message by reference. That works because applyReply calls it before
    // returning and doesn't store it.
    return applyReply(message, [&](const std::shared_ptr<ADSBTarget>& target, Time t) {
        target->setGroundStatus(message.constFieldVS().verticalStatus() == 1 ? ADSBTarget::OnGround
                                                                             : ADSBTarget::Airborne,
                                t);
        applyAltitude(target, message.constFieldAC(), t);
    });
}

// Altitude replies (DF4, DF20): flight status and altitude.
template <typename Reply>
std::shared_ptr<ADSBTarget> ADSBTracker::applyAltitudeReply(const Reply& message)
{
    return applyReply(message, [&](const std::shared_ptr<ADSBTarget>& target, Time t) {
        // Status and altitude are independent: a flight status of 6 or 7 changes nothing, yet the
        // altitude of the same reply is still taken.
        applyFlightStatus(*target, message.constFieldFS().flightStatus(), t);
        applyAltitude(target, message.constFieldAC(), t);
    });
}

// Identity replies (DF5, DF21): flight status and Mode 3/A code.
template <typename Reply>
std::shared_ptr<ADSBTarget> ADSBTracker::applyIdentityReply(const Reply& message)
{
    return applyReply(message, [&](const std::shared_ptr<ADSBTarget>& target, Time t) {
        applyFlightStatus(*target, message.constFieldFS().flightStatus(), t);
        target->setSquawk(message.constFieldID().identity(), t);
    });
}

// This and the other typed entry points below skip the dispatch and call the shared handler of
// their format directly. A null message gives a null target.
std::shared_ptr<ADSBTarget> ADSBTracker::procDF0Msg(std::shared_ptr<DF0Message> message)
{
    return message ? applyAcasReply(*message) : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF16Msg(std::shared_ptr<DF16Message> message)
{
    return message ? applyAcasReply(*message) : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF4Msg(std::shared_ptr<DF4Message> message)
{
    return message ? applyAltitudeReply(*message) : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF20Msg(std::shared_ptr<DF20Message> message)
{
    return message ? applyAltitudeReply(*message) : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF5Msg(std::shared_ptr<DF5Message> message)
{
    return message ? applyIdentityReply(*message) : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF21Msg(std::shared_ptr<DF21Message> message)
{
    return message ? applyIdentityReply(*message) : nullptr;
}

// An all-call reply creates nothing: it only tells the capability of an
// aircraft that is already known.
std::shared_ptr<ADSBTarget> ADSBTracker::procDF11Msg(std::shared_ptr<DF11Message> message)
{
    return message ? procDF11(*message) : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF11(const DF11Message& message)
{
    if (!acceptsReply(message))
        return {};
    // findTarget is used where the surveillance replies use createTarget; an unknown address ends
    // here with an empty result.
    auto target = findTarget(message.icaoAddress());
    if (!target)
        return {};
    const auto t = message.timeStamp();
    // The reply counts as a sign of life: it moves the time that killTargets compares, although it
    // brings no flight data.
    target->setLastUpdate(t);
    target->_capability = message.constFieldCA().capability();
    target->_capabilityLastUpdate = t;
    target->increaseStatistic(DFMessage::DF11, t);
    return target;
}

std::shared_ptr<ADSBTarget> ADSBTracker::procDF17Msg(std::shared_ptr<DF17Message> message)
{
    return message ? procDF17(*message) : nullptr;
}

// Updates the target in a fixed order: settle the MOPS version, decode with it, apply the content,
// judge the version again, then count. Moving the decoding ahead of the version step would read
// the payload with the old version.
std::shared_ptr<ADSBTarget> ADSBTracker::procDF17(const DF17Message& message)
{
    if (message.confidence() != ModeSMessage::ConfidenceHigh)
        return {};
    auto target = createTarget(message.icaoAddress());
    if (!target)
        return {};
    const auto t = message.timeStamp();
    target->setLastUpdate(t);
    target->setSignalAmplitude(message.signalAmplitude(), t);

    // While the version is merely assumed, each squitter asks the aircraft table for it. Once it
    // is confirmed, the look-up is skipped.
    if (target->mopsVersionAssumed()) {
        const auto aircraft = _aircraftDb.findAircraft(target->icaoAddr());
        if (aircraft && aircraft->mopsVersion() != MOPSVersionUnknown) {
            target->setMOPSVersion(aircraft->mopsVersion(), t);
            target->setMOPSVersionConfirmed(t);
            Log::log(Log::Debug, kTag, "Track #%u confirms MOPS version %u from aircraft DB.",
                     target->trackId(), unsigned{aircraft->mopsVersion()});
        }
    }

    // The version chooses how the payload is read, so a version changed by this very message takes
    // effect from the next squitter on.
    auto adsb = _decoder.decode(target->mopsVersion(), message.constFieldME().data(), t);
    // An undecoded payload still refreshes the target's time and amplitude, but the message is
    // left out of both counts at the end.
    if (!adsb)
        return target;
    adsb->setSignalAmplitude(message.signalAmplitude());
    // The type is saved now because the cases below move the message away; adsb must not be used
    // after the switch.
    const ADSBMessage::ADSBMessageType type = adsb->type();

    switch (type) {
    case ADSBMessage::ACID:
        procADSBIdentificationMsg(target,
                                  std::static_pointer_cast<ADSBIdentityMessage>(std::move(adsb)));
        break;
    case ADSBMessage::POS_AIR:
        procADSBAirbornePositionMsg(
            target, std::static_pointer_cast<ADSBAirbornePositionMessage>(std::move(adsb)));
        break;
    case ADSBMessage::AIR_VEL:
        procADSBAirborneVelocityMsg(
            target, std::static_pointer_cast<ADSBAirborneVelocityMessage>(std::move(adsb)));
        break;
    case ADSBMessage::OP_STATUS:
        procADSBAircraftOperationalStatusMsg(
            target,
            std::static_pointer_cast<ADSBAircraftOperationalStatusMessage>(std::move(adsb)));
        break;
    // Other types, AC_STATUS and TG_STATUS among them, change no values here. They are still
    // counted below, and the version test depends on those counts.
    default:
        break;
    }

    // An aircraft that never sends the status messages of later versions, after
    // enough squitters, transmits version 0; a status message proves otherwise.
    if (target->mopsVersion() == MOPSVersion0) {
        if (target->mopsVersionAssumed()) {
            // The current message is not in the counts yet. With a confirm count of 10, the
            // eleventh decoded squitter is therefore the first that can confirm version 0.
            if (target->statisticDfMsgCount(DFMessage::DF17) >= _mops0ConfirmCount &&
                target->statisticADSBMsgCount(ADSBMessage::AC_STATUS) == 0 &&
                target->statisticADSBMsgCount(ADSBMessage::TG_STATUS) == 0 &&
                target->statisticADSBMsgCount(ADSBMessage::OP_STATUS) == 0) {
                target->setMOPSVersionConfirmed(t);
                Log::log(Log::Debug, kTag, "Track #%u MOPS version 0 confirmed.",
                         target->trackId());
            }
        } else if (target->statisticADSBMsgCount(ADSBMessage::AC_STATUS) != 0 ||
                   target->statisticADSBMsgCount(ADSBMessage::TG_STATUS) != 0) {
            // A confirmed version 0 falls back to assumed once such status messages have been
            // counted. With those counts above zero the branch above can't confirm it again, so
            // that is left to the aircraft table or an operational status message.
            target->setMOPSVersionAssumed(t);
        }
    }
    // Counting comes last, so that the tests above see earlier messages alone; moving it up would
    // shift the confirmation by one message.
    target->increaseStatistic(DFMessage::DF17, t);
    target->increaseStatistic(type, t);
    return target;
}

void ADSBTracker::procADSBIdentificationMsg(const std::shared_ptr<ADSBTarget>& target,
                                            std::shared_ptr<ADSBIdentityMessage> message)
{
    if (!target || !message)
        return;
    target->setEmitterCategory(message->emitterCategory(), message->timeStamp());
    target->setCallsign(message->callsign(), message->timeStamp());
}

void ADSBTracker::procADSBAirbornePositionMsg(const std::shared_ptr<ADSBTarget>& target,
                                              std::shared_ptr<ADSBAirbornePositionMessage> message)
{
    if (!target || !message)
        return;
    const auto t = message->timeStamp();
    // This message type is sent in flight, so receiving it settles the ground state.
    target->setGroundStatus(ADSBTarget::Airborne, t);
    // Type codes 20 to 22 carry a GNSS height, which is no barometric altitude.
    if (message->altitudeSource() == 0 && message->hasAltitude())
        updateTargetAltituteBaro(target, message->altitude(), t);

    // Will hold the time of the stored frame in the other format. Zero stands for no such frame
    // yet.
    ADSBTarget::Time other = 0;
    const ADSBTarget::CprFrame frame{static_cast<int>(message->cprLatitude()),
                                     static_cast<int>(message->cprLongitude()), t};
    if (message->cprFormat() == 1) {
        target->_evenFrame = frame;
        other = target->_oddFrame.time;
    } else {
        target->_oddFrame = frame;
        other = target->_evenFrame.time;
    }
    // The times are unsigned, so the smaller is taken from the larger. A frame at 12000 paired
    // with one at 15000 gives 3000, where a plain subtraction would wrap to a huge number.
    const auto gap = t > other ? t - other : other - t;
    // A gap of exactly 10000 ms is still decoded, 10001 is not. In either case the new frame stays
    // stored and can pair with the next one of the other format.
    if (other != 0 && gap <= kCprPairWindowMs)
        target->decodeCPRPosition();

    // Only version 2 adds to the common part (NIC supplement B); the hooks of
    // versions 0 and 1 do nothing.
    if (target->mopsVersion() == MOPSVersion2)
        if (const auto* v2 = exactly<ADSBAirbornePositionMessageV2>(*message))
            target->setNICSupplementB(v2->nicSupplementB() != 0, v2->timeStamp());
    // Runs after supplement B is stored, so the value from this message is already in the target.
    target->updateQualityIndicators(message->typeCode(), t);
}

void ADSBTracker::procADSBAirbornePositionMsgV0(const std::shared_ptr<ADSBTarget>&,
                                                std::shared_ptr<ADSBAirbornePositionMessageV0>)
{
}

void ADSBTracker::procADSBAirbornePositionMsgV1(const std::shared_ptr<ADSBTarget>&,
                                                std::shared_ptr<ADSBAirbornePositionMessageV1>)
{
}

void ADSBTracker::procADSBAirbornePositionMsgV2(
    const std::shared_ptr<ADSBTarget>& target,
    std::shared_ptr<ADSBAirbornePositionMessageV2> message)
{
    // The same step as procADSBAirbornePositionMsg takes inline for version 2, so a change to one
    // belongs in the other. The target's version is not tested here.
    if (target && message)
        target->setNICSupplementB(message->nicSupplementB() != 0, message->timeStamp());
}

void ADSBTracker::procADSBAirborneVelocityMsg(const std::shared_ptr<ADSBTarget>& target,
                                              std::shared_ptr<ADSBAirborneVelocityMessage> message)
{
    if (!target || !message)
        return;
    const auto t = message->timeStamp();
    // ADS-B reports airspeed in subtypes 3 and 4. Types other than 1 and 2 leave the last ground
    // speed and heading in place with their old times.
    if (message->velocityType() == 1 || message->velocityType() == 2) {
        target->setGroundSpeed(message->groundSpeed(), t);
        target->setHeading(message->heading(), t);
    }
    if (message->verticalRateSource() == 0)
        target->setVerticalRateBaro(message->verticalRate(), t);
    // Only version 0 adds to the common part (NUCr); the hooks of versions 1
    // and 2 do nothing.
    if (target->mopsVersion() == MOPSVersion0)
        if (const auto* v0 = exactly<ADSBAirborneVelocityMessageV0>(*message))
            target->setNUCr(v0->nucr(), v0->timeStamp());
}

void ADSBTracker::procADSBAirborneVelocityMsgV0(
    const std::shared_ptr<ADSBTarget>& target,
    std::shared_ptr<ADSBAirborneVelocityMessageV0> message)
{
    // Repeats the inline NUCr step of procADSBAirborneVelocityMsg without testing the target's
    // version; keep the two alike.
    if (target && message)
        target->setNUCr(message->nucr(), message->timeStamp());
}

void ADSBTracker::procADSBAirborneVelocityMsgV1(const std::shared_ptr<ADSBTarget>&,
                                                std::shared_ptr<ADSBAirborneVelocityMessageV1>)
{
}

void ADSBTracker::procADSBAirborneVelocityMsgV2(const std::shared_ptr<ADSBTarget>&,
                                                std::shared_ptr<ADSBAirborneVelocityMessageV2>)
{
}

void ADSBTracker::procADSBAircraftOperationalStatusMsg(
    const std::shared_ptr<ADSBTarget>& target,
    std::shared_ptr<ADSBAircraftOperationalStatusMessage> message)
{
    if (!target || !message)
        return;
    const auto t = message->timeStamp();
    // The version set here decides how procDF17 decodes the squitters that follow.
    switch (message->version()) {
    case MOPSVersion1:
    case MOPSVersion2:
        target->setMOPSVersion(message->version(), t);
        target->setMOPSVersionConfirmed(t);
        break;
    case MOPSVersion0:
        target->setMOPSVersion(MOPSVersion0, t);
        target->setMOPSVersionConfirmed(t);
        break;
    default:
        // A later version than this library knows reads best as version 2.
        target->setMOPSVersion(MOPSVersion2, t);
        // Marked as assumed, the version stays open to correction: the next squitter asks the
        // aircraft table again. A reported version 3 is thus handled as 2 for now.
        target->setMOPSVersionAssumed(t);
        break;
    }
    target->setNICSupplementA(message->nicSupplementA(), t);
}

// Stores an altitude unless it jumps too far from a recent one. The limit guards against single
// wrong values, so a first altitude, or one after a long enough gap, is taken as it comes.
void ADSBTracker::updateTargetAltituteBaro(const std::shared_ptr<ADSBTarget>& target, int feet,
                                           unsigned long long t)
{
    if (!target)
        return;
    // The ULL factor makes this a 64-bit product; 5,000,000 seconds would already overflow 32 bits
    // in milliseconds. With zero seconds the window is empty and each altitude passes.
    const unsigned long long window = _altitudeCheckSeconds * 1000ULL;
    if (!_altitudeCheck || !target->altitudeBaroValid() ||
        t - target->altitudeBaroLastUpdate() >= window) {
        target->setAltitudeBaro(feet, t);
        return;
    }
    // Widened before subtracting, so that two extreme int values can't overflow.
    const long long jump = static_cast<long long>(feet) - target->altitudeBaro();
    // With a limit of 1000 ft, 36200 shortly after 35000 is a jump of 1200 and is dropped. The old
    // altitude keeps its old time, so the window runs out in the end and a real change gets
    // through.
    if ((jump < 0 ? -jump : jump) <= static_cast<long long>(_altitudeCheckFeet))
        target->setAltitudeBaro(feet, t);
}

// Track numbers: a bit per number says whether a target holds it, and the
// search for a free one starts where the last one was handed out, so numbers
// rise from 1, wrap after 4095 and skip those still in use.
unsigned ADSBTracker::takeTrackId()
{
    // The result 0 means that no number is free. This test is also what lets the loop below end:
    // with all bits set it would circle forever.
    if (_trackIdsInUse >= kHighestTrackId - kLowestTrackId + 1)
        return 0;
    // After the highest number has been handed out, the start lies one past the range and is
    // brought back to the lowest.
    unsigned candidate = _nextTrackId;
    if (candidate < kLowestTrackId || candidate > kHighestTrackId)
        candidate = kLowestTrackId;
    // With 5 and 6 held and the search starting at 5, this yields 7, and the next search starts at
    // 8.
    while (_trackIdInUse[candidate]) {
        if (++candidate > kHighestTrackId)
            candidate = kLowestTrackId;
    }
    _nextTrackId = candidate + 1;
    // The number is not marked as held; createTarget sets the bit and the count once the target
    // exists.
    return candidate;
}

void ADSBTracker::releaseTrackId(unsigned id)
{
    // Zero, numbers out of range and numbers already free are ignored, so a double release can't
    // push the count below the number of set bits.
    if (id >= kLowestTrackId && id <= kHighestTrackId && _trackIdInUse[id]) {
        _trackIdInUse[id] = false;
        --_trackIdsInUse;
    }
}

unsigned int ADSBTracker::getNextTrackId()
{
    // Moves the search start on but reserves nothing: the number can be given to a target later,
    // after the search has wrapped.
    return takeTrackId();
}

// Searches the index first and falls back to the map. The returned pointer leads into the map and
// is good until that entry is erased.
const std::shared_ptr<ADSBTarget>* ADSBTracker::lookUp(unsigned int icaoAddr)
{
    if (!_index.empty()) {
        // The index size is a power of two, so this mask replaces a division.
        const std::size_t mask = _index.size() - 1;
        // Starts at the hashed slot and steps on until the address or an empty slot turns up. In a
        // table of 64, addresses 1 and 65 both hash to slot 49, so the later one sits in 50. The
        // search ends because at least half of the slots are kept empty.
        for (std::size_t slot = (icaoAddr * 0x9E3779B1u) & mask; _index[slot].target;
             slot = (slot + 1) & mask)
            if (_index[slot].address == icaoAddr)
                return _index[slot].target;
    }
    const auto it = _targets.find(icaoAddr);
    if (it == _targets.end())
        return nullptr;
    // Reached after forgetIndex: the first known address looked up refills the index with the
    // whole map.
    index(icaoAddr, &it->second);
    return &it->second;
}

// Entries of the map keep their place until erased, so the index may point at them.
void ADSBTracker::index(unsigned int icaoAddr, const std::shared_ptr<ADSBTarget>* target)
{
    // Keeps the index at most half full. With 64 slots the 33rd entry triggers a rebuild, and four
    // times 33 rounds up to 256 slots, so the calls in the loop don't rebuild again. An empty
    // index always takes this path.
    if (2 * (_indexed + 1) > _index.size()) {
        // Grown from the table, which already holds the new entry.
        _index.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * _targets.size())), IndexSlot{});
        _indexed = 0;
        for (const auto& [address, entry] : _targets)
            index(address, &entry);
        // The target must be in the map before this function is called. The loop has then indexed
        // it already, and going on would enter it twice.
        return;
    }
    const std::size_t mask = _index.size() - 1;
    // The same hash and the same stepping as in lookUp; if they differ, entries can't be found
    // again.
    std::size_t slot = (icaoAddr * 0x9E3779B1u) & mask;
    while (_index[slot].target)
        slot = (slot + 1) & mask;
    _index[slot] = IndexSlot{icaoAddr, target};
    ++_indexed;
}

// The index is dropped as a whole, because emptying one slot would leave a gap at which lookUp
// stops before reaching entries stored beyond it.
void ADSBTracker::forgetIndex()
{
    _index.clear();
    _indexed = 0;
}

std::shared_ptr<ADSBTarget> ADSBTracker::createTarget(unsigned int icaoAddr)
{
    if (const auto* known = lookUp(icaoAddr))
        return *known;
    // The number is taken before anything is built, so when none is free the map stays unchanged.
    const unsigned id = takeTrackId();
    if (id == 0)
        return {};
    auto target = std::make_shared<ADSBTarget>(icaoAddr);
    target->_trackId = id;
    _trackIdInUse[id] = true;
    ++_trackIdsInUse;
    const auto it = _targets.emplace(icaoAddr, target).first;
    // The index gets the address of the pointer inside the map, not of the local one, which ends
    // with this call.
    index(icaoAddr, &it->second);
    return target;
}

// Not const, because the look-up may refill the index; findConstTarget goes to the map directly
// for that reason.
std::shared_ptr<ADSBTarget> ADSBTracker::findTarget(unsigned int icaoAddr)
{
    const auto* known = lookUp(icaoAddr);
    return known ? *known : nullptr;
}

std::shared_ptr<ADSBTarget> ADSBTracker::findConstTarget(unsigned int icaoAddr) const
{
    const auto it = _targets.find(icaoAddr);
    return it != _targets.end() ? it->second : nullptr;
}

// Decodes a payload without touching the target. The version comes from a confirmed target, else
// from the aircraft table, else it is 0; a version the target merely assumes is passed over.
std::shared_ptr<ADSBMessage> ADSBTracker::decodeADSBMsg(unsigned int icaoAddr,
                                                        const std::string& me) const
{
    MOPSVersion version = MOPSVersion0;
    const auto target = findConstTarget(icaoAddr);
    if (target && target->mopsVersionConfirmed()) {
        version = target->mopsVersion();
    } else if (const auto aircraft = _aircraftDb.findAircraft(icaoAddr);
               aircraft && aircraft->mopsVersion() != MOPSVersionUnknown) {
        version = aircraft->mopsVersion();
    }
    return _decoder.decode(version, me);
}

// The aircraft table's file errors come back as exceptions from the CSV layer;
// here, at the tracker's interface, they become a false result and a log line.
bool ADSBTracker::setAircraftDbFile(const std::string& path)
{
    try {
        // The current table is saved before the new file replaces it in memory. An exception here
        // is logged and the loading still goes ahead.
        _aircraftDb.save();
    } catch (const std::exception& e) {
        Log::log(Log::Error, kTag, "Unable to save the aircraft table: %s", e.what());
    }
    try {
        return _aircraftDb.load(path);
    } catch (const std::exception& e) {
        Log::log(Log::Error, kTag, "Unable to load the aircraft table: %s", e.what());
        return false;
    }
}

bool ADSBTracker::saveAircraftDb()
{
    try {
        return _aircraftDb.save();
    } catch (const std::exception& e) {
        Log::log(Log::Error, kTag, "Unable to save the aircraft table: %s", e.what());
        return false;
    }
}

// The list shares the targets with the tracker: it stays usable after they are killed, but later
// updates show through it.
ADSBTracker::Targets ADSBTracker::allTargets() const
{
    Targets out;
    out.reserve(_targets.size());
    for (const auto& entry : _targets)
        out.push_back(entry.second);
    return out;
}

// The bound is exclusive, so a caller passing the time of its last query isn't given targets
// updated exactly then.
ADSBTracker::Targets ADSBTracker::allTargetsSince(unsigned long long t)
{
    Targets out;
    for (const auto& entry : _targets)
        if (entry.second->lastUpdate() > t)
            out.push_back(entry.second);
    return out;
}

// Excludes t1 and includes t2, so adjoining intervals don't overlap: a target updated at 1000 is
// in 0 to 1000 but not in 1000 to 2000.
ADSBTracker::Targets ADSBTracker::allTargetsSince(unsigned long long t1, unsigned long long t2)
{
    Targets out;
    for (const auto& entry : _targets)
        if (entry.second->lastUpdate() > t1 && entry.second->lastUpdate() <= t2)
            out.push_back(entry.second);
    return out;
}

// The farewell steps before a target leaves the map. The caller still has to erase the entry and
// forget the index.
void ADSBTracker::removed(const std::shared_ptr<ADSBTarget>& target)
{
    Log::log(Log::Debug, kTag, "Target #%u killed.", target->trackId());
    _aircraftDb.updateAircraft(std::shared_ptr<const ADSBTarget>(target));
    releaseTrackId(target->trackId());
}

std::shared_ptr<ADSBTarget> ADSBTracker::killTarget(const unsigned int& trackId,
                                                    const unsigned int& icaoAddr)
{
    const auto it = _targets.find(icaoAddr);
    // The address finds the target and the track number confirms it, so a caller with an outdated
    // number can't remove a newer target of that address.
    if (it == _targets.end() || it->second->trackId() != trackId)
        return {};
    // This copy keeps the target alive once its map entry is erased.
    auto target = it->second;
    removed(target);
    _targets.erase(it);
    forgetIndex();
    return target;
}

// Removes the targets last updated at or before t, exactly those that allTargetsSince(t) leaves
// out.
ADSBTracker::Targets ADSBTracker::killTargets(unsigned long long t)
{
    Targets out;
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (it->second->lastUpdate() <= t) {
            // Both uses of the entry must come before the erase, which destroys it and returns the
            // next position.
            removed(it->second);
            out.push_back(it->second);
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
    // One drop after the loop is enough as long as nothing looks up a target during it, since the
    // index still points at erased entries until here.
    if (!out.empty())
        forgetIndex();
    return out;
}

std::shared_ptr<ADSBTarget>
ADSBTracker::procTargetReport(const std::shared_ptr<ADSBTargetReport>& report)
{
    if (!report || !report->valid())
        return {};
    auto target = createTarget(report->icaoAddress());
    if (!target)
        return {};
    // The report's number replaces the allocated one only when no other target
    // holds it: two targets never share a track number.
    const unsigned wanted = report->trackIdValid() ? report->trackId() : 0;
    // Without a valid number the report asks for 0. The target then gives its number back and
    // stays unnumbered.
    if (wanted != target->_trackId) {
        // Zero stands for no number, so several targets may have it. A number outside the range,
        // such as 5000, is refused like one that is held.
        const bool free = wanted == 0 || (wanted >= kLowestTrackId && wanted <= kHighestTrackId &&
                                          !_trackIdInUse[wanted]);
        if (free) {
            // The old number is read from the target, so it must be released before it is
            // overwritten.
            releaseTrackId(target->_trackId);
            target->_trackId = wanted;
            if (wanted) {
                _trackIdInUse[wanted] = true;
                ++_trackIdsInUse;
            }
        } else {
            Log::log(Log::Warning, kTag, "Track number %u of the report is in use, track #%u kept.",
                     wanted, target->_trackId);
        }
    }
    target->setLastUpdate(report->lastUpdate());
    if (report->callsignValid())
        target->setCallsign(report->callsign(), report->callsignLastUpdate(),
                            report->callsignLastChange());
    if (report->emitterCategoryValid())
        target->setEmitterCategory(report->emitterCategory(), report->emitterCategoryLastUpdate(),
                                   report->emitterCategoryLastChange());
    if (report->squawkValid()) {
        // Value and update time are written straight into the field; no change time goes with
        // them.
        target->_squawk.value = report->squawk();
        target->_squawk.lu = report->squawkLastUpdate();
    }
    if (report->positionValid())
        target->setPosition(report->latitude(), report->longitude(), report->positionLastUpdate());
    if (report->signalAmplitudeValid())
        target->setSignalAmplitude(report->signalAmplitude(), report->signalAmplitudeLastUpdate());
    // A valid altitude from a report passes the same jump check as one from a message and may be
    // dropped.
    if (report->altitudeBaroValid())
        updateTargetAltituteBaro(target, report->altitudeBaro(), report->altitudeBaroLastUpdate());
    if (report->groundSpeedValid())
        target->setGroundSpeed(report->groundSpeed(), report->groundSpeedLastUpdate());
    if (report->headingValid())
        target->setHeading(report->heading(), report->headingLastUpdate());
    if (report->verticalRateBaroValid())
        target->setVerticalRateBaro(report->verticalRateBaro(),
                                    report->verticalRateBaroLastUpdate());
    // The report knows two ground states, so the target's Unknown can't come from here.
    if (report->groundStatusValid())
        target->setGroundStatus(report->groundStatus() ? ADSBTarget::OnGround
                                                       : ADSBTarget::Airborne,
                                report->groundStatusLastUpdate());
    return target;
}

} // namespace velmara::modes
