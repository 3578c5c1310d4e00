#pragma once

#include "stellbase_global.h"
#include "stellbase_records.h"

#include <QList>
#include <QMap>
#include <QString>

class QDataStream;
class QSqlDatabase;

namespace velmara::stellbase {

// Every dictionary reads and writes its own block of the data file.
// loadFromDataStream reads the whole block first and replaces the content only
// when the block was read completely; on a damaged block it returns false and
// the dictionary keeps what it held. loadFromSqlDb likewise replaces the content
// only after its query has delivered every row.

// Regions by code (exact, case-sensitive).
class STELLBASE_EXPORT RegionDictionary
{
public:
    RegionDictionary() = default;
    RegionDictionary(const RegionDictionary&) = delete;
    RegionDictionary& operator=(const RegionDictionary&) = delete;

    bool loadFromDataStream(QDataStream& in);
    bool saveToDataStream(QDataStream& out);
    bool loadFromSqlDb(const QSqlDatabase& db);
    // True when the dictionary holds at least one region.
    bool isInited() const { return !m_regions.isEmpty(); }
    // The region stored under code, or an invalid region.
    Region fromCode(const QString& code) const { return m_regions.value(code); }

private:
    friend class Stellbase;
    void swapContent(RegionDictionary& other) noexcept { m_regions.swap(other.m_regions); }

    QMap<QString, Region> m_regions;
};

// Countries by ISO two-letter code (exact, case-sensitive).
class STELLBASE_EXPORT CountryDictionary
{
public:
    CountryDictionary() = default;
    CountryDictionary(const CountryDictionary&) = delete;
    CountryDictionary& operator=(const CountryDictionary&) = delete;

    bool loadFromDataStream(QDataStream& in);
    bool saveToDataStream(QDataStream& out);
    bool loadFromSqlDb(const QSqlDatabase& db);
    bool isInited() const { return !m_countries.isEmpty(); }
    // The country stored under isoCode2, or an invalid country.
    Country fromCode(const QString& isoCode2) const { return m_countries.value(isoCode2); }

private:
    friend class Stellbase;
    void swapContent(CountryDictionary& other) noexcept { m_countries.swap(other.m_countries); }

    QMap<QString, Country> m_countries;
};

// The ICAO address allocation: a list of blocks searched in order.
class STELLBASE_EXPORT ICAOAddrDictionary
{
public:
    // countries is consulted only when loading from SQL.
    explicit ICAOAddrDictionary(const CountryDictionary& countries) : m_countries(countries) {}
    ICAOAddrDictionary(const ICAOAddrDictionary&) = delete;
    ICAOAddrDictionary& operator=(const ICAOAddrDictionary&) = delete;

    bool loadFromDataStream(QDataStream& in);
    bool saveToDataStream(QDataStream& out);
    bool loadFromSqlDb(const QSqlDatabase& db);
    bool isInited() const { return !m_blocks.isEmpty(); }
    // The country of the first block (in list order) that holds addr; an invalid
    // answer with address 0 when no block does.
    ICAOAddrInfo getICAOAddrInfo(const ICAOAddr& addr) const;

private:
    friend class Stellbase;
    void swapContent(ICAOAddrDictionary& other) noexcept { m_blocks.swap(other.m_blocks); }

    const CountryDictionary& m_countries;
    QList<ICAOAddrBlock> m_blocks;
};

// System Area Codes. Several areas may share a code; the one added last comes first.
class STELLBASE_EXPORT SACDictionary
{
public:
    // regions and countries are consulted only when loading from SQL.
    SACDictionary(const RegionDictionary& regions, const CountryDictionary& countries)
        : m_regions(regions), m_countries(countries)
    {
    }
    SACDictionary(const SACDictionary&) = delete;
    SACDictionary& operator=(const SACDictionary&) = delete;

    bool loadFromDataStream(QDataStream& in);
    bool saveToDataStream(QDataStream& out);
    bool loadFromSqlDb(const QSqlDatabase& db);
    bool isInited() const { return !m_areas.isEmpty(); }
    // Every area held under sac, newest first; empty for an unknown code.
    QList<SACInfo> getSACInfoList(unsigned int sac) const;
    // The first area of sac whose region equals region; invalid when there is none.
    SACInfo getSACInfo(Region region, unsigned int sac) const;

private:
    friend class Stellbase;
    void swapContent(SACDictionary& other) noexcept { m_areas.swap(other.m_areas); }

    const RegionDictionary& m_regions;
    const CountryDictionary& m_countries;
    // Each list holds the areas of one code in lookup order (newest first).
    QMap<unsigned int, QList<SACArea>> m_areas;
};

// Surveillance sensors, filed under SAC x 1000 + SIC. That key is not unique
// (SAC 1 / SIC 2 and SAC 0 / SIC 1002 share it), so lookups also compare the
// stored SAC and SIC.
class STELLBASE_EXPORT SensorDictionary
{
public:
    // countries is consulted only when loading from SQL.
    explicit SensorDictionary(const CountryDictionary& countries) : m_countries(countries) {}
    SensorDictionary(const SensorDictionary&) = delete;
    SensorDictionary& operator=(const SensorDictionary&) = delete;

    bool loadFromDataStream(QDataStream& in);
    bool saveToDataStream(QDataStream& out);
    bool loadFromSqlDb(const QSqlDatabase& db);
    bool isInited() const { return !m_sensors.isEmpty(); }
    // Every sensor with exactly this SAC and SIC, newest first.
    QList<SensorInfo> getSensorInfoList(unsigned int sac, unsigned int sic) const;

    // The key under which a sensor is filed, in unsigned 32-bit arithmetic.
    static unsigned int sensorKey(unsigned int sac, unsigned int sic) { return sac * 1000u + sic; }

private:
    friend class Stellbase;
    void swapContent(SensorDictionary& other) noexcept { m_sensors.swap(other.m_sensors); }

    const CountryDictionary& m_countries;
    // Each list holds the sensors of one key in lookup order (newest first).
    QMap<unsigned int, QList<SensorRecord>> m_sensors;
};

// Aircraft by ICAO address.
class STELLBASE_EXPORT AircraftDictionary
{
public:
    AircraftDictionary() = default;
    AircraftDictionary(const AircraftDictionary&) = delete;
    AircraftDictionary& operator=(const AircraftDictionary&) = delete;

    bool loadFromDataStream(QDataStream& in);
    bool saveToDataStream(QDataStream& out);
    bool loadFromSqlDb(const QSqlDatabase& db);
    bool isInited() const { return !m_aircraft.isEmpty(); }
    // The aircraft stored under the address, as stored; invalid when unknown.
    Aircraft getAircraft(const ICAOAddr& addr) const { return getAircraft(addr.toUInt()); }
    Aircraft getAircraft(unsigned int addr) const { return m_aircraft.value(addr); }

private:
    friend class Stellbase;
    void swapContent(AircraftDictionary& other) noexcept { m_aircraft.swap(other.m_aircraft); }

    QMap<unsigned int, Aircraft> m_aircraft;
};

} // namespace velmara::stellbase
