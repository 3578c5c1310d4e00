// Database files, the recent list and backups: reopening at start, opening,
// reloading, closing, and writes that never lose the file or a backup.
#include "databasebackup.h"
#include "quillontestkit.h"

#include <QAbstractItemModelTester>
#include <QMenu>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

namespace {

class DatabaseFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings(settingsFilePath(), QSettings::IniFormat).clear();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString database(const char* name, const QList<SensorInfoPtr>& sensors)
    {
        const QString p = path(name);
        EXPECT_TRUE(writeDatabase(p, sensors));
        return p;
    }
    QString twoRadars(const char* name = "site.json")
    {
        return database(name, {makeSensor(SensorInfo::Radar, QStringLiteral("A")),
                               makeSensor(SensorInfo::Radar, QStringLiteral("B"))});
    }

    QTemporaryDir dir;
};

TEST(BackupName, FollowsTheBaseNameAndTheTime)
{
    const QDateTime t(QDate(2027, 3, 2), QTime(14, 5, 9));
    const struct
    {
        const char* database;
        const char* backup;
    } cases[] = {
        {"/data/site.json", "/data/site_backup_20270302_140509.json"},
        {"/data/north.radars.json", "/data/north.radars_backup_20270302_140509.json"},
        {"/data/site", "/data/site_backup_20270302_140509.json"},
        {"/data/Site.JSON", "/data/Site_backup_20270302_140509.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupFilePath(QString::fromLatin1(c.database), t), QString::fromLatin1(c.backup))
            << c.database;
}

// A file of each kind that cannot be a database: one box each, in list order;
// the good ones open and the start goes on.
TEST_F(DatabaseFiles, StartReopensTheLastDatabasesAndWarnsOncePerBadFile)
{
    const QString good1 = twoRadars("good1.json");
    const QString good2 =
        database("good2.json", {makeSensor(SensorInfo::Adsb, QStringLiteral("G"))});
    const QString missing = path("missing.json");
    const QString folder = path("folder.json"); // unreadable as a file, also for root
    QDir().mkpath(folder);
    const struct
    {
        const char* name;
        QByteArray content;
    } bad[] = {{"damaged.json", "[{\"type\": \"radar\", \"na"},
               {"empty.json", ""},
               {"object.json", "{\"type\": \"radar\"}"},
               {"foreign.json", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}};
    QStringList open{good1, missing, folder};
    for (const auto& b : bad) {
        QFile f(path(b.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.content);
        open.append(f.fileName());
    }
    open.append(good2);
    writeOpenDatabases(open);

    ModalHand hand;
    MainWindow w;
    MainWindowProbe p{w};
    QStringList expected;
    for (const QString& failed : open.mid(1, open.size() - 2))
        expected.append(
            QStringLiteral("Warning: Failed to load sensor database file \"%1\".").arg(failed));
    EXPECT_EQ(hand.boxes, expected);
    ASSERT_EQ(p.databases().size(), 2);
    EXPECT_EQ(p.databases().at(0)->path, good1);
    EXPECT_EQ(p.databases().at(1)->path, good2);
    EXPECT_EQ(p.currentSensor(), QStringLiteral("A"));
    for (const auto& b : bad)
        EXPECT_EQ(readAll(path(b.name)), b.content) << b.name << " was changed";

    // The failed ones drop out of the list at the close; the next start opens the rest in order.
    w.close();
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    ASSERT_EQ(settings.beginReadArray(QStringLiteral("openDatabases")), 2);
    settings.setArrayIndex(1);
    EXPECT_EQ(settings.value(QStringLiteral("path")).toString(), good2);
    settings.endArray();
    MainWindow again;
    EXPECT_EQ(MainWindowProbe{again}.databases().size(), 2);
}

TEST_F(DatabaseFiles, WithoutDatabasesNothingButOpenIsOffered)
{
    MainWindow w;
    MainWindowProbe p{w};
    EXPECT_EQ(p.status(), QStringLiteral("No sensor database loaded"));
    for (const char* action : {"Reload Database", "Close Database", "New Sensor...",
                               "Edit Sensor...", "Copy Sensor...", "Delete Sensor"})
        EXPECT_FALSE(p.enabled(action)) << action;
    EXPECT_TRUE(p.enabled("Find Sensor..."));
}

TEST_F(DatabaseFiles, TreeGroupsByKindInNameOrderAndFollowsTheSelection)
{
    const QString db = database("mixed.json", {makeSensor(SensorInfo::Radar, QStringLiteral("a")),
                                               makeSensor(SensorInfo::Radar, QStringLiteral("B")),
                                               makeSensor(SensorInfo::Adsb, QStringLiteral("z")),
                                               makeSensor(SensorInfo::Smr, QStringLiteral("s"))});
    MainWindow w;
    MainWindowProbe p{w};
    QAbstractItemModelTester tester(p.tree()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(p.open(db));
    EXPECT_EQ(p.treeText(),
              QStringLiteral(
                  "mixed.json\n  ADS-B [1]\n    z\n  Radar [2]\n    B\n    a\n  SMR [1]\n    s\n"));
    EXPECT_EQ(p.tree()->topLevelItem(0)->toolTip(0), db);

    // A group item: database commands yes, sensor commands no, the path below.
    p.tree()->setCurrentItem(p.tree()->topLevelItem(0)->child(1));
    EXPECT_TRUE(p.enabled("New Sensor..."));
    EXPECT_FALSE(p.enabled("Edit Sensor..."));
    EXPECT_EQ(p.status(), db);
    EXPECT_EQ(p.table()->rowCount(), 0);

    // Double-clicking a group does nothing; a sensor opens the edit dialog.
    ModalHand hand;
    emit p.tree()->itemDoubleClicked(p.tree()->currentItem(), 0);
    EXPECT_TRUE(hand.dialogTitles.isEmpty());
    p.select(db, QStringLiteral("B"));
    emit p.tree()->itemDoubleClicked(p.tree()->currentItem(), 0);
    EXPECT_EQ(hand.dialogTitles, QStringList{QStringLiteral("Edit Sensor")});

    // Reopening while open rereads the file; the same path in another case is another database.
    ASSERT_TRUE(writeDatabase(db, {makeSensor(SensorInfo::Mlat, QStringLiteral("m"))}));
    ASSERT_TRUE(p.open(db));
    EXPECT_EQ(p.databases().size(), 1);
    EXPECT_EQ(p.treeText(), QStringLiteral("mixed.json\n  MLAT [1]\n    m\n"));
    EXPECT_EQ(p.tree()->currentItem(), p.tree()->topLevelItem(0));
    QFile::copy(db, path("MIXED.json"));
    ASSERT_TRUE(p.open(path("MIXED.json")));
    EXPECT_EQ(p.databases().size(), 2);

    // Closing asks; No keeps it, Yes drops it without writing.
    hand.answer(QMessageBox::No);
    p.closeDatabase();
    EXPECT_EQ(p.databases().size(), 2);
    hand.answer(QMessageBox::Yes);
    p.closeDatabase();
    EXPECT_EQ(p.databases().size(), 1);
    EXPECT_EQ(hand.boxes.last(),
              QStringLiteral("Close Database: Do you want to close database \"MIXED.json\"?"));
    EXPECT_EQ(p.status(), db);
}

TEST_F(DatabaseFiles, RecentListKeepsTheTenNewestWithoutRepeats)
{
    MainWindow w;
    MainWindowProbe p{w};
    QStringList paths;
    for (int i = 0; i < 11; ++i) {
        paths.prepend(database(QStringLiteral("db%1.json").arg(i).toLatin1().constData(), {}));
        ASSERT_TRUE(p.open(paths.first()));
    }
    EXPECT_EQ(p.recent(), paths.mid(0, 10));
    // Opening the third newest again while open changes nothing; a reload moves it up.
    ASSERT_TRUE(p.open(paths.at(2)));
    EXPECT_EQ(p.recent(), paths.mid(0, 10));
    p.reload();
    EXPECT_EQ(p.recent().first(), paths.at(2));
    EXPECT_EQ(p.recent().size(), 10);
    EXPECT_EQ(p.recent().count(paths.at(2)), 1);

    MainWindow next;
    EXPECT_EQ(MainWindowProbe{next}.recent(), p.recent());

    // The menu hides files that are gone but the list keeps them.
    for (const QString& path : paths)
        QFile::remove(path);
    emit p.recentMenu()->aboutToShow();
    ASSERT_EQ(p.recentMenu()->actions().size(), 1);
    EXPECT_EQ(p.recentMenu()->actions().first()->text(), QStringLiteral("(No Recent Databases)"));
    EXPECT_FALSE(p.recentMenu()->actions().first()->isEnabled());
    EXPECT_EQ(p.recent().size(), 10);
}

TEST_F(DatabaseFiles, ReloadOfADamagedFileEmptiesTheDatabaseAndWarnsOnce)
{
    const QString db = twoRadars();
    MainWindow w;
    MainWindowProbe p{w};
    ASSERT_TRUE(p.open(db));
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[{");
    f.close();
    ModalHand hand;
    p.reload();
    EXPECT_EQ(hand.boxes,
              QStringList{
                  QStringLiteral("Warning: Failed to load sensor database file \"%1\".").arg(db)});
    EXPECT_EQ(p.databases().size(), 1);
    EXPECT_TRUE(p.database(0)->names().isEmpty());
    EXPECT_EQ(readAll(db), "[{");
}

// Two records of one name and two of one SAC/SIC pair: all open, the second
// name gets its "_dup" suffix, and the next write keeps every one of them.
TEST_F(DatabaseFiles, DuplicateNamesAndSacSicPairsAreAllKept)
{
    const QString db = path("dup.json");
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        R"([{"type": "radar", "name": "R", "sac": 1, "sic": 2, "location": "411800.00N0020600.00E"},
 {"type": "radar", "name": "R", "sac": 1, "sic": 2, "location": "411800.00N0020600.00E"},
 {"type": "mlat", "name": "M", "sac": 1, "sic": 2, "location": "411800.00N0020600.00E"},
 {"type": "mlat", "name": "X", "sac": 1, "sic": 2, "location": "411800.00N0020600.00E"}])");
    f.close();
    MainWindow w;
    MainWindowProbe p{w};
    ASSERT_TRUE(p.open(db));
    EXPECT_EQ(p.database(0)->names(), (QStringList{QStringLiteral("M"), QStringLiteral("R"),
                                                   QStringLiteral("R_dup1"), QStringLiteral("X")}));
    EXPECT_EQ(p.matches(QStringLiteral("0x02")).size(), 4);
    p.select(db, QStringLiteral("X"));
    ModalHand hand;
    hand.answer(QMessageBox::Yes);
    p.remove();
    EXPECT_EQ(sensorNames(db),
              (QStringList{QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("R_dup1")}));
}

// One backup per file and run, made before the first write; later changes of
// the same run, also within the same second, only write the database.
TEST_F(DatabaseFiles, FirstChangeOfARunMakesTheOnlyBackup)
{
    const QString db = twoRadars();
    const QByteArray original = readAll(db);
    const QDateTime second(QDate(2027, 3, 2), QTime(14, 5, 9));
    {
        MainWindow w;
        MainWindowProbe p{w};
        p.setClock(second);
        ASSERT_TRUE(p.open(db));
        ModalHand hand;
        for (const char* name : {"A", "B"}) {
            p.select(db, QString::fromLatin1(name));
            hand.answer(QMessageBox::Yes);
            p.remove();
        }
        EXPECT_EQ(hand.boxes.size(), 2); // the two questions only
        EXPECT_TRUE(sensorNames(db).isEmpty());
        EXPECT_EQ(backupsIn(dir.path()),
                  QStringList{QStringLiteral("site_backup_20270302_140509.json")});
        EXPECT_EQ(readAll(path("site_backup_20270302_140509.json")), original);
    }
    // The next run in the same second keeps the first run's backup and adds one.
    const QByteArray empty = readAll(db);
    ASSERT_TRUE(writeDatabase(db, {makeSensor(SensorInfo::Radar, QStringLiteral("C"))}));
    const QByteArray third = readAll(db);
    {
        MainWindow w;
        MainWindowProbe p{w};
        p.setClock(second);
        ASSERT_TRUE(p.open(db));
        p.select(db, QStringLiteral("C"));
        ModalHand hand;
        hand.answer(QMessageBox::Yes);
        p.remove();
    }
    EXPECT_EQ(backupsIn(dir.path()),
              (QStringList{QStringLiteral("site_backup_20270302_140509.json"),
                           QStringLiteral("site_backup_20270302_140509_2.json")}));
    EXPECT_EQ(readAll(path("site_backup_20270302_140509.json")), original);
    EXPECT_EQ(readAll(path("site_backup_20270302_140509_2.json")), third);

    // "site" beside "site.json" names the same backup: it gets the next number.
    QString attempted;
    QFile::copy(db, path("site"));
    EXPECT_EQ(makeBackupFile(path("site"), second, &attempted),
              path("site_backup_20270302_140509_3.json"));
    EXPECT_EQ(readAll(path("site_backup_20270302_140509.json")), original);
    (void)empty;
}

TEST_F(DatabaseFiles, CreatingOverAFileBacksItUpAndANewFileNeedsNone)
{
    const QString db = twoRadars();
    const QByteArray original = readAll(db);
    MainWindow w;
    MainWindowProbe p{w};
    ModalHand hand;
    hand.choose(QString()); // cancelled: nothing happens
    w.findChild<QToolBar*>()->actions().at(1)->trigger();
    EXPECT_EQ(p.databases().size(), 0);

    hand.choose(path("new.json"));
    w.findChild<QToolBar*>()->actions().at(1)->trigger();
    ASSERT_EQ(p.databases().size(), 1);
    EXPECT_TRUE(backupsIn(dir.path()).isEmpty());
    EXPECT_EQ(readAll(path("new.json")).trimmed(), "[\n]");

    hand.choose(db);
    w.findChild<QToolBar*>()->actions().at(1)->trigger();
    EXPECT_EQ(hand.dialogTitles, (QStringList{QStringLiteral("Create Sensor Database"),
                                              QStringLiteral("Create Sensor Database"),
                                              QStringLiteral("Create Sensor Database")}));
    ASSERT_EQ(p.databases().size(), 2);
    EXPECT_TRUE(sensorNames(db).isEmpty());
    ASSERT_EQ(backupsIn(dir.path()).size(), 1);
    EXPECT_EQ(readAll(dir.filePath(backupsIn(dir.path()).first())), original);
}

// The database cannot be written: the user is told, the file keeps its
// content and so does the open database.
TEST_F(DatabaseFiles, AReadOnlyFolderRefusesTheChangeAndKeepsEverything)
{
    if (runningAsRoot())
        GTEST_SKIP() << "running as root: permissions do not stop writes";
    const QString db = twoRadars();
    const QByteArray original = readAll(db);
    MainWindow w;
    MainWindowProbe p{w};
    ASSERT_TRUE(p.open(db));
    p.select(db, QStringLiteral("A"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    ModalHand hand;
    hand.answer(QMessageBox::Yes);
    p.remove();
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(hand.boxes.size(), 3);
    EXPECT_TRUE(hand.boxes.at(1).startsWith(
        QStringLiteral("Warning: Failed to create backup file \"%1/site_backup_").arg(dir.path())))
        << hand.boxes.at(1).toStdString();
    EXPECT_EQ(hand.boxes.at(2), QStringLiteral("Warning: Failed to save sensor database file."));
    EXPECT_EQ(readAll(db), original);
    EXPECT_EQ(p.database(0)->names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(p.currentSensor(), QStringLiteral("A"));
    EXPECT_EQ(p.table()->rowCount() > 0, true);

    // A read-only file in a writable folder: the backup is made, the write refused.
    QFile::setPermissions(db, QFile::ReadOwner);
    hand.answer(QMessageBox::Yes);
    p.remove();
    EXPECT_EQ(hand.boxes.last(), QStringLiteral("Warning: Failed to save sensor database file."));
    EXPECT_EQ(readAll(db), original);
    EXPECT_EQ(p.database(0)->names().size(), 2);
}

TEST_F(DatabaseFiles, AFileThatVanishedWhileOpenIsWrittenAgainWhole)
{
    const QString db = twoRadars();
    MainWindow w;
    MainWindowProbe p{w};
    ASSERT_TRUE(p.open(db));
    ASSERT_TRUE(QFile::remove(db));
    p.select(db, QStringLiteral("B"));
    ModalHand hand;
    hand.answer(QMessageBox::Yes);
    p.remove();
    EXPECT_EQ(sensorNames(db), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(backupsIn(dir.path()).isEmpty());
}

// A disk that fills up during the write: the child process gets a file size
// limit, so the write fails part way. The database file keeps its old content
// and no partial backup appears under a backup's name.
TEST_F(DatabaseFiles, AFullDiskLeavesTheFileAndTheBackupWhole)
{
    QList<SensorInfoPtr> few, many;
    for (int i = 0; i < 5; ++i)
        few.append(makeSensor(SensorInfo::Radar, QStringLiteral("R%1").arg(i)));
    for (int i = 0; i < 2000; ++i)
        many.append(makeSensor(SensorInfo::Radar, QStringLiteral("Radar number %1").arg(i)));
    const QString db = database("site.json", few);
    const QByteArray original = readAll(db);
    const QDateTime time(QDate(2027, 3, 2), QTime(14, 5, 9));

    const auto runLimited = [&](rlim_t limit, const QList<SensorInfoPtr>& content) {
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
            Quillon next;
            for (const SensorInfoPtr& s : content)
                next.insert(s);
            QString attempted;
            const bool backedUp = !makeBackupFile(db, time, &attempted).isEmpty();
            const bool saved = backedUp && next.save(QFileInfo(db));
            _exit((backedUp ? 1 : 0) | (saved ? 2 : 0));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Room for the backup, not for the new content.
    EXPECT_EQ(runLimited(rlim_t(original.size() + 100), many), 1);
    EXPECT_EQ(readAll(db), original);
    EXPECT_EQ(readAll(backupFilePath(db, time)), original);
    // No room even for the backup: nothing is written at all.
    EXPECT_EQ(runLimited(rlim_t(original.size() / 2), many), 0);
    EXPECT_EQ(readAll(db), original);
    EXPECT_EQ(backupsIn(dir.path()), QStringList{QFileInfo(backupFilePath(db, time)).fileName()});
}

} // namespace

namespace {

// The shipped sample: the sensors the project's recordings come from, with
// the SAC/SIC their records carry.
TEST(SampleDatabase, HoldsTheSensorsOfTheRecordings)
{
    Quillon db;
    ASSERT_TRUE(db.load(QFileInfo(QStringLiteral(SAMPLE_DATABASE))));
    const struct
    {
        const char* name;
        SensorInfo::Type type;
        int sac, sic;
        const char* location;
    } expected[] = {
        {"Barcelona Mode S radar", SensorInfo::Radar, 20, 129, "411800.00N0020600.00E"},
        {"Barcelona surface radar", SensorInfo::Smr, 0, 7, "411800.00N0020600.00E"},
        {"Start sample receiver", SensorInfo::Adsb, 0, 1, "594424.00N0322212.00E"},
    };
    ASSERT_EQ(db.names().size(), 3);
    for (const auto& e : expected) {
        const SensorInfoPtr s = db.sensor(QString::fromLatin1(e.name));
        ASSERT_TRUE(s) << e.name;
        EXPECT_EQ(s->type(), e.type) << e.name;
        EXPECT_EQ(s->sac(), e.sac) << e.name;
        EXPECT_EQ(s->sic(), e.sic) << e.name;
        EXPECT_EQ(formatCoordinate(s->location(), CoordinateTextStyle::DmsHundredths),
                  QString::fromLatin1(e.location))
            << e.name;
    }
}

} // namespace
