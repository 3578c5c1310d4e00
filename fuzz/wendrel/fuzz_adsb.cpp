// Feeds arbitrary frames through the frame decoder and the ADS-B tracker, and
// every long frame's ME field through the ADS-B decoder under each MOPS
// version, and traps when a target breaks its invariants: a position off the
// globe, a track number out of range or held twice.

#include "adsbdecoder.h"
#include "adsbmessages.h"
#include "adsbtargetreport.h"
#include "adsbtracker.h"
#include "fuzz_support.h"
#include "modesdecoder.h"
#include "wendrel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

using namespace velmara::modes;

namespace {

void check(const ADSBTarget& target)
{
    if (target.positionValid() &&
        !(std::fabs(target.latitude()) <= 90 && std::fabs(target.longitude()) <= 180))
        __builtin_trap();
    if (target.trackId() > 4095)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool once = (wendrel_fuzz::setUp([] { return 1522782148000ULL; }), true);
    (void)once;

    ModeSDecoder decoder;
    ADSBTracker tracker;
    const ADSBDecoder adsb;
    tracker.setAltituteBaroChecking(size % 2 == 0, 4, 150);
    unsigned long long t = 1522782148000ULL;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t length = (data[i] & 0x80) ? 14 : 7;
        if (size - i < length)
            break;
        const std::string frame(reinterpret_cast<const char*>(data + i), length);
        i += length;
        t += 400 + (static_cast<unsigned char>(frame.back()) & 0x3F) * 100;

        if (length == 14)
            for (unsigned v = 0; v <= 3; ++v)
                if (auto message = adsb.decode(static_cast<MOPSVersion>(v), frame.substr(4)))
                    if (message->fields().empty() || message->description().empty())
                        __builtin_trap();

        auto message = decoder.decode(ModeSMessage::Downlink, frame, t);
        if (!message || !message->valid())
            continue;
        if (auto target = tracker.procModeSMsg(message))
            check(*target);
        if ((frame[1] & 0x0F) == 0x0F)
            tracker.killTargets(t - 5000);
    }

    std::set<unsigned> numbers;
    for (const auto& target : tracker.allTargets()) {
        check(*target);
        if (target->trackId() && !numbers.insert(target->trackId()).second)
            __builtin_trap();
        // A report of every target goes back into a tracker and onto a page.
        auto report = target->report();
        if (report->valid() && report->icaoAddressString().size() != 6)
            __builtin_trap();
        if (!tracker.procTargetReport(report) && report->valid())
            __builtin_trap();
        if (numbers.size() == 1)
            report->toHtml("body { }");
    }
    return 0;
}
