/*
 * Builds the editor window, restores the last session and shows the open databases as a tree of
 * three levels: database, sensor kind, sensor. The tree's current item is the one record of what
 * is selected; the path and name helpers derive the database and sensor from it, and the actions
 * and status bar follow those. Changes to the list of databases reach the screen through
 * rebuildSensorTree(), which makes all items anew, so item pointers must not be kept across it.
 * Closing the window writes the session that the constructor reads.
 */
#include "mainwindow.h"

#include "aboutwindow.h"
#include "apppaths.h"
#include "sensordatabase.h"
#include "ui_mainwindow.h"
#include "uistate.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>

namespace {

const QString uiGroup = QStringLiteral("MainWindow");

// Made once: an SVG icon parses its file when constructed, and a large
// database lists thousands of sensors.
QIcon sensorTypeIcon(int type)
{
    static const QIcon icons[] = {
        QIcon(),
        QIcon(QStringLiteral(":/resource/local/sensor-radar.svg")),
        QIcon(QStringLiteral(":/resource/local/sensor-adsb.svg")),
        QIcon(QStringLiteral(":/resource/local/sensor-mlat.svg")),
        QIcon(QStringLiteral(":/resource/local/sensor-sdps.svg")),
        QIcon(QStringLiteral(":/resource/local/sensor-smr.svg")),
    };
    // The type itself is the index, so the icons have to stay in the order of the SensorInfo type
    // numbers. A type outside the range gets an empty icon instead of reading past the array.
    return type >= SensorInfo::Radar && type <= SensorInfo::Smr ? icons[type] : QIcon();
}

// Gives an empty list when the array is absent, since beginReadArray() then returns 0. The entries
// keep their stored order.
QStringList readPathArray(QSettings& settings, const QString& name)
{
    QStringList paths;
    const int size = settings.beginReadArray(name);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        paths.append(fromAppRelativePath(settings.value(QStringLiteral("path")).toString()));
    }
    // Closes the array's key prefix; without it, later reads through the same settings object
    // would look inside this array.
    settings.endArray();
    return paths;
}

// A sensor is the only item with two ancestors, its kind and its database. A database has none and
// a kind has one, so both give false, as does null.
bool isSensorItem(const QTreeWidgetItem* item)
{
    return item && item->parent() && item->parent()->parent();
}

} // namespace

// Resources of a static library need registering; outside any namespace.
static void initQuillonResources()
{
    Q_INIT_RESOURCE(quillon);
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    // Comes before setupUi() and createActions(), because icons are loaded from the registered
    // resources.
    initQuillonResources();
    ui->setupUi(this);
    // Needs the toolbar that setupUi() creates.
    createActions();

    // With nothing saved, the restore calls return false and leave the layout as setupUi() made
    // it.
    restoreGeometry(loadWindowGeometry(uiGroup));
    ui->splitter->restoreState(readUiState(uiGroup, QStringLiteral("splitterState")));
    // Rows follow their text as the columns change width, also before the
    // window first shows.
    ui->tblSensorInfo->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Until a width is saved, the labels get room for their longest text.
    if (!ui->tblSensorInfo->horizontalHeader()->restoreState(
            readUiState(uiGroup, QStringLiteral("infoHeaderState"))))
        ui->tblSensorInfo->setColumnWidth(0, 160);

    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    recentDatabases = readPathArray(settings, QStringLiteral("recentDatabases"));
    for (const QString& path : readPathArray(settings, QStringLiteral("openDatabases"))) {
        auto entry = std::make_unique<DatabaseEntry>();
        // Made absolute because paths are compared as plain strings, and one file must not appear
        // under two spellings.
        entry->path = QFileInfo(path).absoluteFilePath();
        entry->database = new Quillon(this);
        if (entry->database->load(QFileInfo(entry->path))) {
            // The list takes over the entry only after a successful load. A file that fails stays
            // out of it, and so also out of the session closeEvent() writes unless it is opened
            // later.
            databases.append(entry.release());
        } else {
            // The entry holds a bare pointer and would not free the database itself.
            delete entry->database;
            QMessageBox::warning(this, tr("Warning"),
                                 tr("Failed to load sensor database file \"%1\".").arg(path));
        }
    }
    // Two empty strings ask for no particular item, so the first sensor found is selected.
    rebuildSensorTree(QString(), QString());
}

