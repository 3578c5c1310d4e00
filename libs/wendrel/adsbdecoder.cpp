/*
 * Picks the message class for a squitter's ME bytes and returns the decoded object as a shared
 * base pointer. The type code in the first byte is mapped to a message type, which either fixes
 * the class outright or leaves the choice to the MOPS version. The decoder keeps no state between
 * calls, so the caller has to supply the aircraft's version each time.
 */
#include "adsbdecoder.h"
#include "adsbmessages.h"
#include "pool_p.h"
#include "wendrel.h"

namespace velmara::modes {

namespace {

template <typename T>
std::shared_ptr<ADSBMessage> decodeAs(const std::string& bytes, unsigned long long timeStamp)
{
    return detail::decodePooled<T>(bytes, timeStamp);
}

// The version-dependent classes: one of three, or none for an unknown version.
template <typename V0, typename V1, typename V2>
std::shared_ptr<ADSBMessage> decodeByVersion(MOPSVersion version, const std::string& me,
                                             unsigned long long timeStamp)
{
    switch (version) {
    case MOPSVersion0:
        return decodeAs<V0>(me, timeStamp);
    case MOPSVersion1:
        return decodeAs<V1>(me, timeStamp);
    case MOPSVersion2:
        return decodeAs<V2>(me, timeStamp);
    // MOPSVersionUnknown ends here too, giving null without a log line.
    default:
        return {};
    }
}

} // namespace

ADSBDecoder::ADSBDecoder()
{
    Log::log(Log::Info, "ADSBDecoder", "Initialized.");
}

// Without a time stamp the message is stamped with the current time in whole
// seconds, as one constructed by itself.
std::shared_ptr<ADSBMessage> ADSBDecoder::decode(MOPSVersion version, const std::string& me) const
{
    return decode(version, me, Clock::coarseNowMs() / 1000 * 1000);
}

std::shared_ptr<ADSBMessage> ADSBDecoder::decode(MOPSVersion version, const std::string& me,
                                                 unsigned long long timeStamp) const
{
    // Also keeps the read of me[0] below off an empty string; bytes beyond the seventh are
    // accepted and ignored.
    if (me.size() < 7)
        return {};
    // The cast comes before the shift because char may be signed: 0x99 gives 153 >> 3 = 19,
    // airborne velocity, whereas a negative char would shift to a value outside 0 to 31.
    const unsigned char code = static_cast<unsigned char>(me[0]) >> 3;
    switch (ADSBMessage::typeByCode(code)) {
    case ADSBMessage::ACID:
        // Identity, surface position and test messages have one layout here, so they decode even
        // when the version is unknown.
        return decodeAs<ADSBIdentityMessage>(me, timeStamp);
    case ADSBMessage::POS_GND:
        return decodeAs<ADSBSurfacePositionMessage>(me, timeStamp);
    case ADSBMessage::POS_AIR:
        return decodeByVersion<ADSBAirbornePositionMessageV0, ADSBAirbornePositionMessageV1,
                               ADSBAirbornePositionMessageV2>(version, me, timeStamp);
    case ADSBMessage::AIR_VEL:
        return decodeByVersion<ADSBAirborneVelocityMessageV0, ADSBAirborneVelocityMessageV1,
                               ADSBAirborneVelocityMessageV2>(version, me, timeStamp);
    case ADSBMessage::TEST:
        return decodeAs<ADSBTestMessage>(me, timeStamp);
    case ADSBMessage::AC_STATUS:
        // Versions 0 and 1 share a class; the version 2 class additionally reads the Mode A code.
        return decodeByVersion<ADSBAircraftStatusMessageV0, ADSBAircraftStatusMessageV0,
                               ADSBAircraftStatusMessageV2>(version, me, timeStamp);
    case ADSBMessage::TG_STATUS:
        // Version 0 must leave here, since the first template slot below merely repeats the
        // version 1 class.
        if (version == MOPSVersion0)
            return {};
        return decodeByVersion<ADSBTargetStatusMessageV1, ADSBTargetStatusMessageV1,
                               ADSBTargetStatusMessageV2>(version, me, timeStamp);
    case ADSBMessage::OP_STATUS:
        // With one class in all three slots, the version only decides whether the message is
        // decoded at all.
        return decodeByVersion<ADSBAircraftOperationalStatusMessage,
                               ADSBAircraftOperationalStatusMessage,
                               ADSBAircraftOperationalStatusMessage>(version, me, timeStamp);
    default:
        // Reached by codes 0, 24 to 27 and 30, which typeByCode maps to RESERVED.
        Log::log(Log::Warning, "ADSBDecoder", "Unsupported type code = %u (%s).", unsigned{code},
                 ADSBMessage::typeFullName(ADSBMessage::RESERVED).c_str());
        return {};
    }
}

} // namespace velmara::modes
