// The sensor page: the database file it writes at once, the record dialog it
// opens, and the sensor it hands to the settings on OK.
#include "configtestkit.h"
#include "configwindowkit.h"
#include "sensorwindow.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// These tests run the sensor page against real files in a temporary folder. The fixture writes a
// small database, points a record at it and opens the dialog; a test then queues answers for the
// message boxes, file choosers and record dialog before it clicks a button, because the click runs
// through them at once. Results are checked in the file, in the list on the page and in the
// messages recorded by the fake desktop. The files are read back both by the program's own reader
// and by Python, so an error shared by writer and reader would still show.
const QString somewhere = QStringLiteral("475906.30S1483044.01E");

// Builds a complete record of the given type, with a valid location, so that a test can spoil just
// the one property it is about.
SensorInfoPtr sensorOf(SensorInfo::Type type, const QString& name)
{
    SensorInfoPtr s(SensorInfo::create(type));
    s->setName(name);
    s->setLocation(parseCoordinate(somewhere, CoordinateTextStyle::DmsHundredths));
    // The cast gives null for the other types, so only radars receive a rotation period and
    // coverage. The first capability flag is the one that reads back as primary radar.
    if (auto* radar = qobject_cast<RadarSensorInfo*>(s.get())) {
        radar->setCapabilities(true, false, false);
        radar->setRotationPeriod(4);
        radar->setPsrCoverage(60);
    }
    return s;
}

// The sorted names of each file as Python's own JSON reader sees them, one
// list per file, or the reason it could not read them. One run for all files:
// the interpreter is slow to start.
QList<QStringList> namesByPython(const QStringList& paths)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The reason is returned in place of the names, so the comparison in the test fails and prints
    // it.
    if (python.isEmpty())
        return {{QStringLiteral("<no python3>")}};
    QProcess p;
    p.start(python, QStringList{QStringLiteral("-c"),
                                QStringLiteral("import json,sys\n"
                                               "for f in sys.argv[1:]:\n"
                                               "  print('|'.join(sorted(o['name'] for o in "
                                               "json.load(open(f, encoding='utf-8')))))")} +
                        paths);
    // Waits up to 60000 ms, because waitForFinished gives up after 30 seconds by default.
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        return {{QString::fromUtf8(p.readAllStandardError())}};
    QList<QStringList> lists;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The output ends with a newline, so splitting leaves an extra empty piece, which this
        // size check drops. An empty database prints an empty line and becomes an empty list,
        // because empty parts are skipped.
        if (lists.size() < paths.size())
            lists.append(line.split(u'|', Qt::SkipEmptyParts));
    }
    return lists;
}

QStringList namesByPython(const QString& path)
{
    return namesByPython(QStringList{path}).value(0);
}

// The sorted names in a database file, read by the program's own reader.
QStringList namesIn(const QString& path)
{
    // An unreadable file returns a marker instead of an empty list, so it cannot be mistaken for a
    // database without sensors.
    Quillon q;
    if (!q.load(QFileInfo(path)))
        return {QStringLiteral("<unreadable>")};
    return q.names();
}

// A database of two sensors, "Alpha" (radar) and "Bravo" (multilateration),
// with "Bravo" configured.
class SensorPage : public ::testing::Test
{
protected:
    // Also called from within a test to start again: it rewrites the file and opens a new dialog.
    // The fake desktop is not reset, so its messages and answers carry over until the caller
    // replaces them.
    void SetUp() override
    {
        db = dir.filePath(QStringLiteral("sensors.json"));
        Quillon q;
        q.insert(sensorOf(SensorInfo::Radar, QStringLiteral("Alpha")));
        q.insert(sensorOf(SensorInfo::Mlat, QStringLiteral("Bravo")));
        // The file has to exist before the dialog opens, since the page loads its list from the
        // path in the record.
        ASSERT_TRUE(q.save(QFileInfo(db)));
        config.sensorDatabase = db;
        config.sensorName = QStringLiteral("Bravo");
        w = openDialog(config);
    }

