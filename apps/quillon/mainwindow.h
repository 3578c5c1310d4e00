#pragma once

#include "sensorinfo.h"

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class AboutWindow;
class FindWindow;
class QAction;
class QMenu;
class QTreeWidgetItem;
class Quillon;

namespace Ui {
class MainWindow;
}

// One open sensor database. Its absolute path is its identity, compared
// exactly (letter case included).
struct DatabaseEntry
{
    Quillon* database = nullptr;
    QString path;
};

// One hit of a search: the database's path and the sensor's name.
struct FindMatch
{
    QString databasePath;
    QString sensorName;

    bool operator==(const FindMatch&) const = default;
};

// The sensor database editor's window: open databases in a tree by kind, the
// selected sensor's properties beside it. Every change is written to its file
// at once, after that file's backup for this run, so nothing is ever unsaved.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Reopens the databases open at the last close, one warning per failure.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void openSensorDatabase();
    void createSensorDatabase();
    void reloadSensorDatabase();
    void closeSensorDatabase();
    void addSensor();
    void editSensor();
    void copySensor();
    void deleteSensor();
    void updateSensorInfo();
    void onSensorSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void onSensorDoubleClicked(QTreeWidgetItem* item, int column);
    void rebuildRecentMenu();
    void openRecentDatabase();
    void showFind();
    void findNext();
    void findPrevious();
    void onFindTextChanged(const QString& text);
    void onFindRequested(const QString& text, bool backward);
    void showAbout();

private:
    void createActions();
    void rebuildSensorTree(const QString& databasePath, const QString& sensorName);
    void selectSensor(const QString& databasePath, const QString& sensorName);
    QTreeWidgetItem* findDatabaseItem(const QString& path) const;
    DatabaseEntry* currentDatabase() const;
    QString currentDatabasePath() const;
    QString currentSensorName() const;
    void updateActions();
    void updateStatusBar();

    // Database files.
    bool openDatabase(const QString& path);
    void addRecentDatabase(const QString& path);
    bool backupDatabaseFile(const QString& path);
    bool saveDatabase(Quillon* database, const QString& path);

    // Sensor editing.
    bool saveSensor(const SensorInfoPtr& sensor, const QString& oldName);
    // Runs the sensor dialog for a new sensor, an edit or a copy; false when
    // it was cancelled or its result not stored.
    enum class EditMode
    {
        Add,
        Edit,
        Copy
    };
    void runSensorDialog(EditMode mode);

    // Find.
    QList<FindMatch> findMatches(const QString& text) const;
    int currentMatchIndex(const QList<FindMatch>& matches) const;

    std::unique_ptr<Ui::MainWindow> ui;
    QList<DatabaseEntry*> databases;
    QSet<QString> backedUpPaths;
    QAction* actOpen = nullptr;
    QAction* actReload = nullptr;
    QAction* actClose = nullptr;
    QAction* actNewSensor = nullptr;
    QAction* actEditSensor = nullptr;
    QAction* actCopySensor = nullptr;
    QAction* actDeleteSensor = nullptr;
    QAction* actFind = nullptr;
    FindWindow* findWindow = nullptr;
    AboutWindow* aboutWindow = nullptr;
    QMenu* recentMenu = nullptr;
    QStringList recentDatabases;
    // The time that names backups; tests replace it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    friend struct MainWindowProbe;
};
