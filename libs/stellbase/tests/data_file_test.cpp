#include "support.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using namespace velmara::stellbase;
using namespace stellbase_test;

namespace {

// A few blocks of the ICAO allocation of 24-bit addresses, in ascending addr
// order as the SQL load lists them.
struct RealBlock
{
    quint32 addr;
    quint32 mask;
    const char* iso2;
    const char* iso3;
    const char* name;
};

constexpr RealBlock kRealBlocks[] = {
    {0x380000, 0xFC0000, "FR", "FRA", "France"},
    {0x3C0000, 0xFC0000, "DE", "DEU", "Germany"},
    {0x400000, 0xFC0000, "GB", "GBR", "United Kingdom"},
    {0x4CC000, 0xFFFC00, "IS", "ISL", "Iceland"},
    {0x780000, 0xFC0000, "CN", "CHN", "China"},
    {0x7C0000, 0xFC0000, "AU", "AUS", "Australia"},
    {0x840000, 0xFC0000, "JP", "JPN", "Japan"},
    {0x8A0000, 0xFF8000, "ID", "IDN", "Indonesia"},
    {0xA00000, 0xF00000, "US", "USA", "United States"},
};

QByteArray realBlocksPayload()
{
    Payload p;
    p.u32(0);
    p.u32(0);
    p.u32(std::size(kRealBlocks));
    for (const RealBlock& b : kRealBlocks)
        p.u32(b.addr).u32(b.mask).country(qs(b.iso2), qs(b.iso3), qs(b.name));
    p.emptyBlocks(3);
    return p.bytes;
}

struct CountryCase
{
    unsigned int addr;
    const char* iso3; // nullptr: no block holds the address
};

void PrintTo(const CountryCase& c, std::ostream* os)
{
    *os << std::hex << c.addr;
}

class RealAllocation : public ::testing::TestWithParam<CountryCase>
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        db = new Stellbase;
        const QString path = writeFile(*dir, qs("stellbase.dat"), fileOf(realBlocksPayload()));
        ASSERT_TRUE(db->loadFromDataFile(QFileInfo(path)));
    }
    static void TearDownTestSuite()
    {
        delete db;
        delete dir;
    }
    static QTemporaryDir* dir;
    static Stellbase* db;
};

QTemporaryDir* RealAllocation::dir = nullptr;
Stellbase* RealAllocation::db = nullptr;

TEST_P(RealAllocation, AnswersTheCountryOfTheBlock)
{
    const CountryCase& c = GetParam();
    const ICAOAddrInfo info = db->getICAOAddrDict().getICAOAddrInfo(ICAOAddr(c.addr));
    const QString hex = ICAOAddr(c.addr).toHexStr();
    if (!c.iso3) {
        EXPECT_FALSE(info.isValid()) << hex.toStdString();
        EXPECT_EQ(info.icaoAddr().toUInt(), 0u) << hex.toStdString();
        return;
    }
    ASSERT_TRUE(info.isValid()) << hex.toStdString();
    EXPECT_EQ(info.icaoAddr().toUInt(), c.addr);
    EXPECT_TRUE(info.country().isValid());
    EXPECT_EQ(info.country().isoCode3(), qs(c.iso3)) << hex.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Edges, RealAllocation,
    ::testing::Values(
        // China 780000-7BFFFF: both edges, a mid address, and the neighbours.
        CountryCase{0x780000, "CHN"}, CountryCase{0x7BFFFF, "CHN"}, CountryCase{0x780A1B, "CHN"},
        CountryCase{0x77FFFF, nullptr}, CountryCase{0x7C0000, "AUS"},
        // United States A00000-AFFFFF.
        CountryCase{0xA00000, "USA"}, CountryCase{0xAFFFFF, "USA"}, CountryCase{0xA835AF, "USA"},
        CountryCase{0x9FFFFF, nullptr}, CountryCase{0xB00000, nullptr},
        // Germany 3C0000-3FFFFF between France and the United Kingdom.
        CountryCase{0x3C0000, "DEU"}, CountryCase{0x3FFFFF, "DEU"}, CountryCase{0x3BFFFF, "FRA"},
        CountryCase{0x400000, "GBR"}, CountryCase{0x37FFFF, nullptr},
        // Small blocks: Iceland 4CC000-4CC3FF, Indonesia 8A0000-8A7FFF.
        CountryCase{0x4CC000, "ISL"}, CountryCase{0x4CC3FF, "ISL"}, CountryCase{0x4CC400, nullptr},
        CountryCase{0x4CBFFF, nullptr}, CountryCase{0x8A7FFF, "IDN"},
        CountryCase{0x8A8000, nullptr}, CountryCase{0x000000, nullptr},
        CountryCase{0xFFFFFF, nullptr}));

