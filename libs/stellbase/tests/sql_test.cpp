#include "support.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using namespace velmara::stellbase;
using namespace stellbase_test;

namespace {

// Collects what the library writes to the debug output while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        lines.clear();
        s_previous = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture() { qInstallMessageHandler(s_previous); }
    static QStringList lines;
    bool contains(const QString& text) const { return count(text) > 0; }
    int count(const QString& text) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        lines.append(text);
    }
    static QtMessageHandler s_previous;
};

QStringList DebugCapture::lines;
QtMessageHandler DebugCapture::s_previous = nullptr;

// Runs a script of statements separated by ";" (none of the texts holds one),
// with "--" comments to the end of a line.
bool runScript(QSqlDatabase& db, const QString& script)
{
    QString code;
    for (const QString& line : script.split(QLatin1Char('\n')))
        code += line.section(qs("--"), 0, 0) + QLatin1Char('\n');
    for (const QString& statement : code.split(QLatin1Char(';'))) {
        if (statement.trimmed().isEmpty())
            continue;
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << statement.toStdString();
            return false;
        }
    }
    return true;
}

// Builds the fixture database in dir, then applies extra statements.
QString makeDatabase(const QTemporaryDir& dir, const QString& extra = QString())
{
    const QString path = dir.filePath(qs("reference.sqlite"));
    const QString name = qs("fixture-writer");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qs("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            const QByteArray script =
                readFile(qs(ORVEX_TEST_SOURCE_DIR "/tests/data/reference.sql"));
            ok = !script.isEmpty() && runScript(db, QString::fromUtf8(script)) &&
                 runScript(db, extra);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok ? path : QString();
}

TEST(SqlLoad, LoadsAllSixDictionaries)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(dir);
    ASSERT_FALSE(path.isEmpty());
    Stellbase db;
    DebugCapture log;
    ASSERT_TRUE(db.loadFromSQLite(QFileInfo(path)));

    // Regions: codes upper-cased, a repeated code keeps the later row.
    EXPECT_EQ(db.getRegionDict().fromCode(qs("ASI")).name(), qs("Asia"));
    EXPECT_EQ(db.getRegionDict().fromCode(qs("EUR")).name(), qs("European Region"));
    EXPECT_TRUE(log.contains(qs("3 regions loaded.")));

    // Countries: both codes upper-cased, names as stored.
    const Country de = db.getCountryDict().fromCode(qs("DE"));
    EXPECT_TRUE(de.isValid());
    EXPECT_EQ(de.isoCode3(), qs("DEU"));
    EXPECT_EQ(de.chineseName(), qs("德国"));
    EXPECT_EQ(db.getCountryDict().fromCode(qs("CN")).isoCode3(), qs("CHN"));
    EXPECT_TRUE(log.contains(qs("8 countries loaded.")));

    // Address blocks in addr order, countries resolved through the upper-cased code.
    ICAOAddrDictionary& icao = db.getICAOAddrDict();
    EXPECT_EQ(icao.getICAOAddrInfo(0x780A1B).country().name(), qs("China"));
    EXPECT_EQ(icao.getICAOAddrInfo(0x3C6644).country().name(), qs("Germany"));
    EXPECT_EQ(icao.getICAOAddrInfo(0xA92BAF).country().name(), qs("United States"));
    EXPECT_FALSE(icao.getICAOAddrInfo(0xB00000).isValid());
    const ICAOAddrInfo unknown = icao.getICAOAddrInfo(0x760001);
    EXPECT_TRUE(unknown.isValid());
    EXPECT_FALSE(unknown.country().isValid());
    EXPECT_TRUE(log.contains(qs("9 ICAO addresses loaded.")));

    // SAC areas: the later row of a code comes first; regions and countries resolved.
    const QList<SACInfo> sac5 = db.getSACDict().getSACInfoList(5);
    ASSERT_EQ(sac5.size(), 2);
    EXPECT_EQ(sac5[0].country().isoCode2(), qs("CN"));
    EXPECT_EQ(sac5[0].region().name(), qs("Asia"));
    EXPECT_EQ(sac5[1].country().isoCode2(), qs("DE"));
    EXPECT_EQ(
        db.getSACDict().getSACInfo(db.getRegionDict().fromCode(qs("EUR")), 5).country().isoCode2(),
        qs("DE"));
    const QList<SACInfo> sac40 = db.getSACDict().getSACInfoList(40);
    ASSERT_EQ(sac40.size(), 1);
    EXPECT_TRUE(sac40[0].region() == Region());
    EXPECT_FALSE(sac40[0].country().isValid());
    EXPECT_TRUE(log.contains(qs("4 SAC areas loaded.")));

    // Sensors: newest first under one SAC/SIC, colliding keys kept apart.
    const QList<SensorInfo> beijing = db.getSensorDict().getSensorInfoList(1, 2);
    ASSERT_EQ(beijing.size(), 2);
    EXPECT_EQ(beijing[0].name(), qs("Beijing ADS-B standby"));
    EXPECT_EQ(beijing[1].country().isoCode3(), qs("CHN"));
    const QList<SensorInfo> collider = db.getSensorDict().getSensorInfoList(0, 1002);
    ASSERT_EQ(collider.size(), 1);
    EXPECT_EQ(collider[0].type(), qs("mlat"));
    EXPECT_EQ(db.getSensorDict().getSensorInfoList(20, 129).value(0).model(), qs("IRS-20MP"));
    EXPECT_TRUE(log.contains(qs("4 sensors loaded.")));

    // Aircraft: registration upper-cased, a repeated address keeps the later row.
    const Aircraft a = db.getAircraftDict().getAircraft(0x3C6644u);
    EXPECT_TRUE(a.isValid());
    EXPECT_EQ(a.registration(), qs("D-AIXB"));
    EXPECT_EQ(db.getAircraftDict().getAircraft(0x780A1Bu).operatorName(), qs("Air China"));
    EXPECT_TRUE(log.contains(qs("3 aircrafts loaded.")));
}

