/*
 * Checks how MapLayout keeps named map views, each a QTransform, in memory, in an INI file and in
 * the signal that announces the current one. Tests that need a file write or save it first and
 * then load it through the same path in a temporary directory. QSignalSpy counts
 * currentLayoutChanged, which shows when a choice is announced and with which view. The name
 * "default" is reserved for a built-in view, which takes over when the wanted layout cannot be
 * used.
 */
#include "configtestkit.h"
#include "maplayout.h"
#include "projector.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

namespace {

// The six values are m11, m12, m21, m22, dx and dy. viewB has unequal m12 and m21, so swapping
// them on the way through a file would show.
const QTransform viewA(2, 0, 0, 2, 10, 20);
const QTransform viewB(0.5, 0.1, -0.1, 0.5, -3, 4);

class MapLayoutTest : public ::testing::Test
{
protected:
    QString path(const char* name = "layout.conf") const
    {
        return m_dir.filePath(QLatin1String(name));
    }

    // A failed ASSERT_TRUE returns only from this helper, not from the test that called it.
    void writeFile(const QByteArray& text) { ASSERT_TRUE(writeBytes(path(), text)); }

    // GoogleTest builds a new fixture for each test, so no file is carried over from one test to
    // the next.
    QTemporaryDir m_dir;
};

TEST_F(MapLayoutTest, DefaultViewComesFromTheDisplayCentre)
{
    const Config config;
    double x, y;
    MercatorProjector().forward(x, y, config.displayCenterCoordinate.latitude(),
                                config.displayCenterCoordinate.longitude());
    MapLayout built;
    // A copy, not a reference as below, so it keeps the view from before initDefaultLayout.
    const QTransform initial = built.defaultTransform();
    built.initDefaultLayout(x, y);
    const QTransform& view = built.defaultTransform();
    EXPECT_DOUBLE_EQ(view.m11(), 0.00302231);
    EXPECT_DOUBLE_EQ(view.m22(), 0.00302231);
    EXPECT_EQ(view.m12(), 0.0);
    EXPECT_EQ(view.m21(), 0.0);
    // The expected offsets have one decimal; 0.05 is half of that last digit.
    EXPECT_NEAR(view.dx(), -39274.0, 0.05);
    EXPECT_NEAR(view.dy(), 14645.2, 0.05);
    EXPECT_NEAR(initial.dx(), view.dx(), 0.05);
    EXPECT_NEAR(initial.dy(), view.dy(), 0.05);
    EXPECT_EQ(built.currentLayout(), QStringLiteral("default"));
}

TEST_F(MapLayoutTest, EmptyFileSelectsTheBuiltInViewOnce)
{
    writeFile("");
    MapLayout layouts;
    QSignalSpy changed(&layouts, &MapLayout::currentLayoutChanged);
    layouts.load(path());
    EXPECT_TRUE(layouts.layoutNames().isEmpty());
    EXPECT_EQ(layouts.currentLayout(), QStringLiteral("default"));
    // Loading announces the view even when the file names none.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QTransform>(), layouts.defaultTransform());
}

TEST_F(MapLayoutTest, SavedInNameOrderWithThePositionOfTheCurrentOne)
{
    MapLayout layouts;
    // The last argument makes the saved layout the current one, which here holds for "A" only. "b"
    // is saved first, so the order in the file cannot be the order of saving.
    layouts.saveLayout(QStringLiteral("b"), viewB, false);
    layouts.saveLayout(QStringLiteral("A"), viewA, true);
    ASSERT_TRUE(layouts.save(path()));
    {
        QSettings ini(path(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("layouts/size")).toInt(), 2);
        EXPECT_EQ(ini.value(QStringLiteral("layouts/1/name")).toString(), QStringLiteral("A"));
        EXPECT_EQ(ini.value(QStringLiteral("layouts/1/transform")).toString(),
                  QStringLiteral("2,0,0,2,10,20"));
        EXPECT_EQ(ini.value(QStringLiteral("layouts/2/name")).toString(), QStringLiteral("b"));
        // The file holds the current layout's position, counted from 1, not its name.
        EXPECT_EQ(ini.value(QStringLiteral("defaultLayout")).toString(), QStringLiteral("1"));
    }
    MapLayout back;
    QSignalSpy changed(&back, &MapLayout::currentLayoutChanged);
    back.load(path());
    EXPECT_EQ(back.layoutNames(), (QStringList{QStringLiteral("A"), QStringLiteral("b")}));
    EXPECT_EQ(back.currentLayout(), QStringLiteral("A"));
    EXPECT_EQ(back.currentTransform(), viewA);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QTransform>(), viewA);

    // Removing the current layout: the file then names the built-in one.
    EXPECT_EQ(back.removeLayout(QStringLiteral("A")), 1);
    // The result is the number of layouts removed, so a repeat gives 0. The current name stays "A"
    // although its view is gone; currentTransform already falls back.
    EXPECT_EQ(back.removeLayout(QStringLiteral("A")), 0);
    EXPECT_EQ(back.currentLayout(), QStringLiteral("A"));
    EXPECT_EQ(back.currentTransform(), back.defaultTransform());
    ASSERT_TRUE(back.save(path()));
    EXPECT_EQ(
        QSettings(path(), QSettings::IniFormat).value(QStringLiteral("defaultLayout")).toString(),
        QStringLiteral("default"));
}

