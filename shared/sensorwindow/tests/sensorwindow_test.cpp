/*
 * These tests drive a real SensorWindow through its named child widgets and check what it shows,
 * when OK is enabled and which record sensor() builds. The helpers find widgets, choose a type and
 * turn records into JSON so that whole records can be compared at once. Most tests load a record
 * or choose a type first, then change controls, then read the record back. Each test creates its
 * own dialogs, so no state passes from one test to another. The widget object names and the type
 * values used here have to match the form.
 */
#include "sensorwindow.h"

#include "coordinatetext.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <functional>

namespace {

// Finds a descendant by object name and type. A missing widget is recorded as a non-fatal failure
// that names it, and null is returned, so renaming a widget in the form shows up here by name.
template <typename T>
T* child(const QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QLatin1String(name));
    if (!found)
        ADD_FAILURE() << "no widget " << name;
    return found;
}

bool okEnabled(const SensorWindow& w)
{
    return child<QDialogButtonBox>(w, "btnBox")->button(QDialogButtonBox::Ok)->isEnabled();
}

// Selects by the type value stored as item data, so the order and the wording of the combo box
// entries do not matter.
void chooseType(SensorWindow& w, SensorInfo::Type type)
{
    auto* box = child<QComboBox>(w, "cboType");
    box->setCurrentIndex(box->findData(int(type)));
}

// QJsonObject keeps its keys sorted, so equal records give equal bytes and one comparison covers
// every field that toJson() writes.
QByteArray json(const SensorInfoPtr& s)
{
    return QJsonDocument(s->toJson()).toJson(QJsonDocument::Compact);
}

void fillCommon(SensorInfo& s, const char* name)
{
    s.setName(QString::fromLatin1(name));
    // The line break has to survive the trip through the description control.
    s.setDescription(QStringLiteral("first line\nsecond line"));
    s.setManufacturer(QStringLiteral("Maker"));
    s.setModel(QStringLiteral("M-1"));
    s.setCommissionYear(2012);
    s.setSacSic(171, 205);
    // The location is parsed from text with hundredths of a second, so passing it through the
    // dialog's text field loses no precision.
    s.setLocation(parseCoordinate(QStringLiteral("475906.30S1483044.01E"),
                                  CoordinateTextStyle::DmsHundredths));
}

// One record per kind with values inside the controls' ranges: it must come
// back field for field.
std::vector<std::pair<const char*, std::function<SensorInfoPtr()>>> records()
{
    // Factories rather than finished records: each call allocates a fresh object and hands its
    // ownership to the returned pointer.
    return {
        {"radar psr+ssr+modes",
         [] {
             auto* r = new RadarSensorInfo;
             fillCommon(*r, "R1");
             r->setAntennaAltitude(-1200);
             r->setRotationPeriod(4.8);
             r->setCapabilities(true, true, true);
             r->setPsrCoverage(80);
             r->setSsrCoverage(256);
             return SensorInfoPtr(r);
         }},
        {"radar psr only",
         [] {
             auto* r = new RadarSensorInfo;
             fillCommon(*r, "R2");
             r->setRotationPeriod(12.5);
             r->setCapabilities(true, false, false);
             r->setPsrCoverage(60);
             // SSR is off here, yet its coverage still has to come back as 250.
             r->setSsrCoverage(250);
             return SensorInfoPtr(r);
         }},
        {"adsb",
         [] {
             auto* a = new AdsbSensorInfo;
             fillCommon(*a, "A1");
             a->setCoverage(300);
             a->setUpdateInterval(0.5);
             // Given in ascending order because the dialog returns versions sorted; another order
             // would not match in the comparison.
             a->setVersions({QStringLiteral("0.26"), QStringLiteral("2.1")});
             return SensorInfoPtr(a);
         }},
        {"mlat",
         [] {
             auto* m = new MlatSensorInfo;
             fillCommon(*m, "M1");
             m->setCoverage(120);
             return SensorInfoPtr(m);
         }},
        {"sdps",
         [] {
             auto* s = new SdpsSensorInfo;
             fillCommon(*s, "S1");
             s->setCoverage(512);
             s->setUpdateInterval(4.0);
             return SensorInfoPtr(s);
         }},
        {"smr",
         [] {
             auto* s = new SmrSensorInfo;
             fillCommon(*s, "G1");
             s->setAntennaAltitude(120);
             s->setRotationPeriod(1.5);
             // The control must keep three decimals for this value to come back unchanged.
             s->setCoverage(2.345);
             s->setAcp(4096);
             return SensorInfoPtr(s);
         }},
    };
}