    QComboBox* list() { return child<QComboBox>(*w, "cboSensors"); }
    // A name that is not in the list gives -1, which clears the selection instead of failing here.
    void select(const QString& name) { list()->setCurrentIndex(list()->findText(name)); }
    void click(const char* name) { child<QAbstractButton>(*w, QLatin1String(name))->click(); }
    // The record dialog, when it opens, is filled by this and accepted.
    void fillWith(std::function<void(SensorWindow&)> fill)
    {
        // The filling function is copied into the handler, so a temporary lambda can be passed.
        // The handler stays installed for later clicks until another one replaces it.
        desktop.subDialog = [fill](QDialog& d) {
            fill(static_cast<SensorWindow&>(d));
            return int(QDialog::Accepted);
        };
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the fake desktop and
    // the folder it works with still exist. Keep this order when adding members.
    QTemporaryDir dir;
    QString db;
    FakeDesktop desktop;
    Config config;
    std::unique_ptr<ConfigWindow> w;
};

void setName(SensorWindow& s, const QString& name)
{
    child<QLineEdit>(s, QStringLiteral("edtName"))->setText(name);
}

TEST_F(SensorPage, StoringARecordChecksItAndWritesTheFile)
{
    // A row without a selection keeps "Bravo" current, a row without a message expects silence,
    // and a row without a fill function opens no record dialog. The names expected in the file are
    // given in sorted order.
    const struct
    {
        const char* name;
        const char* selectFirst;
        const char* button;
        std::function<void(SensorWindow&)> fill;
        std::vector<QMessageBox::StandardButton> answers;
        const char* message;
        QStringList inFile;
    } cases[] = {
        {"add, empty name",
         "",
         "btnSensorNew",
         [](SensorWindow& s) {
             // A name made only of blanks has to be refused just like an empty one.
             s.setSensor(sensorOf(SensorInfo::Mlat, QStringLiteral("  ")));
             setName(s, "  ");
         },
         {},
         "Sensor name is empty",
         {"Alpha", "Bravo"}},
        {"add, unknown type", "", "btnSensorNew", [](SensorWindow&) {}, {}, "", {"Alpha", "Bravo"}},
        {"add, invalid location",
         "",
         "btnSensorNew",
         [](SensorWindow& s) {
             s.setSensor(sensorOf(SensorInfo::Mlat, QStringLiteral("Charlie")));
             // The record starts out valid and only its location text is cut short, so the message
             // can only be about the location.
             child<QLineEdit>(s, QStringLiteral("edtLocation"))->setText(QStringLiteral("4759"));
         },
         {},
         "Sensor location is invalid",
         {"Alpha", "Bravo"}},
        {"edit, rename onto a taken name",
         "Alpha",
         "btnSensorEdit",
         [](SensorWindow& s) { setName(s, "Bravo"); },
         {},
         "Sensor \"Bravo\" already exists.",
         {"Alpha", "Bravo"}},
        {"add, taken name, keep",
         "",
         "btnSensorNew",
         [](SensorWindow& s) { s.setSensor(sensorOf(SensorInfo::Sdps, QStringLiteral("Alpha"))); },
         {QMessageBox::No},
         "Sensor \"Alpha\" already exists, do you want to overwrite?",
         {"Alpha", "Bravo"}},
        {"add, taken name, overwrite",
         "",
         "btnSensorNew",
         [](SensorWindow& s) { s.setSensor(sensorOf(SensorInfo::Sdps, QStringLiteral("Alpha"))); },
         {QMessageBox::Yes},
         "Sensor \"Alpha\" already exists, do you want to overwrite?",
         {"Alpha", "Bravo"}},
        {"edit, rename to a free name",
         "Alpha",
         "btnSensorEdit",
         [](SensorWindow& s) { setName(s, "Alpha 2"); },
         {},
         "",
         {"Alpha 2", "Bravo"}},
        {"edit in place",
         "Alpha",
         "btnSensorEdit",
         [](SensorWindow& s) { child<QSpinBox>(s, QStringLiteral("spnSac"))->setValue(9); },
         {},
         "",
         {"Alpha", "Bravo"}},
        {"add a new one",
         "",
         "btnSensorNew",
         [](SensorWindow& s) { s.setSensor(sensorOf(SensorInfo::Smr, QStringLiteral("Charlie"))); },
         {},
         "",
         {"Alpha", "Bravo", "Charlie"}},
        {"copy under a new name",
         "Alpha",
         "btnSensorCopy",
         [](SensorWindow& s) {
             // Runs while the record dialog is open. A copy must start without a name, or
             // accepting it straight away would collide with its source.
             EXPECT_TRUE(child<QLineEdit>(s, QStringLiteral("edtName"))->text().isEmpty());
             setName(s, "delta");
         },
         {},
         "",
         {"Alpha", "Bravo", "delta"}},
        {"delete, no",
         "Alpha",
         "btnSensorDelete",
         nullptr,
         {QMessageBox::No},
         "Do you want to delete sensor \"Alpha\"?",
         {"Alpha", "Bravo"}},
        {"delete, yes",
         "Alpha",
         "btnSensorDelete",
         nullptr,
         {QMessageBox::Yes},
         "Do you want to delete sensor \"Alpha\"?",
         {"Bravo"}},
    };
    QStringList written;
    QList<QStringList> expectedInFiles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the two-sensor database back, so that a row does not depend on what the rows before
        // it wrote.
        SetUp();
        // Taken after the reset, so it is the state this row starts from. Comparing bytes also
        // notices an edit that leaves the names alone, such as the changed number in the row that
        // edits in place.
        const QByteArray before = fileBytes(db);
        if (*c.selectFirst)
            select(QLatin1String(c.selectFirst));
        if (c.fill)
            fillWith(c.fill);
        desktop.answers.assign(c.answers.begin(), c.answers.end());
        // Messages from the previous row would still be here, because resetting the page does not
        // clear the fake desktop.
        desktop.messages.clear();
        click(c.button);
        if (*c.message) {
            // Stops the test before front() is used on an empty list.
            ASSERT_FALSE(desktop.messages.empty());
            EXPECT_EQ(desktop.messages.front().text, QLatin1String(c.message));
        } else {
            // The text after << is evaluated only when the check fails, and then there is a first
            // message to print.
            EXPECT_TRUE(desktop.messages.empty()) << desktop.messages.front().text.toStdString();
        }
        EXPECT_EQ(namesIn(db), c.inFile);
        // The number is the count before appending, so the first copy is case0.json. The names
        // have to differ, because QFile::copy does not replace an existing file.
        written.append(dir.filePath(QStringLiteral("case%1.json").arg(written.size())));
        // The next row overwrites the database, so a copy is kept for the single Python run after
        // the loop.
        QFile::copy(db, written.last());
        expectedInFiles.append(c.inFile);
        const bool changed = fileBytes(db) != before;
        // The list always shows what the file holds.
        QStringList shown;
        for (int i = 0; i < list()->count(); ++i)
            shown.append(list()->itemText(i));
        QStringList expected = c.inFile;
        expected.sort();
        EXPECT_EQ(shown, expected);
        if (changed && QByteArray(c.button) != "btnSensorDelete") {
            EXPECT_TRUE(list()->currentText() == c.inFile.last() ||
                        c.inFile.contains(list()->currentText()));
        }
    }
    EXPECT_EQ(namesByPython(written), expectedInFiles);
    // Overwriting replaced the radar by the processing system.
    SetUp();
    desktop.answers = {QMessageBox::Yes};
    fillWith(
        [](SensorWindow& s) { s.setSensor(sensorOf(SensorInfo::Sdps, QStringLiteral("Alpha"))); });
    click("btnSensorNew");
    Quillon q;
    ASSERT_TRUE(q.load(QFileInfo(db)));
    // The names alone cannot tell an overwrite from a refusal, as "Alpha" is in the file either
    // way. The changed type does.
    EXPECT_EQ(q.sensor(QStringLiteral("Alpha"))->type(), SensorInfo::Sdps);
    EXPECT_EQ(list()->currentText(), QStringLiteral("Alpha"));
}