MainWindow::~MainWindow()
{
    // Frees the entries but not the databases they point to, which were constructed with this
    // window as their parent.
    qDeleteAll(databases);
}

void MainWindow::createActions()
{
    const auto icon = [](const char* name) {
        return QIcon(QStringLiteral(":/resource/icons/%1.svg").arg(QLatin1String(name)));
    };
    QToolBar* bar = ui->toolBar;

    recentMenu = new QMenu(this);
    // Built apart from the bar, because the action needs a button of its own: a click opens a
    // file, while the arrow beside it drops down the recent files.
    actOpen = new QAction(icon("folder2-open"), QStringLiteral("Open Database..."), this);
    auto* openButton = new QToolButton(bar);
    openButton->setDefaultAction(actOpen);
    openButton->setMenu(recentMenu);
    openButton->setPopupMode(QToolButton::MenuButtonPopup);
    openButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(openButton);
    connect(actOpen, &QAction::triggered, this, &MainWindow::openSensorDatabase);
    // The menu is filled each time it is about to open, so changes to the recent list need no
    // update here.
    connect(recentMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentMenu);

    bar->addAction(icon("database-add"), QStringLiteral("New Database..."), this,
                   &MainWindow::createSensorDatabase);
    actReload = bar->addAction(icon("arrow-clockwise"), QStringLiteral("Reload Database"), this,
                               &MainWindow::reloadSensorDatabase);
    actClose = bar->addAction(icon("database-x"), QStringLiteral("Close Database"), this,
                              &MainWindow::closeSensorDatabase);
    bar->addSeparator();
    actNewSensor = bar->addAction(icon("plus-circle"), QStringLiteral("New Sensor..."), this,
                                  &MainWindow::addSensor);
    actEditSensor = bar->addAction(icon("pencil-square"), QStringLiteral("Edit Sensor..."), this,
                                   &MainWindow::editSensor);
    actCopySensor = bar->addAction(icon("copy"), QStringLiteral("Copy Sensor..."), this,
                                   &MainWindow::copySensor);
    actDeleteSensor = bar->addAction(icon("trash"), QStringLiteral("Delete Sensor"), this,
                                     &MainWindow::deleteSensor);
    bar->addSeparator();
    actFind = bar->addAction(icon("search"), QStringLiteral("Find Sensor..."), this,
                             &MainWindow::showFind);
    bar->addSeparator();
    bar->addAction(icon("info-circle"), QStringLiteral("About..."), this, &MainWindow::showAbout);

    // These shortcuts belong to the window rather than to a button, so F3 and Shift+F3 can repeat
    // a search without any toolbar action.
    new QShortcut(QKeySequence::Find, this, this, &MainWindow::showFind);
    new QShortcut(QKeySequence(Qt::Key_F3), this, this, &MainWindow::findNext);
    new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this, this, &MainWindow::findPrevious);

    connect(ui->treeSensors, &QTreeWidget::currentItemChanged, this,
            &MainWindow::onSensorSelectionChanged);
    connect(ui->treeSensors, &QTreeWidget::itemDoubleClicked, this,
            &MainWindow::onSensorDoubleClicked);

    // Has to follow the creation of the actions, since it uses their pointers without a null test.
    // No database is loaded yet, so all six start disabled.
    updateActions();
    updateStatusBar();
}