// The JSON is taken before the record is shown, then compared with both the rebuilt record and the
// original. The first comparison catches a lost field, the second a write into the caller's
// object.
TEST(SensorWindow, EveryKindRoundTripsAndTheGivenRecordStaysUntouched)
{
    for (const auto& [name, make] : records()) {
        SCOPED_TRACE(name);
        const SensorInfoPtr original = make();
        const QByteArray before = json(original);
        SensorWindow w;
        w.setSensor(original);
        EXPECT_TRUE(okEnabled(w));
        const SensorInfoPtr back = w.sensor();
        ASSERT_TRUE(back);
        EXPECT_NE(back.get(), original.get());
        EXPECT_EQ(json(back), before);
        EXPECT_EQ(json(original), before);
        // The page index equals the numeric type value, so the order of the stacked pages has to
        // follow the enum.
        EXPECT_EQ(child<QStackedWidget>(w, "stkType")->currentIndex(), int(original->type()));
    }
}

TEST(SensorWindow, FreshDialogAndTheOkRule)
{
    SensorWindow w;
    EXPECT_EQ(child<QComboBox>(w, "cboType")->currentText(), QStringLiteral("Unknown"));
    EXPECT_EQ(child<QLabel>(w, "lblSacSicHex")->text(), QStringLiteral("0x00 / 0x00"));
    EXPECT_FALSE(okEnabled(w));
    EXPECT_FALSE(w.sensor());

    const struct
    {
        SensorInfo::Type type;
        bool ok;
    } cases[] = {{SensorInfo::Radar, false}, {SensorInfo::Adsb, true},
                 {SensorInfo::Mlat, true},   {SensorInfo::Sdps, true},
                 {SensorInfo::Smr, true},    {SensorInfo::Unknown, false}};
    // One dialog runs through all the types, so OK must be re-evaluated on each switch. Ending
    // with Unknown shows that it is also disabled again after being enabled.
    for (const auto& c : cases) {
        chooseType(w, c.type);
        EXPECT_EQ(okEnabled(w), c.ok) << int(c.type);
    }
    // Radar needs at least one detection capability. PSR is cleared before SSR is set, so each is
    // shown to be enough by itself.
    chooseType(w, SensorInfo::Radar);
    child<QCheckBox>(w, "chkPsr")->setChecked(true);
    EXPECT_TRUE(okEnabled(w));
    child<QCheckBox>(w, "chkPsr")->setChecked(false);
    child<QCheckBox>(w, "chkSsr")->setChecked(true);
    EXPECT_TRUE(okEnabled(w));
}

TEST(SensorWindow, RadarInterlocks)
{
    SensorWindow w;
    chooseType(w, SensorInfo::Radar);
    auto* psr = child<QCheckBox>(w, "chkPsr");
    auto* ssr = child<QCheckBox>(w, "chkSsr");
    auto* modeS = child<QCheckBox>(w, "chkModeS");
    auto* psrCoverage = child<QSpinBox>(w, "spnCoveragePsr");
    auto* ssrCoverage = child<QSpinBox>(w, "spnCoverageSsr");

    // Mode S depends on SSR, so checking it also checks SSR and thereby enables the SSR coverage
    // box.
    modeS->setChecked(true);
    EXPECT_TRUE(ssr->isChecked());
    EXPECT_TRUE(ssrCoverage->isEnabled());
    EXPECT_TRUE(okEnabled(w));

    // The dependency runs one way: dropping Mode S leaves SSR on.
    modeS->setChecked(false);
    EXPECT_TRUE(ssr->isChecked());

    // Clearing SSR takes Mode S with it. PSR is still off at this point, so no capability remains
    // and OK is disabled.
    modeS->setChecked(true);
    ssr->setChecked(false);
    EXPECT_FALSE(modeS->isChecked());
    EXPECT_FALSE(ssrCoverage->isEnabled());
    EXPECT_FALSE(okEnabled(w));

    psr->setChecked(true);
    EXPECT_TRUE(psrCoverage->isEnabled());
    // A disabled coverage box is read all the same.
    ssrCoverage->setValue(123);
    const auto radar = w.sensor().objectCast<RadarSensorInfo>();
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->ssrCoverage(), 123u);
    EXPECT_FALSE(radar->isSecondary());
}

