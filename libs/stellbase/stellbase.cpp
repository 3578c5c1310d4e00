#include "stellbase.h"

#include "data_file.h"

#include <QAtomicInteger>
#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>

namespace velmara::stellbase {

Stellbase::Stellbase()
    : m_icaoAddrs(m_countries), m_sacs(m_regions, m_countries), m_sensors(m_countries)
{
}

QString Stellbase::version()
{
    return QStringLiteral(STELLBASE_VERSION);
}

QString Stellbase::build()
{
    return QStringLiteral(STELLBASE_BUILD);
}

QString Stellbase::copyright()
{
    return QStringLiteral("Copyright (C) 2026 Velmara. All rights reserved.");
}

QString Stellbase::contact()
{
    return QStringLiteral("https://www.velmara.example");
}

void Stellbase::swapContent(Stellbase& other) noexcept
{
    m_regions.swapContent(other.m_regions);
    m_countries.swapContent(other.m_countries);
    m_icaoAddrs.swapContent(other.m_icaoAddrs);
    m_sacs.swapContent(other.m_sacs);
    m_sensors.swapContent(other.m_sensors);
    m_aircraft.swapContent(other.m_aircraft);
}

// The six blocks are read into a fresh set of dictionaries; this one takes
// their content only when every block was read whole.
bool Stellbase::readPayload(const QByteArray& payload)
{
    QDataStream in(payload);
    Stellbase fresh;
    const bool ok =
        fresh.m_regions.loadFromDataStream(in) && fresh.m_countries.loadFromDataStream(in) &&
        fresh.m_icaoAddrs.loadFromDataStream(in) && fresh.m_sacs.loadFromDataStream(in) &&
        fresh.m_sensors.loadFromDataStream(in) && fresh.m_aircraft.loadFromDataStream(in);
    if (!ok || in.status() != QDataStream::Ok)
        return false;
    swapContent(fresh);
    return true;
}

bool Stellbase::loadFromDataFile(const QFileInfo& file)
{
    if (!file.exists() || !file.isReadable())
        return false;
    const QString path = file.canonicalFilePath();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Failed to open data file:" << path;
        return false;
    }
    const qint64 size = f.size();
    if (size > datafile::kMaxFileSize) {
        qDebug().noquote() << "Data file too large:" << path << size << "octets";
        return false;
    }
    // Exactly the size checked above, even if the file grows meanwhile.
    const QByteArray content = f.read(size);
    f.close();
    qDebug() << "Stellbase size:" << content.size();

    QByteArray payload;
    QString error;
    if (!datafile::unpack(content, payload, error)) {
        qDebug().noquote() << "Damaged data file:" << path << "-" << error;
        return false;
    }
    if (!readPayload(payload)) {
        qDebug().noquote() << "Damaged data file:" << path << "- a block is cut short or corrupt";
        return false;
    }
    return true;
}

bool Stellbase::saveToDataFile(const QFileInfo& file)
{
    QByteArray payload;
    {
        QBuffer buffer(&payload);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        const bool ok = m_regions.saveToDataStream(out) && m_countries.saveToDataStream(out) &&
                        m_icaoAddrs.saveToDataStream(out) && m_sacs.saveToDataStream(out) &&
                        m_sensors.saveToDataStream(out) && m_aircraft.saveToDataStream(out);
        if (!ok) {
            qDebug() << "Failed to serialise the reference data";
            return false;
        }
    }
    if (payload.size() > datafile::kMaxPayload) {
        qDebug() << "Reference data too large for a data file:" << payload.size() << "octets";
        return false;
    }
    const QByteArray packed = datafile::pack(payload);
    if (packed.isEmpty()) {
        qDebug() << "Failed to compress the reference data";
        return false;
    }

    // Written beside the target and renamed over it, so a failed save never
    // leaves a half-written file behind.
    QSaveFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(packed) != packed.size()) {
        qDebug().noquote() << "Failed to write data file:" << f.fileName() << f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        qDebug().noquote() << "Failed to write data file:" << f.fileName() << f.errorString();
        return false;
    }
    return true;
}

bool Stellbase::loadFromSQLite(const QFileInfo& file)
{
    const QString path = file.absoluteFilePath();
    // The driver would create an empty database for a missing path.
    if (!file.exists() || !file.isFile()) {
        qDebug().noquote() << "Failed to open database:" << path << "- no such file";
        return false;
    }

    // A connection of our own, so that the caller's connections, the default one
    // included, are left alone.
    static QAtomicInteger<quint64> serial;
    const QString name = QStringLiteral("velmara.stellbase.%1").arg(serial.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qDebug().noquote() << "Failed to open database:" << path;
        else
            ok = loadFromSqlDb(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool Stellbase::loadFromSqlDb(const QSqlDatabase& db)
{
    if (!db.isOpen()) {
        qDebug() << "Database is not open";
        return false;
    }
    // Later dictionaries look their regions and countries up in the fresh ones.
    Stellbase fresh;
    if (!fresh.m_regions.loadFromSqlDb(db) || !fresh.m_countries.loadFromSqlDb(db) ||
        !fresh.m_icaoAddrs.loadFromSqlDb(db) || !fresh.m_sacs.loadFromSqlDb(db) ||
        !fresh.m_sensors.loadFromSqlDb(db) || !fresh.m_aircraft.loadFromSqlDb(db))
        return false;
    swapContent(fresh);
    return true;
}

} // namespace velmara::stellbase
