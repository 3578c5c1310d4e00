#include "stellbase_records.h"

namespace velmara::stellbase {

Country::Country(bool valid, const QString& isoCode2, const QString& isoCode3, const QString& name,
                 const QString& fullName, const QString& chineseName)
    : m_valid(valid), m_isoCode2(isoCode2), m_isoCode3(isoCode3), m_name(name),
      m_fullName(fullName), m_chineseName(chineseName)
{
}

Region::Region(bool valid, const QString& code, const QString& name)
    : m_valid(valid), m_code(code), m_name(name)
{
}

bool Region::operator==(const Region& other) const
{
    if (m_valid != other.m_valid)
        return false;
    return !m_valid || m_code == other.m_code;
}

ICAOAddr::ICAOAddr(const unsigned char* octets)
    : m_value((unsigned int)(octets[0]) << 16 | (unsigned int)(octets[1]) << 8 | octets[2])
{
}

QString ICAOAddr::toHexStr() const
{
    return QString::number(m_value, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

ICAOAddrInfo::ICAOAddrInfo(const ICAOAddr& addr, const Country& country)
    : m_valid(true), m_icaoAddr(addr), m_country(country)
{
}

SACInfo::SACInfo(const SACArea& area)
    : m_valid(true), m_region(area.region), m_sac(area.sac), m_country(area.country)
{
}

SensorInfo::SensorInfo(const SensorRecord& record) : m_valid(true), m_record(record) {}

Aircraft::Aircraft(bool valid, unsigned int icaoAddr, const QString& registration,
                   const QString& acType, const QString& acTypeDescription,
                   const QString& operatorName)
    : m_valid(valid), m_icaoAddr(icaoAddr), m_registration(registration), m_acType(acType),
      m_acTypeDescription(acTypeDescription), m_operatorName(operatorName)
{
}

} // namespace velmara::stellbase
