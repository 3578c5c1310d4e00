// Builds the reference data file that the display terminal reads from two
// text sources: the 24-bit address blocks of each state (CSV: first and last
// address in hexadecimal, the ISO 3166-1 two-letter code, the state's name)
// and the countries of ISO 3166-1 (the JSON file of Debian's iso-codes). Both
// go into an SQLite database in memory, which the library then loads through
// its own SQL loader and writes as a data file; the file is read back and
// every block checked before the tool reports success.
//
//   stellbase_make_data blocks.csv iso_3166-1.json stellbase.dat

#include "stellbase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using velmara::stellbase::ICAOAddr;
using velmara::stellbase::Stellbase;

namespace {

constexpr unsigned int kLastAddress = 0xFFFFFF;

struct Country
{
    QString code2;
    QString code3;
    QString name;
    QString fullName;
};

struct Block
{
    unsigned int first = 0;
    unsigned int last = 0;
    QString code;
};

void fail(const QString& text)
{
    std::fprintf(stderr, "stellbase_make_data: %s\n", qPrintable(text));
}

bool readCountries(const QString& path, std::map<QString, Country>& countries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        fail(QStringLiteral("%1: %2").arg(path, error.errorString()));
        return false;
    }
    for (const QJsonValue& value : document.object().value(QLatin1String("3166-1")).toArray()) {
        const QJsonObject entry = value.toObject();
        Country c;
        c.code2 = entry.value(QLatin1String("alpha_2")).toString();
        c.code3 = entry.value(QLatin1String("alpha_3")).toString();
        c.name = entry.value(QLatin1String("name")).toString();
        c.fullName = entry.value(QLatin1String("official_name")).toString(c.name);
        if (c.code2.size() == 2 && c.code3.size() == 3 && !c.name.isEmpty())
            countries[c.code2] = c;
    }
    if (countries.empty()) {
        fail(QStringLiteral("%1 lists no countries").arg(path));
        return false;
    }
    return true;
}

bool parseAddress(const QString& text, unsigned int& address)
{
    bool ok = false;
    address = text.trimmed().toUInt(&ok, 16);
    return ok && text.trimmed().size() == 6;
}

// One block per line after the header; every line must be whole, name a known
// country and overlap no other block, since a lookup takes the first block
// that holds an address and the loader orders them by address alone.
bool readBlocks(const QString& path, const std::map<QString, Country>& countries,
                std::vector<Block>& blocks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    QTextStream in(&file);
    int lineNumber = 1;
    in.readLine();
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        Block b;
        if (fields.size() < 3 || !parseAddress(fields[0], b.first) ||
            !parseAddress(fields[1], b.last) || b.first > b.last) {
            fail(QStringLiteral("%1:%2: expected first,last,code,...").arg(path).arg(lineNumber));
            return false;
        }
        b.code = fields[2].trimmed();
        if (countries.find(b.code) == countries.end()) {
            fail(QStringLiteral("%1:%2: unknown country code \"%3\"")
                     .arg(path)
                     .arg(lineNumber)
                     .arg(b.code));
            return false;
        }
        blocks.push_back(b);
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const Block& a, const Block& b) { return a.first < b.first; });
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].first <= blocks[i - 1].last) {
            fail(QStringLiteral("%1: the blocks of %2 and %3 overlap")
                     .arg(path, blocks[i - 1].code, blocks[i].code));
            return false;
        }
    }
    if (blocks.empty()) {
        fail(QStringLiteral("%1 lists no blocks").arg(path));
        return false;
    }
    return true;
}

bool exec(QSqlQuery& query, const QString& text)
{
    if (query.exec(text))
        return true;
    fail(query.lastError().text());
    return false;
}

