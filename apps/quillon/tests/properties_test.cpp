// The property view's texts for each kind of sensor, and the SAC/SIC text.
#include "quillontestkit.h"
#include "sensorproperties.h"

#include <QAbstractItemModelTester>

namespace {

// The decimal part is padded to three digits and the hexadecimal part to two, in capitals: 26 is
// 16 + 10, hence 0x1A. The code is cast to int in the failure message because a quint8 would print
// as a character.
TEST(SacSicText, DecimalAndHexadecimal)
{
    const std::pair<quint8, const char*> cases[] = {
        {0, "000 / 0x00"}, {25, "025 / 0x19"}, {26, "026 / 0x1A"}, {255, "255 / 0xFF"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(formatSacSicText(code), QString::fromLatin1(text)) << int(code);
}

// Puts all rows into one string in their order, so a single comparison also catches a missing,
// extra or misplaced row.
QString rowsText(const SensorInfo& sensor)
{
    QString text;
    for (const auto& [label, value] : sensorPropertyRows(sensor))
        text += label + QStringLiteral(": ") + value + u'\n';
    return text;
}

// The nine rows every kind starts with, filled with the kind and the year. The values match those
// set by sensor() below: 41.3 degrees is 41° 18' 00", and 2.1 is 2° 06' 00".
const QString common =
    QStringLiteral("Name: S\nDescription: \nType: %1\nManufacturer: Maker\nModel: M\n"
                   "Commission Year: %2\nSAC: 000 / 0x00\nSIC: 026 / 0x1A\n"
                   "Location: 411800.00N0020600.00E\n");

// Builds a sensor of the given class with the values that the common text expects. Year 0 stands
// for no year and must show as an empty value.
template <typename T>
QSharedPointer<T> sensor(quint16 year = 0)
{
    auto s = QSharedPointer<T>::create();
    s->setName(QStringLiteral("S"));
    s->setManufacturer(QStringLiteral("Maker"));
    s->setModel(QStringLiteral("M"));
    s->setCommissionYear(year);
    s->setSacSic(0, 26);
    s->setLocation(QGeoCoordinate(41.3, 2.1));
    return s;
}

TEST(PropertyRows, EachKindShowsItsFieldsWithUnits)
{
    auto modeS = sensor<RadarSensorInfo>(2011);
    modeS->setAntennaAltitude(100);
    modeS->setRotationPeriod(4.8);
    // The third flag alone brings both SSR and Mode-S into the type, as well as the SSR coverage
    // row, although the second flag is false.
    modeS->setCapabilities(true, false, true);
    modeS->setPsrCoverage(60);
    modeS->setSsrCoverage(250);
    EXPECT_EQ(rowsText(*modeS),
              common.arg(QStringLiteral("Radar"), QStringLiteral("2011")) +
                  QStringLiteral("Antenna Altitude: 100 FT / 30.48 M\nRotation Period: 4.8 S\n"
                                 "Radar Type: PSR, SSR, Mode-S\nPSR Coverage: 60 NM\n"
                                 "SSR Coverage: 250 NM\n"));

    // With no capability set, the type row stays but is empty, and both coverage rows disappear.
    auto bare = sensor<RadarSensorInfo>();
    bare->setRotationPeriod(12);
    EXPECT_EQ(rowsText(*bare),
              common.arg(QStringLiteral("Radar"), QString()) +
                  QStringLiteral("Antenna Altitude: 0 FT / 0.00 M\nRotation Period: 12 S\n"
                                 "Radar Type: \n"));

    // The coverage row depends on the capability, not on the value: a coverage never set still
    // shows as 0 NM.
    auto primary = sensor<RadarSensorInfo>();
    primary->setCapabilities(true, false, false);
    EXPECT_TRUE(
        rowsText(*primary).endsWith(QStringLiteral("Radar Type: PSR\nPSR Coverage: 0 NM\n")));

    // Negative altitudes are converted too: -20 × 0.3048 = -6.096, shown as -6.10. The coverage is
    // 2.5 × 1.852 = 4.63 KM.
    auto smr = sensor<SmrSensorInfo>();
    smr->setAntennaAltitude(-20);
    smr->setRotationPeriod(1);
    smr->setCoverage(2.5);
    smr->setAcp(4096);
    EXPECT_EQ(rowsText(*smr),
              common.arg(QStringLiteral("SMR"), QString()) +
                  QStringLiteral("Antenna Altitude: -20 FT / -6.10 M\nRotation Period: 1 S\n"
                                 "Coverage: 2.500 NM / 4.63 KM\nACP: 4096\n"));

    // An empty version list keeps its row, unlike the radar's coverages.
    auto adsb = sensor<AdsbSensorInfo>();
    adsb->setCoverage(200);
    adsb->setUpdateInterval(0.5);
    EXPECT_EQ(rowsText(*adsb),
              common.arg(QStringLiteral("ADS-B"), QString()) +
                  QStringLiteral("Coverage: 200 NM\nUpdate Interval: 0.5 S\nVersions: \n"));
    adsb->setVersions({QStringLiteral("1.0"), QStringLiteral("2.1")});
    EXPECT_TRUE(rowsText(*adsb).endsWith(QStringLiteral("Versions: 1.0, 2.1\n")));

    // Including the location row in the expected ending proves that coverage follows the common
    // rows directly and is the only row added.
    auto mlat = sensor<MlatSensorInfo>();
    mlat->setCoverage(80);
    EXPECT_TRUE(rowsText(*mlat).endsWith(
        QStringLiteral("Location: 411800.00N0020600.00E\nCoverage: 80 NM\n")));

    auto sdps = sensor<SdpsSensorInfo>();
    sdps->setCoverage(300);
    sdps->setUpdateInterval(4);
    EXPECT_TRUE(
        rowsText(*sdps).endsWith(QStringLiteral("Coverage: 300 NM\nUpdate Interval: 4 S\n")));
}

TEST(PropertyView, ShowsTheCurrentSensorOnlyAndEmptiesOtherwise)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("site.json"));
    ASSERT_TRUE(writeDatabase(db, {makeSensor(SensorInfo::Smr, QStringLiteral("S"))}));
    MainWindow w;
    MainWindowProbe p{w};
    // Attached before the database opens, so it checks the model through filling and emptying.
    // Fatal mode aborts the test program at the first inconsistency.
    QAbstractItemModelTester tester(p.table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(p.open(db));
    p.select(db, QStringLiteral("S"));
    // Nine common rows and four for the SMR. Row 2 is the type and row 12 the last one; column 0
    // holds labels and column 1 values. The assertion guards the item() calls below.
    ASSERT_EQ(p.table()->rowCount(), 13);
    EXPECT_EQ(p.table()->item(2, 1)->text(), QStringLiteral("SMR"));
    EXPECT_EQ(p.table()->item(12, 0)->text(), QStringLiteral("ACP"));
    // This item is in the tree but is not a sensor, so the rows of the previous selection must go.
    p.tree()->setCurrentItem(p.tree()->topLevelItem(0)->child(0));
    EXPECT_EQ(p.table()->rowCount(), 0);
}

} // namespace