// Rebuilds the whole tree from the databases list, then selects the named sensor, the database
// alone when the name is empty, or the first sensor when the path is empty or not open.
void MainWindow::rebuildSensorTree(const QString& databasePath, const QString& sensorName)
{
    QTreeWidget* tree = ui->treeSensors;
    // Filling fires no selection signals; the selection is made once at the end.
    {
        const QSignalBlocker blocker(tree);
        tree->clear();
    }
    // The cleared tree sent no signal, so the views are refreshed by hand before leaving.
    if (databases.isEmpty()) {
        updateSensorInfo();
        updateStatusBar();
        updateActions();
        return;
    }

    // The items are put together outside the tree and added in one call, which spares the view an
    // update for each sensor.
    QList<QTreeWidgetItem*> databaseItems;
    const QIcon databaseIcon(QStringLiteral(":/resource/icons/database.svg"));
    for (const DatabaseEntry* entry : std::as_const(databases)) {
        auto* databaseItem = new QTreeWidgetItem({QFileInfo(entry->path).fileName()});
        databaseItem->setToolTip(0, entry->path);
        databaseItem->setIcon(0, databaseIcon);
        // The full path identifies the item, since two open files in different folders can share
        // the file name shown as text.
        databaseItem->setData(0, Qt::UserRole, entry->path);

        // The map sorts the kinds by display name; within a kind the sensors keep the order of
        // names().
        QMap<QString, QList<QTreeWidgetItem*>> groups;
        for (const QString& name : entry->database->names()) {
            const SensorInfoPtr sensor = entry->database->sensor(name);
            if (!sensor)
                continue;
            auto* item = new QTreeWidgetItem({name});
            item->setIcon(0, sensorTypeIcon(sensor->type()));
            groups[SensorInfo::typeDisplayName(sensor->type())].append(item);
        }
        for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
            // The number is the count of sensors in the group, so a kind with 12 of them ends in
            // "[12]". Kinds without sensors get no item.
            auto* groupItem = new QTreeWidgetItem(
                {QStringLiteral("%1 [%2]").arg(group.key()).arg(group.value().size())});
            groupItem->addChildren(group.value());
            databaseItem->addChild(groupItem);
        }
        databaseItems.append(databaseItem);
    }
    {
        const QSignalBlocker blocker(tree);
        tree->addTopLevelItems(databaseItems);
        tree->expandAll();
        // Drops any current item while signals are still blocked, so the choice below starts from
        // none.
        tree->setCurrentItem(nullptr);
    }

    QTreeWidgetItem* databaseItem =
        databasePath.isEmpty() ? nullptr : findDatabaseItem(databasePath);
    if (databaseItem) {
        if (!sensorName.isEmpty())
            selectSensor(databasePath, sensorName);
        else
            tree->setCurrentItem(databaseItem);
    } else {
        // There is a first item, because the list is not empty here and each database adds one. If
        // that database has no sensors, child(0) is null and the database itself is selected.
        QTreeWidgetItem* first = tree->topLevelItem(0);
        QTreeWidgetItem* group = first->child(0);
        tree->setCurrentItem(group && group->child(0) ? group->child(0) : first);
    }
    // A new current item has already caused these updates through its signal; they are repeated
    // for the case where no item became current.
    updateSensorInfo();
    updateStatusBar();
    updateActions();
}

// Searches the kinds of one database for an exact name. A hit refreshes the views through the
// selection signal, so the function returns at once; without a hit the current item stays and only
// the sensor details are refreshed.
void MainWindow::selectSensor(const QString& databasePath, const QString& sensorName)
{
    if (QTreeWidgetItem* databaseItem = findDatabaseItem(databasePath)) {
        for (int g = 0; g < databaseItem->childCount(); ++g) {
            QTreeWidgetItem* group = databaseItem->child(g);
            for (int s = 0; s < group->childCount(); ++s) {
                if (group->child(s)->text(0) == sensorName) {
                    ui->treeSensors->setCurrentItem(group->child(s));
                    ui->treeSensors->scrollToItem(group->child(s));
                    return;
                }
            }
        }
    }
    updateSensorInfo();
}

QTreeWidgetItem* MainWindow::findDatabaseItem(const QString& path) const
{
    for (int i = 0; i < ui->treeSensors->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui->treeSensors->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == path)
            return item;
    }
    return nullptr;
}

