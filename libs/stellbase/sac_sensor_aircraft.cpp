#include "sql_io.h"
#include "stellbase_dictionaries.h"
#include "stream_io.h"

#include <QDebug>
#include <QSqlDatabase>

namespace velmara::stellbase {

// Blocks 4 and 5 are multi-maps. Within one key the reader puts each entry in
// front of those it already holds, so the writer walks each key's entries from
// the last held to the first; a saved file then reads back in the same order.

QList<SACInfo> SACDictionary::getSACInfoList(unsigned int sac) const
{
    QList<SACInfo> result;
    const auto it = m_areas.constFind(sac);
    if (it == m_areas.cend())
        return result;
    for (const SACArea& area : *it)
        result.append(SACInfo(area));
    return result;
}

SACInfo SACDictionary::getSACInfo(Region region, unsigned int sac) const
{
    const auto it = m_areas.constFind(sac);
    if (it == m_areas.cend())
        return SACInfo();
    for (const SACArea& area : *it) {
        if (area.region == region)
            return SACInfo(area);
    }
    return SACInfo();
}

// Block 4: count, then per area the SAC (key), region record, SAC and country record.
bool SACDictionary::loadFromDataStream(QDataStream& in)
{
    QMap<unsigned int, QList<SACArea>> areas;
    quint64 count = 0;
    if (!io::readCount(in, count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        quint32 key = 0;
        SACArea area;
        if (!io::readU32(in, key) || !io::readRegion(in, area.region) ||
            !io::readU32(in, area.sac) || !io::readCountry(in, area.country))
            return false;
        areas[key].prepend(area);
    }
    m_areas.swap(areas);
    return true;
}

bool SACDictionary::saveToDataStream(QDataStream& out)
{
    qsizetype count = 0;
    for (const QList<SACArea>& list : std::as_const(m_areas))
        count += list.size();
    io::writeCount(out, count);
    for (auto it = m_areas.cbegin(); it != m_areas.cend(); ++it) {
        for (auto area = it->crbegin(); area != it->crend(); ++area) {
            io::writeU32(out, it.key());
            io::writeRegion(out, area->region);
            io::writeU32(out, area->sac);
            io::writeCountry(out, area->country);
        }
    }
    return out.status() == QDataStream::Ok;
}

bool SACDictionary::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!sql::run(query, "SELECT sac_code, region_code, country_code FROM sac_view"))
        return false;
    qDebug() << "Loading SAC area ...";
    QMap<unsigned int, QList<SACArea>> areas;
    qsizetype count = 0;
    while (query.next()) {
        SACArea area;
        if (!sql::toUInt32(query.value(0), area.sac)) {
            qDebug().noquote() << "Skipping SAC area with unreadable code:"
                               << query.value(0).toString() << query.value(1).toString()
                               << query.value(2).toString();
            continue;
        }
        area.region = m_regions.fromCode(query.value(1).toString().toUpper());
        area.country = m_countries.fromCode(query.value(2).toString().toUpper());
        areas[area.sac].prepend(area);
        ++count;
    }
    if (!sql::finished(query))
        return false;
    m_areas.swap(areas);
    qDebug().noquote() << count << "SAC areas loaded.";
    return true;
}

QList<SensorInfo> SensorDictionary::getSensorInfoList(unsigned int sac, unsigned int sic) const
{
    QList<SensorInfo> result;
    const auto it = m_sensors.constFind(sensorKey(sac, sic));
    if (it == m_sensors.cend())
        return result;
    for (const SensorRecord& sensor : *it) {
        if (sensor.sac == sac && sensor.sic == sic)
            result.append(SensorInfo(sensor));
    }
    return result;
}

