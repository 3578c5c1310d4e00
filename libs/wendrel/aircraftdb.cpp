/*
 * Keeps a table of shared aircraft records keyed by address and moves it to and from a CSV file.
 * Records come from loaded rows or from live targets, and both paths go through createAircraft, so
 * an address already present is changed in place. Loading and saving both record the path that the
 * argument-free save later uses. There is no locking here, so callers must serialise access.
 */
#include "aircraftdb.h"
#include "adsbtarget.h"
#include "csv_p.h"
#include "wendrel.h"

#include <cstdio>
#include <stdexcept>

namespace velmara::modes {

namespace {

const char* const kTag = "AircraftDB";

// Zero-pads to six digits, so 0x4CA gives "0004CA".
std::string address6(unsigned int address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%6.6X", address);
    return std::string(text).substr(0, 6);
}

bool isUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::string Aircraft::icaoAddrString() const
{
    return address6(_icaoAddr);
}

std::shared_ptr<Aircraft> AircraftDB::findAircraft(const unsigned int& icaoAddr) const
{
    const auto it = _aircraft.find(icaoAddr);
    return it != _aircraft.end() ? it->second : nullptr;
}

std::shared_ptr<Aircraft> AircraftDB::createAircraft(const unsigned int& icaoAddr)
{
    // operator[] inserts a null pointer for a new address, which the check below then fills.
    auto& entry = _aircraft[icaoAddr];
    if (!entry)
        entry = std::make_shared<Aircraft>(icaoAddr);
    return entry;
}

void AircraftDB::updateAircraft(const std::shared_ptr<Aircraft>& aircraft)
{
    // Replaces the stored pointer; holders of an earlier record for this address keep the old
    // object.
    if (aircraft)
        _aircraft[aircraft->icaoAddr()] = aircraft;
}

void AircraftDB::updateAircraft(const std::shared_ptr<const ADSBTarget>& target)
{
    // An assumed version must not be stored, or it would later pass for a confirmed one.
    if (!target || target->icaoAddr() == 0 || target->mopsVersionAssumed())
        return;
    auto aircraft = createAircraft(target->icaoAddr());
    aircraft->setMopsVersion(target->mopsVersion());
    // An airline flight's callsign starts with the three-letter ICAO designator.
    const std::string callsign = target->callsign();
    // "DLH4AB" yields "DLH", while "N123AB" fails at its second character and leaves the stored
    // airline as it was.
    if (callsign.size() >= 4 && isUpperLetter(callsign[0]) && isUpperLetter(callsign[1]) &&
        isUpperLetter(callsign[2]))
        aircraft->setAirline(callsign.substr(0, 3));
}

bool AircraftDB::load(const std::string& path)
{
    if (path.empty())
        return false;
    // Set before reading, so the path is kept even if the read throws.
    _filePath = path;
    const auto table = detail::CsvTable::read(path);
    const auto rows = static_cast<unsigned>(table.rowCount());
    Log::log(Log::Debug, kTag, "Loading %u rows from file: %s", rows, path.c_str());
    for (unsigned row = 0; row < rows; ++row) {
        const unsigned number = row + 1;
        unsigned int address = 0;
        MOPSVersion version = MOPSVersionUnknown;
        std::string airline;
        try {
            // Parsed as hexadecimal: "4CA1FA" becomes 0x4CA1FA. Text that is not a number throws
            // and costs just this row.
            address =
                static_cast<unsigned int>(std::stoi(table.cell(row, "icao_addr"), nullptr, 16));
            const int v = std::stoi(table.cell(row, "mops_version"));
            // A 3 becomes MOPSVersionUnknown here and the row is skipped below.
            version = v >= 0 && v <= 2 ? static_cast<MOPSVersion>(v) : MOPSVersionUnknown;
            airline = table.cell(row, "airline");
        } catch (const std::out_of_range& e) {
            Log::log(Log::Warning, kTag, "Execpeption as row %u: %s.", number, e.what());
            continue;
        } catch (...) {
            Log::log(Log::Warning, kTag, "Execpeption as row %u.", number);
            continue;
        }
        if (address == 0) {
            Log::log(Log::Warning, kTag, "Read invalid ICAO address at row %u, skip.", number);
        } else if (version == MOPSVersionUnknown) {
            Log::log(Log::Warning, kTag, "Read unsupported MOPS version at row %u, skip.", number);
        } else {
            // Rows merge into the table: for a repeated address the later row wins, and addresses
            // absent from the file stay.
            auto aircraft = createAircraft(address);
            aircraft->setMopsVersion(version);
            aircraft->setAirline(airline);
        }
    }
    return true;
}

bool AircraftDB::save(const std::string& path)
{
    if (path.empty())
        return false;
    _filePath = path;
    Log::log(Log::Debug, kTag, "Saving to file: %s", path.c_str());
    detail::CsvTable table({"icao_addr", "mops_version", "airline"});
    for (const auto& [address, aircraft] : _aircraft) {
        if (!aircraft) {
            Log::log(Log::Warning, kTag, "Found null aircraft, skip.");
        } else if (aircraft->mopsVersion() == MOPSVersionUnknown) {
            // load would reject such a row, so it is not written.
            Log::log(Log::Warning, kTag, "Found unsupported MOPS version, skip.");
        } else {
            table.addRow({aircraft->icaoAddrString(),
                          std::to_string(static_cast<unsigned>(aircraft->mopsVersion())),
                          aircraft->airline()});
        }
    }
    table.write(path);
    Log::log(Log::Debug, kTag, "Saved %u rows to file: %s", static_cast<unsigned>(table.rowCount()),
             path.c_str());
    return true;
}

bool AircraftDB::save()
{
    // The argument aliases _filePath, so the assignment inside save(path) is a harmless
    // self-assignment.
    return _filePath.empty() ? false : save(_filePath);
}

} // namespace velmara::modes
