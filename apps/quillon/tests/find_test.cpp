// Finding sensors by text over a few hundred sensors in two databases.
#include "quillontestkit.h"
#include "sensorproperties.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace {

// Starts each test with a 300-sensor database and a three-sensor one open in the same main window.
// In the first, SAC runs from 0 to 29 and SIC from 0 to 199. The second uses SAC 250 and SIC 201
// to 203, so a search for one of those codes can't hit the first.
class FindSensors : public ::testing::Test
{
protected:
    // A fatal assertion here makes the test framework skip the test body, so the tests can rely on
    // both databases being open.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        first = dir.filePath(QStringLiteral("first.json"));
        second = dir.filePath(QStringLiteral("second.json"));
        // 300 sensors; SAC i / 10, SIC i % 200; every tenth has a year.
        QList<SensorInfoPtr> many;
        for (int i = 0; i < 300; ++i) {
            // The five kinds take turns, 60 sensors each. The name is padded to three digits,
            // which keeps name order equal to number order: i = 7 gives S007.
            SensorInfoPtr s =
                makeSensor(1 + i % 5, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')),
                           quint8(i / 10), quint8(i % 200));
            if (i % 10 == 0)
                s->setCommissionYear(quint16(2000 + i / 10));
            many.append(s);
        }
        ASSERT_TRUE(writeDatabase(first, many));
        ASSERT_TRUE(
            writeDatabase(second, {makeSensor(SensorInfo::Radar, QStringLiteral("A"), 250, 201),
                                   makeSensor(SensorInfo::Adsb, QStringLiteral("B"), 250, 202),
                                   makeSensor(SensorInfo::Radar, QStringLiteral("C"), 250, 203)}));
        ASSERT_TRUE(p.open(first));
        ASSERT_TRUE(p.open(second));
    }
    // Looked up by object name inside the find window, so that window must exist before this or
    // text() is called.
    QLabel* status() const
    {
        return p.findWindow()->findChild<QLabel*>(QStringLiteral("labelStatus"));
    }
    QLineEdit* text() const
    {
        return p.findWindow()->findChild<QLineEdit*>(QStringLiteral("text"));
    }
    // Same "file/sensor" form as the hits listed in the first test, so expected values read alike.
    QString current() const
    {
        return QFileInfo(p.currentPath()).fileName() + u'/' + p.currentSensor();
    }

    // Members are destroyed in reverse order: the window goes before the directory that holds its
    // files. The probe refers to the window and so has to follow it.
    QTemporaryDir dir;
    QString first, second;
    MainWindow w;
    MainWindowProbe p{w};
};

TEST_F(FindSensors, MatchesEveryTextAUserSearchesBy)
{
    // Asks for the matches directly, without opening the find window, and keeps their order.
    const auto names = [this](const char* text) {
        QStringList out;
        for (const FindMatch& m : p.matches(QString::fromLatin1(text)))
            out.append(QFileInfo(m.databasePath).fileName() + u'/' + m.sensorName);
        return out;
    };
    // 0x1a and 026 are the same code: SIC 26 (S026, S226) and SAC 26 (S260 to S269).
    const QStringList sic26 = names("0x1a");
    EXPECT_EQ(sic26, names("026"));
    EXPECT_TRUE(sic26.contains(QStringLiteral("first.json/S026")));
    EXPECT_TRUE(sic26.contains(QStringLiteral("first.json/S226")));
    EXPECT_TRUE(sic26.contains(QStringLiteral("first.json/S265")));
    // Each hit is looked up in the first database only. A hit from the second would find no sensor
    // of that name there and fail the assertion.
    for (const QString& hit : sic26) {
        Quillon db;
        db.load(QFileInfo(first));
        const SensorInfoPtr s = db.sensor(hit.section(u'/', 1));
        ASSERT_TRUE(s) << hit.toStdString();
        EXPECT_TRUE(s->sac() == 26 || s->sic() == 26) << hit.toStdString();
    }
    // 0xc9 is 201, beyond the first database's highest SIC of 199. The lower-case digits must
    // still match.
    EXPECT_EQ(names("0xc9"), QStringList{QStringLiteral("second.json/A")});
    // Hits follow databases, then names, not the tree's kinds.
    EXPECT_EQ(names("250 / 0x"),
              (QStringList{QStringLiteral("second.json/A"), QStringLiteral("second.json/B"),
                           QStringLiteral("second.json/C")}));
    // One fifth of the 300 sensors, plus B of the second database.
    EXPECT_EQ(names("ads-b").size(), 60 + 1);
    EXPECT_EQ(names("411800.00N").size(), 303);
    // Sensor 290 got the year 2000 + 290 / 10 = 2029.
    EXPECT_EQ(names("2029"), QStringList{QStringLiteral("first.json/S290")});
    // The year 0 of a sensor without one is never searched.
    EXPECT_TRUE(names("0").size() > 0);
    SensorInfoPtr noYear =
        makeSensor(SensorInfo::Radar, QStringLiteral("x"), 1, 1, QGeoCoordinate(1.5, 1.5));
    EXPECT_FALSE(sensorMatches(*noYear, QStringLiteral("2000")));
    noYear->setCommissionYear(2000);
    EXPECT_TRUE(sensorMatches(*noYear, QStringLiteral("2000")));
}

