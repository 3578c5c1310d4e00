// The aircraft MOPS-version table and its CSV file: quoting, byte-order mark,
// column order, bad rows, and a save that never leaves a cut file.

#include "adsbtarget.h"
#include "aircraftdb.h"
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <random>

using namespace wendrel_test;

namespace {

// Checks AircraftDB through real files: a test writes CSV text into its own temporary folder,
// loads it into a fresh table and looks at the rows and at the captured log. Saving is checked the
// other way round, by reading the written bytes and loading them again. The last test fills the
// table from ADSBTarget objects instead of a file. The folder exists from construction to
// destruction of the fixture, so paths from file() are good only within one test.
class AircraftTable : public ::testing::Test
{
protected:
    AircraftTable()
    {
        std::random_device seed;
        // The random part of the name keeps test processes running at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("wendrel_aircraftdb_" + std::to_string(seed()));
        std::filesystem::create_directories(dir);
        Log::setShowLevel(Log::Debug);
    }
    ~AircraftTable() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string& name, const std::string& content)
    {
        const auto path = (dir / name).string();
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the path is returned. Binary mode keeps carriage returns and the byte-order mark
        // as given.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    LogCapture log;
    std::filesystem::path dir;
};

} // namespace

TEST_F(AircraftTable, ReadsRowsByColumnName)
{
    struct Case
    {
        const char* name;
        std::string content;
        unsigned address;
        MOPSVersion version;
        std::string airline;
    };
    // The byte-order mark must be dropped before the header is read, or the first column would not
    // be found by name. In that literal \xBF ends only because "i" is no hex digit; a letter from
    // a to f would join the escape.
    const std::vector<Case> cases{
        {"plain", "icao_addr,mops_version,airline\n4840D6,2,KLM\n", 0x4840D6, MOPSVersion2, "KLM"},
        {"byte-order mark", "\xEF\xBB\xBFicao_addr,mops_version,airline\n4840D6,1,KLM\n", 0x4840D6,
         MOPSVersion1, "KLM"},
        {"other column order and extra column",
         "airline,extra,mops_version,icao_addr\nDLH,x,2,3C6586\n", 0x3C6586, MOPSVersion2, "DLH"},
        {"quoted cells", "icao_addr,mops_version,airline\n\"00ABCD\",\"1\",\"A, \"\"B\"\" C\"\n",
         0x00ABCD, MOPSVersion1, "A, \"B\" C"},
        {"carriage returns", "icao_addr,mops_version,airline\r\n4840D6,0,KLM\r\n", 0x4840D6,
         MOPSVersion0, "KLM"},
    };
    for (const Case& c : cases) {
        // A new table for each case, since several share address 4840D6 and an old row could hide
        // a failed load.
        AircraftDB db;
        ASSERT_TRUE(db.load(file("table.csv", c.content))) << c.name;
        auto aircraft = db.findAircraft(c.address);
        ASSERT_TRUE(aircraft) << c.name;
        EXPECT_EQ(aircraft->mopsVersion(), c.version) << c.name;
        EXPECT_EQ(aircraft->airline(), c.airline) << c.name;
    }
}

TEST_F(AircraftTable, SkipsBadRowsWithAReason)
{
    struct Case
    {
        std::string content;
        const char* message;
    };
    // A bad row is skipped and the load still succeeds. Rows count from 1 after the header. The
    // expected texts are matched as substrings, so their spelling must follow the log exactly, and
    // those ending in a colon leave the reason open.
    const std::vector<Case> cases{
        {"icao_addr,mops_version,airline\n4840D6,3,KLM\n",
         "Read unsupported MOPS version at row 1, skip."},
        {"icao_addr,mops_version,airline\n4840D6,-1,KLM\n",
         "Read unsupported MOPS version at row 1, skip."},
        {"icao_addr,mops_version,airline\n000000,2,KLM\n",
         "Read invalid ICAO address at row 1, skip."},
        {"icao_addr,mops_version,airline\nxyz,2,KLM\n", "Execpeption as row 1."},
        {"icao_addr,mops_version\n4840D6,2\n", "Execpeption as row 1: column not found: airline."},
        {"icao_addr,mops_version,airline\n4840D6\n", "Execpeption as row 1: "},
        {"icao_addr,mops_version,airline\nFFFFFFFFFF,2,KLM\n", "Execpeption as row 1: "},
        {"icao_addr,mops_version,airline\n", "Loading 0 rows from file"},
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same text, so an old line would satisfy the next check.
        log.lines.clear();
        AircraftDB db;
        EXPECT_TRUE(db.load(file("bad.csv", c.content)));
        EXPECT_TRUE(log.contains(c.message)) << c.content;
        EXPECT_EQ(db.size(), 0u) << c.content;
    }
}

