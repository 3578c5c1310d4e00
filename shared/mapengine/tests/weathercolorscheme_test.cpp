/*
 * Checks which weather colour schemes a program ends up with, depending on a JSON file beside it.
 * Each case copies the probe program into a fresh folder, writes the case's file next to it, runs
 * it and compares its standard output with the expected text. That text has one line of eight
 * colours per scheme and a last line naming the first scheme as the default. A separate test calls
 * the loader directly with a path that does not exist.
 */
#include "weathercolorscheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Expected whenever the file yields no usable scheme, so a change to the built-in colours has to
// be repeated here.
const char* const builtIn =
    "Blue #FFC9F3FF #FFA4EAFF #FF76D4FF #FF72B4FF #FF5398FF #FF3C87FF #FF0A27FF #FF071BB5\n"
    "Magenta #FFFDD2FD #FFE3ACE3 #FFE397DE #FFE346E3 #FFE300E3 #FFBF00BF #FFA400A4 #FF800080\n"
    "Purple #FFE3B9FF #FFD9A0FF #FFB672FF #FFA244FF #FF7E1BE1 #FF8800C7 #FF7800AF #FF5D0088\n"
    "Yellow #FFFFFFBE #FFFFFF8C #FFFFF05A #FFFADC00 #FFFFB432 #FFFF8C00 #FFFF6400 #FFCD5500\n"
    "default=Blue\n";

// Eight members without braces, all meaning red in different notations. "#80FF0000" carries an
// alpha that must be dropped, so each level prints as #FFFF0000.
const char* const redLevels = R"("level0":"#FF0000","level1":"#80FF0000","level2":"red",)"
                              R"("level3":"#f00","level4":"#FF0000","level5":"#FF0000",)"
                              R"("level6":"#FF0000","level7":"#FF0000")";

// The name goes in raw: a caller adds its own quotes for a JSON string, while 7 or null give names
// that are no text. extra has to begin with a comma, as it follows the last level.
QByteArray scheme(const char* name, const char* extra = "")
{
    return QByteArray("{\"name\":") + name + "," + redLevels + extra + "}";
}

// Must stay above the cases, which use it while being initialised in order of definition.
const QByteArray red =
    " #FFFF0000 #FFFF0000 #FFFF0000 #FFFF0000 #FFFF0000 #FFFF0000 #FFFF0000 #FFFF0000";

struct SchemeCase
{
    const char* why;
    QByteArray file; // beside the program; null for none
    QByteArray expected;
};

// GoogleTest finds this by argument lookup and shows the reason of a case instead of its raw
// bytes.
void PrintTo(const SchemeCase& c, std::ostream* os)
{
    *os << c.why;
}

// QByteArray() is null and means that no file is written, while "" is empty but not null and
// writes an empty file.
const SchemeCase cases[] = {
    {"no file", QByteArray(), builtIn},
    {"one scheme replaces all; alpha dropped; extra keys ignored",
     "[" + scheme("\"Site\"", R"(,"level8":"#00FF00","comment":"x")") + "]",
     "Site" + red + "\ndefault=Site\n"},
    {"two schemes of one name", "[" + scheme("\"Twin\"") + "," + scheme("\"Twin\"") + "]",
     "Twin" + red + "\nTwin" + red + "\ndefault=Twin\n"},
    {"level 5 no colour",
     R"([{"name":"Bad","level0":"#FF0000","level1":"#FF0000","level2":"#FF0000","level3":"#FF0000",)"
     R"("level4":"#FF0000","level5":"nocolour","level6":"#FF0000","level7":"#FF0000"}])",
     builtIn},
    {"missing level", R"([{"name":"Short","level0":"#FF0000"}])", builtIn},
    {"empty or absent or non-text names, non-objects",
     "[1, \"x\", " + scheme("\"\"") + "," + scheme("7") + "," + scheme("null") + "]", builtIn},
    {"bad ones skipped, good one kept", "[" + scheme("\"\"") + "," + scheme("\"Kept\"") + "]",
     "Kept" + red + "\ndefault=Kept\n"},
    {"not an array", "{" + scheme("\"Obj\"").mid(1), builtIn},
    {"not JSON", "[{\"name\":", builtIn},
    {"empty file", "", builtIn},
};

class WeatherSchemeFile : public ::testing::TestWithParam<SchemeCase>
{
};

// Schemes are read once per run, so each case is a fresh copy of the program
// in its own folder.
TEST_P(WeatherSchemeFile, DecidesTheSchemes)
{
    const SchemeCase& c = GetParam();
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("weather_probe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WEATHER_PROBE), program));
    if (!c.file.isNull()) {
        // The file object ends with this block, which closes it, so the program started below
        // reads the full text.
        QFile file(dir.filePath(QStringLiteral("weather-color-scheme.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
    }
    QProcess process;
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.readAllStandardOutput(), c.expected) << c.why;
}

// Named by index because the reasons contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(WeatherColorScheme, WeatherSchemeFile, ::testing::ValuesIn(cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WeatherColorScheme, MissingFileLoadsNothing)
{
    EXPECT_TRUE(loadWeatherColorSchemes(QStringLiteral("/nonexistent/weather.json")).isEmpty());
}

} // namespace