// A payload touching every field and order the file can hold: null and empty
// texts, invalid records, non-Latin text, two SAC areas and two sensors under one
// key, an aircraft stored invalid. It is canonical: keys ascend and each run of
// equal keys is written last-held first, so a save reproduces it byte for byte.
QByteArray richPayload()
{
    Payload p;
    p.u32(3);
    p.str(qs("AFI")).region(true, qs("AFI"), qs("Africa"));
    p.str(qs("EUR")).region(true, qs("EUR"), qs(""));
    p.str(qs("X")).region(false, QString(), QString());
    p.u32(3);
    p.str(qs("CN")).country(true, qs("CN"), qs("CHN"), qs("China"),
                            qs("People's Republic of China"), qs("中国"));
    p.str(qs("DE")).country(qs("DE"), qs("DEU"), qs("Germany"));
    p.str(qs("ZZ")).country(false, qs(""), QString(), qs("x"), QString(), qs(""));
    p.u32(3);
    p.u32(0xA00000).u32(0xF00000).country(qs("US"), qs("USA"), qs("United States"));
    p.u32(0x3C0000).u32(0xFC0000).country(qs("DE"), qs("DEU"), qs("Germany"));
    p.u32(0x600000).u32(0xFF0000).noCountry();
    p.u32(3);
    p.u32(5).region(true, qs("EUR"), qs("")).u32(5).country(qs("DE"), qs("DEU"), qs("Germany"));
    p.u32(5).region(false, {}, {}).u32(5).noCountry();
    p.u32(0xFFFFFFFF).region(true, qs("AFI"), qs("Africa")).u32(0xFFFFFFFF).noCountry();
    p.u32(2);
    p.u32(25003).str(qs("Radar A")).str(qs("PSR")).u32(25).u32(3).noCountry();
    p.str(qs("")).str(QString()).str(qs("first"));
    p.u32(25003).str(qs("Radar B")).str(qs("SSR")).u32(25).u32(3);
    p.country(qs("DE"), qs("DEU"), qs("Germany")).str(qs("m")).str(qs("n")).str(qs("second"));
    p.u32(2);
    p.u32(0x3C6444).octet(1).u32(0x3C6444).str(qs("D-ABCD")).str(qs("B738"));
    p.str(qs("Boeing 737-800")).str(qs(""));
    p.u32(0x780001).octet(0).u32(0x780001).str(QString()).str(QString());
    p.str(QString()).str(QString());
    return p.bytes;
}

TEST(DataFile, SaveWritesTheFileFormByteForByte)
{
    QTemporaryDir dir;
    Stellbase db;
    ASSERT_TRUE(
        db.loadFromDataFile(QFileInfo(writeFile(dir, qs("in.dat"), fileOf(richPayload())))));
    const QString out = dir.filePath(qs("out.dat"));
    ASSERT_TRUE(db.saveToDataFile(QFileInfo(out)));
    const QByteArray file = readFile(out);
    ASSERT_GE(file.size(), 6);
    const QByteArray payload = richPayload();
    EXPECT_EQ(qFromBigEndian<quint32>(file.constData()), quint32(payload.size()));
    // zlib header with the maximum-compression level flag.
    EXPECT_EQ(quint8(file[4]), 0x78);
    EXPECT_EQ(quint8(file[5]), 0xDA);
    EXPECT_EQ(qUncompress(file), payload);
}

TEST(DataFile, SavedFileLoadsBackEqual)
{
    QTemporaryDir dir;
    Stellbase first;
    ASSERT_TRUE(loadPayload(first, richPayload()));
    const QString path = dir.filePath(qs("stellbase.dat"));
    ASSERT_TRUE(first.saveToDataFile(QFileInfo(path)));
    Stellbase second;
    ASSERT_TRUE(second.loadFromDataFile(QFileInfo(path)));
    EXPECT_EQ(contentOf(second), contentOf(first));

    const Country cn = second.getCountryDict().fromCode(qs("CN"));
    EXPECT_EQ(cn.chineseName(), qs("中国"));
    const Country zz = second.getCountryDict().fromCode(qs("ZZ"));
    EXPECT_FALSE(zz.isValid());
    EXPECT_FALSE(zz.isoCode2().isNull());
    EXPECT_TRUE(zz.isoCode2().isEmpty());
    EXPECT_TRUE(zz.isoCode3().isNull());
    EXPECT_TRUE(second.getRegionDict().fromCode(qs("X")) == Region());
    const QList<SensorInfo> sensors = second.getSensorDict().getSensorInfoList(25, 3);
    ASSERT_EQ(sensors.size(), 2);
    EXPECT_EQ(sensors[0].name(), qs("Radar B"));
    EXPECT_EQ(sensors[1].name(), qs("Radar A"));
    EXPECT_EQ(second.getSACDict().getSACInfoList(0xFFFFFFFF).size(), 1);
}