// The relations the library's loader reads; those this tool has no data for
// stay empty.
bool createSchema(QSqlDatabase& db)
{
    QSqlQuery query(db);
    for (const char* statement : {
             "CREATE TABLE region (code TEXT, name TEXT)",
             "CREATE TABLE country_view (iso_code_2 TEXT, iso_code_3 TEXT, name TEXT, "
             "full_name TEXT, chinese_name TEXT)",
             "CREATE TABLE icao_addr_country_view (addr INTEGER, mask INTEGER, iso_code_2 TEXT)",
             "CREATE TABLE sac_view (sac_code INTEGER, region_code TEXT, country_code TEXT)",
             "CREATE TABLE sensor_view (name TEXT, type TEXT, sac INTEGER, sic INTEGER, "
             "country_code TEXT, manufacturer TEXT, model TEXT, description TEXT)",
             "CREATE TABLE aircraft (icao_addr INTEGER, registration TEXT, aircraft_type TEXT, "
             "aircraft_type_description TEXT, operator TEXT)",
         }) {
        if (!exec(query, QString::fromLatin1(statement)))
            return false;
    }
    return true;
}

bool insertCountries(QSqlDatabase& db, const std::map<QString, Country>& countries)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO country_view VALUES (?, ?, ?, ?, '')"))) {
        fail(query.lastError().text());
        return false;
    }
    for (const auto& [code, c] : countries) {
        query.addBindValue(c.code2);
        query.addBindValue(c.code3);
        query.addBindValue(c.name);
        query.addBindValue(c.fullName);
        if (!query.exec()) {
            fail(query.lastError().text());
            return false;
        }
    }
    return true;
}

// The dictionary matches an address against a prefix under a mask, so a
// block from first to last becomes the fewest aligned power-of-two runs that
// cover it exactly.
bool insertBlocks(QSqlDatabase& db, const std::vector<Block>& blocks)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO icao_addr_country_view VALUES (?, ?, ?)"))) {
        fail(query.lastError().text());
        return false;
    }
    for (const Block& b : blocks) {
        quint64 start = b.first;
        while (start <= b.last) {
            quint64 size = 1;
            while ((start & (size * 2 - 1)) == 0 && start + size * 2 - 1 <= b.last)
                size *= 2;
            query.addBindValue(qlonglong(start));
            query.addBindValue(qlonglong(~quint32(size - 1)));
            query.addBindValue(b.code);
            if (!query.exec()) {
                fail(query.lastError().text());
                return false;
            }
            start += size;
        }
    }
    return true;
}

// Every block's first and last address, read back from the written file,
// resolve to the block's country.
bool verify(const QString& path, const std::vector<Block>& blocks)
{
    Stellbase check;
    if (!check.loadFromDataFile(QFileInfo(path))) {
        fail(QStringLiteral("cannot read back %1").arg(path));
        return false;
    }
    for (const Block& b : blocks) {
        for (const unsigned int address : {b.first, b.last}) {
            const auto info = check.getICAOAddrDict().getICAOAddrInfo(ICAOAddr(address));
            if (!info.isValid() || info.country().isoCode2() != b.code) {
                fail(QStringLiteral("address %1 does not resolve to %2")
                         .arg(address, 6, 16, QLatin1Char('0'))
                         .arg(b.code));
                return false;
            }
        }
    }
    return true;
}

bool build(const QString& blocksPath, const QString& countriesPath, const QString& outPath)
{
    std::map<QString, Country> countries;
    std::vector<Block> blocks;
    if (!readCountries(countriesPath, countries) || !readBlocks(blocksPath, countries, blocks))
        return false;

    bool ok = false;
    const QString connection = QStringLiteral("stellbase_make_data");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            fail(db.lastError().text());
        } else if (createSchema(db) && insertCountries(db, countries) && insertBlocks(db, blocks)) {
            Stellbase reference;
            if (!reference.loadFromSqlDb(db))
                fail(QStringLiteral("the library did not load the database"));
            else if (!reference.saveToDataFile(QFileInfo(outPath)))
                fail(QStringLiteral("cannot write %1").arg(outPath));
            else
                ok = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok)
        return false;
    if (!verify(outPath, blocks)) {
        QFile::remove(outPath); // a build must not take it for done
        return false;
    }
    std::printf("%s: %zu countries, %zu address blocks\n", qPrintable(outPath), countries.size(),
                blocks.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The loader narrates on the debug output; a build wants only the result.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s blocks.csv iso_3166-1.json stellbase.dat\n", argv[0]);
        return 2;
    }
    return build(args[1], args[2], args[3]) ? 0 : 1;
}
