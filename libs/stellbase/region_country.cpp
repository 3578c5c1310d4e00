#include "sql_io.h"
#include "stellbase_dictionaries.h"
#include "stream_io.h"

#include <QDebug>
#include <QSqlDatabase>

namespace velmara::stellbase {

// Block 1: count, then per region its code (the map key) and the region record.
bool RegionDictionary::loadFromDataStream(QDataStream& in)
{
    QMap<QString, Region> regions;
    quint64 count = 0;
    if (!io::readCount(in, count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        QString key;
        Region region;
        if (!io::readString(in, key) || !io::readRegion(in, region))
            return false;
        regions.insert(key, region);
    }
    m_regions.swap(regions);
    return true;
}

bool RegionDictionary::saveToDataStream(QDataStream& out)
{
    io::writeCount(out, m_regions.size());
    for (auto it = m_regions.cbegin(); it != m_regions.cend(); ++it) {
        io::writeString(out, it.key());
        io::writeRegion(out, it.value());
    }
    return out.status() == QDataStream::Ok;
}

bool RegionDictionary::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!sql::run(query, "SELECT code, name FROM region"))
        return false;
    qDebug() << "Loading region ...";
    QMap<QString, Region> regions;
    while (query.next()) {
        const QString code = query.value(0).toString().toUpper();
        regions.insert(code, Region(true, code, query.value(1).toString()));
    }
    if (!sql::finished(query))
        return false;
    m_regions.swap(regions);
    qDebug().noquote() << m_regions.size() << "regions loaded.";
    return true;
}

// Block 2: count, then per country its two-letter code (the map key) and the record.
bool CountryDictionary::loadFromDataStream(QDataStream& in)
{
    QMap<QString, Country> countries;
    quint64 count = 0;
    if (!io::readCount(in, count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        QString key;
        Country country;
        if (!io::readString(in, key) || !io::readCountry(in, country))
            return false;
        countries.insert(key, country);
    }
    m_countries.swap(countries);
    return true;
}

bool CountryDictionary::saveToDataStream(QDataStream& out)
{
    io::writeCount(out, m_countries.size());
    for (auto it = m_countries.cbegin(); it != m_countries.cend(); ++it) {
        io::writeString(out, it.key());
        io::writeCountry(out, it.value());
    }
    return out.status() == QDataStream::Ok;
}

bool CountryDictionary::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!sql::run(query,
                  "SELECT iso_code_2, iso_code_3, name, full_name, chinese_name FROM country_view"))
        return false;
    qDebug() << "Loading country ...";
    QMap<QString, Country> countries;
    while (query.next()) {
        const QString code2 = query.value(0).toString().toUpper();
        countries.insert(code2, Country(true, code2, query.value(1).toString().toUpper(),
                                        query.value(2).toString(), query.value(3).toString(),
                                        query.value(4).toString()));
    }
    if (!sql::finished(query))
        return false;
    m_countries.swap(countries);
    qDebug().noquote() << m_countries.size() << "countries loaded.";
    return true;
}

} // namespace velmara::stellbase
