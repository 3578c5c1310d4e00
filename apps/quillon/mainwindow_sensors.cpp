// Adding, editing, copying and deleting sensors through the sensor dialog, and
// the property view of the current sensor.
#include "mainwindow.h"
#include "sensordatabase.h"
#include "sensorproperties.h"
#include "sensorwindow.h"
#include "ui_mainwindow.h"

#include <QMessageBox>

void MainWindow::addSensor()
{
    runSensorDialog(EditMode::Add);
}

void MainWindow::editSensor()
{
    runSensorDialog(EditMode::Edit);
}

void MainWindow::copySensor()
{
    runSensorDialog(EditMode::Copy);
}

// The three commands share this flow: check the selection, run the dialog, save, reload and select
// the result. The mode decides whether a sensor is needed, what the form starts with and whether
// saveSensor is given an old name.
void MainWindow::runSensorDialog(EditMode mode)
{
    DatabaseEntry* entry = currentDatabase();
    const QString name = currentSensorName();
    SensorInfoPtr shown;
    if (mode == EditMode::Add) {
        if (!entry) {
            QMessageBox::warning(this, tr("Warning"), tr("No database selected."));
            return;
        }
    } else {
        if (!entry || name.isEmpty()) {
            QMessageBox::warning(this, tr("Warning"), tr("No sensor selected."));
            return;
        }
        // From here on a null shown means Add, as the other modes have returned if the sensor is
        // missing.
        shown = entry->database->sensor(name);
        if (!shown) {
            QMessageBox::warning(this, tr("Warning"), tr("Sensor \"%1\" not found.").arg(name));
            return;
        }
    }

    SensorWindow dialog(this);
    dialog.setWindowTitle(mode == EditMode::Add    ? tr("New Sensor")
                          : mode == EditMode::Edit ? tr("Edit Sensor")
                                                   : tr("Copy Sensor"));
    dialog.setManufacturerModels(entry->database->manufacturerModels());
    if (shown)
        dialog.setSensor(shown);
    // This has to follow setSensor, which would fill the name in again. A copy accepted without a
    // new name is refused by saveSensor.
    if (mode == EditMode::Copy)
        dialog.clearName();
    if (dialog.exec() != QDialog::Accepted)
        return;

    const SensorInfoPtr sensor = dialog.sensor();
    const QString path = entry->path;
    // The old name tells saveSensor that an existing sensor is being changed. An empty one means a
    // new record, for which an existing sensor of that name is overwritten after a question.
    if (!saveSensor(sensor, mode == EditMode::Edit ? name : QString()))
        return;
    // The reload selects the sensor that was current before, which after a rename no longer exists
    // and after an add or copy is a different one. Hence the explicit selection of the saved
    // sensor afterwards.
    reloadSensorDatabase();
    selectSensor(path, sensor->name());
}

void MainWindow::deleteSensor()
{
    DatabaseEntry* entry = currentDatabase();
    const QString name = currentSensorName();
    if (!entry || name.isEmpty()) {
        QMessageBox::warning(this, tr("Warning"), tr("No sensor selected."));
        return;
    }
    // Held beyond the removal below, so that it can be inserted again if the save fails.
    const SensorInfoPtr sensor = entry->database->sensor(name);
    if (!sensor) {
        QMessageBox::warning(this, tr("Warning"), tr("Sensor \"%1\" not found.").arg(name));
        return;
    }
    const auto answer = QMessageBox::question(
        this, tr("Delete"), tr("Do you want to delete sensor \"%1\"?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    // The save writes what the database object holds, so the sensor has to be gone from it before
    // the file is written.
    entry->database->remove(name);
    if (saveDatabase(entry->database, entry->path)) {
        reloadSensorDatabase();
        return;
    }
    // The file still holds the sensor: so does the open database.
    entry->database->insert(sensor);
    QMessageBox::warning(this, tr("Warning"), tr("Failed to save sensor database file."));
}

// The record is checked first, then name clashes are settled, and then the database is changed and
// saved. False means that nothing was stored, and a change already made in memory has been undone.
// Without a sensor or a current database it returns silently.
bool MainWindow::saveSensor(const SensorInfoPtr& sensor, const QString& oldName)
{
    DatabaseEntry* entry = currentDatabase();
    if (!sensor || !entry)
        return false;
    // Returns false so that a check can warn and leave in one statement.
    const auto refuse = [this](const QString& text) {
        QMessageBox::warning(this, tr("Warning"), text);
        return false;
    };
    if (sensor->name().isEmpty())
        return refuse(tr("Sensor name is empty"));
    if (sensor->type() == SensorInfo::Unknown)
        return refuse(tr("Sensor type is unknown"));
    if (!sensor->location().isValid())
        return refuse(tr("Sensor location is invalid"));

    Quillon* database = entry->database;
    const QString name = sensor->name();
    // What the change replaces, put back when the file cannot be written, so
    // that the open database never holds what its file does not.
    const SensorInfoPtr replaced = database->sensor(name);
    SensorInfoPtr renamed;
    if (!oldName.isEmpty()) {
        if (name != oldName) {
            // This is tested before the old sensor is removed, so a refused rename leaves the
            // database untouched. Renaming onto another sensor is not offered as an overwrite.
            if (database->contains(name))
                return refuse(tr("Sensor \"%1\" already exists.").arg(name));
            // Fetched before the removal, after which the old name would no longer find it.
            renamed = database->sensor(oldName);
            database->remove(oldName);
        }
    } else if (replaced) {
        const auto answer = QMessageBox::question(
            this, tr("Overwrite"),
            tr("Sensor \"%1\" already exists, do you want to overwrite?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes)
            return false;
    }
    database->insert(sensor);
    if (saveDatabase(database, entry->path))
        return true;

    // Undoes the insert by case. For a failed rename from A to C, C is removed and A comes back
    // from renamed. For an edit under the same name or an overwrite, the earlier record comes back
    // from replaced. For a plain add both are null and the removal is enough.
    database->remove(name);
    if (replaced)
        database->insert(replaced);
    if (renamed)
        database->insert(renamed);
    return refuse(tr("Failed to save sensor database file."));
}

void MainWindow::updateSensorInfo()
{
    QTableWidget* table = ui->tblSensorInfo;
    // Emptied first, so that a selection without a sensor shows no rows left from the previous
    // one.
    table->setRowCount(0);
    const DatabaseEntry* entry = currentDatabase();
    const QString name = currentSensorName();
    const SensorInfoPtr sensor = entry && !name.isEmpty() ? entry->database->sensor(name) : nullptr;
    if (!sensor)
        return;
    const auto rows = sensorPropertyRows(*sensor);
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        // The table takes ownership of the items and deletes them when its rows are dropped.
        table->setItem(row, 0, new QTableWidgetItem(rows.at(row).first));
        table->setItem(row, 1, new QTableWidgetItem(rows.at(row).second));
    }
    table->resizeRowsToContents();
}
