// The build's tool that turns address blocks and the ISO country list into a
// data file: a good pair of sources gives a file whose lookups follow the
// blocks, including one that is not a power-of-two run; bad sources stop the
// build with a message and leave no file.
#include "stellbase.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kCountries = R"({"3166-1": [
  {"alpha_2": "FI", "alpha_3": "FIN", "name": "Finland", "official_name": "Republic of Finland"},
  {"alpha_2": "RU", "alpha_3": "RUS", "name": "Russian Federation"}
]})";

struct ToolRun
{
    int exitCode = -1;
    QString errors;
    QString file;
};

ToolRun makeData(const QTemporaryDir& dir, const QByteArray& blocks)
{
    const QString csv = dir.filePath(QStringLiteral("blocks.csv"));
    const QString json = dir.filePath(QStringLiteral("iso.json"));
    QFile(csv).remove();
    QFile out(csv);
    out.open(QIODevice::WriteOnly);
    out.write("first,last,iso_code_2,allocated_to\n" + blocks);
    out.close();
    QFile countries(json);
    countries.open(QIODevice::WriteOnly);
    countries.write(kCountries);
    countries.close();

    ToolRun run;
    run.file = dir.filePath(QStringLiteral("stellbase.dat"));
    QFile::remove(run.file);
    QProcess tool;
    tool.start(QStringLiteral(MAKE_DATA), {csv, json, run.file});
    tool.waitForFinished(30000);
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(tool.readAllStandardError());
    return run;
}

} // namespace

TEST(MakeData, BlocksBecomeLookupsOfTheirCountries)
{
    QTemporaryDir dir;
    // 0x460000..0x4667FF is 26 KiB: runs of 16 KiB, 8 KiB and 2 KiB.
    const ToolRun run =
        makeData(dir, "460000,4667FF,FI,Finland\n100000,1FFFFF,RU,Russian Federation\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    velmara::stellbase::Stellbase reference;
    ASSERT_TRUE(reference.loadFromDataFile(QFileInfo(run.file)));
    const struct
    {
        unsigned int address;
        const char* country; // empty: none
    } cases[] = {
        {0x460000, "FI"}, {0x463FFF, "FI"}, {0x464000, "FI"}, {0x4667FF, "FI"}, {0x466800, ""},
        {0x45FFFF, ""},   {0x100000, "RU"}, {0x1FFFFF, "RU"}, {0x200000, ""},   {0x0FFFFF, ""},
    };
    for (const auto& c : cases) {
        const auto info =
            reference.getICAOAddrDict().getICAOAddrInfo(velmara::stellbase::ICAOAddr(c.address));
        const QString code = info.isValid() ? info.country().isoCode2() : QString();
        EXPECT_EQ(code, QLatin1String(c.country)) << std::hex << c.address;
    }
    const auto fi = reference.getCountryDict().fromCode(QStringLiteral("FI"));
    EXPECT_EQ(fi.isoCode3(), QLatin1String("FIN"));
    EXPECT_EQ(fi.name(), QLatin1String("Finland"));
}

TEST(MakeData, BadSourcesStopWithAMessageAndNoFile)
{
    const struct
    {
        const char* story;
        QByteArray blocks;
        const char* message;
    } cases[] = {
        {"overlap", "460000,467FFF,FI,Finland\n467000,46FFFF,RU,Russia\n", "overlap"},
        {"unknown code", "460000,467FFF,XX,Nowhere\n", "unknown country code"},
        {"last before first", "467FFF,460000,FI,Finland\n", "expected first,last"},
        {"not hexadecimal", "46000G,467FFF,FI,Finland\n", "expected first,last"},
        {"missing code", "460000,467FFF\n", "expected first,last"},
        {"no blocks", "", "lists no blocks"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const ToolRun run = makeData(dir, c.blocks);
        EXPECT_NE(run.exitCode, 0) << c.story;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.message)))
            << c.story << ": " << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(run.file)) << c.story;
    }
}
