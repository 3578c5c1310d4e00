#pragma once

#include "stellbase_dictionaries.h"
#include "stellbase_global.h"
#include "stellbase_records.h"

#include <QString>

class QFileInfo;
class QSqlDatabase;

namespace velmara::stellbase {

// The aviation reference database: six dictionaries loaded together from the
// compressed data file or from an SQL database. A load either replaces all six
// or, when anything goes wrong, leaves all six as they were.
class STELLBASE_EXPORT Stellbase
{
public:
    Stellbase();
    Stellbase(const Stellbase&) = delete;
    Stellbase& operator=(const Stellbase&) = delete;

    // Loads the six dictionaries from a data file. False, with a diagnostic on the
    // debug output, for a missing, unreadable, damaged or oversized file.
    bool loadFromDataFile(const QFileInfo& file);
    // Writes the six dictionaries as a data file, replacing it atomically.
    // False when the file could not be written completely.
    bool saveToDataFile(const QFileInfo& file);
    // Loads the six dictionaries from an existing SQLite file, opened read-only.
    bool loadFromSQLite(const QFileInfo& file);
    // Loads the six dictionaries from an open database.
    bool loadFromSqlDb(const QSqlDatabase& db);

    RegionDictionary& getRegionDict() { return m_regions; }
    CountryDictionary& getCountryDict() { return m_countries; }
    ICAOAddrDictionary& getICAOAddrDict() { return m_icaoAddrs; }
    SACDictionary& getSACDict() { return m_sacs; }
    SensorDictionary& getSensorDict() { return m_sensors; }
    AircraftDictionary& getAircraftDict() { return m_aircraft; }

    // Library version "major.minor.patch".
    static QString version();
    // Source revision the library was built from, seven hexadecimal digits.
    static QString build();
    static QString copyright();
    static QString contact();

private:
    void swapContent(Stellbase& other) noexcept;
    bool readPayload(const QByteArray& payload);

    // Member order matters: the later dictionaries refer to the first two.
    RegionDictionary m_regions;
    CountryDictionary m_countries;
    ICAOAddrDictionary m_icaoAddrs;
    SACDictionary m_sacs;
    SensorDictionary m_sensors;
    AircraftDictionary m_aircraft;
};

} // namespace velmara::stellbase
