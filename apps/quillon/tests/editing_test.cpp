// The sensor commands through the real sensor dialog: checks, name clashes,
// the write after each change, and what a failed write leaves behind.
#include "quillontestkit.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTest>

namespace {

// Each test gets a fresh folder with a database of two radars, A and B, already open in a real
// window. A carries SAC 25 and SIC 7, values by which later checks recognise its record.
class SensorEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dir.filePath(QStringLiteral("site.json"));
        ASSERT_TRUE(writeDatabase(db, {makeSensor(SensorInfo::Radar, QStringLiteral("A"), 25, 7),
                                       makeSensor(SensorInfo::Radar, QStringLiteral("B"))}));
        ASSERT_TRUE(p.open(db));
    }
    QStringList names() const { return p.database(0)->names(); }

    // Members are destroyed in reverse order, so the window goes before the folder that holds its
    // database file. The probe refers to the window and is declared after it.
    QTemporaryDir dir;
    QString db;
    MainWindow w;
    MainWindowProbe p{w};
    ModalHand hand;
};

TEST_F(SensorEditing, AddingASensorOfANewKindMakesItsGroupAndSelectsIt)
{
    // The filler is set before the command, because the dialog's exec() blocks until something
    // closes it.
    hand.fill([](SensorWindow& d) {
        auto* type = formChild<QComboBox>(d, "cboType");
        type->setCurrentIndex(type->findData(int(SensorInfo::Mlat)));
        // The spaces around the name are deliberate: the stored name is expected to be "M1".
        formChild<QLineEdit>(d, "edtName")->setText(QStringLiteral("  M1 "));
        formChild<QLineEdit>(d, "edtLocation")->setText(QStringLiteral("411800.00N0020600.00E"));
        d.accept();
    });
    p.add();
    EXPECT_EQ(hand.dialogTitles, QStringList{QStringLiteral("New Sensor")});
    EXPECT_TRUE(hand.boxes.isEmpty()) << hand.boxes.join(u'\n').toStdString();
    EXPECT_EQ(sensorNames(db),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("M1")}));
    // The MLAT group did not exist before the add, so the tree must have been rebuilt with it,
    // ahead of the Radar group.
    EXPECT_EQ(p.treeText(),
              QStringLiteral("site.json\n  MLAT [1]\n    M1\n  Radar [2]\n    A\n    B\n"));
    EXPECT_EQ(p.currentSensor(), QStringLiteral("M1"));
    EXPECT_EQ(backupsIn(dir.path()).size(), 1);
}

