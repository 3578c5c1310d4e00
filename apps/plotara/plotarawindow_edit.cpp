// The main window's style sheet and style classes, structure commands,
// selection hand-over and view commands.
#include "aboutwindow.h"
#include "apppaths.h"
#include "elementpropertypanel.h"
#include "maptreemodel.h"
#include "plotarawindow.h"
#include "previewcanvas.h"
#include "prompts.h"
#include "styleclassdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTreeView>

#ifndef ORVEX_REVISION
// Stands in when the build does not define the revision itself.
#define ORVEX_REVISION "0000000"
#endif

namespace {

// Reads the revision text as a hexadecimal number, so "1f" gives 31. Text that is no hexadecimal
// number, or that does not fit in 64 bits, gives 0.
quint64 buildHash()
{
    bool ok = false;
    const quint64 hash = QByteArray(ORVEX_REVISION).toULongLong(&ok, 16);
    return ok ? hash : 0;
}

} // namespace

// Hands the style sheet in memory to the panel, while the preview reads its styles from the file
// at m_styleSheetPath. A change to m_styleSheet therefore has to be saved before this call, or the
// panel and the preview would show different styles.
void StaticPlotaraWindow::applyStyleSheet()
{
    m_panel->setStyleSheet(m_styleSheet);
    if (!m_styleSheetPath.isEmpty())
        m_preview->loadStyleSheet(m_styleSheetPath);
    else
        m_preview->clearStyleSheet();
}

void StaticPlotaraWindow::loadStyleSheetDialog()
{
    // A map that has no file yet gives an empty start folder, which leaves the choice of folder to
    // the dialog.
    const QString start =
        m_document->filePath().isEmpty() ? QString() : m_document->fileDirectory();
    const QString path = Prompts::current().openFileName(this, tr("Load Style Sheet"), start,
                                                         tr("Map Style Sheet (*.mss)"));
    if (!path.isEmpty())
        loadStyleSheetFile(path);
}

// Reads the file into a local sheet first, so a file that cannot be used leaves m_styleSheet and
// m_styleSheetPath as they were. True means that the new sheet is in force.
bool StaticPlotaraWindow::loadStyleSheetFile(const QString& path)
{
    QString error;
    const MapStyleSheet sheet(path, &error);
    if (!sheet.isValid()) {
        Prompts::current().message(this, QMessageBox::Warning, tr("Load Style Sheet"),
                                   error.isEmpty() ? tr("Cannot load style sheet \"%1\".").arg(path)
                                                   : error,
                                   QMessageBox::Ok);
        return false;
    }
    // Both members are set before applyStyleSheet(), which reads both. The path is made absolute
    // so that later saves and loads do not depend on the working directory.
    m_styleSheet = sheet;
    m_styleSheetPath = QFileInfo(path).absoluteFilePath();
    applyStyleSheet();
    // Symbols take their colour when they are built: a rebuild gives the
    // same picture the display terminal draws with this style sheet.
    scheduleRefresh();
    updateStatusBar();
    return true;
}

// Without a path there is nowhere to write, and the result is false with no message. A failed
// write is also false, but the user is told the reason.
bool StaticPlotaraWindow::saveStyleSheet()
{
    if (m_styleSheetPath.isEmpty())
        return false;
    QString error;
    if (!m_styleSheet.save(m_styleSheetPath, &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("Save Style Sheet"), error,
                                   QMessageBox::Ok);
        return false;
    }
    return true;
}

// Makes sure that the sheet has a file before a class is edited. With a path already set it
// returns true at once; otherwise it asks for a place, writes a new sheet there and loads it.
// False means that the user cancelled or that the file could not be written or read back.
bool StaticPlotaraWindow::ensureStyleSheet()
{
    if (!m_styleSheetPath.isEmpty())
        return true;
    const QString folder =
        m_document->filePath().isEmpty() ? documentsLocation() : m_document->fileDirectory();
    // The proposal is a full path: a map in "/maps" offers "/maps/style.mss".
    const QString path = Prompts::current().saveFileName(this, tr("New Style Sheet"),
                                                         folder + QStringLiteral("/style.mss"),
                                                         tr("Map Style Sheet (*.mss)"));
    if (path.isEmpty())
        return false;
    m_styleSheet = MapStyleSheet();
    m_styleSheet.name = QStringLiteral("Map Style Sheet");
    m_styleSheet.title = QStringLiteral("Map Style Sheet");
    QString error;
    if (!m_styleSheet.save(path, &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("New Style Sheet"), error,
                                   QMessageBox::Ok);
        return false;
    }
    // Loading the file just written sets m_styleSheetPath and updates the panel, the preview and
    // the status bar the same way as for a sheet the user picks.
    return loadStyleSheetFile(path);
}