// Climbs from a sensor or kind to its top-level item, as only that one stores the path. Without a
// current item the result is empty.
QString MainWindow::currentDatabasePath() const
{
    QTreeWidgetItem* item = ui->treeSensors->currentItem();
    while (item && item->parent())
        item = item->parent();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Finds the entry by comparing paths, not by row. The pointer still belongs to the databases list
// and is invalid once that entry is deleted.
DatabaseEntry* MainWindow::currentDatabase() const
{
    if (!ui->treeSensors->currentItem())
        return nullptr;
    const QString path = currentDatabasePath();
    for (DatabaseEntry* entry : databases) {
        if (entry->path == path)
            return entry;
    }
    return nullptr;
}

// Empty for a database or kind as well as for no selection, which is how updateActions() tells
// that no sensor is selected.
QString MainWindow::currentSensorName() const
{
    QTreeWidgetItem* item = ui->treeSensors->currentItem();
    return isSensorItem(item) ? item->text(0) : QString();
}

// Both arguments are ignored, because the updates ask the tree for its current item.
void MainWindow::onSensorSelectionChanged(QTreeWidgetItem*, QTreeWidgetItem*)
{
    updateSensorInfo();
    updateStatusBar();
    updateActions();
}

void MainWindow::onSensorDoubleClicked(QTreeWidgetItem* item, int)
{
    if (isSensorItem(item))
        editSensor();
}

// A new sensor needs only a database, so that action is also enabled on a kind or database item.
// Editing, copying and deleting need a sensor.
void MainWindow::updateActions()
{
    const bool database = currentDatabase() != nullptr;
    const bool sensor = !currentSensorName().isEmpty();
    actReload->setEnabled(database);
    actClose->setEnabled(database);
    actNewSensor->setEnabled(database);
    actEditSensor->setEnabled(sensor);
    actCopySensor->setEnabled(sensor);
    actDeleteSensor->setEnabled(sensor);
}

// The selected database's path comes first; the number of loaded databases shows only when nothing
// is selected.
void MainWindow::updateStatusBar()
{
    const QString path = currentDatabasePath();
    if (!path.isEmpty())
        ui->statusBar->showMessage(QFileInfo(path).absoluteFilePath());
    else if (!databases.isEmpty())
        ui->statusBar->showMessage(tr("%1 sensor database(s) loaded").arg(databases.size()));
    else
        ui->statusBar->showMessage(tr("No sensor database loaded"));
}

void MainWindow::showAbout()
{
    // Made at the first request and then reused; as a child of this window it is deleted along
    // with it.
    if (!aboutWindow) {
        aboutWindow = new AboutWindow(this);
        aboutWindow->showApplication(windowIcon(), tr("Sensor database editor."));
    }
    aboutWindow->show();
    aboutWindow->raise();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    {
        // QSettings writes pending changes when it is destroyed, so the inner scope gets the list
        // stored before the window state is saved.
        QSettings settings(settingsFilePath(), QSettings::IniFormat);
        // Rewritten whole: a shorter list must not keep the old tail.
        settings.remove(QStringLiteral("openDatabases"));
        settings.beginWriteArray(QStringLiteral("openDatabases"), int(databases.size()));
        for (int i = 0; i < databases.size(); ++i) {
            settings.setArrayIndex(i);
            // The counterpart of readPathArray(), which turns the stored form back into a path at
            // the next start.
            settings.setValue(QStringLiteral("path"), toAppRelativePath(databases.at(i)->path));
        }
        settings.endArray();
    }
    saveWindowGeometry(uiGroup, saveGeometry());
    writeUiState(uiGroup, QStringLiteral("splitterState"), ui->splitter->saveState());
    writeUiState(uiGroup, QStringLiteral("infoHeaderState"),
                 ui->tblSensorInfo->horizontalHeader()->saveState());
    QMainWindow::closeEvent(event);
}
