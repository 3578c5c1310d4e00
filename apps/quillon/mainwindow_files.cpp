// Opening, creating, reloading and closing database files, the recent list,
// and the one write path: the run's backup first, then the atomic save.
#include "apppaths.h"
#include "databasebackup.h"
#include "mainwindow.h"
#include "sensordatabase.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace {

// Shared by the open and create dialogs, so both list the same kind of file.
const QString databaseFilter = QStringLiteral("Sensor Database (*.json)");
constexpr int maxRecentDatabases = 10;

} // namespace

void MainWindow::openSensorDatabase()
{
    // A cancelled dialog returns an empty path, which ends the command without touching the open
    // databases.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Sensor Database"),
                                                      currentDatabasePath(), databaseFilter);
    if (!path.isEmpty())
        openDatabase(path);
}

void MainWindow::createSensorDatabase()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Create Sensor Database"), currentDatabasePath(), databaseFilter);
    if (path.isEmpty())
        return;
    // The new file is written empty and then opened through openDatabase, so a created database
    // takes the same path as an opened one. Saving through saveDatabase means that a file already
    // at that path is backed up before it is replaced.
    Quillon empty;
    if (saveDatabase(&empty, QFileInfo(path).absoluteFilePath()))
        openDatabase(path);
    else
        QMessageBox::warning(this, tr("Warning"), tr("Failed to save sensor database file."));
}

bool MainWindow::openDatabase(const QString& path)
{
    // The absolute path identifies an open database, so a relative spelling finds the same entry.
    // The comparison is by exact text: paths that differ in case are separate databases.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (DatabaseEntry* entry : std::as_const(databases)) {
        // A database that is already open is read again into its existing entry, so the list gets
        // no second one. The recent list keeps its order here, unlike in reloadSensorDatabase.
        if (entry->path == absolute) {
            entry->database->load(QFileInfo(absolute));
            rebuildSensorTree(absolute, QString());
            return true;
        }
    }
    auto* database = new Quillon(this);
    if (!database->load(QFileInfo(absolute))) {
        // The object has the window as its parent and would otherwise live as long as the window.
        // An entry is made after a successful load, so a bad file leaves no trace in the list.
        delete database;
        QMessageBox::warning(this, tr("Warning"),
                             tr("Failed to load sensor database file \"%1\".").arg(absolute));
        return false;
    }
    databases.append(new DatabaseEntry{database, absolute});
    addRecentDatabase(absolute);
    rebuildSensorTree(absolute, QString());
    return true;
}

void MainWindow::reloadSensorDatabase()
{
    DatabaseEntry* entry = currentDatabase();
    if (!entry)
        return;
    // Path and sensor name are copied before the load and the tree rebuild, which can change the
    // current item they are read from.
    const QString path = entry->path;
    const QString sensorName = currentSensorName();
    if (entry->database->load(QFileInfo(path))) {
        addRecentDatabase(path);
        rebuildSensorTree(path, sensorName);
    } else {
        // The entry stays open but empty, so the window does not go on showing sensors that could
        // not be read from the file.
        entry->database->clear();
        rebuildSensorTree(QString(), QString());
        QMessageBox::warning(this, tr("Warning"),
                             tr("Failed to load sensor database file \"%1\".").arg(path));
    }
}

void MainWindow::closeSensorDatabase()
{
    DatabaseEntry* entry = currentDatabase();
    if (!entry)
        return;
    const auto answer = QMessageBox::question(
        this, tr("Close Database"),
        tr("Do you want to close database \"%1\"?").arg(QFileInfo(entry->path).fileName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Testing for Yes makes every other way of leaving the box, such as Escape, keep the database
    // open.
    if (answer != QMessageBox::Yes)
        return;
    // The entry leaves the list before it is freed, so code that walks databases, such as
    // findMatches, cannot meet a dangling pointer. Entry and database are separate allocations,
    // and both are deleted here.
    databases.removeOne(entry);
    delete entry->database;
    delete entry;
    rebuildSensorTree(QString(), QString());
}

void MainWindow::rebuildRecentMenu()
{
    recentMenu->clear();
    for (const QString& path : std::as_const(recentDatabases)) {
        const QFileInfo file(path);
        // An unreadable file is left out of the menu but stays in recentDatabases, so it shows up
        // again once it can be read.
        if (!file.isReadable())
            continue;
        QAction* action = recentMenu->addAction(
            QIcon(QStringLiteral(":/resource/icons/database.svg")), file.fileName());
        // The menu text is the bare file name, so the full path travels in the action's data,
        // where openRecentDatabase picks it up.
        action->setData(file.absoluteFilePath());
        action->setToolTip(file.absoluteFilePath());
        connect(action, &QAction::triggered, this, &MainWindow::openRecentDatabase);
    }
    if (recentMenu->isEmpty())
        recentMenu->addAction(tr("(No Recent Databases)"))->setEnabled(false);
}

void MainWindow::openRecentDatabase()
{
    // sender() is null when the slot is called directly instead of by a signal; the path is then
    // empty and nothing opens.
    const auto* action = qobject_cast<QAction*>(sender());
    const QString path = action ? action->data().toString() : QString();
    if (!path.isEmpty())
        openDatabase(path);
}

void MainWindow::addRecentDatabase(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing the path before prepending it moves a known file to the top without a repeat. With
    // ten entries, an eleventh path makes the list eleven long and the oldest is dropped.
    recentDatabases.removeAll(path);
    recentDatabases.prepend(path);
    while (recentDatabases.size() > maxRecentDatabases)
        recentDatabases.removeLast();

    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // The old array goes first, since a shorter new one would leave the surplus old keys in the
    // settings file.
    settings.remove(QStringLiteral("recentDatabases"));
    settings.beginWriteArray(QStringLiteral("recentDatabases"), int(recentDatabases.size()));
    for (int i = 0; i < recentDatabases.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("path"), toAppRelativePath(recentDatabases.at(i)));
    }
    settings.endArray();
}

bool MainWindow::backupDatabaseFile(const QString& path)
{
    // A path enters backedUpPaths after its backup succeeded or when there was no file to back up.
    // A file created in this run is therefore not backed up at its later saves, while a failed
    // backup is tried again at the next save.
    if (backedUpPaths.contains(path))
        return true;
    if (QFileInfo::exists(path)) {
        QString attempted;
        if (makeBackupFile(path, clock(), &attempted).isEmpty()) {
            QMessageBox::warning(
                this, tr("Warning"),
                tr("Failed to create backup file \"%1\", the database will not be saved.")
                    .arg(attempted));
            return false;
        }
    }
    backedUpPaths.insert(path);
    return true;
}

bool MainWindow::saveDatabase(Quillon* database, const QString& path)
{
    // The order matters: && skips the save when the backup fails, so an existing file is not
    // replaced without a copy of it. False can mean either failure; a failed backup has already
    // shown its own warning, and callers add theirs.
    return backupDatabaseFile(path) && database->save(QFileInfo(path));
}