TEST(DataFile, FreshFacadeSavesSixZeroCounts)
{
    QTemporaryDir dir;
    Stellbase empty;
    const QString path = dir.filePath(qs("empty.dat"));
    ASSERT_TRUE(empty.saveToDataFile(QFileInfo(path)));
    EXPECT_EQ(payloadOf(path), QByteArray(24, '\0'));
    Stellbase db;
    EXPECT_TRUE(db.loadFromDataFile(QFileInfo(path)));
    EXPECT_FALSE(db.getRegionDict().isInited());
    EXPECT_FALSE(db.getAircraftDict().isInited());
}

TEST(DataFile, SecondLoadReplacesEveryDictionaryAlsoWithEmptyBlocks)
{
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, richPayload()));
    EXPECT_TRUE(db.getRegionDict().isInited());
    EXPECT_TRUE(db.getCountryDict().isInited());
    EXPECT_TRUE(db.getICAOAddrDict().isInited());
    EXPECT_TRUE(db.getSACDict().isInited());
    EXPECT_TRUE(db.getSensorDict().isInited());
    EXPECT_TRUE(db.getAircraftDict().isInited());
    ASSERT_TRUE(loadPayload(db, realBlocksPayload()));
    EXPECT_FALSE(db.getRegionDict().isInited());
    EXPECT_FALSE(db.getCountryDict().isInited());
    EXPECT_TRUE(db.getICAOAddrDict().isInited());
    EXPECT_FALSE(db.getSACDict().isInited());
    EXPECT_FALSE(db.getSensorDict().isInited());
    EXPECT_FALSE(db.getAircraftDict().isInited());
}

TEST(DataFile, LaterEntryWithTheSameKeyReplacesTheEarlier)
{
    Payload p;
    p.u32(0).u32(2);
    p.str(qs("DE")).country(qs("DE"), qs("DEU"), qs("First"));
    p.str(qs("DE")).country(qs("DE"), qs("DEU"), qs("Second"));
    p.emptyBlocks(4);
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, p.bytes));
    EXPECT_EQ(db.getCountryDict().fromCode(qs("DE")).name(), qs("Second"));
    // Keys are exact.
    EXPECT_FALSE(db.getCountryDict().fromCode(qs("de")).isValid());
}

// Newer Qt streams write a count or length of 0xFFFFFFFE and more as 0xFFFFFFFE
// followed by a 64-bit value; such a file reads like the plain one.
TEST(DataFile, ReadsTheSixtyFourBitSizeForm)
{
    Payload plain;
    plain.u32(1).str(qs("EUR")).region(true, qs("EUR"), qs("Europe")).emptyBlocks(5);
    Payload wide;
    wide.u32(0xFFFFFFFE).u64(1);
    wide.u32(0xFFFFFFFE).u64(6).bytes.append(QByteArray("\0E\0U\0R", 6));
    wide.region(true, qs("EUR"), qs("Europe")).emptyBlocks(5);
    Stellbase a, b;
    ASSERT_TRUE(loadPayload(a, plain.bytes));
    ASSERT_TRUE(loadPayload(b, wide.bytes));
    EXPECT_EQ(contentOf(a), contentOf(b));
}

TEST(DataFile, MissingFileOrDirectoryIsRefused)
{
    QTemporaryDir dir;
    Stellbase db;
    EXPECT_FALSE(db.loadFromDataFile(QFileInfo(dir.filePath(qs("none.dat")))));
    EXPECT_FALSE(db.loadFromDataFile(QFileInfo(dir.path())));
}

TEST(DataFile, SaveIntoMissingDirectoryFailsAndCreatesNothing)
{
    QTemporaryDir dir;
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, richPayload()));
    EXPECT_FALSE(db.saveToDataFile(QFileInfo(dir.filePath(qs("no/such/dir/x.dat")))));
    EXPECT_FALSE(QDir(dir.filePath(qs("no"))).exists());
}

TEST(DataFile, SaveReplacesAnExistingFileWhole)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, qs("stellbase.dat"), QByteArray(100000, 'x'));
    Stellbase db;
    ASSERT_TRUE(db.saveToDataFile(QFileInfo(path)));
    EXPECT_EQ(payloadOf(path), QByteArray(24, '\0'));
}