TEST_F(SensorPage, FailedWriteLeavesMemoryFileAndListAsTheyWere)
{
    const QByteArray before = fileBytes(db);
    // The folder of the database becomes a plain file: nothing can be written
    // there, not even by an administrator.
    const QString moved = dir.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString blocked = dir.filePath(QStringLiteral("sub/sensors.json"));
    ASSERT_TRUE(QFile::copy(db, blocked));
    config.sensorDatabase = blocked;
    // The page loads the database while its folder is still usable, so the sensors are in memory
    // before writing becomes impossible.
    w->setConfig(config);
    // Renaming the folder carries the good file away intact, and a plain file then takes the
    // folder's name. The path sub/sensors.json can no longer be opened or created.
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("sub"), QStringLiteral("moved")));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("sub")), "not a folder"));

    for (const char* button : {"btnSensorNew", "btnSensorDelete"}) {
        SCOPED_TRACE(button);
        desktop.messages.clear();
        // Set for both passes, though only deleting asks. Adding "Echo" raises no question because
        // that name is free.
        desktop.answers = {QMessageBox::Yes};
        select(QStringLiteral("Alpha"));
        fillWith([](SensorWindow& s) {
            s.setSensor(sensorOf(SensorInfo::Adsb, QStringLiteral("Echo")));
        });
        click(button);
        ASSERT_FALSE(desktop.messages.empty());
        // The last message is the one compared, since deleting asks for confirmation before the
        // write is tried.
        EXPECT_EQ(desktop.messages.back().text,
                  QStringLiteral("Failed to save sensor database file."));
        // Still two: the new sensor was taken out again and the deleted one put back after the
        // write failed.
        EXPECT_EQ(list()->count(), 2);
        EXPECT_EQ(fileBytes(moved + QStringLiteral("/sensors.json")), before);
    }
    // Nothing of the failed changes was kept to be written later.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("sub"))));
    // The new folder is empty, so the next save writes purely from memory. A leftover "Echo" or a
    // lost "Alpha" would show in the file.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    fillWith([](SensorWindow& s) {
        s.setSensor(sensorOf(SensorInfo::Mlat, QStringLiteral("Foxtrot")));
    });
    click("btnSensorNew");
    EXPECT_EQ(namesIn(blocked), QStringList({"Alpha", "Bravo", "Foxtrot"}));
}

