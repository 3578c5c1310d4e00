/*
 * Declares the window that holds the map document together with the views on it and the state of
 * the file commands. The document is the shared centre: commands change it, and its signals bring
 * tree, preview, title and actions up to date. The window itself keeps what the document does not:
 * whether a map counts as open, the loaded style sheet, the recent maps and the name to propose
 * after an import. The accessors hand out pointers to objects the window goes on owning.
 */
#pragma once

#include "mapdocument.h"
#include "mapstylesheet.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

#include <optional>

class AboutWindow;
class ElementPropertyPanel;
class MapTreeModel;
class PreviewWidget;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSortFilterProxyModel;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeView;

// The map editor's one window: the structure tree, the property panel and the
// preview around the single map document, with the file commands, the recent
// maps, the style sheet and its classes, and the view commands.
class StaticPlotaraWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit StaticPlotaraWindow(QWidget* parent = nullptr);
    ~StaticPlotaraWindow() override;

    // Opens an XML map (asking first about unsaved changes); false when it did not.
    bool openMapFile(const QString& path);
    bool loadStyleSheetFile(const QString& path);

    MapDocument* document() const { return m_document; }
    MapTreeModel* treeModel() const { return m_treeModel; }
    QSortFilterProxyModel* filterProxy() const { return m_proxy; }
    QTreeView* treeView() const { return m_treeView; }
    QLineEdit* filterField() const { return m_filter; }
    ElementPropertyPanel* propertyPanel() const { return m_panel; }
    PreviewWidget* preview() const { return m_preview; }
    QTimer* refreshTimer() const { return m_refreshTimer; }
    const MapStyleSheet& styleSheet() const { return m_styleSheet; }
    QString styleSheetPath() const { return m_styleSheetPath; }
    QStringList recentMaps() const { return m_recentMaps; }
    QMenu* recentMenu() const { return m_recentMenu; }
    QMenu* toolBarRecentMenu() const { return m_toolBarRecentMenu; }
    QMenu* addMenu() const { return m_addMenu; }
    // Tells an open but empty new map from no map at all; the document object exists in both
    // cases.
    bool isDocumentOpen() const { return m_documentOpen; }
    QString suggestedFileName() const { return m_suggestedFileName; }
    QLabel* styleLabel() const { return m_styleLabel; }
    QLabel* fileLabel() const { return m_fileLabel; }
    QLabel* countsLabel() const { return m_countsLabel; }
    // An action by its text as shown in the menus ("&Save", "&Delete", ...).
    QAction* action(const QString& text) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void newMap();
    void openMap();
    void importLegacyMap();
    // The two save slots return true only when the file was written. Menu actions ignore the
    // result, but askToSave needs it to decide whether the map may be dropped.
    bool saveMap();
    bool saveMapAs();
    void closeMap();
    void exportBinaryMap();
    void showMapInfo();
    void openRecentMap();
    void deleteSelection();
    void loadStyleSheetDialog();
    void toggleDarkBackground(bool dark);
    void zoomIn();
    void zoomOut();
    void fitView();
    void onStyleClassCreate();
    void onStyleClassDuplicate(const QString& name);
    void onStyleClassEdit(const QString& name);
    void onStyleClassDelete(const QString& name);
    void showAbout();
    void onTreeSelectionChanged();
    void onTreeDoubleClicked(const QModelIndex& index);
    void onTreeContextMenu(const QPoint& pos);
    void onElementCommitted(int groupRow, MapElementKind kind, int row);
    void onPanelUpdated();
    // Called by the timer; other code should use scheduleRefresh, which merges quick changes.
    void refreshPreview();
    void updateActions();
    void updateWindowTitle();
    void updateStatusBar();

private:
    void buildCentralArea();
    void buildActions();
    void connectParts();
    void restoreState();
    void scheduleRefresh();
    // maybeSave asks only when there is something to save, askToSave asks in any case. For both,
    // false means to leave the map as it is.
    bool maybeSave();
    bool askToSave();
    void addRecentMap(const QString& path);
    void updateRecentMenus();
    void rebuildRecentMenu(QMenu* menu);
    // Starts an empty map (true) or leaves none open (false), unless the user cancels.
    void resetMap(bool open);
    void openedMap();
    QString documentsLocation() const;

    bool saveStyleSheet();
    bool ensureStyleSheet();
    void applyStyleSheet();
    void finishStyleChange();
    // False, after saying so, for the empty name of the "(none)" entry.
    bool classChosen(const QString& name);
    // The class dialog on `name` (empty: a new class), once a style sheet
    // exists; the accepted class under its new name, or nothing.
    std::optional<MapStyleClass> runStyleClassDialog(const QString& name, const QString& title);
    void addElement(MapElementKind kind);
    void newGroup();
    void selectGroup(int groupRow);
    void selectElement(int groupRow, MapElementKind kind, int row);
    void makeCurrent(const QModelIndex& sourceIndex);
    QModelIndex currentSourceIndex() const;

    // Created once in the constructor and kept for the window's life; opening another map loads
    // into the same object, so the signal connections stay valid.
    MapDocument* m_document;
    MapTreeModel* m_treeModel;
    QSortFilterProxyModel* m_proxy;
    QSplitter* m_splitter = nullptr;
    QLineEdit* m_filter = nullptr;
    QTreeView* m_treeView = nullptr;
    ElementPropertyPanel* m_panel;
    PreviewWidget* m_preview;
    // Belongs together with the path below: resetMap empties both.
    MapStyleSheet m_styleSheet;
    QString m_styleSheetPath;
    QTimer* m_refreshTimer;
    // The actions that action() can find, in the order buildActions made them.
    QList<QAction*> m_actions;
    QAction* m_actSave = nullptr;
    QAction* m_actSaveAs = nullptr;
    QAction* m_actClose = nullptr;
    QAction* m_actExport = nullptr;
    QAction* m_actInfo = nullptr;
    QAction* m_actUndo = nullptr;
    QAction* m_actRedo = nullptr;
    QAction* m_actDelete = nullptr;
    QAction* m_actDark = nullptr;
    // Both recent menus show the same list and are rebuilt together when either opens.
    QMenu* m_recentMenu = nullptr;
    QMenu* m_toolBarRecentMenu = nullptr;
    QMenu* m_addMenu = nullptr;
    // Newest first, without duplicates and cut to the limit by addRecentMap.
    QStringList m_recentMaps;
    QLabel* m_styleLabel = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLabel* m_countsLabel = nullptr;
    // A persistent index follows its row when others are inserted or removed, and turns invalid
    // when the row itself goes.
    QPersistentModelIndex m_lastSourceIndex;
    // Set after opening or importing, cleared by the next redraw, which then fits the view.
    bool m_fitPending = false;
    bool m_documentOpen = false;
    bool m_restoringSelection = false;
    // File name without folder, taken from an imported map; empty otherwise. A successful save
    // under a new name clears it.
    QString m_suggestedFileName;
    // Becomes null by itself when the window it points to is deleted.
    QPointer<AboutWindow> m_aboutWindow;
};