// What the dialog's form holds decides: each refusal names its reason and
// neither the file nor the open database changes.
TEST_F(SensorEditing, RefusedRecordsChangeNothing)
{
    // The file is compared byte for byte, so even a rewrite that keeps the same sensors but
    // changes the layout would show.
    const QByteArray before = readAll(db);
    const struct
    {
        const char* what;
        void (MainWindowProbe::*command)();
        ModalHand::Filler filler;
        const char* box;
    } cases[] = {
        {"copy without a name", &MainWindowProbe::copy, acceptWith(QString()),
         "Warning: Sensor name is empty"},
        {"location that does not parse", &MainWindowProbe::edit,
         acceptWith(QStringLiteral("A"), QStringLiteral("4118")),
         "Warning: Sensor location is invalid"},
        {"latitude beyond 90", &MainWindowProbe::edit,
         acceptWith(QStringLiteral("A"), QStringLiteral("950000.00N0020600.00E")),
         "Warning: Sensor location is invalid"},
        {"rename onto another sensor", &MainWindowProbe::edit, acceptWith(QStringLiteral("B")),
         "Warning: Sensor \"B\" already exists."},
        {"unknown kind", &MainWindowProbe::edit,
         [](SensorWindow& d) {
             // No box is expected for this case, so the command has to stop before the type check
             // in saveSensor, which would warn.
             formChild<QComboBox>(d, "cboType")->setCurrentIndex(0);
             d.accept();
         },
         nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from A with an empty box list, so one case cannot affect the next.
        p.select(db, QStringLiteral("A"));
        hand.boxes.clear();
        hand.fill(c.filler);
        (p.*c.command)();
        EXPECT_EQ(hand.boxes, c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList())
            << c.what;
        EXPECT_EQ(readAll(db), before) << c.what;
        EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")})) << c.what;
        // The name list alone would not reveal a changed record under the old name; A's SAC of 25
        // does.
        EXPECT_EQ(p.database(0)->sensor(QStringLiteral("A"))->sac(), 25) << c.what;
    }
    // The refusals come before saveDatabase, so not even a backup may have been made.
    EXPECT_TRUE(backupsIn(dir.path()).isEmpty());
}

TEST_F(SensorEditing, TypedValuesOutsideTheirRangeNeverReachTheRecord)
{
    p.select(db, QStringLiteral("A"));
    hand.fill([](SensorWindow& d) {
        auto* sac = formChild<QSpinBox>(d, "spnSac");
        sac->selectAll();
        // Keys are sent instead of calling setValue, so that the input passes through the widget's
        // own handling of typed text.
        QTest::keyClicks(sac, QStringLiteral("300"));
        auto* year = formChild<QLineEdit>(d, "edtCommissionYear");
        QTest::keyClicks(year, QStringLiteral("19a99x"));
        d.accept();
    });
    p.edit();
    Quillon stored;
    ASSERT_TRUE(stored.load(QFileInfo(db)));
    ASSERT_TRUE(stored.sensor(QStringLiteral("A")));
    // Only the upper bound is checked for the SAC, leaving open which value the spin box keeps.
    // The year is exact: "19a99x" must lose its letters and become 1999.
    EXPECT_LE(stored.sensor(QStringLiteral("A"))->sac(), 255);
    EXPECT_EQ(stored.sensor(QStringLiteral("A"))->commissionYear(), 1999);
}

TEST_F(SensorEditing, CopyOntoAnExistingNameAsksAndNoKeepsEverything)
{
    const QByteArray before = readAll(db);
    p.select(db, QStringLiteral("A"));
    // The copy of A is given the name B, which exists, so saveSensor asks before it overwrites.
    hand.fill(acceptWith(QStringLiteral("B")));
    hand.answer(QMessageBox::No);
    p.copy();
    EXPECT_EQ(hand.boxes,
              QStringList{QStringLiteral(
                  "Overwrite: Sensor \"B\" already exists, do you want to overwrite?")});
    EXPECT_EQ(readAll(db), before);

    p.select(db, QStringLiteral("A"));
    hand.fill(acceptWith(QStringLiteral("B")));
    hand.answer(QMessageBox::Yes);
    p.copy();
    Quillon stored;
    ASSERT_TRUE(stored.load(QFileInfo(db)));
    EXPECT_EQ(stored.names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // 25 is A's SAC, which shows that B now holds the copied record and not its former one.
    EXPECT_EQ(stored.sensor(QStringLiteral("B"))->sac(), 25);
    EXPECT_EQ(p.currentSensor(), QStringLiteral("B"));
}

// Names are compared with case, so "A" to "a" is a true rename: "a" is not yet taken, and the old
// "A" is removed. The sorted list then has "B" before "a", as capitals come first.
TEST_F(SensorEditing, RenamesFollowTheExactLetters)
{
    p.select(db, QStringLiteral("A"));
    hand.fill(acceptWith(QStringLiteral("a")));
    p.edit();
    EXPECT_EQ(sensorNames(db), (QStringList{QStringLiteral("B"), QStringLiteral("a")}));
    EXPECT_EQ(p.currentSensor(), QStringLiteral("a"));

    // An edit that keeps the name replaces the sensor without a question.
    hand.fill([](SensorWindow& d) {
        formChild<QSpinBox>(d, "spnSic")->setValue(99);
        d.accept();
    });
    p.edit();
    EXPECT_TRUE(hand.boxes.isEmpty());
    Quillon stored;
    ASSERT_TRUE(stored.load(QFileInfo(db)));
    EXPECT_EQ(stored.sensor(QStringLiteral("a"))->sic(), 99);
    // Two saves went through, but the path was already in backedUpPaths at the second, so there is
    // one backup.
    EXPECT_EQ(backupsIn(dir.path()).size(), 1);
}

TEST_F(SensorEditing, CommandsWithoutASensorSaySo)
{
    // The top-level item stands for the database, so a database is current but no sensor is. Edit,
    // copy and delete must each refuse.
    p.tree()->setCurrentItem(p.tree()->topLevelItem(0));
    p.edit();
    p.copy();
    p.remove();
    // Without a current item there is no current database either, which is the one thing that
    // adding requires.
    p.tree()->setCurrentItem(nullptr);
    p.add();
    EXPECT_EQ(hand.boxes, (QStringList{QStringLiteral("Warning: No sensor selected."),
                                       QStringLiteral("Warning: No sensor selected."),
                                       QStringLiteral("Warning: No sensor selected."),
                                       QStringLiteral("Warning: No database selected.")}));
    EXPECT_TRUE(hand.dialogTitles.isEmpty());
}

// A write that fails leaves the file and the open database as they were:
// the deleted sensor stays, the edited one keeps its old values.
TEST_F(SensorEditing, AFailedWriteLeavesTheOpenDatabaseAsItsFile)
{
    const QByteArray before = readAll(db);
    // The file is swapped for a folder of its name: neither the backup nor the
    // write can succeed, also for root.
    p.select(db, QStringLiteral("A"));
    ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".kept")));
    ASSERT_TRUE(QDir().mkpath(db));
    hand.answer(QMessageBox::Yes);
    p.remove();
    // The edit tries to rename A to C. C is inserted in memory, the save fails, and saveSensor
    // must take C out and put A back.
    hand.fill(acceptWith(QStringLiteral("C")));
    p.edit();
    // The delete alone gives three boxes: its question, the failed backup and the failed save. The
    // edit tries the backup again, as a failed one is not remembered.
    ASSERT_GE(hand.boxes.size(), 3);
    EXPECT_EQ(hand.boxes.last(), QStringLiteral("Warning: Failed to save sensor database file."));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(p.database(0)->sensor(QStringLiteral("A"))->sac(), 25);
    p.select(db, QStringLiteral("A"));
    EXPECT_GT(p.table()->rowCount(), 0);
    // The folder has to go first, since QFile::rename does not replace something that already has
    // the target name.
    ASSERT_TRUE(QDir(db).removeRecursively());
    ASSERT_TRUE(QFile::rename(db + QStringLiteral(".kept"), db));
    EXPECT_EQ(readAll(db), before);
}

} // namespace