// To be called after each change to m_styleSheet. The save comes first because the preview takes
// the styles from the file; when it fails, nothing is redrawn.
void StaticPlotaraWindow::finishStyleChange()
{
    if (saveStyleSheet()) {
        applyStyleSheet();
        scheduleRefresh();
    }
}

// Guards the handlers that work on an existing class: an empty name is reported to the user and
// gives false. Whether the sheet contains the name is not checked here.
bool StaticPlotaraWindow::classChosen(const QString& name)
{
    if (name.isEmpty())
        Prompts::current().message(this, QMessageBox::Information, tr("Style Class"),
                                   tr("No style class selected."), QMessageBox::Ok);
    return !name.isEmpty();
}

// An empty result covers every way out without a class: no style sheet file, or a dialog that was
// not accepted. An empty name starts a new class, and an empty title keeps the title the dialog
// gives itself.
std::optional<MapStyleClass> StaticPlotaraWindow::runStyleClassDialog(const QString& name,
                                                                      const QString& title)
{
    // Has to come before the dialog is built, because it may replace the m_styleSheet that the
    // dialog is given.
    if (!ensureStyleSheet())
        return std::nullopt;
    StyleClassDialog dialog(m_styleSheet, name, this);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (Prompts::current().exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.styleClass();
}

void StaticPlotaraWindow::onStyleClassCreate()
{
    // The dialog refuses a name the sheet already contains, so this adds an entry and replaces
    // none.
    if (const auto chosen = runStyleClassDialog(QString(), QString())) {
        m_styleSheet.setStyleClass(chosen->name, *chosen);
        finishStyleChange();
    }
}

void StaticPlotaraWindow::onStyleClassDuplicate(const QString& name)
{
    if (!classChosen(name))
        return;
    // Starts from the values of the given class. Unlike an edit, a changed name leaves the source
    // class in the sheet.
    if (const auto chosen = runStyleClassDialog(name, tr("Duplicate Style Class"))) {
        m_styleSheet.setStyleClass(chosen->name, *chosen);
        finishStyleChange();
    }
}

void StaticPlotaraWindow::onStyleClassEdit(const QString& name)
{
    if (!classChosen(name))
        return;
    if (const auto chosen = runStyleClassDialog(name, QString())) {
        // Classes are stored by name, so storing a renamed class alone would leave the old entry
        // beside it. Renaming "road" to "street" removes "road" and then stores "street"; with the
        // name unchanged the entry is simply replaced.
        if (chosen->name != name)
            m_styleSheet.removeStyleClass(name);
        m_styleSheet.setStyleClass(chosen->name, *chosen);
        finishStyleChange();
    }
}

void StaticPlotaraWindow::onStyleClassDelete(const QString& name)
{
    if (!classChosen(name))
        return;
    // Counts the groups that name this class, so that the question can tell what the deletion does
    // to the open map. The groups themselves are not changed and go on naming the class.
    int users = 0;
    for (const MapGroup& group : m_document->mapData().groups)
        users += group.styleClass == name ? 1 : 0;
    QString text = tr("Do you want to delete style class \"%1\"?").arg(name);
    if (users > 0)
        text += QStringLiteral("\n\n") +
                tr("%1 group(s) of the current map reference this class and will be rendered in "
                   "black.")
                    .arg(users);
    // Any answer but Yes keeps the class, including closing the box.
    if (Prompts::current().message(this, QMessageBox::Question, tr("Delete Style Class"), text,
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_styleSheet.removeStyleClass(name);
    finishStyleChange();
}

// The tree shows the filtered proxy, so its current index belongs to m_proxy. The helpers of
// MapTreeModel are given source indexes, hence the mapping. Invalid when the tree has no current
// item.
QModelIndex StaticPlotaraWindow::currentSourceIndex() const
{
    const QModelIndex current = m_treeView->currentIndex();
    if (!current.isValid())
        return {};
    return m_proxy->mapToSource(current);
}

// Takes an index of the source model. An item hidden by the filter maps to an invalid index, and
// the current item then stays as it is, whereas selectGroup() passes the invalid index on.
void StaticPlotaraWindow::makeCurrent(const QModelIndex& sourceIndex)
{
    const QModelIndex proxyIndex = m_proxy->mapFromSource(sourceIndex);
    if (proxyIndex.isValid())
        m_treeView->selectionModel()->setCurrentIndex(proxyIndex,
                                                      QItemSelectionModel::ClearAndSelect);
}

void StaticPlotaraWindow::selectGroup(int groupRow)
{
    // A group the filter hides leaves no current item, so nothing is edited.
    m_treeView->selectionModel()->setCurrentIndex(
        m_proxy->mapFromSource(m_treeModel->groupIndex(groupRow)),
        QItemSelectionModel::ClearAndSelect);
}

void StaticPlotaraWindow::selectElement(int groupRow, MapElementKind kind, int row)
{
    makeCurrent(m_treeModel->elementIndex(groupRow, kind, row));
}

void StaticPlotaraWindow::newGroup()
{
    // The group is appended, so the old count is its row: with three groups present the new one
    // gets row 3. It is selected before beginEdit(), since the panel edits what it shows.
    const int row = m_document->groupCount();
    m_document->addGroup(row, MapGroup());
    selectGroup(row);
    m_panel->beginEdit();
}

void StaticPlotaraWindow::addElement(MapElementKind kind)
{
    if (!m_documentOpen)
        return;
    // The target group comes from the current item, which may be the group itself or one of its
    // elements.
    const QModelIndex current = currentSourceIndex();
    if (current.isValid()) {
        const int groupRow = MapTreeModel::groupRowOf(current);
        if (groupRow >= 0) {
            // Selecting a group the filter hides would clear the current item, so the selection
            // moves only when the group is visible. It moves before the new element is started,
            // because a selection change while the panel is editing makes onTreeSelectionChanged()
            // ask about unsaved changes.
            if (m_proxy->mapFromSource(m_treeModel->groupIndex(groupRow)).isValid())
                selectGroup(groupRow);
            m_panel->startNewElement(groupRow, kind);
            updateActions();
            return;
        }
    }
    Prompts::current().message(this, QMessageBox::Information,
                               tr("Add %1").arg(mapElementKindName(kind)),
                               tr("Please select a group or element first."), QMessageBox::Ok);
}

void StaticPlotaraWindow::onTreeContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(QIcon(QStringLiteral(":/resource/icons/bootstrap/layers.svg")),
                   tr("New Group..."), this, &StaticPlotaraWindow::newGroup);
    QMenu* elements = menu.addMenu(tr("Add Element"));
    for (int k = 0; k < kMapElementKindCount; ++k) {
        const auto kind = MapElementKind(k);
        // The kind is captured by value: the action fires from menu.exec(), when the loop and its
        // variable are gone.
        elements->addAction(mapElementKindName(kind), this, [this, kind] { addElement(kind); });
    }
    menu.addSeparator();
    menu.addAction(m_actInfo);
    if (currentSourceIndex().isValid()) {
        menu.addSeparator();
        menu.addAction(m_actDelete);
    }
    // The position is relative to the viewport of the tree, not to the tree widget with its
    // header.
    menu.exec(m_treeView->viewport()->mapToGlobal(pos));
}

// Does nothing while the panel is editing, because a removal shifts the rows behind it and the row
// being edited could then name another item.
void StaticPlotaraWindow::deleteSelection()
{
    if (!m_documentOpen || m_panel->isEditing())
        return;
    const QModelIndex current = currentSourceIndex();
    if (!current.isValid())
        return;
    // Groups are dealt with first, since only an element has a kind and a row within that kind.
    if (MapTreeModel::isGroupIndex(current)) {
        if (Prompts::current().message(this, QMessageBox::Question, tr("Delete Group"),
                                       tr("Do you want to delete this group and all its elements?"),
                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            m_document->removeGroup(MapTreeModel::groupRowOf(current));
        return;
    }
    const MapElementKind kind = MapTreeModel::kindOf(current);
    const QString name = mapElementKindName(kind);
    if (Prompts::current().message(this, QMessageBox::Question, tr("Delete %1").arg(name),
                                   tr("Do you want to delete this %1?").arg(name),
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        m_document->removeElement(MapTreeModel::groupRowOf(current), kind,
                                  MapTreeModel::elementRowOf(current));
}

// Keeps the panel and the preview highlight in step with the current tree item. Unsaved edits are
// settled first: Discard goes on to the new item, any other answer returns to the old one and
// leaves the edit open.
void StaticPlotaraWindow::onTreeSelectionChanged()
{
    // Moving back to the edited item after a Cancel asks nothing again.
    if (m_restoringSelection)
        return;
    if (m_panel->isEditing()) {
        const auto answer =
            Prompts::current().message(this, QMessageBox::Question, tr("Unsaved Changes"),
                                       tr("You have unsaved changes. Discard them?"),
                                       QMessageBox::Discard | QMessageBox::Cancel);
        if (answer != QMessageBox::Discard) {
            // The last item is kept as a source index and mapped through the filter as it stands
            // now. If the filter hides it, there is nothing to go back to and the selection stays
            // where it is.
            const QModelIndex back = m_proxy->mapFromSource(m_lastSourceIndex);
            if (back.isValid()) {
                // setCurrentIndex() can bring control back into this handler before it returns;
                // the flag makes that inner call leave at once.
                m_restoringSelection = true;
                m_treeView->selectionModel()->setCurrentIndex(back,
                                                              QItemSelectionModel::ClearAndSelect);
                m_restoringSelection = false;
            }
            return;
        }
        // The edit has to end before the panel is given another item to show.
        m_panel->discardChanges();
    }
    const QModelIndex current = currentSourceIndex();
    m_lastSourceIndex = current;
    PreviewCanvas* canvas = m_preview->canvas();
    // Three cases: no item empties the panel, a group fills it without a highlight, and an element
    // fills it and is highlighted on the map.
    if (!current.isValid()) {
        m_panel->clear();
        canvas->clearHighlight();
    } else if (MapTreeModel::isGroupIndex(current)) {
        m_panel->showGroup(MapTreeModel::groupRowOf(current));
        canvas->clearHighlight();
    } else {
        const int groupRow = MapTreeModel::groupRowOf(current);
        const MapElementKind kind = MapTreeModel::kindOf(current);
        const int row = MapTreeModel::elementRowOf(current);
        m_panel->showElement(groupRow, kind, row);
        canvas->highlightElement(groupRow, kind, row);
    }
    updateActions();
}

void StaticPlotaraWindow::onTreeDoubleClicked(const QModelIndex&)
{
    m_panel->beginEdit();
    updateActions();
}

// Selects the committed element, unless the filter hides it, then schedules a redraw. The status
// bar follows because the number of elements may have changed.
void StaticPlotaraWindow::onElementCommitted(int groupRow, MapElementKind kind, int row)
{
    selectElement(groupRow, kind, row);
    scheduleRefresh();
    updateStatusBar();
}

void StaticPlotaraWindow::onPanelUpdated()
{
    updateActions();
}

void StaticPlotaraWindow::toggleDarkBackground(bool dark)
{
    m_preview->canvas()->setDarkBackground(dark);
    // The settings object lives only for this call, and its destructor writes the value to the
    // file.
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("darkBackground"), dark);
}

void StaticPlotaraWindow::zoomIn()
{
    m_preview->canvas()->zoomIn();
}

void StaticPlotaraWindow::zoomOut()
{
    m_preview->canvas()->zoomOut();
}

void StaticPlotaraWindow::fitView()
{
    m_preview->canvas()->fitView();
}

void StaticPlotaraWindow::updateStatusBar()
{
    m_styleLabel->setText(
        tr("Style: %1")
            .arg(m_styleSheetPath.isEmpty() ? tr("none") : QFileInfo(m_styleSheetPath).fileName()));
    m_fileLabel->setText(
        tr("File: %1")
            .arg(m_document->filePath().isEmpty() ? tr("(unsaved)") : m_document->filePath()));
    int elements = 0;
    // The offset of the kind one past the last is the sum over all kinds, which is the size of the
    // group: kinds with 2, 0 and 3 elements give 5.
    for (const MapGroup& group : m_document->mapData().groups)
        elements += MapTreeModel::kindOffset(group, kMapElementKindCount);
    m_countsLabel->setText(
        tr("%1 element(s), %2 group(s)").arg(elements).arg(m_document->groupCount()));
}

void StaticPlotaraWindow::showAbout()
{
    // Built and filled on the first call, then kept, so later calls only show it again.
    if (!m_aboutWindow) {
        m_aboutWindow = new AboutWindow(this);
        m_aboutWindow->setAppTitle(QApplication::applicationDisplayName());
        m_aboutWindow->setAppVersion(QApplication::applicationVersion());
        m_aboutWindow->setAppIcon(windowIcon());
        m_aboutWindow->setAppSlogon(tr("Static Plotara"));
        m_aboutWindow->setBuildDateText(QStringLiteral(__DATE__));
        m_aboutWindow->setBuildHash(buildHash());
        m_aboutWindow->setCopyrightEndDateText(QStringLiteral(__DATE__));
        m_aboutWindow->setCompanyName(QStringLiteral("Velmara"));
        m_aboutWindow->updateUi();
    }
    m_aboutWindow->show();
}