TEST_F(MapLayoutTest, TransformTextHasSixSignificantDigits)
{
    // 0.123456789 becomes 0.123457 and -39274.04 becomes -39274, so a saved view can come back
    // slightly rounded.
    EXPECT_EQ(
        MapLayout::transformText(QTransform(0.00302231, 0, 0, 0.123456789, -39274.04, 14645.2)),
        QStringLiteral("0.00302231,0,0,0.123457,-39274,14645.2"));
}

TEST_F(MapLayoutTest, BadEntriesAreSkipped)
{
    // The quotes keep a transform in one string; QSettings would split it at the commas into a
    // list.
    writeFile("[General]\ndefaultLayout=3\n"
              "[layouts]\nsize=5\n"
              "1\\name=five\n1\\transform=\"1,2,3,4,5\"\n"
              "2\\name=seven\n2\\transform=\"1,2,3,4,5,6,7\"\n"
              "3\\name=default\n3\\transform=\"1,0,0,1,0,0\"\n"
              "4\\name=odd\n4\\transform=\"1,abc,0,1,5,6\"\n"
              "5\\name=\n5\\transform=\"1,0,0,1,0,0\"\n");
    MapLayout layouts;
    layouts.load(path());
    // "abc" counts as 0, so entry 4 survives with m12 = 0. The others fail on five or seven
    // numbers, the reserved name or an empty name.
    EXPECT_EQ(layouts.layoutNames(), QStringList{QStringLiteral("odd")});
    EXPECT_EQ(layouts.currentTransform(), layouts.defaultTransform());
    EXPECT_EQ(layouts.currentLayout(),
              QStringLiteral("default")); // entry 3 was skipped, no layout "3"
    layouts.setCurrentLayout(QStringLiteral("odd"));
    EXPECT_EQ(layouts.currentTransform(), QTransform(1, 0, 0, 1, 5, 6));
}

TEST_F(MapLayoutTest, SkippedPositionFallsBackToALayoutOfThatName)
{
    // Position 3 is the reserved name and is skipped, so "3" is then looked up as a name and finds
    // entry 1.
    writeFile("[General]\ndefaultLayout=3\n"
              "[layouts]\nsize=3\n"
              "1\\name=3\n1\\transform=\"1,0,0,1,0,0\"\n"
              "2\\name=x\n2\\transform=\"1,0,0,1,0,0\"\n"
              "3\\name=default\n3\\transform=\"1,0,0,1,0,0\"\n");
    MapLayout layouts;
    layouts.load(path());
    EXPECT_EQ(layouts.currentLayout(), QStringLiteral("3"));
}

TEST_F(MapLayoutTest, OlderFormIsStillRead)
{
    // Here the key is the layout's name and defaultLayout holds a name. QSettings reads the
    // backslash in a key as a slash, which gives "North/Approach".
    writeFile("[General]\ndefaultLayout=North/Approach\n"
              "[layouts]\nTower=\"2,0,0,2,10,20\"\ndefault=\"1,0,0,1,0,0\"\nShort=\"1,2\"\n"
              "North\\Approach=\"0.5,0.1,-0.1,0.5,-3,4\"\n");
    MapLayout layouts;
    layouts.load(path());
    EXPECT_EQ(layouts.layoutNames(),
              (QStringList{QStringLiteral("North/Approach"), QStringLiteral("Tower")}));
    EXPECT_EQ(layouts.currentLayout(), QStringLiteral("North/Approach"));
    EXPECT_EQ(layouts.currentTransform(), viewB);
}

TEST_F(MapLayoutTest, RefusedNamesChangeNothing)
{
    MapLayout layouts;
    QSignalSpy changed(&layouts, &MapLayout::currentLayoutChanged);
    layouts.saveLayout(QStringLiteral("default"), viewA, true);
    layouts.saveLayout(QString(), viewA, true);
    EXPECT_TRUE(layouts.layoutNames().isEmpty());
    EXPECT_FALSE(layouts.setCurrentLayout(QStringLiteral("nowhere")));
    EXPECT_EQ(changed.size(), 0);
    EXPECT_TRUE(layouts.setCurrentLayout(QStringLiteral("default")));
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(MapLayoutTest, DumpKeepsTheCanvasViewInMemory)
{
    MapLayout layouts;
    // The slot fills in the view through the reference, so it has to run before the emit returns;
    // a direct connection ensures that.
    QObject::connect(
        &layouts, &MapLayout::saveViewport, &layouts, [](QTransform& m) { m = viewB; },
        Qt::DirectConnection);
    layouts.dump(QStringLiteral("probe"));
    EXPECT_EQ(layouts.layoutNames(), QStringList{QStringLiteral("probe")});
    ASSERT_TRUE(layouts.setCurrentLayout(QStringLiteral("probe")));
    EXPECT_EQ(layouts.currentTransform(), viewB);
}

} // namespace
