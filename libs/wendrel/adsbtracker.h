#pragma once

#include "adsbdecoder.h"
#include "adsbmessages.h"
#include "adsbtarget.h"
#include "aircraftdb.h"
#include "dfmessage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmara::modes {

class ADSBTargetReport;

// Turns decoded downlink messages into a table of targets, one per ICAO
// address: applies what each message carries, pairs even and odd airborne CPR
// frames into positions, keeps each aircraft's MOPS version and hands back the
// updated target.
class WENDREL_EXPORT ADSBTracker
{
public:
    using Targets = std::vector<std::shared_ptr<ADSBTarget>>;

    ADSBTracker();
    ~ADSBTracker();
    ADSBTracker(const ADSBTracker&) = delete;
    ADSBTracker& operator=(const ADSBTracker&) = delete;

    // Removes every target; the next track number starts again at the lowest.
    void reset();
    // Barometric altitude plausibility: within `seconds` of the last stored
    // altitude, a jump of more than `feet` is dropped.
    void setAltituteBaroChecking(bool enabled, unsigned int seconds, unsigned int feet);

    // The target a message updated, or null when the message was not used.
    std::shared_ptr<ADSBTarget> procModeSMsg(const std::shared_ptr<ModeSMessage>& message);
    std::shared_ptr<ADSBTarget> procDFMsg(std::shared_ptr<DFMessage> message);
    std::shared_ptr<ADSBTarget> procDF0Msg(std::shared_ptr<DF0Message> message);
    std::shared_ptr<ADSBTarget> procDF4Msg(std::shared_ptr<DF4Message> message);
    std::shared_ptr<ADSBTarget> procDF5Msg(std::shared_ptr<DF5Message> message);
    std::shared_ptr<ADSBTarget> procDF11Msg(std::shared_ptr<DF11Message> message);
    std::shared_ptr<ADSBTarget> procDF16Msg(std::shared_ptr<DF16Message> message);
    std::shared_ptr<ADSBTarget> procDF17Msg(std::shared_ptr<DF17Message> message);
    std::shared_ptr<ADSBTarget> procDF20Msg(std::shared_ptr<DF20Message> message);
    std::shared_ptr<ADSBTarget> procDF21Msg(std::shared_ptr<DF21Message> message);

    void procADSBIdentificationMsg(const std::shared_ptr<ADSBTarget>& target,
                                   std::shared_ptr<ADSBIdentityMessage> message);
    void procADSBAirbornePositionMsg(const std::shared_ptr<ADSBTarget>& target,
                                     std::shared_ptr<ADSBAirbornePositionMessage> message);
    void procADSBAirborneVelocityMsg(const std::shared_ptr<ADSBTarget>& target,
                                     std::shared_ptr<ADSBAirborneVelocityMessage> message);
    void procADSBAircraftOperationalStatusMsg(
        const std::shared_ptr<ADSBTarget>& target,
        std::shared_ptr<ADSBAircraftOperationalStatusMessage> message);
    void procADSBAirbornePositionMsgV0(const std::shared_ptr<ADSBTarget>& target,
                                       std::shared_ptr<ADSBAirbornePositionMessageV0> message);
    void procADSBAirbornePositionMsgV1(const std::shared_ptr<ADSBTarget>& target,
                                       std::shared_ptr<ADSBAirbornePositionMessageV1> message);
    void procADSBAirbornePositionMsgV2(const std::shared_ptr<ADSBTarget>& target,
                                       std::shared_ptr<ADSBAirbornePositionMessageV2> message);
    void procADSBAirborneVelocityMsgV0(const std::shared_ptr<ADSBTarget>& target,
                                       std::shared_ptr<ADSBAirborneVelocityMessageV0> message);
    void procADSBAirborneVelocityMsgV1(const std::shared_ptr<ADSBTarget>& target,
                                       std::shared_ptr<ADSBAirborneVelocityMessageV1> message);
    void procADSBAirborneVelocityMsgV2(const std::shared_ptr<ADSBTarget>& target,
                                       std::shared_ptr<ADSBAirborneVelocityMessageV2> message);

    // Creates or updates the target of a report's address from its valid values.
    std::shared_ptr<ADSBTarget> procTargetReport(const std::shared_ptr<ADSBTargetReport>& report);

