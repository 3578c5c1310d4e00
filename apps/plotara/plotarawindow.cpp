/*
 * Builds the map editor's main window around one document and runs its file commands. The
 * constructor wires document, tree model, filter proxy, property panel and preview canvas
 * together. From then on edits travel as document signals, which restart a short timer before the
 * preview is redrawn, and undo stack signals, which update title and actions. Commands that would
 * drop the current map first go through maybeSave or askToSave, and m_documentOpen decides whether
 * saving, exporting and redrawing do anything. Window layout is stored on an accepted close, the
 * recent maps at each change.
 */
#include "plotarawindow.h"

#include "apppaths.h"
#include "elementpropertypanel.h"
#include "mapinfodialog.h"
#include "maptreemodel.h"
#include "previewcanvas.h"
#include "prompts.h"
#include "uistate.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kGroup = QStringLiteral("MainWindow");
constexpr int kRecentLimit = 10;

// Takes the bare name of a Bootstrap icon: "floppy" becomes
// ":/resource/icons/bootstrap/floppy.svg". Icons from other resource folders need their full path,
// as in the kind list of buildActions.
QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/resource/icons/bootstrap/%1.svg").arg(QLatin1String(name)));
}

// QSettings cannot be copied; returning it as a temporary works because the caller's object is
// built in place. Each call opens the same INI file anew, and the object's destructor writes out
// what is still pending.
QSettings settingsFile()
{
    return QSettings(settingsFilePath(), QSettings::IniFormat);
}

// The frame comes with an empty vertical layout, so callers can add widgets through layout()
// without checking it for null.
QFrame* pane(QWidget* parent, int margin)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(margin, margin, margin, margin);
    return frame;
}

bool endsWithXml(const QString& path)
{
    return path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

} // namespace

StaticPlotaraWindow::StaticPlotaraWindow(QWidget* parent)
    : QMainWindow(parent), m_document(new MapDocument(this)), m_treeModel(new MapTreeModel(this)),
      m_proxy(new QSortFilterProxyModel(this)), m_panel(new ElementPropertyPanel(this)),
      m_preview(new PreviewWidget(this)), m_refreshTimer(new QTimer(this))
{
    // The order of the constructor matters. The build steps fill pointers that start as null:
    // connectParts and restoreState use the actions, menus and splitter, and updateActions
    // dereferences the actions, so these calls must come after buildCentralArea and buildActions.
    m_treeModel->setDocument(m_document);
    m_proxy->setSourceModel(m_treeModel);
    // With recursive filtering a group stays visible when one of its elements matches, even if the
    // group's own name does not. Without it, matching elements would vanish along with their
    // group.
    m_proxy->setRecursiveFilteringEnabled(true);
    m_panel->setDocument(m_document);
    m_preview->canvas()->setDocument(m_document);

    // Single shot with a 300 ms wait: each scheduleRefresh restarts the wait, so edits at 0, 200
    // and 400 ms lead to one redraw at about 700 ms.
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(300);
    connect(m_refreshTimer, &QTimer::timeout, this, &StaticPlotaraWindow::refreshPreview);

    buildCentralArea();
    buildActions();
    connectParts();
    restoreState();

    // This passes the map's MapStyleSheet, not a Qt widget style sheet. Panel and preview both
    // start from the empty one.
    m_panel->setStyleSheet(m_styleSheet);
    m_preview->clearStyleSheet();
    setAcceptDrops(true);
    updateActions();
    updateWindowTitle();
    updateStatusBar();
}

// The document, models, timer and widgets hang in Qt's parent tree below this window, which
// deletes them; none of them needs a delete here.
StaticPlotaraWindow::~StaticPlotaraWindow() = default;