TEST_F(FindSensors, StepsThroughHitsWithWrapAroundAndTypingKeepsAMatchingSelection)
{
    // F3 before the window exists only opens it.
    p.findNext();
    ASSERT_TRUE(p.findWindow());
    EXPECT_TRUE(p.findWindow()->isVisible());
    const QString before = current();

    // A text without hits must leave the selection where it was.
    text()->setText(QStringLiteral("no such sensor"));
    EXPECT_EQ(status()->text(), QStringLiteral("No Matches"));
    EXPECT_EQ(current(), before);
    // An empty text clears the status instead of reporting that nothing matches.
    text()->clear();
    EXPECT_EQ(status()->text(), QString());

    // Typing selects the first hit; a current hit that still matches stays.
    text()->setText(QStringLiteral("250 / 0x"));
    EXPECT_EQ(current(), QStringLiteral("second.json/A"));
    EXPECT_EQ(status()->text(), QStringLiteral("1 / 3"));
    // Moves the selection from outside the find window. The longer text below still matches all
    // three sensors, as 250 is 0xFA, so B stays current and counts as the second hit.
    p.select(second, QStringLiteral("B"));
    text()->setText(QStringLiteral("250 / 0xF"));
    EXPECT_EQ(current(), QStringLiteral("second.json/B"));
    EXPECT_EQ(status()->text(), QStringLiteral("2 / 3"));

    p.findNext();
    EXPECT_EQ(current(), QStringLiteral("second.json/C"));
    EXPECT_EQ(status()->text(), QStringLiteral("3 / 3"));
    p.findNext();
    EXPECT_EQ(current(), QStringLiteral("second.json/A"));
    EXPECT_EQ(status()->text(), QStringLiteral("1 / 3"));
    p.findPrevious();
    EXPECT_EQ(current(), QStringLiteral("second.json/C"));

    // Return searches forward, Shift+Return backward, Escape hides the window.
    QTest::keyClick(p.findWindow(), Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("second.json/A"));
    QTest::keyClick(p.findWindow(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(current(), QStringLiteral("second.json/C"));
    QTest::keyClick(p.findWindow(), Qt::Key_Escape);
    EXPECT_FALSE(p.findWindow()->isVisible());

    // With no current hit, Previous takes the last one.
    p.tree()->setCurrentItem(p.tree()->topLevelItem(0));
    // Escape only hid the window, so its field still takes text. Setting it selects a first hit,
    // which is why the tree's top item is made current again before stepping back.
    text()->setText(QStringLiteral("S29"));
    p.tree()->setCurrentItem(p.tree()->topLevelItem(0));
    p.findPrevious();
    EXPECT_EQ(current(), QStringLiteral("first.json/S299"));
    // S290 to S299 are the ten hits, and the last one is current.
    EXPECT_EQ(status()->text(), QStringLiteral("10 / 10"));
}

} // namespace
