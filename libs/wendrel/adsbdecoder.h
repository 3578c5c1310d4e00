#pragma once

#include "adsbmessage.h"

#include <memory>
#include <string>

namespace velmara::modes {

// Turns the 56-bit ME field of an extended squitter into the message class of
// its type code and the aircraft's MOPS version.
class WENDREL_EXPORT ADSBDecoder
{
public:
    ADSBDecoder();
    // The decoded message, or null when the bytes are too few, the type or
    // version has no class, or the class rejects the contents.
    std::shared_ptr<ADSBMessage> decode(MOPSVersion version, const std::string& me) const;
    // The same with the message's time stamp (ms since the epoch) given.
    std::shared_ptr<ADSBMessage> decode(MOPSVersion version, const std::string& me,
                                        unsigned long long timeStamp) const;
};

} // namespace velmara::modes