TEST_F(AircraftTable, SavesAndReadsBack)
{
    AircraftDB db;
    db.createAircraft(0x4840D6)->setMopsVersion(MOPSVersion2);
    db.findAircraft(0x4840D6)->setAirline("KLM");
    db.createAircraft(0x0000AB)->setMopsVersion(MOPSVersion0);
    db.findAircraft(0x0000AB)->setAirline("A B,C");
    db.createAircraft(0x123456); // version unknown: not saved
    const auto path = (dir / "saved.csv").string();
    ASSERT_TRUE(db.save(path));
    const std::string saved = read(path);
    // Rows come out by ascending address although 4840D6 was created first. Addresses are padded
    // to six digits, and the airline with a space and a comma is quoted.
    EXPECT_EQ(saved, "icao_addr,mops_version,airline\n0000AB,0,\"A B,C\"\n4840D6,2,KLM\n");
    EXPECT_TRUE(log.contains("Found unsupported MOPS version, skip."));

    AircraftDB back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.findAircraft(0xAB)->airline(), "A B,C");
    EXPECT_EQ(back.findAircraft(0x4840D6)->mopsVersion(), MOPSVersion2);
    EXPECT_FALSE(back.findAircraft(0x123456));

    // No file name, or an empty one, gives false; a named file that cannot be opened throws.
    EXPECT_FALSE(AircraftDB().save());
    EXPECT_FALSE(AircraftDB().save(""));
    EXPECT_FALSE(AircraftDB().load(""));
    EXPECT_THROW(AircraftDB().load((dir / "missing.csv").string()), std::ios_base::failure);
    EXPECT_THROW(db.save((dir / "no" / "such" / "dir.csv").string()), std::ios_base::failure);
    // A write that cannot happen leaves the old file as it was, not cut short.
    std::filesystem::create_directory(path + ".tmp");
    // The extra row makes the new content differ, so an equal file afterwards proves that nothing
    // was written to it.
    db.createAircraft(0x777777)->setMopsVersion(MOPSVersion1);
    EXPECT_THROW(db.save(path), std::ios_base::failure);
    EXPECT_EQ(read(path), saved);
}

TEST_F(AircraftTable, TakesOverRemovedTargets)
{
    struct Case
    {
        std::string callsign;
        bool confirmed;
        // nullptr expects no entry at all, "" an entry without airline.
        const char* airline;
    };
    // The airline is taken from three leading capitals with more text after them: "ABC123" gives
    // ABC, while "ABC" alone, a small letter or a digit among the three gives none. The version is
    // stored even then, but only if it was confirmed.
    for (const Case& c :
         {Case{"ABC123  ", true, "ABC"}, Case{"ABC", true, ""}, Case{"AbC123", true, ""},
          Case{"A1C123", true, ""}, Case{"ABC123", false, nullptr}}) {
        AircraftDB db;
        auto target = std::make_shared<ADSBTarget>(0x4840D6);
        target->setCallsign(c.callsign, 1);
        target->setMOPSVersion(MOPSVersion1, 1);
        if (c.confirmed)
            target->setMOPSVersionConfirmed(1);
        db.updateAircraft(std::shared_ptr<const ADSBTarget>(target));
        auto aircraft = db.findAircraft(0x4840D6);
        if (!c.airline) {
            EXPECT_FALSE(aircraft) << c.callsign;
            continue;
        }
        ASSERT_TRUE(aircraft) << c.callsign;
        EXPECT_EQ(aircraft->airline(), c.airline) << c.callsign;
        EXPECT_EQ(aircraft->mopsVersion(), MOPSVersion1);
    }
}
