#pragma once

#include "stellbase_global.h"

#include <QString>

namespace velmara::stellbase {

// A country. Default-constructed it is invalid with null texts.
class STELLBASE_EXPORT Country
{
public:
    Country() = default;
    // A country with the given validity and texts, stored as given.
    Country(bool valid, const QString& isoCode2, const QString& isoCode3, const QString& name,
            const QString& fullName, const QString& chineseName);

    bool isValid() const { return m_valid; }
    // ISO 3166 two-letter code, upper case.
    QString isoCode2() const { return m_isoCode2; }
    // ISO 3166 three-letter code, upper case.
    QString isoCode3() const { return m_isoCode3; }
    QString name() const { return m_name; }
    QString fullName() const { return m_fullName; }
    QString chineseName() const { return m_chineseName; }

private:
    bool m_valid = false;
    QString m_isoCode2;
    QString m_isoCode3;
    QString m_name;
    QString m_fullName;
    QString m_chineseName;
};

// A world region. Default-constructed it is invalid with null texts.
class STELLBASE_EXPORT Region
{
public:
    Region() = default;
    Region(bool valid, const QString& code, const QString& name);

    QString code() const { return m_code; }
    QString name() const { return m_name; }

    // Two valid regions are equal when their codes are; two invalid regions are equal;
    // a valid and an invalid region never are. Names are not compared.
    bool operator==(const Region& other) const;
    bool operator!=(const Region& other) const { return !(*this == other); }

private:
    friend class RegionAccess;
    bool m_valid = false;
    QString m_code;
    QString m_name;
};

// A 24-bit ICAO aircraft address. Bits above bit 23 are kept as given, never masked.
class STELLBASE_EXPORT ICAOAddr
{
public:
    ICAOAddr() = default;
    ICAOAddr(unsigned int value) : m_value(value) {}
    // Three octets, most significant first, as they appear in a Mode S frame.
    explicit ICAOAddr(const unsigned char* octets);

    unsigned int toUInt() const { return m_value; }
    // Upper-case hexadecimal, zero-padded to at least six digits.
    QString toHexStr() const;
    void set(unsigned int value) { m_value = value; }

private:
    unsigned int m_value = 0;
};

// One block of the ICAO address allocation: an address belongs to it when
// (address AND mask) equals addr.
struct ICAOAddrBlock
{
    unsigned int addr = 0;
    unsigned int mask = 0;
    Country country;
};

// The answer of an address lookup.
class STELLBASE_EXPORT ICAOAddrInfo
{
public:
    ICAOAddrInfo() = default;
    ICAOAddrInfo(const ICAOAddr& addr, const Country& country);

    bool isValid() const { return m_valid; }
    // The address that was looked up (0 for a miss).
    ICAOAddr icaoAddr() const { return m_icaoAddr; }
    // The country of the matching block; may be invalid even when the answer is valid.
    Country country() const { return m_country; }

private:
    bool m_valid = false;
    ICAOAddr m_icaoAddr;
    Country m_country;
};

// A System Area Code area as held by the SAC dictionary.
struct SACArea
{
    Region region;
    unsigned int sac = 0;
    Country country;
};

// The answer of a SAC lookup.
class STELLBASE_EXPORT SACInfo
{
public:
    SACInfo() = default;
    explicit SACInfo(const SACArea& area);

    bool isValid() const { return m_valid; }
    Region region() const { return m_region; }
    unsigned int sac() const { return m_sac; }
    Country country() const { return m_country; }

private:
    bool m_valid = false;
    Region m_region;
    unsigned int m_sac = 0;
    Country m_country;
};

// A surveillance sensor as held by the sensor dictionary.
struct SensorRecord
{
    QString name;
    QString type;
    unsigned int sac = 0;
    unsigned int sic = 0;
    Country country;
    QString manufacturer;
    QString model;
    QString description;
};

// The answer of a sensor lookup (unrelated to the display terminal's sensor model).
class STELLBASE_EXPORT SensorInfo
{
public:
    SensorInfo() = default;
    explicit SensorInfo(const SensorRecord& record);

    bool isValid() const { return m_valid; }
    QString name() const { return m_record.name; }
    QString type() const { return m_record.type; }
    unsigned int sac() const { return m_record.sac; }
    unsigned int sic() const { return m_record.sic; }
    Country country() const { return m_record.country; }
    QString manufacturer() const { return m_record.manufacturer; }
    QString model() const { return m_record.model; }
    QString description() const { return m_record.description; }

private:
    bool m_valid = false;
    SensorRecord m_record;
};

// What is known of one aircraft. Default-constructed it is invalid.
class STELLBASE_EXPORT Aircraft
{
public:
    Aircraft() = default;
    Aircraft(bool valid, unsigned int icaoAddr, const QString& registration, const QString& acType,
             const QString& acTypeDescription, const QString& operatorName);

    bool isValid() const { return m_valid; }
    unsigned int icaoAddr() const { return m_icaoAddr; }
    // Registration mark, upper case.
    QString registration() const { return m_registration; }
    QString acType() const { return m_acType; }
    QString acTypeDescription() const { return m_acTypeDescription; }
    QString operatorName() const { return m_operatorName; }

private:
    bool m_valid = false;
    unsigned int m_icaoAddr = 0;
    QString m_registration;
    QString m_acType;
    QString m_acTypeDescription;
    QString m_operatorName;
};

} // namespace velmara::stellbase
