// The reference data file that the build puts beside the program, read by the
// window's own start-up: the start sample's aircraft show their country and
// flag in the track list, and an address that no state holds shows none.
#include "windowkit.h"

#include "pipeline/replayspeed.h"
#include "stellbase.h"

#include <QIcon>
#include <QMenu>
#include <QTextStream>

#include <map>

using namespace windowkit;

namespace {

QFileInfo referenceFile()
{
    return QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath("stellbase.dat"));
}

} // namespace

TEST(MainWindowCountry, EveryAircraftOfTheStartSampleShowsItsCountryAndFlag)
{
    ASSERT_TRUE(referenceFile().exists())
        << referenceFile().filePath().toStdString() << " is missing: the build makes it";
    ASSERT_TRUE(startSampleConfig().inputFileName.exists());
    writeSettings(startSampleConfig());
    MainWindow window;
    window.show();
    window.init();
    EXPECT_TRUE(
        logText(window).contains(QLatin1String("Loading stellbase database: stellbase.dat")));

    QAbstractItemModel* model = child<QTableView>(window, "tblTrackList")->model();
    for (QAction* a : action(window, "actReplaySpeed")->menu()->actions())
        if (a->data().toInt() == ReplaySpeed::x8)
            a->trigger();
    action(window, "actStart")->trigger();
    // The sample's eleven aircraft all show up within its first 30 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount() >= 11; }, 20000))
        << model->rowCount() << " rows";

    // Addresses as the allocation gives them: a few to pin the lookup down.
    const std::map<QString, QString> known = {
        {QStringLiteral("400159"), QStringLiteral("GBR")},
        {QStringLiteral("4CAAAE"), QStringLiteral("IRL")},
        {QStringLiteral("504DD9"), QStringLiteral("MDA")},
        {QStringLiteral("71BE34"), QStringLiteral("KOR")},
        {QStringLiteral("780C5D"), QStringLiteral("CHN")},
    };
    int pinned = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString address = model->index(row, 2).data().toString();
        const QModelIndex country = model->index(row, 1);
        const QString code = country.data().toString();
        EXPECT_EQ(code.size(), 3) << address.toStdString();
        EXPECT_FALSE(country.data(Qt::ToolTipRole).toString().isEmpty()) << address.toStdString();
        const QIcon flag = qvariant_cast<QIcon>(country.data(Qt::DecorationRole));
        EXPECT_FALSE(flag.pixmap(16, 11).isNull())
            << address.toStdString() << " " << code.toStdString() << " has no flag";
        if (const auto found = known.find(address); found != known.end()) {
            EXPECT_EQ(code, found->second) << address.toStdString();
            ++pinned;
        }
    }
    EXPECT_EQ(pinned, int(known.size()));

    action(window, "actStop")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return action(window, "actStart")->isEnabled(); }));
}

TEST(MainWindowCountry, EveryStateBlockHasItsCountryAndFlagAndNothingElseHasOne)
{
    velmara::stellbase::Stellbase reference;
    ASSERT_TRUE(reference.loadFromDataFile(referenceFile()))
        << referenceFile().filePath().toStdString();
    const auto countryOf = [&](unsigned int address) {
        const auto info =
            reference.getICAOAddrDict().getICAOAddrInfo(velmara::stellbase::ICAOAddr(address));
        return info.isValid() && info.country().isValid() ? info.country().isoCode2() : QString();
    };

    // The source the file was built from: first, last, code, name.
    QFile blocks(
        QStringLiteral(ORVEX_TEST_SOURCE_DIR "/../../resources/reference/icao_address_blocks.csv"));
    ASSERT_TRUE(blocks.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&blocks);
    in.readLine();
    int states = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u',');
        ASSERT_GE(f.size(), 3);
        const QString code = f[2];
        for (const QString& address : {f[0], f[1]})
            EXPECT_EQ(countryOf(address.toUInt(nullptr, 16)), code) << address.toStdString();
        EXPECT_FALSE(
            QIcon(QStringLiteral(":/flags/%1.png").arg(code.toLower())).pixmap(16, 11).isNull())
            << code.toStdString() << " has no flag";
        ++states;
    }
    EXPECT_GT(states, 180);

    // Just outside a block, ICAO's own blocks and the unassigned reserves.
    for (const unsigned int address :
         {0x000000u, 0x0043FFu + 1, 0x280000u, 0xF00000u, 0xF09000u, 0xFFFFFFu})
        EXPECT_TRUE(countryOf(address).isEmpty()) << std::hex << address;
}
