#pragma once

#include "adsbmessage.h"

#include <map>
#include <memory>
#include <string>

namespace velmara::modes {

class ADSBTarget;

// What is remembered of one aircraft between its visits: the ADS-B version it
// transmits and its airline designator.
class WENDREL_EXPORT Aircraft
{
public:
    explicit Aircraft(const unsigned int& icaoAddr) : _icaoAddr(icaoAddr) {}
    unsigned int icaoAddr() const { return _icaoAddr; }
    // Six upper-case hexadecimal digits.
    std::string icaoAddrString() const;
    MOPSVersion mopsVersion() const { return _mopsVersion; }
    void setMopsVersion(const MOPSVersion& version) { _mopsVersion = version; }
    std::string airline() const { return _airline; }
    void setAirline(const std::string& airline) { _airline = airline; }

private:
    unsigned int _icaoAddr;
    MOPSVersion _mopsVersion = MOPSVersionUnknown;
    std::string _airline;
};

// The aircraft MOPS-version table, kept in a CSV file with the columns
// "icao_addr", "mops_version" and "airline".
class WENDREL_EXPORT AircraftDB
{
public:
    AircraftDB() = default;

    std::shared_ptr<Aircraft> findAircraft(const unsigned int& icaoAddr) const;
    // The entry of the address, created when missing.
    std::shared_ptr<Aircraft> createAircraft(const unsigned int& icaoAddr);
    // Puts the aircraft (not null) under its own address.
    void updateAircraft(const std::shared_ptr<Aircraft>& aircraft);
    // Takes over a target's confirmed MOPS version and the airline of its callsign.
    void updateAircraft(const std::shared_ptr<const ADSBTarget>& target);

    // Adds the rows of a CSV file; bad rows are skipped with a log line. False
    // for an empty path; throws std::ios_base::failure when the file cannot be read.
    bool load(const std::string& path);
    // Writes the table (through a temporary file, renamed into place). False for
    // an empty path; throws std::ios_base::failure when the file cannot be written.
    bool save(const std::string& path);
    // Saves to the file of the last load or save; false when there is none.
    bool save();

    std::size_t size() const { return _aircraft.size(); }
    const std::string& filePath() const { return _filePath; }

private:
    std::map<unsigned int, std::shared_ptr<Aircraft>> _aircraft;
    std::string _filePath;
};

} // namespace velmara::modes