TEST_F(SensorPage, AFileThatCannotBeReadIsNeverOverwritten)
{
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    // This is well-formed JSON, but an object where the reader expects a list. It stands for a
    // file of some other kind picked by mistake.
    ASSERT_TRUE(writeBytes(broken, "{\"not\": \"a list\"}"));
    desktop.fileAnswers = {broken};
    click("btnSensorDatabase");
    EXPECT_EQ(child<QLineEdit>(*w, "edtSensorDatabase")->text(), broken);
    // The path changes to the chosen file while the two sensors loaded earlier remain. That mix is
    // what makes the next save dangerous for the chosen file.
    EXPECT_EQ(list()->count(), 2);
    fillWith(
        [](SensorWindow& s) { s.setSensor(sensorOf(SensorInfo::Mlat, QStringLiteral("Golf"))); });
    click("btnSensorNew");
    EXPECT_EQ(fileBytes(broken), QByteArray("{\"not\": \"a list\"}"));
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_TRUE(desktop.messages.back().text.contains(broken));

    // A name that does not exist yet is a new database for the loaded sensors.
    const QString fresh = dir.filePath(QStringLiteral("fresh.json"));
    desktop.fileAnswers = {fresh};
    click("btnSensorDatabase");
    // The filling function from above is still installed, so this adds "Golf" again. It appears
    // once in the new file, together with the two sensors loaded at the start.
    click("btnSensorNew");
    EXPECT_EQ(namesIn(fresh), QStringList({"Alpha", "Bravo", "Golf"}));
}

TEST_F(SensorPage, CreateWritesAnEmptyDatabaseOrChangesNothing)
{
    desktop.fileAnswers = {dir.filePath(QStringLiteral("sub-is-a-file"))};
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("file")), "x"));
    // The path leads through a plain file, so neither the database nor a folder for it can be
    // created.
    desktop.fileAnswers = {dir.filePath(QStringLiteral("file/new.json"))};
    click("btnSensorDatabaseNew");
    EXPECT_EQ(desktop.messages.back().text, QStringLiteral("Failed to save sensor database file."));
    // The old path has to stay after a failure, or the next save would go to a place that cannot
    // be written.
    EXPECT_EQ(child<QLineEdit>(*w, "edtSensorDatabase")->text(), db);
    EXPECT_EQ(list()->count(), 2);
    // The sensors were not emptied by the failed attempt.
    fillWith(
        [](SensorWindow& s) { s.setSensor(sensorOf(SensorInfo::Mlat, QStringLiteral("Hotel"))); });
    click("btnSensorNew");
    EXPECT_EQ(namesIn(db), QStringList({"Alpha", "Bravo", "Hotel"}));

    const QString created = dir.filePath(QStringLiteral("created.json"));
    desktop.fileAnswers = {created};
    click("btnSensorDatabaseNew");
    // Python accepts the file and finds no names. A reader error would have come back as text and
    // failed the comparison.
    EXPECT_EQ(namesByPython(created), QStringList());
    EXPECT_EQ(fileBytes(created).trimmed(), QByteArray("[\n]"));
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(child<QTableWidget>(*w, "tblSensorInfo")->rowCount(), 0);
    // With nothing selected OK leaves the configured sensor as it was.
    Config after = config;
    after.sensorType = SensorInfo::Mlat;
    // The sensor name stays, but the new database path is stored, so the two are handed over
    // independently.
    w->getConfig(after);
    EXPECT_EQ(after.sensorName, QStringLiteral("Bravo"));
    EXPECT_EQ(after.sensorDatabase, created);
}