void StaticPlotaraWindow::buildCentralArea()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setHandleWidth(6);

    QFrame* structure = pane(m_splitter, 4);
    structure->setMinimumWidth(220);
    m_filter = new QLineEdit(structure);
    m_filter->setObjectName(QStringLiteral("edtFilter"));
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    // The typed text is matched literally, so characters such as "*" or "." have no special
    // meaning. The proxy filters again at each change of the text.
    connect(m_filter, &QLineEdit::textChanged, m_proxy,
            &QSortFilterProxyModel::setFilterFixedString);
    m_treeView = new QTreeView(structure);
    m_treeView->setModel(m_proxy);
    m_treeView->setHeaderHidden(true);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double clicks are left to onTreeDoubleClicked; with the default setting they would also
    // expand or collapse the group.
    m_treeView->setExpandsOnDoubleClick(false);
    m_treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    // setModel creates the selection model, so this connection has to follow it. Setting another
    // model on the view later would bring a new selection model without this connection.
    connect(m_treeView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &StaticPlotaraWindow::onTreeSelectionChanged);
    connect(m_treeView, &QTreeView::doubleClicked, this, &StaticPlotaraWindow::onTreeDoubleClicked);
    connect(m_treeView, &QTreeView::customContextMenuRequested, this,
            &StaticPlotaraWindow::onTreeContextMenu);
    structure->layout()->addWidget(m_filter);
    structure->layout()->addWidget(m_treeView);

    QFrame* properties = pane(m_splitter, 2);
    // The constructor created the panel, and likewise the preview, with the window as parent; here
    // they move into their panes.
    m_panel->setParent(properties);
    m_panel->setMinimumWidth(260);
    properties->layout()->addWidget(m_panel);

    QFrame* previewPane = pane(m_splitter, 2);
    m_preview->setParent(previewPane);
    m_preview->setMinimumWidth(320);
    previewPane->layout()->addWidget(m_preview);

    // The order of these calls gives the pane indices 0, 1 and 2 used by the stretch factors. Only
    // index 2, the preview, has a stretch, so it takes the extra width when the window grows. The
    // saved splitter state depends on the same order.
    m_splitter->addWidget(structure);
    m_splitter->addWidget(properties);
    m_splitter->addWidget(previewPane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    setCentralWidget(m_splitter);

    m_styleLabel = new QLabel(this);
    m_fileLabel = new QLabel(this);
    m_countsLabel = new QLabel(this);
    statusBar()->addWidget(m_styleLabel);
    statusBar()->addWidget(m_fileLabel);
    statusBar()->addPermanentWidget(m_countsLabel);
}