TEST(SqlLoad, DatabaseBecomesADataFileThatLoadsBackEqual)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(dir);
    ASSERT_FALSE(path.isEmpty());
    Stellbase fromSql;
    ASSERT_TRUE(fromSql.loadFromSQLite(QFileInfo(path)));
    const QString dat = dir.filePath(qs("stellbase.dat"));
    ASSERT_TRUE(fromSql.saveToDataFile(QFileInfo(dat)));

    Stellbase fromFile;
    ASSERT_TRUE(fromFile.loadFromDataFile(QFileInfo(dat)));
    EXPECT_EQ(contentOf(fromFile), contentOf(fromSql));
    EXPECT_EQ(fromFile.getICAOAddrDict().getICAOAddrInfo(0x4CC3FF).country().isoCode3(), qs("ISL"));
    EXPECT_EQ(fromFile.getSACDict().getSACInfoList(5).value(0).country().isoCode2(), qs("CN"));
    EXPECT_EQ(fromFile.getSensorDict().getSensorInfoList(1, 2).size(), 2);
}

TEST(SqlLoad, MissingFileIsRefusedAndNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(qs("absent.sqlite"));
    Stellbase db;
    DebugCapture log;
    EXPECT_FALSE(db.loadFromSQLite(QFileInfo(path)));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(log.contains(qs("Failed to open database: ") + path));
}