// Block 5: count, then per sensor its key, name, type, SAC, SIC, country record,
// manufacturer, model and description.
bool SensorDictionary::loadFromDataStream(QDataStream& in)
{
    QMap<unsigned int, QList<SensorRecord>> sensors;
    quint64 count = 0;
    if (!io::readCount(in, count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        quint32 key = 0;
        SensorRecord s;
        if (!io::readU32(in, key) || !io::readString(in, s.name) || !io::readString(in, s.type) ||
            !io::readU32(in, s.sac) || !io::readU32(in, s.sic) || !io::readCountry(in, s.country) ||
            !io::readString(in, s.manufacturer) || !io::readString(in, s.model) ||
            !io::readString(in, s.description))
            return false;
        sensors[key].prepend(s);
    }
    m_sensors.swap(sensors);
    return true;
}

bool SensorDictionary::saveToDataStream(QDataStream& out)
{
    qsizetype count = 0;
    for (const QList<SensorRecord>& list : std::as_const(m_sensors))
        count += list.size();
    io::writeCount(out, count);
    for (auto it = m_sensors.cbegin(); it != m_sensors.cend(); ++it) {
        for (auto s = it->crbegin(); s != it->crend(); ++s) {
            io::writeU32(out, it.key());
            io::writeString(out, s->name);
            io::writeString(out, s->type);
            io::writeU32(out, s->sac);
            io::writeU32(out, s->sic);
            io::writeCountry(out, s->country);
            io::writeString(out, s->manufacturer);
            io::writeString(out, s->model);
            io::writeString(out, s->description);
        }
    }
    return out.status() == QDataStream::Ok;
}

bool SensorDictionary::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!sql::run(query, "SELECT name, type, sac, sic, country_code, manufacturer, model, "
                         "description FROM sensor_view"))
        return false;
    qDebug() << "Loading sensor ...";
    QMap<unsigned int, QList<SensorRecord>> sensors;
    qsizetype count = 0;
    while (query.next()) {
        SensorRecord s;
        s.name = query.value(0).toString();
        s.type = query.value(1).toString();
        if (!sql::toUInt32(query.value(2), s.sac) || !sql::toUInt32(query.value(3), s.sic)) {
            qDebug().noquote() << "Skipping sensor with unreadable SAC or SIC:" << s.name
                               << query.value(2).toString() << query.value(3).toString();
            continue;
        }
        s.country = m_countries.fromCode(query.value(4).toString().toUpper());
        s.manufacturer = query.value(5).toString();
        s.model = query.value(6).toString();
        s.description = query.value(7).toString();
        sensors[sensorKey(s.sac, s.sic)].prepend(s);
        ++count;
    }
    if (!sql::finished(query))
        return false;
    m_sensors.swap(sensors);
    qDebug().noquote() << count << "sensors loaded.";
    return true;
}

// Block 6: count, then per aircraft its address (the map key) and the aircraft record.
bool AircraftDictionary::loadFromDataStream(QDataStream& in)
{
    QMap<unsigned int, Aircraft> aircraft;
    quint64 count = 0;
    if (!io::readCount(in, count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        quint32 key = 0, addr = 0;
        bool valid = false;
        QString registration, acType, acTypeDescription, operatorName;
        if (!io::readU32(in, key) || !io::readBool(in, valid) || !io::readU32(in, addr) ||
            !io::readString(in, registration) || !io::readString(in, acType) ||
            !io::readString(in, acTypeDescription) || !io::readString(in, operatorName))
            return false;
        // Written files come in ascending order, which makes the end the right hint.
        aircraft.insert(
            aircraft.cend(), key,
            Aircraft(valid, addr, registration, acType, acTypeDescription, operatorName));
    }
    m_aircraft.swap(aircraft);
    return true;
}

bool AircraftDictionary::saveToDataStream(QDataStream& out)
{
    io::writeCount(out, m_aircraft.size());
    for (auto it = m_aircraft.cbegin(); it != m_aircraft.cend(); ++it) {
        const Aircraft& a = it.value();
        io::writeU32(out, it.key());
        io::writeBool(out, a.isValid());
        io::writeU32(out, a.icaoAddr());
        io::writeString(out, a.registration());
        io::writeString(out, a.acType());
        io::writeString(out, a.acTypeDescription());
        io::writeString(out, a.operatorName());
    }
    return out.status() == QDataStream::Ok;
}

bool AircraftDictionary::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!sql::run(query, "SELECT icao_addr, registration, aircraft_type, "
                         "aircraft_type_description, operator FROM aircraft"))
        return false;
    qDebug() << "Loading aircraft ...";
    QMap<unsigned int, Aircraft> aircraft;
    while (query.next()) {
        unsigned int addr = 0;
        if (!sql::toUInt32(query.value(0), addr)) {
            qDebug().noquote() << "Skipping aircraft with unreadable address:"
                               << query.value(0).toString() << query.value(1).toString();
            continue;
        }
        aircraft.insert(addr, Aircraft(true, addr, query.value(1).toString().toUpper(),
                                       query.value(2).toString(), query.value(3).toString(),
                                       query.value(4).toString()));
    }
    if (!sql::finished(query))
        return false;
    m_aircraft.swap(aircraft);
    qDebug().noquote() << m_aircraft.size() << "aircrafts loaded.";
    return true;
}

} // namespace velmara::stellbase