    // The target of the address, created with a free track number when missing;
    // null when all 4095 numbers are taken.
    std::shared_ptr<ADSBTarget> createTarget(unsigned int icaoAddr);
    // Reserves the next free track number; 0 when all are taken.
    unsigned int getNextTrackId();
    std::shared_ptr<ADSBTarget> findTarget(unsigned int icaoAddr);
    std::shared_ptr<ADSBTarget> findConstTarget(unsigned int icaoAddr) const;
    void updateTargetAltituteBaro(const std::shared_ptr<ADSBTarget>& target, int feet,
                                  unsigned long long t);
    // Decodes an ME field with the best known MOPS version of the address.
    std::shared_ptr<ADSBMessage> decodeADSBMsg(unsigned int icaoAddr, const std::string& me) const;

    // Saves the aircraft table to its file, then loads `path`. False when the
    // path is empty or a file cannot be read or written (logged).
    bool setAircraftDbFile(const std::string& path);
    // Saves the aircraft table to its file; false when there is none or the
    // write failed (logged).
    bool saveAircraftDb();

    Targets allTargets() const;
    // Targets last updated later than t.
    Targets allTargetsSince(unsigned long long t);
    // Targets with t1 < last update <= t2.
    Targets allTargetsSince(unsigned long long t1, unsigned long long t2);
    // Removes the target of the address when its track number matches.
    std::shared_ptr<ADSBTarget> killTarget(const unsigned int& trackId,
                                           const unsigned int& icaoAddr);
    // Removes every target last updated at or before t.
    Targets killTargets(unsigned long long t);

private:
    static constexpr unsigned kLowestTrackId = 1;
    static constexpr unsigned kHighestTrackId = 4095;

    using Time = unsigned long long;

    bool acceptsReply(const ModeSMessage& message) const;
    // The handlers behind procDFMsg and the format entries, on the message itself.
    std::shared_ptr<ADSBTarget> dispatch(const DFMessage& message);
    std::shared_ptr<ADSBTarget> procDF11(const DF11Message& message);
    std::shared_ptr<ADSBTarget> procDF17(const DF17Message& message);
    template <typename Reply, typename Apply>
    std::shared_ptr<ADSBTarget> applyReply(const Reply& message, Apply apply);
    template <typename Reply>
    std::shared_ptr<ADSBTarget> applyAcasReply(const Reply& message);
    template <typename Reply>
    std::shared_ptr<ADSBTarget> applyAltitudeReply(const Reply& message);
    template <typename Reply>
    std::shared_ptr<ADSBTarget> applyIdentityReply(const Reply& message);
    // The target of an address through the index, else the table; null when none.
    const std::shared_ptr<ADSBTarget>* lookUp(unsigned int icaoAddr);
    void index(unsigned int icaoAddr, const std::shared_ptr<ADSBTarget>* target);
    void forgetIndex();
    unsigned takeTrackId();
    void releaseTrackId(unsigned id);
    void removed(const std::shared_ptr<ADSBTarget>& target);
    void applyFlightStatus(ADSBTarget& target, unsigned flightStatus, unsigned long long t);
    void applyAltitude(const std::shared_ptr<ADSBTarget>& target, const ModeSMessageFieldAC& ac,
                       unsigned long long t);

    unsigned int _mops0ConfirmCount = 20;
    ADSBDecoder _decoder;
    AircraftDB _aircraftDb;
    std::map<unsigned int, std::shared_ptr<ADSBTarget>> _targets;
    // Address to table entry, open-addressed and at most half full, in front of
    // the ordered table: a message finds its target in about one probe. Emptied
    // when targets go, filled again as their addresses come.
    struct IndexSlot
    {
        unsigned int address = 0;
        const std::shared_ptr<ADSBTarget>* target = nullptr;
    };
    std::vector<IndexSlot> _index;
    std::size_t _indexed = 0;
    unsigned int _nextTrackId = kLowestTrackId;
    bool _altitudeCheck = false;
    unsigned int _altitudeCheckSeconds = 4;
    unsigned int _altitudeCheckFeet = 150;
    // Which track numbers are held, so that the next free one is found without
    // walking the table; index 0 is unused.
    std::vector<bool> _trackIdInUse = std::vector<bool>(kHighestTrackId + 1, false);
    unsigned int _trackIdsInUse = 0;
};

} // namespace velmara::modes
