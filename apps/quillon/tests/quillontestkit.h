#pragma once

// What the editor's window tests share: a seam into the main window,
// sensor and database files, and a hand that answers modal boxes and the
// sensor dialog from a timer while the window waits in them.
#include "apppaths.h"
#include "coordinatetext.h"
#include "findwindow.h"
#include "mainwindow.h"
#include "sensordatabase.h"
#include "sensorwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include <unistd.h>

// Reaches the window's private parts; a friend of MainWindow.
struct MainWindowProbe
{
    MainWindow& w;

    QTreeWidget* tree() const { return w.ui->treeSensors; }
    QTableWidget* table() const { return w.ui->tblSensorInfo; }
    QString status() const { return w.ui->statusBar->currentMessage(); }
    const QList<DatabaseEntry*>& databases() const { return w.databases; }
    QStringList recent() const { return w.recentDatabases; }
    Quillon* database(int i) const { return w.databases.at(i)->database; }
    FindWindow* findWindow() const { return w.findWindow; }
    QMenu* recentMenu() const { return w.recentMenu; }
    void setClock(const QDateTime& time)
    {
        w.clock = [time] { return time; };
    }

    bool open(const QString& path) { return w.openDatabase(path); }
    void select(const QString& path, const QString& name) { w.selectSensor(path, name); }
    QString currentSensor() const { return w.currentSensorName(); }
    QString currentPath() const { return w.currentDatabasePath(); }
    QList<FindMatch> matches(const QString& text) const { return w.findMatches(text); }

    void add() { w.addSensor(); }
    void edit() { w.editSensor(); }
    void copy() { w.copySensor(); }
    void remove() { w.deleteSensor(); }
    void reload() { w.reloadSensorDatabase(); }
    void closeDatabase() { w.closeSensorDatabase(); }
    void showFind() { w.showFind(); }
    void findNext() { w.findNext(); }
    void findPrevious() { w.findPrevious(); }

    bool enabled(const char* action) const
    {
        const QString text = QString::fromLatin1(action);
        for (QAction* a : w.ui->toolBar->actions())
            if (a->text() == text)
                return a->isEnabled();
        ADD_FAILURE() << "no action " << action;
        return false;
    }
    // Tree text, one line per item, indented by depth.
    QString treeText() const
    {
        QString text;
        const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item,
                                                                    int depth) {
            text += QString(depth * 2, u' ') + item->text(0) + u'\n';
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            walk(tree()->topLevelItem(i), 0);
        return text;
    }
};

// Answers the modal windows that open while it lives, in order: each
// message box is logged as "title: text" and answered with the next queued
// answer (OK when the queue is empty), each sensor dialog goes to the next
// queued filler, which fills the form and accepts or rejects it.
class ModalHand
{
public:
    using Filler = std::function<void(SensorWindow&)>;

    ModalHand()
    {
        timer.setInterval(5);
        // Acts after the tick returns: what the answer starts may open the
        // next box, and a timer does not fire again inside its own handler.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && !modal->property("answered").toBool()) {
                modal->setProperty("answered", true);
                QMetaObject::invokeMethod(
                    modal, [this, modal] { act(modal); }, Qt::QueuedConnection);
            }
        });
        timer.start();
    }
    ~ModalHand() { timer.stop(); }

    void answer(QMessageBox::StandardButton button) { answers.push_back(button); }
    void fill(Filler filler) { fillers.push_back(std::move(filler)); }
    // The next file dialog chooses this path; an empty one cancels it.
    void choose(const QString& path) { files.push_back(path); }
    QStringList boxes;
    QStringList dialogTitles;

private:
    // Marked, not remembered by address: the next box may reuse the address.
    void act(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.append(box->windowTitle() + QStringLiteral(": ") + box->text());
            QMessageBox::StandardButton button = QMessageBox::Ok;
            if (!answers.empty()) {
                button = answers.front();
                answers.pop_front();
            }
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<SensorWindow*>(modal)) {
            dialogTitles.append(dialog->windowTitle());
            if (fillers.empty()) {
                dialog->reject();
                return;
            }
            Filler filler = std::move(fillers.front());
            fillers.pop_front();
            filler(*dialog);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogTitles.append(dialog->windowTitle());
            const QString path = files.empty() ? QString() : files.front();
            if (!files.empty())
                files.pop_front();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // As the dialog ends once the user confirmed the name.
            // Typed, as a user would: the dialog reads the name from its line edit.
            dialog->setDirectory(QFileInfo(path).absolutePath());
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QFileInfo(path).fileName());
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        } else {
            ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className();
            modal->close();
        }
    }

    QTimer timer;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<Filler> fillers;
    std::deque<QString> files;
};

// A form filler that sets the name (and, unless empty, the location text) and accepts.
template <typename T>
T* formChild(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QLatin1String(name));
    if (!found)
        ADD_FAILURE() << "no widget " << name;
    return found;
}

inline ModalHand::Filler acceptWith(const QString& name, const QString& location = QString())
{
    return [name, location](SensorWindow& d) {
        formChild<QLineEdit>(d, "edtName")->setText(name);
        if (!location.isEmpty())
            formChild<QLineEdit>(d, "edtLocation")->setText(location);
        d.accept();
    };
}

inline SensorInfoPtr makeSensor(int type, const QString& name, quint8 sac = 1, quint8 sic = 2,
                                const QGeoCoordinate& at = QGeoCoordinate(41.3, 2.1))
{
    SensorInfoPtr s(SensorInfo::create(type));
    s->setName(name);
    s->setSacSic(sac, sic);
    s->setLocation(at);
    return s;
}

inline bool writeDatabase(const QString& path, const QList<SensorInfoPtr>& sensors)
{
    Quillon db;
    for (const SensorInfoPtr& s : sensors)
        db.insert(s);
    return db.save(QFileInfo(path));
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList sensorNames(const QString& path)
{
    Quillon db;
    return db.load(QFileInfo(path)) ? db.names() : QStringList{QStringLiteral("<unreadable>")};
}

// Backups beside a database, by name.
inline QStringList backupsIn(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*_backup_*")}, QDir::Files, QDir::Name);
}

// The settings the next window reads: the program's own file, emptied first.
inline void writeOpenDatabases(const QStringList& paths)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.clear();
    settings.beginWriteArray(QStringLiteral("openDatabases"), int(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("path"), paths.at(i));
    }
    settings.endArray();
}

inline bool runningAsRoot()
{
    return geteuid() == 0;
}