TEST(SqlLoad, UsesAPrivateConnectionAndRemovesIt)
{
    QTemporaryDir dir;
    const QString path = makeDatabase(dir);
    ASSERT_FALSE(path.isEmpty());
    // The caller's default connection, pointing elsewhere, must survive untouched.
    const QString other = dir.filePath(qs("other.sqlite"));
    {
        QSqlDatabase mine = QSqlDatabase::addDatabase(qs("QSQLITE"));
        mine.setDatabaseName(other);
        ASSERT_TRUE(mine.open());
    }
    const QStringList before = QSqlDatabase::connectionNames();
    Stellbase db;
    EXPECT_TRUE(db.loadFromSQLite(QFileInfo(path)));
    EXPECT_FALSE(db.loadFromSQLite(QFileInfo(dir.filePath(qs("absent.sqlite")))));
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    {
        QSqlDatabase mine = QSqlDatabase::database();
        EXPECT_TRUE(mine.isOpen());
        EXPECT_EQ(mine.databaseName(), other);
        mine.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

TEST(SqlLoad, ClosedDatabaseIsRefused)
{
    Stellbase db;
    DebugCapture log;
    {
        QSqlDatabase closed = QSqlDatabase::addDatabase(qs("QSQLITE"), qs("closed"));
        EXPECT_FALSE(db.loadFromSqlDb(closed));
        EXPECT_FALSE(db.getRegionDict().loadFromSqlDb(closed));
    }
    QSqlDatabase::removeDatabase(qs("closed"));
    EXPECT_TRUE(log.contains(qs("Database is not open")));
}

// Variants of the fixture database, each loaded over a facade that already holds
// the data of a data file.
struct Variant
{
    const char* what;
    const char* sql;
    bool loads;
    std::function<void(Stellbase&, const DebugCapture&)> check;
};

void PrintTo(const Variant& c, std::ostream* os)
{
    *os << c.what;
}

class SqlVariant : public ::testing::TestWithParam<Variant>
{
};

QByteArray previousPayload()
{
    Payload p;
    p.u32(1).str(qs("OLD")).region(true, qs("OLD"), qs("Old region"));
    p.u32(1).str(qs("XX")).country(qs("XX"), qs("XXX"), qs("Old country"));
    p.u32(1).u32(0).u32(0).country(qs("XX"), qs("XXX"), qs("Old country"));
    p.u32(1).u32(9).region(true, qs("OLD"), qs("Old region")).u32(9).noCountry();
    p.u32(1).u32(9001).str(qs("old")).str(qs("t")).u32(9).u32(1).noCountry();
    p.str({}).str({}).str({});
    p.u32(1).u32(1).octet(1).u32(1).str(qs("OLD")).str({}).str({}).str({});
    return p.bytes;
}

TEST_P(SqlVariant, LoadsOrKeepsThePreviousContent)
{
    const Variant& v = GetParam();
    QTemporaryDir dir;
    const QString path = makeDatabase(dir, qs(v.sql));
    ASSERT_FALSE(path.isEmpty());
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, previousPayload()));
    const QByteArray before = contentOf(db);
    DebugCapture log;
    EXPECT_EQ(db.loadFromSQLite(QFileInfo(path)), v.loads) << v.what;
    if (!v.loads) {
        EXPECT_EQ(contentOf(db), before) << v.what;
    }
    if (v.check)
        v.check(db, log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlVariant,
    ::testing::Values(
        Variant{"missing sensor view", "DROP VIEW sensor_view;", false,
                [](Stellbase&, const DebugCapture& log) {
                    EXPECT_TRUE(log.contains(qs("sensor_view")));
                }},
        Variant{"missing region table", "DROP TABLE region;", false, nullptr},
        Variant{
            "aircraft relation lacks a column",
            "DROP TABLE aircraft; CREATE TABLE aircraft (icao_addr INTEGER, registration TEXT);",
            false, nullptr},
        Variant{"fixture as it is", "", true, nullptr},
        Variant{"empty aircraft relation", "DELETE FROM aircraft;", true,
                [](Stellbase& db, const DebugCapture& log) {
                    EXPECT_FALSE(db.getAircraftDict().isInited());
                    EXPECT_TRUE(db.getICAOAddrDict().isInited());
                    EXPECT_TRUE(log.contains(qs("0 aircrafts loaded.")));
                }},
        // Read as 0, such rows would make a block that matches every aircraft.
        Variant{"hexadecimal text and NULL in addresses",
                "INSERT INTO icao_addr_block VALUES ('0x010000', 16711680, 2);"
                "INSERT INTO icao_addr_block VALUES ('AB0000', 'FF0000', 2);"
                "INSERT INTO icao_addr_block VALUES (0, NULL, 2);"
                "INSERT INTO icao_addr_block VALUES (-1, 16711680, 2);"
                "INSERT INTO aircraft VALUES ('ABCDEF', 'N1', '', '', '');",
                true,
                [](Stellbase& db, const DebugCapture& log) {
                    EXPECT_FALSE(db.getICAOAddrDict().getICAOAddrInfo(0x000001).isValid());
                    EXPECT_FALSE(db.getICAOAddrDict().getICAOAddrInfo(0xB00000).isValid());
                    EXPECT_EQ(db.getICAOAddrDict().getICAOAddrInfo(0x780000).country().name(),
                              qs("China"));
                    EXPECT_FALSE(db.getAircraftDict().getAircraft(0u).isValid());
                    EXPECT_TRUE(log.contains(qs("Skipping ICAO address block")));
                    EXPECT_TRUE(log.contains(qs("Skipping aircraft")));
                    EXPECT_TRUE(log.contains(qs("9 ICAO addresses loaded.")));
                }},
        // A mask of 0 sorts first and would claim every address for its country.
        Variant{"block with mask 0",
                "INSERT INTO icao_addr_block VALUES (0, 0, 2);"
                "INSERT INTO icao_addr_block VALUES (3407872, 0, 3);",
                true,
                [](Stellbase& db, const DebugCapture& log) {
                    EXPECT_EQ(db.getICAOAddrDict().getICAOAddrInfo(0x780A1B).country().name(),
                              qs("China"));
                    EXPECT_FALSE(db.getICAOAddrDict().getICAOAddrInfo(0x340001).isValid());
                    EXPECT_EQ(log.count(qs("Skipping ICAO address block")), 2);
                    EXPECT_TRUE(log.contains(qs("9 ICAO addresses loaded.")));
                }},
        // Read as 0, such codes would file the rows under SAC 0 or SIC 0 unnoticed.
        Variant{"SAC and SIC that do not convert",
                "INSERT INTO sac VALUES ('abc', 'EUR', 3), (NULL, 'EUR', 3), "
                "(8589934592, 'EUR', 3), (-1, 'EUR', 3);"
                "INSERT INTO sensor VALUES ('Text SAC', 'radar', 'abc', 1, 3, '', '', ''),"
                "('Null SIC', 'radar', 0, NULL, 3, '', '', ''),"
                "('Huge SIC', 'radar', 0, 8589934592, 3, '', '', ''),"
                "('Hex SIC', 'radar', 0, '0x01', 3, '', '', '');",
                true,
                [](Stellbase& db, const DebugCapture& log) {
                    EXPECT_TRUE(db.getSACDict().getSACInfoList(0).isEmpty());
                    EXPECT_TRUE(db.getSensorDict().getSensorInfoList(0, 1).isEmpty());
                    EXPECT_TRUE(db.getSensorDict().getSensorInfoList(0, 0).isEmpty());
                    EXPECT_EQ(log.count(qs("Skipping SAC area")), 4);
                    EXPECT_EQ(log.count(qs("Skipping sensor")), 4);
                    EXPECT_TRUE(log.contains(qs("4 SAC areas loaded.")));
                    EXPECT_TRUE(log.contains(qs("4 sensors loaded.")));
                }},
        Variant{"decimal text addresses convert",
                "DELETE FROM icao_addr_block;"
                "INSERT INTO icao_addr_block VALUES (' 7864320', '16515072', 1);",
                true,
                [](Stellbase& db, const DebugCapture&) {
                    EXPECT_EQ(db.getICAOAddrDict().getICAOAddrInfo(0x7BFFFF).country().name(),
                              qs("China"));
                }}),
    [](const ::testing::TestParamInfo<Variant>& info) {
        QString name = qs(info.param.what);
        name.replace(QRegularExpression(qs("[^A-Za-z0-9]")), qs("_"));
        return name.toStdString();
    });

TEST(SqlLoad, FileThatIsNotADatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, qs("junk.sqlite"), QByteArray(4096, 'j'));
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, previousPayload()));
    const QByteArray before = contentOf(db);
    EXPECT_FALSE(db.loadFromSQLite(QFileInfo(path)));
    EXPECT_EQ(contentOf(db), before);
    EXPECT_EQ(readFile(path), QByteArray(4096, 'j'));
}

} // namespace
