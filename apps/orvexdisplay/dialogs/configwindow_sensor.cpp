/*
 * Runs the sensor part of the configuration dialog: it picks a database file, lists its sensors,
 * shows the selected one in a table and lets the user add, edit, copy or delete entries. setSensor
 * brings in the path and the sensor name from a Config, and getSensor hands the selection back. A
 * change to the list is made on a copy of the loaded sensors, saved to the file, and becomes
 * visible when reloadSensorDatabase reads that file again. That reload also sets
 * sensorWritesBlocked, which writeSensors checks before it touches the disk, so a reload has to
 * come before a write to the same path.
 */
#include "configwindow.h"

#include "apppaths.h"
#include "coordinatetext.h"
#include "dialoghooks.h"
#include "sensorwindow.h"
#include "ui_configwindow.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QTableWidgetItem>
#include <QTextDocument>

namespace {

const QString databaseFilter = QStringLiteral("Sensor Database (*.json)");
const QString saveFailed = QStringLiteral("Failed to save sensor database file.");

// Shows the same byte in decimal, zero-padded to three digits, and in upper-case hex, padded to
// two: 10 gives "010 / 0x0A" and 255 gives "255 / 0xFF".
QString sacSicText(quint8 value)
{
    return QStringLiteral("%1 / 0x%2")
        .arg(value, 3, 10, QLatin1Char('0'))
        .arg(QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

// Format 'g' drops trailing zeros, so 4.0 reads "4". Fifteen significant digits also hide binary
// rounding noise: 0.1 stays "0.1", while 17 digits would show 0.10000000000000001.
QString shortest(double value)
{
    return QString::number(value, 'g', 15);
}

// One foot is exactly 0.3048 m, so 100 gives "100 FT / 30.48 M". The feet stay a whole number and
// the metres are rounded to two decimals.
QString altitudeText(int feet)
{
    return QStringLiteral("%1 FT / %2 M").arg(feet).arg(QString::number(feet * 0.3048, 'f', 2));
}

} // namespace

// Wires the buttons and the sensor list to their handlers. A change of the current list entry
// refreshes the table by itself, but setting the index it already has emits nothing, which is why
// the methods below also call updateSensorInfo directly.
void ConfigWindow::initSensor()
{
    connect(ui->btnSensorDatabase, &QPushButton::clicked, this, &ConfigWindow::openSensorDatabase);
    connect(ui->btnSensorDatabaseNew, &QPushButton::clicked, this,
            &ConfigWindow::createSensorDatabase);
    connect(ui->btnSensorDatabaseReload, &QPushButton::clicked, this,
            &ConfigWindow::reloadSensorDatabase);
    connect(ui->btnSensorNew, &QPushButton::clicked, this, &ConfigWindow::addSensor);
    connect(ui->btnSensorEdit, &QPushButton::clicked, this, &ConfigWindow::editSensor);
    connect(ui->btnSensorCopy, &QPushButton::clicked, this, &ConfigWindow::copySensor);
    connect(ui->btnSensorDelete, &QPushButton::clicked, this, &ConfigWindow::deleteSensor);
    connect(ui->cboSensors, &QComboBox::currentIndexChanged, this, &ConfigWindow::updateSensorInfo);
    ui->tblSensorInfo->setColumnWidth(0, 160);
}

// The name has to be stored before the reload, because reloadSensorDatabase looks for
// configuredSensorName first when it chooses the list entry.
void ConfigWindow::setSensor(const Config& config)
{
    configuredSensorName = config.sensorName;
    ui->edtSensorDatabase->setText(config.sensorDatabase);
    reloadSensorDatabase();
}

// With nothing selected, the sensor already in the config is left as it was, while the database
// path is written in either case. The sensor comes from the loaded set, so the file is not read
// again here.
void ConfigWindow::getSensor(Config& config) const
{
    if (ui->cboSensors->currentIndex() >= 0)
        config.setSensor(sensors.sensor(ui->cboSensors->currentText()));
    config.sensorDatabase = toAppRelativePath(ui->edtSensorDatabase->text());
}

// Resolves whatever text the field holds at the moment of the call. Loading, saving and the file
// dialogs all go through here, so they agree on the file even when the field holds a relative
// path.
QString ConfigWindow::sensorDatabasePath() const
{
    return fromAppRelativePath(ui->edtSensorDatabase->text());
}

// Cancelling leaves the field and the loaded sensors alone. Since this is a save dialog, a file
// that does not exist yet can be named too; the reload then treats it as a new database.
void ConfigWindow::openSensorDatabase()
{
    const QString file = dialogHooks().getSaveFileName(this, QStringLiteral("Open Sensor Database"),
                                                       sensorDatabasePath(), databaseFilter, false);
    if (file.isEmpty())
        return;
    ui->edtSensorDatabase->setText(file);
    reloadSensorDatabase();
}

void ConfigWindow::createSensorDatabase()
{
    const QString file = dialogHooks().getSaveFileName(
        this, QStringLiteral("Create Sensor Database"), sensorDatabasePath(), databaseFilter, true);
    if (file.isEmpty())
        return;
    // The empty database is written from a database of its own: the loaded
    // sensors stay as they are when the file cannot be written.
    Quillon empty;
    if (!empty.save(QFileInfo(file))) {
        warn(saveFailed);
        return;
    }
    // The field changes after the save has succeeded, so a failure leaves the dialog on the
    // previous database. The reload then reads the new file back and lifts any write block.
    ui->edtSensorDatabase->setText(file);
    reloadSensorDatabase();
}

// Loads the file named in the field, refills the list and picks an entry. When nothing is loaded
// the list keeps its entries, and the selection and table are still refreshed. Callers that want a
// particular sensor selected must call selectSensor afterwards, because the configured name wins
// here.
void ConfigWindow::reloadSensorDatabase()
{
    // Read before the list is cleared, since clearing would lose the current text.
    const QString remembered = ui->cboSensors->currentText();
    const QString path = sensorDatabasePath();
    if (!path.isEmpty() && sensors.load(QFileInfo(path))) {
        sensorWritesBlocked = false;
        // Without the blocker, clearing and refilling would run updateSensorInfo on a half-built
        // list. It ends with this branch, so setCurrentIndex below emits normally.
        const QSignalBlocker blocker(ui->cboSensors);
        ui->cboSensors->clear();
        ui->cboSensors->addItems(sensors.names());
    } else {
        // A missing file is a new database that the next write creates; a file
        // that exists but could not be read is left alone.
        sensorWritesBlocked = !path.isEmpty() && QFileInfo::exists(path);
    }
    // The configured name comes first, then the entry that was selected before the reload, then
    // the first entry. An empty list leaves index at -1, which means no selection.
    int index =
        ui->cboSensors->findText(configuredSensorName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !remembered.isEmpty())
        index = ui->cboSensors->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && ui->cboSensors->count() > 0)
        index = 0;
    ui->cboSensors->setCurrentIndex(index);
    // Needed even after setCurrentIndex: filling an empty combo box already makes entry 0 current
    // while signals are blocked, so setting index 0 again changes nothing and emits nothing, and
    // the table would keep its old rows.
    updateSensorInfo();
}

// Falls back to the first entry when the name is missing, or to no selection when the list is
// empty. The table is refreshed directly because the index may not change.
void ConfigWindow::selectSensor(const QString& name)
{
    const int index = ui->cboSensors->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->cboSensors->setCurrentIndex(index >= 0 ? index : (ui->cboSensors->count() > 0 ? 0 : -1));
    updateSensorInfo();
}

// Applies the change to a copy and saves that copy, so the loaded sensors are untouched whether
// the save fails or succeeds. On true the caller has to reload to see the result. The change
// function runs before this method returns, so it may capture the caller's locals by reference.
bool ConfigWindow::writeSensors(const std::function<void(Quillon&)>& change)
{
    const QString path = sensorDatabasePath();
    if (sensorWritesBlocked) {
        warn(tr("The sensor database file \"%1\" could not be read, so it is not overwritten.")
                 .arg(path));
        return false;
    }
    Quillon copy;
    for (const QString& name : sensors.names())
        copy.insert(sensors.sensor(name));
    change(copy);
    // An empty path is reported with the same message as a failed write, and save is not tried.
    if (path.isEmpty() || !copy.save(QFileInfo(path))) {
        warn(saveFailed);
        return false;
    }
    return true;
}

// Checks a sensor and writes it. An empty oldName means a new or copied sensor, otherwise it is
// the name under which the edited one is stored. A null sensor is refused without a message, while
// the other refusals by the checks tell the user why, and declining the overwrite question ends
// quietly.
bool ConfigWindow::storeSensor(const SensorInfoPtr& sensor, const QString& oldName)
{
    if (!sensor)
        return false;
    if (sensor->name().isEmpty()) {
        warn(QStringLiteral("Sensor name is empty"));
        return false;
    }
    if (sensor->type() == SensorInfo::Unknown) {
        warn(QStringLiteral("Sensor type is unknown"));
        return false;
    }
    if (!sensor->location().isValid()) {
        warn(QStringLiteral("Sensor location is invalid"));
        return false;
    }
    // Editing "A" into "B" counts as a rename and is refused if "B" exists, so an edit cannot
    // swallow another sensor. Editing "A" and keeping the name skips both this check and the
    // question below.
    const bool renamed = !oldName.isEmpty() && sensor->name() != oldName;
    if (renamed && sensors.contains(sensor->name())) {
        warn(tr("Sensor \"%1\" already exists.").arg(sensor->name()));
        return false;
    }
    if (oldName.isEmpty() && sensors.contains(sensor->name()) &&
        dialogHooks().message(
            this, QMessageBox::Question, QStringLiteral("Overwrite"),
            tr("Sensor \"%1\" already exists, do you want to overwrite?").arg(sensor->name()),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // A rename removes the old entry and inserts the new one in a single save, so the file does
    // not end up with both names.
    return writeSensors([&](Quillon& db) {
        if (renamed)
            db.remove(oldName);
        db.insert(sensor);
    });
}

// Returns null when nothing is selected or the name is not in the loaded set. The button actions
// ask for a warning; the table refresh passes false, as an empty selection is normal there.
SensorInfoPtr ConfigWindow::currentSensor(bool warnIfNone)
{
    if (ui->cboSensors->currentIndex() < 0) {
        if (warnIfNone)
            warn(tr("No sensor selected."));
        return {};
    }
    const SensorInfoPtr sensor = sensors.sensor(ui->cboSensors->currentText());
    if (!sensor && warnIfNone)
        warn(tr("Sensor \"%1\" not found.").arg(ui->cboSensors->currentText()));
    return sensor;
}

// Serves three cases: a null stored sensor is a new one, a stored sensor is an edit, and copy
// starts from a stored sensor but saves it as new. A copy therefore gets an empty oldName, which
// makes storeSensor ask before overwriting instead of treating it as a rename.
void ConfigWindow::runSensorWindow(const QString& title, const SensorInfoPtr& stored, bool copy)
{
    const QString oldName = stored && !copy ? ui->cboSensors->currentText() : QString();
    SensorWindow window(this);
    window.setWindowTitle(title);
    window.setManufacturerModels(sensors.manufacturerModels());
    window.setSensor(stored);
    // Has to follow setSensor, which hands the window the stored sensor together with its name.
    if (copy)
        window.clearName();
    if (dialogHooks().exec(window) != QDialog::Accepted)
        return;
    const SensorInfoPtr sensor = window.sensor();
    // storeSensor refuses null, so sensor can be dereferenced inside this branch. The reload must
    // come first, because selectSensor finds the name in the refilled list.
    if (storeSensor(sensor, oldName)) {
        reloadSensorDatabase();
        selectSensor(sensor->name());
    }
}

void ConfigWindow::addSensor()
{
    runSensorWindow(tr("New Sensor"), SensorInfoPtr(), false);
}

void ConfigWindow::editSensor()
{
    if (const SensorInfoPtr stored = currentSensor(true))
        runSensorWindow(tr("Edit Sensor"), stored, false);
}

void ConfigWindow::copySensor()
{
    if (const SensorInfoPtr stored = currentSensor(true))
        runSensorWindow(tr("Copy Sensor"), stored, true);
}

void ConfigWindow::deleteSensor()
{
    const SensorInfoPtr stored = currentSensor(true);
    if (!stored)
        return;
    const QString name = stored->name();
    if (dialogHooks().message(this, QMessageBox::Question, QStringLiteral("Delete"),
                              tr("Do you want to delete sensor \"%1\"?").arg(name),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // After a successful delete the reload picks the next selection: the configured sensor if it
    // is still listed, otherwise the first entry.
    if (writeSensors([&](Quillon& db) { db.remove(name); }))
        reloadSensorDatabase();
}

// Rebuilds the table from scratch: rows common to all sensors first, then those of the concrete
// type. With no sensor the table stays empty.
void ConfigWindow::updateSensorInfo()
{
    QTableWidget* table = ui->tblSensorInfo;
    table->setRowCount(0);
    const SensorInfoPtr sensor = currentSensor(false);
    if (!sensor)
        return;
    // Appends one row and returns its value item, so a caller can add to it, as the description
    // does with its tooltip. The table takes ownership of both items.
    const auto row = [table](const QString& caption, const QString& value) {
        const int r = table->rowCount();
        table->insertRow(r);
        table->setItem(r, 0, new QTableWidgetItem(caption));
        auto* item = new QTableWidgetItem(value);
        table->setItem(r, 1, item);
        return item;
    };
    row(tr("Name"), sensor->name());
    const QString description = sensor->description();
    const QString firstLine = description.section(QLatin1Char('\n'), 0, 0);
    QTableWidgetItem* descriptionItem = row(tr("Description"), firstLine);
    const int room = table->columnWidth(1) - 16;
    // The tooltip appears when the cell cannot show everything: the description has more than one
    // line, or its first line is wider than the column less 16 pixels, so 184 for a column of 200.
    // The conversion escapes markup characters and lets long lines wrap. Widening the column later
    // does not re-evaluate this.
    if (firstLine != description || QFontMetrics(table->font()).horizontalAdvance(firstLine) > room)
        descriptionItem->setToolTip(Qt::convertFromPlainText(description, Qt::WhiteSpaceNormal));
    row(tr("Type"), SensorInfo::typeDisplayName(sensor->type()));
    row(tr("Manufacturer"), sensor->manufacturer());
    row(tr("Model"), sensor->model());
    // Year 0 is shown as an empty cell.
    row(tr("Commission Year"),
        sensor->commissionYear() ? QString::number(sensor->commissionYear()) : QString());
    row(tr("SAC"), sacSicText(sensor->sac()));
    row(tr("SIC"), sacSicText(sensor->sic()));
    row(tr("Location"), formatCoordinate(sensor->location(), CoordinateTextStyle::DmsHundredths));

    // qobject_cast gives null when the sensor is not of that class, so the chain stops at the
    // first match. A sensor that matches none keeps just the common rows.
    if (const auto* radar = qobject_cast<const RadarSensorInfo*>(sensor.get())) {
        row(tr("Antenna Altitude"), altitudeText(radar->antennaAltitude()));
        row(tr("Rotation Period"), QStringLiteral("%1 S").arg(shortest(radar->rotationPeriod())));
        QStringList kinds;
        if (radar->isPrimary())
            kinds.append(QStringLiteral("PSR"));
        if (radar->isSecondary())
            kinds.append(QStringLiteral("SSR"));
        if (radar->isModeS())
            kinds.append(QStringLiteral("Mode-S"));
        // The kinds can be combined, for example "PSR, SSR, Mode-S", and the cell is blank when no
        // flag is set. The coverage rows below follow the same flags.
        row(tr("Radar Type"), kinds.join(QStringLiteral(", ")));
        if (radar->isPrimary())
            row(tr("PSR Coverage"), QStringLiteral("%1 NM").arg(radar->psrCoverage()));
        if (radar->isSecondary())
            row(tr("SSR Coverage"), QStringLiteral("%1 NM").arg(radar->ssrCoverage()));
    } else if (const auto* adsb = qobject_cast<const AdsbSensorInfo*>(sensor.get())) {
        row(tr("Coverage"), QStringLiteral("%1 NM").arg(adsb->coverage()));
        row(tr("Update Interval"), QStringLiteral("%1 S").arg(shortest(adsb->updateInterval())));
        row(tr("Versions"), adsb->versions().join(QStringLiteral(", ")));
    } else if (const auto* mlat = qobject_cast<const MlatSensorInfo*>(sensor.get())) {
        row(tr("Coverage"), QStringLiteral("%1 NM").arg(mlat->coverage()));
    } else if (const auto* sdps = qobject_cast<const SdpsSensorInfo*>(sensor.get())) {
        row(tr("Coverage"), QStringLiteral("%1 NM").arg(sdps->coverage()));
        row(tr("Update Interval"), QStringLiteral("%1 S").arg(shortest(sdps->updateInterval())));
    } else if (const auto* smr = qobject_cast<const SmrSensorInfo*>(sensor.get())) {
        row(tr("Antenna Altitude"), altitudeText(smr->antennaAltitude()));
        row(tr("Rotation Period"), QStringLiteral("%1 S").arg(shortest(smr->rotationPeriod())));
        // A nautical mile is 1.852 km, so 3 gives "3.000 NM / 5.56 KM".
        row(tr("Coverage"), QStringLiteral("%1 NM / %2 KM")
                                .arg(QString::number(smr->coverage(), 'f', 3),
                                     QString::number(smr->coverage() * 1.852, 'f', 2)));
        row(QStringLiteral("ACP"), QString::number(smr->acp()));
    }
}