void StaticPlotaraWindow::buildActions()
{
    // Creates an action owned by the window and records it in m_actions, the list that action()
    // searches. A null icon name or an empty shortcut leaves that property unset.
    auto make = [this](const QString& text, const char* iconName, const QKeySequence& shortcut) {
        auto* action = new QAction(text, this);
        if (iconName)
            action->setIcon(icon(iconName));
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        m_actions.append(action);
        return action;
    };
    QAction* actNew = make(tr("&New"), "file-earmark", QKeySequence::New);
    QAction* actOpen = make(tr("&Open..."), "folder2-open", QKeySequence::Open);
    QAction* actLegacy = make(tr("Legacy &Map..."), "box-arrow-in-up", {});
    m_actSave = make(tr("&Save"), "floppy", QKeySequence::Save);
    m_actSaveAs = make(tr("Save &As..."), nullptr, QKeySequence::SaveAs);
    m_actClose = make(tr("&Close"), nullptr, QKeySequence(QStringLiteral("Ctrl+W")));
    m_actExport = make(tr("Export &Binary Map..."), "download", {});
    m_actInfo = make(tr("Map &Information..."), "info-circle", {});
    QAction* actExit = make(tr("E&xit"), nullptr, QKeySequence::Quit);
    m_actUndo = make(tr("&Undo"), "arrow-counterclockwise", QKeySequence::Undo);
    m_actRedo = make(tr("&Redo"), "arrow-clockwise", QKeySequence::Redo);
    m_actDelete = make(tr("&Delete"), nullptr, QKeySequence::Delete);
    QAction* actStyle = make(tr("&Load Style Sheet..."), nullptr, {});
    m_actDark = make(tr("&Dark Background"), "circle-half", {});
    m_actDark->setCheckable(true);
    QAction* actZoomIn = make(tr("Zoom &In"), nullptr, QKeySequence::ZoomIn);
    QAction* actZoomOut = make(tr("Zoom &Out"), nullptr, QKeySequence::ZoomOut);
    QAction* actFit = make(tr("&Fit to Content"), "bounding-box", {});
    QAction* actAbout = make(tr("&About..."), nullptr, {});

    connect(actNew, &QAction::triggered, this, &StaticPlotaraWindow::newMap);
    connect(actOpen, &QAction::triggered, this, &StaticPlotaraWindow::openMap);
    connect(actLegacy, &QAction::triggered, this, &StaticPlotaraWindow::importLegacyMap);
    connect(m_actSave, &QAction::triggered, this, &StaticPlotaraWindow::saveMap);
    connect(m_actSaveAs, &QAction::triggered, this, &StaticPlotaraWindow::saveMapAs);
    connect(m_actClose, &QAction::triggered, this, &StaticPlotaraWindow::closeMap);
    connect(m_actExport, &QAction::triggered, this, &StaticPlotaraWindow::exportBinaryMap);
    connect(m_actInfo, &QAction::triggered, this, &StaticPlotaraWindow::showMapInfo);
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    // Undo and redo go straight to the document's stack. The views follow through the document's
    // signals, and updateActions enables the two actions as the stack's state changes.
    connect(m_actUndo, &QAction::triggered, m_document->undoStack(), &QUndoStack::undo);
    connect(m_actRedo, &QAction::triggered, m_document->undoStack(), &QUndoStack::redo);
    connect(m_actDelete, &QAction::triggered, this, &StaticPlotaraWindow::deleteSelection);
    connect(actStyle, &QAction::triggered, this, &StaticPlotaraWindow::loadStyleSheetDialog);
    // Uses toggled, not triggered, so the slot also runs when code changes the check mark, as
    // restoreState does.
    connect(m_actDark, &QAction::toggled, this, &StaticPlotaraWindow::toggleDarkBackground);
    connect(actZoomIn, &QAction::triggered, this, &StaticPlotaraWindow::zoomIn);
    connect(actZoomOut, &QAction::triggered, this, &StaticPlotaraWindow::zoomOut);
    connect(actFit, &QAction::triggered, this, &StaticPlotaraWindow::fitView);
    connect(actAbout, &QAction::triggered, this, &StaticPlotaraWindow::showAbout);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(actNew);
    file->addAction(actOpen);
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    file->addSeparator();
    file->addActions({m_actSave, m_actSaveAs, m_actClose});
    file->addSeparator();
    file->addMenu(tr("&Import"))->addAction(actLegacy);
    file->addAction(m_actExport);
    file->addSeparator();
    file->addAction(m_actInfo);
    file->addSeparator();
    file->addAction(actExit);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({m_actUndo, m_actRedo});
    edit->addSeparator();
    edit->addAction(m_actDelete);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addActions({m_actDark, actZoomIn, actZoomOut, actFit});
    view->addSeparator();
    view->addAction(actStyle);
    menuBar()->addMenu(tr("&Help"))->addAction(actAbout);
    // The recent menus are filled only when about to open, so files deleted or restored since the
    // last time are taken into account.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &StaticPlotaraWindow::updateRecentMenus);

    m_addMenu = new QMenu(this);
    m_addMenu->addAction(icon("layers"), tr("New Group..."), this, &StaticPlotaraWindow::newGroup);
    m_addMenu->addSeparator();
    // Indexed by the numeric value of MapElementKind, so the order must match the enum. A new kind
    // needs an icon here too: a shorter list still compiles and leaves a null pointer at its end.
    const char* const kindIcons[kMapElementKindCount] = {
        ":/resource/icons/bootstrap/vector-pen.svg", ":/resource/icons/bootstrap/bounding-box.svg",
        ":/resource/local/map-default.svg", ":/resource/icons/bootstrap/type.svg",
        ":/resource/icons/bootstrap/image.svg"};
    for (int k = 0; k < kMapElementKindCount; ++k) {
        const auto kind = MapElementKind(k);
        // The lambda captures the kind by value because it runs long after the loop variable is
        // gone. These entries are not made with make, so action() does not find them.
        m_addMenu->addAction(QIcon(QLatin1String(kindIcons[k])),
                             QStringLiteral("New %1...").arg(mapElementKindName(kind)), this,
                             [this, kind] { addElement(kind); });
    }

    QToolBar* toolBar = addToolBar(tr("Tools"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addAction(actNew);
    auto* openButton = new QToolButton(toolBar);
    openButton->setDefaultAction(actOpen);
    // The button itself opens the file dialog through its default action, while its arrow drops
    // down the recent maps.
    openButton->setPopupMode(QToolButton::MenuButtonPopup);
    openButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBarRecentMenu = new QMenu(openButton);
    openButton->setMenu(m_toolBarRecentMenu);
    connect(m_toolBarRecentMenu, &QMenu::aboutToShow, this,
            &StaticPlotaraWindow::updateRecentMenus);
    toolBar->addWidget(openButton);
    toolBar->addAction(m_actSave);
    toolBar->addSeparator();
    toolBar->addActions({m_actUndo, m_actRedo});
    toolBar->addSeparator();
    auto* addButton = new QToolButton(toolBar);
    addButton->setText(tr("Add"));
    addButton->setIcon(icon("plus-lg"));
    addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addButton->setPopupMode(QToolButton::InstantPopup);
    addButton->setMenu(m_addMenu);
    toolBar->addWidget(addButton);
    toolBar->addSeparator();
    auto* fitButton = new QToolButton(toolBar);
    fitButton->setText(tr("Fit"));
    fitButton->setIcon(icon("bounding-box"));
    fitButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(fitButton, &QToolButton::clicked, this, &StaticPlotaraWindow::fitView);
    toolBar->addWidget(fitButton);
}

void StaticPlotaraWindow::connectParts()
{
    // A reset replaces the whole map, so the panel is emptied before it could go on showing an
    // element of the old one. Everything derived from the document is then updated in one go.
    connect(m_document, &MapDocument::mapReset, this, [this] {
        m_treeView->selectionModel()->clearSelection();
        m_panel->clear();
        scheduleRefresh();
        updateActions();
        updateWindowTitle();
        updateStatusBar();
    });
    // Two loops are needed because the elements of a braced list must share one type, and the
    // group signals have other parameters than the element signals. The slot takes no arguments,
    // so Qt drops those of the signal.
    for (auto signal :
         {&MapDocument::groupInserted, &MapDocument::groupRemoved, &MapDocument::groupModified})
        connect(m_document, signal, this, &StaticPlotaraWindow::scheduleRefresh);
    for (auto signal : {&MapDocument::elementInserted, &MapDocument::elementRemoved,
                        &MapDocument::elementModified})
        connect(m_document, signal, this, &StaticPlotaraWindow::scheduleRefresh);
    // The title shows the map's name, which is part of this data. No redraw of the preview is
    // scheduled here.
    connect(m_document, &MapDocument::metaModified, this, [this] {
        updateWindowTitle();
        updateStatusBar();
    });
    QUndoStack* stack = m_document->undoStack();
    // The title carries the " *" mark, so it has to follow the clean state, including when undo
    // returns to the saved state.
    connect(stack, &QUndoStack::cleanChanged, this, &StaticPlotaraWindow::updateWindowTitle);
    connect(stack, &QUndoStack::canUndoChanged, this, &StaticPlotaraWindow::updateActions);
    connect(stack, &QUndoStack::canRedoChanged, this, &StaticPlotaraWindow::updateActions);
    connect(m_panel, &ElementPropertyPanel::elementCommitted, this,
            &StaticPlotaraWindow::onElementCommitted);
    connect(m_panel, &ElementPropertyPanel::panelUpdated, this,
            &StaticPlotaraWindow::onPanelUpdated);
    connect(m_panel, &ElementPropertyPanel::styleClassCreate, this,
            &StaticPlotaraWindow::onStyleClassCreate);
    connect(m_panel, &ElementPropertyPanel::styleClassDuplicate, this,
            &StaticPlotaraWindow::onStyleClassDuplicate);
    connect(m_panel, &ElementPropertyPanel::styleClassEdit, this,
            &StaticPlotaraWindow::onStyleClassEdit);
    connect(m_panel, &ElementPropertyPanel::styleClassDelete, this,
            &StaticPlotaraWindow::onStyleClassDelete);
    connect(m_preview, &PreviewWidget::loadStyleSheetRequested, this,
            &StaticPlotaraWindow::loadStyleSheetDialog);
}

void StaticPlotaraWindow::restoreState()
{
    // A first start gets a size that shows all three panes.
    if (!restoreGeometry(loadWindowGeometry(kGroup)))
        resize(QSize(1200, 760).boundedTo(screen()->availableSize()));
    // The stored sizes apply to the panes by position, so all three must already be in the
    // splitter.
    m_splitter->restoreState(readUiState(kGroup, QStringLiteral("splitterState")));
    QSettings settings = settingsFile();
    // Reads the array that addRecentMap writes, newest first. Paths are stored in app-relative
    // form and turned back here. Files are not checked for existence at this point;
    // rebuildRecentMenu does that.
    const int count = settings.beginReadArray(QStringLiteral("recentMaps"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        m_recentMaps.append(fromAppRelativePath(settings.value(QStringLiteral("path")).toString()));
    }
    settings.endArray();
    // Must be read after endArray, as keys inside an open array are looked up below the array's
    // own prefix.
    const bool dark = settings.value(QStringLiteral("darkBackground"), false).toBool();
    m_actDark->setChecked(dark);
    // setChecked emits toggled only on a change, and the action starts unchecked. A stored false
    // therefore reaches the canvas only through this call.
    m_preview->canvas()->setDarkBackground(dark);
}

// Compares the full translated text, with ampersand and dots: "&Save" matches but "Save" does not.
// The result is null when nothing matches, so callers must check it.
QAction* StaticPlotaraWindow::action(const QString& text) const
{
    for (QAction* a : m_actions)
        if (a->text() == text)
            return a;
    return nullptr;
}

QString StaticPlotaraWindow::documentsLocation() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Starting a running timer restarts it, which is how a burst of document signals ends in a single
// refreshPreview.
void StaticPlotaraWindow::scheduleRefresh()
{
    m_refreshTimer->start();
}

void StaticPlotaraWindow::refreshPreview()
{
    // The timer may still fire after closeMap; without this test it would draw on a canvas that
    // has just been cleared.
    if (!m_documentOpen)
        return;
    m_preview->canvas()->setMapData(m_document->mapData());
    // Fitting waits for the new data, since it depends on the content's extent. The flag is set by
    // openedMap and used up once, so later edits redraw without moving the user's view.
    if (m_fitPending) {
        m_fitPending = false;
        m_preview->canvas()->fitView();
    }
}

void StaticPlotaraWindow::updateWindowTitle()
{
    if (!m_documentOpen) {
        setWindowTitle(QString());
        return;
    }
    // The name comes from the map data, not from the file. A changed map without a name shows as
    // "Untitled *", and with no map open the title is empty.
    QString title = m_document->mapData().name;
    if (title.isEmpty())
        title = tr("Untitled");
    if (!m_document->undoStack()->isClean())
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

void StaticPlotaraWindow::updateActions()
{
    for (QAction* a : {m_actSave, m_actSaveAs, m_actClose, m_actExport, m_actInfo})
        a->setEnabled(m_documentOpen);
    m_actUndo->setEnabled(m_document->undoStack()->canUndo());
    m_actRedo->setEnabled(m_document->undoStack()->canRedo());
    // Delete needs a current tree row and a panel that is not editing. A disabled action also
    // ignores its shortcut, so the Delete key cannot remove the element while its properties are
    // being edited.
    m_actDelete->setEnabled(m_documentOpen && !m_panel->isEditing() &&
                            currentSourceIndex().isValid());
}

// True means the caller may go on and drop the map. Choosing Save returns the result of saveMap,
// so a cancelled file dialog or a failed write stops the caller just as Cancel does. Discard goes
// on without saving.
bool StaticPlotaraWindow::askToSave()
{
    const auto answer = Prompts::current().message(
        this, QMessageBox::Warning, tr("Unsaved Changes"),
        tr("The map has been modified. Do you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return saveMap();
    return answer == QMessageBox::Discard;
}

// Returns true without asking when no map is open or the undo stack is clean. Callers must stop on
// false, or unsaved changes are lost.
bool StaticPlotaraWindow::maybeSave()
{
    if (!m_documentOpen || m_document->undoStack()->isClean())
        return true;
    return askToSave();
}

// Shared by newMap and closeMap, which differ only in the open flag. Besides the map it drops the
// style sheet and its path, which openMapFile leaves loaded.
void StaticPlotaraWindow::resetMap(bool open)
{
    if (!maybeSave())
        return;
    m_document->clear();
    m_documentOpen = open;
    m_suggestedFileName.clear();
    m_styleSheetPath.clear();
    m_styleSheet = MapStyleSheet();
    m_panel->setStyleSheet(m_styleSheet);
    m_preview->clearStyleSheet();
    m_preview->canvas()->clearMap();
    // These calls read m_documentOpen, so they come after it has its new value.
    updateActions();
    updateWindowTitle();
    updateStatusBar();
}

void StaticPlotaraWindow::newMap()
{
    resetMap(true);
}

void StaticPlotaraWindow::closeMap()
{
    resetMap(false);
}

void StaticPlotaraWindow::openMap()
{
    const QString start =
        m_document->filePath().isEmpty() ? documentsLocation() : m_document->fileDirectory();
    const QString path = Prompts::current().openFileName(
        this, tr("Open Static Map"), start, tr("Static Map Layer (*.xml);;All Files (*)"));
    // The question about unsaved changes comes in openMapFile, after a file has been chosen, so
    // cancelling the dialog asks nothing.
    if (!path.isEmpty())
        openMapFile(path);
}

// Common end of opening and importing. Both must call it only after the document was read
// successfully.
void StaticPlotaraWindow::openedMap()
{
    m_documentOpen = true;
    m_fitPending = true;
    scheduleRefresh();
    updateActions();
    updateWindowTitle();
    updateStatusBar();
}

bool StaticPlotaraWindow::openMapFile(const QString& path)
{
    if (!maybeSave())
        return false;
    QString error;
    if (!m_document->load(path, &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("Open Map"), error,
                                   QMessageBox::Ok);
        return false;
    }
    // Drops a name left from an earlier import, so that it is not proposed for a different map.
    m_suggestedFileName.clear();
    addRecentMap(m_document->filePath());
    openedMap();
    return true;
}

void StaticPlotaraWindow::importLegacyMap()
{
    if (!maybeSave())
        return;
    const QString start =
        m_document->filePath().isEmpty() ? documentsLocation() : m_document->fileDirectory();
    const QString path = Prompts::current().openFileName(
        this, tr("Import Legacy Map"), start, tr("Legacy Map (*.mapx *.xml);;All Files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_document->importLegacy(path, &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("Import Legacy Map"), error,
                                   QMessageBox::Ok);
        return;
    }
    // Only the last suffix is replaced: "town.v2.mapx" gives "town.v2.xml". saveMapAs proposes
    // this name in the documents folder while the document has no path. The imported file itself
    // is not put among the recent maps.
    m_suggestedFileName = QFileInfo(path).completeBaseName() + QStringLiteral(".xml");
    openedMap();
}

bool StaticPlotaraWindow::saveMap()
{
    if (!m_documentOpen)
        return false;
    // A map without a file takes the route through the dialog, and its result is passed on because
    // askToSave relies on it.
    if (m_document->filePath().isEmpty())
        return saveMapAs();
    QString error;
    if (!m_document->save(m_document->filePath(), &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("Save Map"), error,
                                   QMessageBox::Ok);
        return false;
    }
    addRecentMap(m_document->filePath());
    updateStatusBar();
    return true;
}

bool StaticPlotaraWindow::saveMapAs()
{
    if (!m_documentOpen)
        return false;
    QString proposal = m_document->filePath();
    if (proposal.isEmpty())
        proposal =
            documentsLocation() + u'/' +
            (m_suggestedFileName.isEmpty() ? QStringLiteral("untitled.xml") : m_suggestedFileName);
    QString path = Prompts::current().saveFileName(this, tr("Save Static Map"), proposal,
                                                   tr("Static Map Layer (*.xml);;All Files (*)"));
    if (path.isEmpty())
        return false;
    // The check ignores case: "town" becomes "town.xml" and "town.txt" becomes "town.txt.xml",
    // while "town.XML" stays as it is.
    if (!endsWithXml(path))
        path += QStringLiteral(".xml");
    QString error;
    if (!m_document->save(path, &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("Save Map"), error,
                                   QMessageBox::Ok);
        return false;
    }
    m_suggestedFileName.clear();
    addRecentMap(m_document->filePath());
    updateWindowTitle();
    updateStatusBar();
    return true;
}

void StaticPlotaraWindow::exportBinaryMap()
{
    if (!m_documentOpen)
        return;
    const QFileInfo current(m_document->filePath());
    // Proposes the map's own folder and base name, so "maps/town.v2.xml" leads to "town.v2.map"
    // beside it. A map without a file gets "untitled.map" in the documents folder.
    const QString proposal =
        m_document->filePath().isEmpty()
            ? documentsLocation() + QStringLiteral("/untitled.map")
            : current.absolutePath() + u'/' + current.completeBaseName() + QStringLiteral(".map");
    QString path = Prompts::current().saveFileName(this, tr("Export Binary Map"), proposal,
                                                   tr("Binary Map Layer (*.map)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".map"), Qt::CaseInsensitive))
        path += QStringLiteral(".map");
    QString error;
    if (!m_document->exportBinary(path, &error)) {
        Prompts::current().message(this, QMessageBox::Critical, tr("Export Binary Map"), error,
                                   QMessageBox::Ok);
        return;
    }
    // Shown for 5000 ms, that is five seconds. An export does not enter the recent maps.
    statusBar()->showMessage(tr("Exported \"%1\".").arg(path), 5000);
}

void StaticPlotaraWindow::showMapInfo()
{
    if (!m_documentOpen)
        return;
    MapInfoDialog dialog(this);
    dialog.setMapInfo(m_document->info());
    // The dialog works on the values handed to it, and the document is changed only when it is
    // accepted.
    if (Prompts::current().exec(dialog) == QDialog::Accepted)
        m_document->modifyMeta(dialog.mapInfo());
}

void StaticPlotaraWindow::addRecentMap(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing before prepending moves a known path to the front instead of listing it twice:
    // adding B to A, B, C gives B, A, C. An eleventh path pushes out the oldest.
    m_recentMaps.removeAll(path);
    m_recentMaps.prepend(path);
    while (m_recentMaps.size() > kRecentLimit)
        m_recentMaps.removeLast();
    QSettings settings = settingsFile();
    // Written at once, not at close, so the list survives an abnormal end. The stored size tells
    // restoreState how many entries to read.
    settings.beginWriteArray(QStringLiteral("recentMaps"), int(m_recentMaps.size()));
    for (int i = 0; i < m_recentMaps.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("path"), toAppRelativePath(m_recentMaps.at(i)));
    }
    settings.endArray();
}

void StaticPlotaraWindow::updateRecentMenus()
{
    rebuildRecentMenu(m_recentMenu);
    rebuildRecentMenu(m_toolBarRecentMenu);
}

void StaticPlotaraWindow::rebuildRecentMenu(QMenu* menu)
{
    // clear also deletes the entries made by the previous call, since the menu owns them.
    menu->clear();
    for (const QString& path : std::as_const(m_recentMaps)) {
        const QFileInfo info(path);
        // A file that is missing or unreadable is left out of the menu but stays in m_recentMaps,
        // so it shows up again once its drive is back.
        if (!info.isFile() || !info.isReadable())
            continue;
        QAction* entry = menu->addAction(info.fileName());
        entry->setData(path);
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, &StaticPlotaraWindow::openRecentMap);
    }
    if (menu->isEmpty())
        menu->addAction(tr("(No Recent Maps)"))->setEnabled(false);
}

void StaticPlotaraWindow::openRecentMap()
{
    // The path travels in the action's data. sender() is set only while a signal is being
    // delivered, so calling this slot directly does nothing.
    auto* entry = qobject_cast<QAction*>(sender());
    if (entry && !entry->data().toString().isEmpty())
        openMapFile(entry->data().toString());
}

void StaticPlotaraWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open. The layout is stored only past this point, when
    // the close goes ahead.
    if (m_documentOpen && !m_document->undoStack()->isClean() && !askToSave()) {
        event->ignore();
        return;
    }
    saveWindowGeometry(kGroup, saveGeometry());
    writeUiState(kGroup, QStringLiteral("splitterState"), m_splitter->saveState());
    QMainWindow::closeEvent(event);
}

void StaticPlotaraWindow::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        // toLocalFile gives an empty string for a URL that is not a local file, so web links do
        // not match. Unless one URL matches, the proposal is not accepted.
        if (endsWithXml(url.toLocalFile())) {
            event->acceptProposedAction();
            return;
        }
    }
}

void StaticPlotaraWindow::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // The window holds one map, so the first match wins: dropping a.txt, b.xml and c.xml opens
        // b.xml. Unsaved changes are asked about in openMapFile.
        if (endsWithXml(path)) {
            openMapFile(path);
            return;
        }
    }
}
