// Finding sensors by text across every open database. Each request searches
// afresh from the current tree item, so no hit list needs keeping up to date.
#include "findwindow.h"
#include "mainwindow.h"
#include "sensordatabase.h"
#include "sensorproperties.h"
#include "ui_mainwindow.h"

void MainWindow::showFind()
{
    // The window is made at first use and kept. Connecting inside this branch matters, as
    // connecting at each showing would run one request several times.
    if (!findWindow) {
        findWindow = new FindWindow(this);
        connect(findWindow, &FindWindow::findRequested, this, &MainWindow::onFindRequested);
        connect(findWindow, &FindWindow::findTextChanged, this, &MainWindow::onFindTextChanged);
    }
    findWindow->show();
    findWindow->activateFind();
}

void MainWindow::findNext()
{
    // Without a window or a text there is nothing to repeat, so the command opens the find window
    // instead.
    if (findWindow && !findWindow->searchText().isEmpty())
        onFindRequested(findWindow->searchText(), false);
    else
        showFind();
}

void MainWindow::findPrevious()
{
    if (findWindow && !findWindow->searchText().isEmpty())
        onFindRequested(findWindow->searchText(), true);
    else
        showFind();
}

// Matches come in the order of the open databases and, within one, in the order of names(). That
// order decides what next and previous mean and which number a match shows.
QList<FindMatch> MainWindow::findMatches(const QString& text) const
{
    QList<FindMatch> matches;
    for (const DatabaseEntry* entry : databases) {
        for (const QString& name : entry->database->names()) {
            const SensorInfoPtr sensor = entry->database->sensor(name);
            if (sensor && sensorMatches(*sensor, text))
                matches.append({entry->path, name});
        }
    }
    return matches;
}

int MainWindow::currentMatchIndex(const QList<FindMatch>& matches) const
{
    // Path and name must both agree, so equal names in two databases stay distinct. The result is
    // -1 when the current item is not a match.
    return int(matches.indexOf(FindMatch{currentDatabasePath(), currentSensorName()}));
}

void MainWindow::onFindRequested(const QString& text, bool backward)
{
    if (!findWindow || text.isEmpty())
        return;
    const QList<FindMatch> matches = findMatches(text);
    if (matches.isEmpty()) {
        findWindow->setMatchStatus(0, 0);
        return;
    }
    const int n = int(matches.size());
    const int current = currentMatchIndex(matches);
    // Stepping wraps at both ends. With three matches, going back from index 0 gives (0 - 1 + 3) %
    // 3 = 2, and going on from 2 gives 3 % 3 = 0. Adding n keeps the left side from being
    // negative, for which % would give a negative index. From outside the matches, the search
    // starts at the first or, backward, at the last.
    int target = 0;
    if (current < 0)
        target = backward ? n - 1 : 0;
    else
        target = backward ? (current - 1 + n) % n : (current + 1) % n;
    selectSensor(matches.at(target).databasePath, matches.at(target).sensorName);
    findWindow->setMatchStatus(target + 1, n);
}

void MainWindow::onFindTextChanged(const QString& text)
{
    if (!findWindow)
        return;
    if (text.isEmpty()) {
        findWindow->setMatchStatus(0, 0);
        return;
    }
    const QList<FindMatch> matches = findMatches(text);
    if (matches.isEmpty()) {
        findWindow->setMatchStatus(0, 0);
        return;
    }
    // While the user types, the selection stays put as long as the current sensor still matches;
    // otherwise it jumps to the first match. The index is taken before that jump, so -1 is shown
    // as match 1.
    const int current = currentMatchIndex(matches);
    if (current < 0)
        selectSensor(matches.first().databasePath, matches.first().sensorName);
    findWindow->setMatchStatus(current < 0 ? 1 : current + 1, int(matches.size()));
}