TEST_F(SensorPage, ReloadReturnsToTheConfiguredSensorAndOkTakesTheSelection)
{
    // F5 works while the sensor page is shown.
    const QList<QTreeWidgetItem*> page =
        child<QTreeWidget>(*w, "treeSettings")
            ->findItems(QStringLiteral("Sensor"), Qt::MatchExactly);
    child<QTreeWidget>(*w, "treeSettings")->setCurrentItem(page.first());
    w->show();
    // A shortcut reaches only the active window, so the key must not be sent before the window has
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(list()->currentText(), QStringLiteral("Bravo"));
    // Moves away from the configured sensor first. Otherwise the reload could do nothing and the
    // list would still show "Bravo".
    select(QStringLiteral("Alpha"));
    QTest::keyClick(w.get(), Qt::Key_F5);
    // A shortcut presses its button the way a click looks: released a moment later.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return list()->currentText() == QStringLiteral("Bravo"); }, 5000));

    select(QStringLiteral("Alpha"));
    Config after = config;
    w->getConfig(after);
    EXPECT_EQ(after.sensorName, QStringLiteral("Alpha"));
    EXPECT_EQ(after.sensorType, SensorInfo::Radar);
    // Comes from the first capability flag given to "Alpha" by sensorOf, so OK passes on details
    // of the record and not only its name and type.
    EXPECT_TRUE(after.sensorRadarIsPrimary);

    // Deleting the configured sensor selects the first one left.
    select(QStringLiteral("Bravo"));
    desktop.answers = {QMessageBox::Yes};
    click("btnSensorDelete");
    EXPECT_EQ(list()->currentText(), QStringLiteral("Alpha"));
}

TEST_F(SensorPage, PropertyTableAndFileTextsShownAsPlainText)
{
    // Owned by the SensorInfoPtr made from it when it is inserted, so it must not be deleted here.
    auto* r = new RadarSensorInfo;
    r->setName(QStringLiteral("<b>Kilo</b>"));
    r->setDescription(QStringLiteral("<i>first</i>\nsecond"));
    r->setLocation(parseCoordinate(somewhere, CoordinateTextStyle::DmsHundredths));
    // Chosen to show both forms: 7 is padded to 007 and 0x07, and 171 is 10 * 16 + 11, written
    // 0xAB.
    r->setSacSic(7, 171);
    r->setAntennaAltitude(100);
    r->setRotationPeriod(4.5);
    r->setCapabilities(true, false, false);
    r->setPsrCoverage(60);
    Quillon q;
    q.insert(SensorInfoPtr(r));
    ASSERT_TRUE(q.save(QFileInfo(db)));
    config.sensorName = r->name();
    // The path is the same as before, so this relies on setConfig reading the file again and not
    // keeping the sensors it had.
    w->setConfig(config);
    auto* table = child<QTableWidget>(*w, "tblSensorInfo");
    QStringList rows;
    for (int i = 0; i < table->rowCount(); ++i)
        rows.append(table->item(i, 0)->text() + QStringLiteral("=") + table->item(i, 1)->text());
    // The table takes only the first line of the description and keeps rows for empty properties.
    // 100 ft times 0.3048 gives the 30.48 m shown beside it.
    EXPECT_EQ(rows, QStringList({"Name=<b>Kilo</b>", "Description=<i>first</i>", "Type=Radar",
                                 "Manufacturer=", "Model=", "Commission Year=", "SAC=007 / 0x07",
                                 "SIC=171 / 0xAB", "Location=475906.30S1483044.01E",
                                 "Antenna Altitude=100 FT / 30.48 M", "Rotation Period=4.5 S",
                                 "Radar Type=PSR", "PSR Coverage=60 NM"}));
    // Qt draws a tool tip as rich text when it looks like markup, so the tags must be escaped to
    // appear as they were typed.
    EXPECT_TRUE(table->item(1, 1)->toolTip().contains(QStringLiteral("&lt;i&gt;first&lt;/i&gt;")));
    // Answering no leaves the sensor in place; only the wording of the question matters here, and
    // its tags must arrive unchanged.
    desktop.answers = {QMessageBox::No};
    click("btnSensorDelete");
    EXPECT_EQ(desktop.messages.back().text,
              QStringLiteral("Do you want to delete sensor \"<b>Kilo</b>\"?"));
}

} // namespace
