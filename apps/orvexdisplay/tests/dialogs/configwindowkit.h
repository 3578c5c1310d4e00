/*
 * Lets a test work the settings dialog without a person or a real desktop. A test creates a
 * FakeDesktop, opens a filled dialog, reaches its widgets by object name and then reads what the
 * fake recorded. The fake works by replacing functions in the shared table that dialogHooks()
 * returns, and those functions keep a pointer to it. It must therefore exist before the first
 * click and outlive the last one, and only one should exist at a time.
 */
#pragma once

#include "configwindow.h"
#include "dialoghooks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <deque>
#include <memory>

class SensorWindow;

// Searches the whole tree below w, by type as well as name, so a wrong T also finds nothing. The
// failure does not stop the test, and the caller then receives null.
template <typename T>
T* child(const QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    if (!found)
        ADD_FAILURE() << "no widget " << name.toStdString();
    return found;
}

// Replaces the desktop and the machine for one test: records the messages and
// pop-ups, answers the native dialogs from queues, and restores the real
// hooks at the end.
class FakeDesktop
{
public:
    struct Message
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    FakeDesktop()
    {
        // A reference to the live table: the assignments below take effect at once for code that
        // calls through it.
        DialogHooks& h = dialogHooks();
        // The proposed colour is ignored. As long as a test sets no nextColor it is invalid, which
        // counts as a cancelled dialog.
        h.getColor = [this](const QColor&, QWidget*, const QString& title) {
            colorTitles.append(title);
            return nextColor;
        };
        // Open, save and folder requests draw on one queue, so answers must be queued in the order
        // in which the dialogs will appear.
        h.getOpenFileName = [this](QWidget*, const QString& caption, const QString& dir,
                                   const QString& filter) {
            fileRequests.append({caption, dir, filter});
            return take(fileAnswers);
        };
        h.getSaveFileName = [this](QWidget*, const QString& caption, const QString& dir,
                                   const QString& filter, bool) {
            fileRequests.append({caption, dir, filter});
            return take(fileAnswers);
        };
        h.getExistingDirectory = [this](QWidget*, const QString& caption, const QString& dir) {
            // A folder dialog has no filter; the empty third entry keeps the records the same
            // length.
            fileRequests.append({caption, dir, QString()});
            return take(fileAnswers);
        };
        h.message = [this](QWidget*, QMessageBox::Icon icon, const QString& title,
                           const QString& text, QMessageBox::StandardButtons) {
            messages.push_back({icon, title, text});
            // With no answer queued the message counts as confirmed with OK, so only tests that
            // need another button fill the queue.
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        };
        h.showWhatsThis = [this](const QPoint&, const QString& text, QWidget*) {
            tips.append(text);
        };
        // Every interface of the machine, loopback included, so that any machine has one.
        h.multicastInterfaces = [] {
            QList<std::pair<QString, int>> list;
            for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
                list.append({i.humanReadableName(), i.index()});
            return list;
        };
        h.serialPorts = [] {
            return QStringList{QStringLiteral("ttyFAKE0"), QStringLiteral("ttyFAKE1")};
        };
        // The dialog is counted but not run. Without a subDialog function it counts as cancelled;
        // with one, that function plays the user and its return value is the result.
        h.exec = [this](QDialog& dialog) {
            ++subDialogs;
            return subDialog ? subDialog(dialog) : int(QDialog::Rejected);
        };
    }
    // Puts back the defaults and not the hooks found at construction, so a second fake ending
    // early would disconnect the first.
    ~FakeDesktop() { dialogHooks() = defaultDialogHooks(); }

    QColor nextColor;
    QStringList colorTitles;
    std::deque<QString> fileAnswers;
    QList<QStringList> fileRequests;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<Message> messages;
    QStringList tips;
    std::function<int(QDialog&)> subDialog;
    int subDialogs = 0;

private:
    // Answers leave in the order they were queued. An empty queue gives a null string, which is
    // what Qt's file dialogs return on Cancel.
    static QString take(std::deque<QString>& queue)
    {
        if (queue.empty())
            return QString();
        QString s = queue.front();
        queue.pop_front();
        return s;
    }
};

// A dialog as the main window keeps it.
inline std::unique_ptr<ConfigWindow> openDialog(const Config& config)
{
    auto w = std::make_unique<ConfigWindow>();
    w->setConfig(config);
    return w;
}

// ASSERT_GE needs a function that returns void, and it leaves only this helper, not the test. It
// also keeps an index of -1 from clearing the selection.
inline void selectText(const QWidget& w, const char* name, const QString& text)
{
    auto* box = child<QComboBox>(w, QLatin1String(name));
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << name << " has no item " << text.toStdString();
    box->setCurrentIndex(index);
}