TEST(DataFile, OversizedFileIsRefusedWithoutReadingIt)
{
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, richPayload()));
    const QByteArray before = contentOf(db);
    QTemporaryDir dir;
    const QString path = writeFile(dir, qs("huge.dat"), fileOf(richPayload()));
    {
        // Sparse: costs no disk space.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(300) * 1024 * 1024));
    }
    EXPECT_FALSE(db.loadFromDataFile(QFileInfo(path)));
    EXPECT_EQ(contentOf(db), before);
}

// ---- damaged and hostile files: refused, and the previous content stays ----

QByteArray withHeader(quint32 declared, const QByteArray& payload)
{
    QByteArray file = fileOf(payload);
    qToBigEndian(declared, file.data());
    return file;
}

QByteArray goodPayloadCutInsideBlock3()
{
    const QByteArray full = realBlocksPayload();
    // Two empty blocks, the count, the first block and half of the second.
    return full.left(8 + 4 + 40);
}

struct BadFile
{
    const char* what;
    std::function<QByteArray()> content;
};

void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.what;
}

class DamagedFile : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(DamagedFile, IsRefusedAndTheDictionariesKeepTheirContent)
{
    Stellbase db;
    ASSERT_TRUE(loadPayload(db, richPayload()));
    const QByteArray before = contentOf(db);
    ASSERT_FALSE(before.isEmpty());

    QTemporaryDir dir;
    const QString path = writeFile(dir, qs("bad.dat"), GetParam().content());
    EXPECT_FALSE(db.loadFromDataFile(QFileInfo(path))) << GetParam().what;
    EXPECT_EQ(contentOf(db), before) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        BadFile{"empty file", [] { return QByteArray(); }},
        BadFile{"three octets", [] { return QByteArray("\0\0\1", 3); }},
        BadFile{"four zero octets", [] { return QByteArray(4, '\0'); }},
        BadFile{"payload cut inside block 3", [] { return fileOf(goodPayloadCutInsideBlock3()); }},
        BadFile{"payload without the aircraft block",
                [] { return fileOf(realBlocksPayload().chopped(4)); }},
        BadFile{"file cut inside the compressed stream",
                [] { return fileOf(richPayload()).chopped(20); }},
        BadFile{"file cut inside the checksum", [] { return fileOf(richPayload()).chopped(2); }},
        BadFile{"corrupt checksum",
                [] {
                    QByteArray f = fileOf(richPayload());
                    f[f.size() - 1] = char(f[f.size() - 1] ^ 0x55);
                    return f;
                }},
        BadFile{"not a zlib stream",
                [] { return QByteArray("\0\0\0\x10garbage-garbage-garbage", 27); }},
        BadFile{"declared length of 3 GiB", [] { return withHeader(0xC0000000u, richPayload()); }},
        BadFile{"declared length of 4 GiB - 1",
                [] { return withHeader(0xFFFFFFFFu, richPayload()); }},
        BadFile{"declared length shorter than the stream",
                [] { return withHeader(10, richPayload()); }},
        BadFile{"declared length longer than the stream",
                [] { return withHeader(quint32(richPayload().size() + 1), richPayload()); }},
        BadFile{"a megabyte of zeros declared as 16 octets",
                [] { return withHeader(16, QByteArray(1 << 20, '\0')); }},
        BadFile{"count of 0x7FFFFFFF regions",
                [] {
                    Payload p;
                    p.u32(0x7FFFFFFF).str(qs("EUR")).region(true, qs("EUR"), qs("E"));
                    return fileOf(p.bytes);
                }},
        BadFile{"count of 0xFFFFFFFF", [] { return fileOf(Payload().u32(0xFFFFFFFF).bytes); }},
        BadFile{"64-bit count of 2^62 aircraft",
                [] {
                    Payload p;
                    p.emptyBlocks(5).u32(0xFFFFFFFE).u64(quint64(1) << 62);
                    return fileOf(p.bytes);
                }},
        BadFile{"string length of 0x7FFFFFFE octets",
                [] {
                    Payload p;
                    p.u32(1).u32(0x7FFFFFFE).u32(0x00410042);
                    return fileOf(p.bytes);
                }},
        BadFile{"64-bit string length of 2^40 octets",
                [] {
                    Payload p;
                    p.u32(1).u32(0xFFFFFFFE).u64(quint64(1) << 40).u32(0x00410042);
                    return fileOf(p.bytes);
                }},
        BadFile{"odd string length",
                [] {
                    Payload p;
                    p.u32(1).u32(3).octet(0).octet(0x41).octet(0);
                    p.region(true, qs("A"), qs("A")).emptyBlocks(5);
                    return fileOf(p.bytes);
                }}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        QString name = qs(info.param.what);
        name.replace(QRegularExpression(qs("[^A-Za-z0-9]")), qs("_"));
        return name.toStdString();
    });

} // namespace