// Each half is padded to two upper-case digits: 10 becomes 0x0A and 171 becomes 0xAB.
TEST(SensorWindow, SacSicHexPreview)
{
    const struct
    {
        int sac, sic;
        const char* text;
    } cases[] = {{0, 7, "0x00 / 0x07"}, {171, 205, "0xAB / 0xCD"}, {10, 255, "0x0A / 0xFF"}};
    SensorWindow w;
    for (const auto& c : cases) {
        child<QSpinBox>(w, "spnSac")->setValue(c.sac);
        child<QSpinBox>(w, "spnSic")->setValue(c.sic);
        EXPECT_EQ(child<QLabel>(w, "lblSacSicHex")->text(), QLatin1String(c.text));
    }
}

// The year is either empty, stored as 0, or exactly four digits. Characters the field refuses are
// dropped while typing continues: "20x1" leaves "201", which is too short, and "20123" stops at
// "2012".
TEST(SensorWindow, CommissionYearMustBeWholeBeforeOk)
{
    const struct
    {
        const char* typed;
        const char* shown;
        bool ok;
        quint16 stored;
    } cases[] = {{"", "", true, 0},
                 {"2", "2", false, 0},
                 {"20", "20", false, 0},
                 {"201", "201", false, 0},
                 {"2012", "2012", true, 2012},
                 {"20x1", "201", false, 0},
                 {"20123", "2012", true, 2012}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SensorWindow w;
        chooseType(w, SensorInfo::Mlat);
        auto* year = child<QLineEdit>(w, "edtCommissionYear");
        // Typed as key events because setText() would bypass the validator.
        QTest::keyClicks(year, QLatin1String(c.typed));
        EXPECT_EQ(year->text(), QLatin1String(c.shown));
        EXPECT_EQ(okEnabled(w), c.ok);
        // The stored column counts only for rows where OK is enabled; the zeros in the other rows
        // are not checked.
        if (c.ok) {
            EXPECT_EQ(w.sensor()->commissionYear(), c.stored);
        }
    }
}

TEST(SensorWindow, AdsbVersionsTheDialogDoesNotOfferPassThrough)
{
    auto* a = new AdsbSensorInfo;
    fillCommon(*a, "A");
    a->setVersions({QStringLiteral("2.2"), QStringLiteral("3.0"), QStringLiteral("0.23"),
                    QStringLiteral("x")});
    SensorWindow w;
    w.setSensor(SensorInfoPtr(a));
    EXPECT_TRUE(child<QCheckBox>(w, "chkAdsbVersion22")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkAdsbVersion21")->isChecked());
    child<QCheckBox>(w, "chkAdsbVersion10")->setChecked(true);
    const auto back = w.sensor().objectCast<AdsbSensorInfo>();
    ASSERT_TRUE(back);
    // The ticked 1.0 is merged with the versions carried along, and the result is sorted as text,
    // although the record listed 2.2 first.
    EXPECT_EQ(back->versions(), QStringList({"0.23", "1.0", "2.2", "3.0", "x"}));

    // The next record's own versions replace those carried before.
    auto* b = new AdsbSensorInfo;
    // This record has no versions, so both the carried ones and the boxes ticked earlier must be
    // gone.
    fillCommon(*b, "B");
    w.setSensor(SensorInfoPtr(b));
    EXPECT_EQ(w.sensor().objectCast<AdsbSensorInfo>()->versions(), QStringList());
}

TEST(SensorWindow, OutOfRangeValuesAreClampedAndTextsTrimmed)
{
    auto* r = new RadarSensorInfo;
    fillCommon(*r, "R");
    r->setCapabilities(true, false, false);
    r->setPsrCoverage(400);
    // This value does not fit a signed 32-bit int. Converted directly it would become -294967296
    // and end at the lower limit, so it has to be limited while still unsigned to give 300.
    r->setSsrCoverage(4000000000u);
    r->setRotationPeriod(0.2);
    SensorWindow w;
    w.setSensor(SensorInfoPtr(r));
    child<QLineEdit>(w, "edtName")->setText(QStringLiteral("   "));
    const auto back = w.sensor().objectCast<RadarSensorInfo>();
    EXPECT_EQ(back->psrCoverage(), 300u);
    EXPECT_EQ(back->ssrCoverage(), 300u);
    EXPECT_DOUBLE_EQ(back->rotationPeriod(), 1.0);
    EXPECT_TRUE(back->name().isEmpty());
}

TEST(SensorWindow, LocationTextAndUnfinishedLocation)
{
    SensorWindow w;
    chooseType(w, SensorInfo::Mlat);
    auto* location = child<QLineEdit>(w, "edtLocation");
    // Lower-case hemisphere letters pass the validator and are read as upper case.
    location->clear();
    QTest::keyClicks(location, QStringLiteral("475906.30s1483044.01e"));
    EXPECT_EQ(w.sensor()->location(), parseCoordinate(QStringLiteral("475906.30S1483044.01E"),
                                                      CoordinateTextStyle::DmsHundredths));
    // The x is refused and the digits around it stay. The unfinished text still yields a record,
    // but one with an invalid location.
    location->clear();
    QTest::keyClicks(location, QStringLiteral("4759x06"));
    EXPECT_EQ(location->text(), QStringLiteral("475906"));
    EXPECT_FALSE(w.sensor()->location().isValid());
}

TEST(SensorWindow, CatalogueSuggestionsAndClearName)
{
    SensorWindow w;
    w.setManufacturerModels({{QStringLiteral("Acme"), {QStringLiteral("A1"), QStringLiteral("A2")}},
                             {QStringLiteral("Zeta"), {}}});
    auto* manufacturer = child<QComboBox>(w, "cboManufacturer");
    auto* model = child<QComboBox>(w, "cboModel");
    EXPECT_EQ(manufacturer->count(), 2);
    // Refilling a combo box normally replaces its text, so the typed model is entered first to
    // show that it survives each change of manufacturer.
    model->setCurrentText(QStringLiteral("typed"));
    manufacturer->setCurrentText(QStringLiteral("Acme"));
    EXPECT_EQ(model->count(), 2);
    EXPECT_EQ(model->currentText(), QStringLiteral("typed"));
    // The catalogue lookup is case-sensitive: "acme" matches no entry, so the suggestions are
    // emptied.
    manufacturer->setCurrentText(QStringLiteral("acme"));
    EXPECT_EQ(model->count(), 0);
    EXPECT_EQ(model->currentText(), QStringLiteral("typed"));

    // The first factory builds the record named R1, which the check after the null call expects;
    // reordering records() would change that name.
    w.setSensor(records().front().second());
    w.setSensor(SensorInfoPtr());
    EXPECT_EQ(child<QLineEdit>(w, "edtName")->text(), QStringLiteral("R1"));
    w.clearName();
    EXPECT_TRUE(child<QLineEdit>(w, "edtName")->text().isEmpty());
}

} // namespace

namespace {

TEST(SensorWindow, TabGoesThroughTheGeneralFieldsInTheirOrder)
{
    SensorWindow w;
    const char* order[] = {
        "edtName", "txtDescription", "cboType",     "cboManufacturer",   "cboModel",
        "spnSac",  "spnSic",         "edtLocation", "edtCommissionYear", "spnAntennaAltitude"};
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends on returning to the dialog itself.
    for (QWidget* next = w.nextInFocusChain(); next != &w; next = next->nextInFocusChain())
        chain.append(next);
    // Only relative order is checked, since other widgets may sit between the listed ones.
    // Starting at -1 also makes a first widget that is absent from the chain fail, because
    // indexOf() then returns -1.
    qsizetype previous = -1;
    for (const char* name : order) {
        const qsizetype at = chain.indexOf(child<QWidget>(w, name));
        EXPECT_GT(at, previous) << name;
        previous = at;
    }
}

} // namespace
