/*
 * Drives the whole main window through its actions, menus, tree and panel signals, and checks
 * titles, labels, prompts, files on disk and the undo stack. Each test gets a fresh window and a
 * sample map in a temporary folder, with ScriptedPrompts taking the place of the user. Answers,
 * file names and dialog actions are queued before the step that needs them, and an empty file
 * queue acts as a cancelled file dialog. Steps within a test build on the document, selection and
 * queues left by earlier ones.
 */
#include "apppaths.h"
#include "elementpropertypanel.h"
#include "geomapdisplay.h"
#include "maptreemodel.h"
#include "plotarakit.h"
#include "plotarawindow.h"
#include "previewcanvas.h"
#include "uistate.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both files outlive a window, so they are removed before the new one reads them;
        // otherwise recent maps or the dark background from an earlier test would show up here.
        QFile::remove(settingsFilePath());
        QFile::remove(uiStateFilePath());
        map = dir.filePath(QStringLiteral("coast.xml"));
        writeXmlMap(map, sampleMap());
        window = std::make_unique<StaticPlotaraWindow>();
    }
    void TearDown() override
    {
        // Nothing may be asked while the window goes away.
        window->document()->undoStack()->setClean();
    }
    QAction* act(const char* text) { return window->action(QString::fromUtf8(text)); }
    // Reads the recent list through a QSettings of its own, so it shows what was stored and not
    // what the window holds in memory.
    QStringList storedRecent()
    {
        QSettings settings(settingsFilePath(), QSettings::IniFormat);
        QStringList out;
        const int n = settings.beginReadArray("recentMaps");
        for (int i = 0; i < n; ++i) {
            settings.setArrayIndex(i);
            out << settings.value("path").toString();
        }
        settings.endArray();
        return out;
    }
    QStringList menuTexts(QMenu* menu)
    {
        // The menu is never opened, so the signal is sent by hand to let the window fill it first.
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text() + (a->isEnabled() ? "" : " (disabled)");
        return out;
    }

    // Members are destroyed in reverse order, so the window goes first, while the prompts and the
    // folder it may still use exist.
    QTemporaryDir dir;
    QString map;
    ScriptedPrompts prompts;
    std::unique_ptr<StaticPlotaraWindow> window;
};

} // namespace

TEST_F(WindowTest, StartsWithNoMapAndTheStyleBanner)
{
    EXPECT_TRUE(window->windowTitle().isEmpty());
    for (const char* text : {"&Save", "Save &As...", "&Close", "Export &Binary Map...",
                             "Map &Information...", "&Undo", "&Redo", "&Delete"})
        EXPECT_FALSE(act(text)->isEnabled()) << text;
    EXPECT_TRUE(act("&New")->isEnabled());
    EXPECT_EQ(window->styleLabel()->text(), "Style: none");
    EXPECT_EQ(window->fileLabel()->text(), "File: (unsaved)");
    EXPECT_EQ(window->countsLabel()->text(), "0 element(s), 0 group(s)");
    EXPECT_FALSE(window->preview()->banner()->isHidden());
    EXPECT_EQ(menuTexts(window->recentMenu()), QStringList({"(No Recent Maps) (disabled)"}));
}

TEST_F(WindowTest, NewEditSaveAsTitlesAndSuffixes)
{
    act("&New")->trigger();
    EXPECT_EQ(window->windowTitle(), "Untitled");
    window->document()->addGroup(0, MapGroup());
    EXPECT_EQ(window->windowTitle(), "Untitled *");
    EXPECT_TRUE(act("&Undo")->isEnabled());

    // A name without a suffix gets .xml; LOUD.XML further down is left alone because the suffix is
    // matched without regard to case.
    prompts.files.push_back(dir.filePath("fresh"));
    act("&Save")->trigger();
    ASSERT_EQ(prompts.dialogs.size(), 1u) << "a map without a file asks for one";
    EXPECT_EQ(prompts.dialogs[0][0], "Save Static Map");
    EXPECT_TRUE(prompts.dialogs[0][1].endsWith("/untitled.xml"));
    EXPECT_EQ(window->document()->filePath(), dir.filePath("fresh.xml"));
    EXPECT_EQ(window->windowTitle(), "Untitled");
    EXPECT_EQ(window->fileLabel()->text(), "File: " + dir.filePath("fresh.xml"));

    prompts.files.push_back(dir.filePath("LOUD.XML"));
    act("Save &As...")->trigger();
    EXPECT_EQ(window->document()->filePath(), dir.filePath("LOUD.XML"));

    // The proposal is the map's own path with .map in place of its suffix. The chosen name follows
    // the same rule as saving: out.MAP stays as it is and plain becomes plain.map.
    prompts.files.push_back(dir.filePath("out.MAP"));
    act("Export &Binary Map...")->trigger();
    EXPECT_EQ(prompts.dialogs.back()[1], dir.filePath("LOUD.map"));
    EXPECT_TRUE(QFile::exists(dir.filePath("out.MAP")));
    prompts.files.push_back(dir.filePath("plain"));
    act("Export &Binary Map...")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("plain.map")));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(WindowTest, UnsavedChangesPromptGuardsEveryRoad)
{
    ASSERT_TRUE(window->openMapFile(map));
    EXPECT_EQ(window->windowTitle(), "coast");
    EXPECT_EQ(window->countsLabel()->text(), "7 element(s), 2 group(s)");
    window->document()->removeGroup(1);
    EXPECT_EQ(window->windowTitle(), "coast *");

    // Cancel keeps everything.
    prompts.answers.push_back(QMessageBox::Cancel);
    act("&Close")->trigger();
    EXPECT_TRUE(window->isDocumentOpen());
    EXPECT_EQ(prompts.shown.back().title, "Unsaved Changes");
    EXPECT_EQ(prompts.shown.back().text,
              "The map has been modified. Do you want to save your changes?");

    // Save on a map with a file writes it without a dialog.
    prompts.answers.push_back(QMessageBox::Save);
    act("&New")->trigger();
    EXPECT_EQ(window->windowTitle(), "Untitled");
    // A second document reads the file back, which shows that the Save answer wrote the removal of
    // one of the 2 groups before New replaced the map.
    MapDocument reread;
    ASSERT_TRUE(reread.load(map));
    EXPECT_EQ(reread.groupCount(), 1);

    // Save on a map without a file opens Save As; cancelling it cancels the New.
    window->document()->addGroup(0, MapGroup());
    prompts.answers.push_back(QMessageBox::Save);
    act("&New")->trigger();
    EXPECT_EQ(window->document()->groupCount(), 1);
    EXPECT_EQ(window->windowTitle(), "Untitled *");

    // Closing the window asks the same way.
    prompts.answers.push_back(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    prompts.answers.push_back(QMessageBox::Discard);
    EXPECT_TRUE(window->openMapFile(map));
    EXPECT_EQ(window->document()->groupCount(), 1);
}

TEST_F(WindowTest, FailuresShowTheirBoxAndLoseNothing)
{
    ASSERT_TRUE(window->openMapFile(map));
    window->document()->removeElement(0, MapElementKind::Label, 0);
    // Discard is answered before the load is tried, yet the failed load must leave the document
    // alone: its one undo step is still there afterwards.
    prompts.answers.push_back(QMessageBox::Discard);
    const QString missing = dir.filePath("missing.xml");
    EXPECT_FALSE(window->openMapFile(missing));
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().icon, QMessageBox::Critical);
    EXPECT_EQ(prompts.shown.back().title, "Open Map");
    EXPECT_EQ(prompts.shown.back().text,
              QStringLiteral("Map file \"%1\" does not exist or is not readable.").arg(missing));
    EXPECT_TRUE(window->isDocumentOpen());
    EXPECT_EQ(window->document()->undoStack()->count(), 1);

    prompts.answers.push_back(QMessageBox::Discard);
    const QString legacy = dir.filePath("bad.mapx");
    // The XML breaks off inside a tag, so the parser fails and the window has nothing to put in
    // place of the open map.
    writeBytes(legacy, "<airport><line");
    prompts.files.push_back(legacy);
    act("Legacy &Map...")->trigger();
    EXPECT_EQ(prompts.shown.back().title, "Import Legacy Map");
    EXPECT_TRUE(prompts.shown.back().text.startsWith("Failed to parse the legacy map file"));
    EXPECT_EQ(window->document()->undoStack()->count(), 1);

    prompts.files.push_back(dir.filePath("no/folder/x.map"));
    act("Export &Binary Map...")->trigger();
    EXPECT_EQ(prompts.shown.back().title, "Export Binary Map");

    // The error names x.xml.tmp because writing starts with that temporary file. After the failure
    // the document still has its old path and its star, so nothing is taken as saved.
    prompts.files.push_back(dir.filePath("no/folder/x.xml"));
    act("Save &As...")->trigger();
    EXPECT_EQ(prompts.shown.back().title, "Save Map");
    EXPECT_EQ(prompts.shown.back().text,
              QStringLiteral("Cannot write to \"%1\".").arg(dir.filePath("no/folder/x.xml.tmp")));
    EXPECT_EQ(window->document()->filePath(), map);
    EXPECT_EQ(window->windowTitle(), "coast *");
}

TEST_F(WindowTest, LegacyImportProposesItsNameAndStaysOutOfTheRecentList)
{
    // The two dots show that just the last suffix is replaced: north.old.mapx proposes
    // north.old.xml.
    const QString legacy = dir.filePath("north.old.mapx");
    writeBytes(legacy, R"(<?xml version="1.0"?><airport><default title="Field"/>
<line class="rwy"><point lat="50" lon="8"/><point lat="50.1" lon="8.1"/></line></airport>)");
    prompts.files.push_back(legacy);
    act("Legacy &Map...")->trigger();
    ASSERT_TRUE(window->isDocumentOpen());
    EXPECT_EQ(window->suggestedFileName(), "north.old.xml");
    // An import has no XML file of its own to reopen, so it enters the recent list when it is
    // first saved; the name proposal ends with that save too.
    EXPECT_TRUE(window->recentMaps().isEmpty());
    prompts.files.push_back(dir.filePath("north.xml"));
    act("&Save")->trigger();
    EXPECT_TRUE(prompts.dialogs.back()[1].endsWith("/north.old.xml"));
    EXPECT_TRUE(window->suggestedFileName().isEmpty());
    EXPECT_EQ(window->recentMaps(), QStringList({dir.filePath("north.xml")}));
}

TEST_F(WindowTest, RecentListHoldsTenAndHidesVanishedFiles)
{
    QStringList paths;
    // Eleven maps go in, one more than the list holds, so map0 drops off and map10 stands first.
    for (int i = 0; i < 11; ++i) {
        paths << dir.filePath(QStringLiteral("map%1.xml").arg(i));
        writeXmlMap(paths.last(), sampleMap());
        ASSERT_TRUE(window->openMapFile(paths.last()));
    }
    ASSERT_EQ(window->recentMaps().size(), 10);
    EXPECT_EQ(window->recentMaps().first(), paths[10]);
    EXPECT_FALSE(window->recentMaps().contains(paths[0]));
    EXPECT_EQ(storedRecent(), window->recentMaps());

    // A path already in the list moves to the front and is not added twice, so the size stays at
    // 10.
    ASSERT_TRUE(window->openMapFile(paths[5]));
    EXPECT_EQ(window->recentMaps().first(), paths[5]);
    EXPECT_EQ(window->recentMaps().size(), 10);

    // A vanished file is left out when the menu is filled, not taken off the list: 9 entries are
    // shown while 10 are kept.
    QFile::remove(paths[7]);
    const QStringList shown = menuTexts(window->toolBarRecentMenu());
    EXPECT_EQ(shown.size(), 9);
    EXPECT_FALSE(shown.contains("map7.xml"));
    EXPECT_EQ(menuTexts(window->recentMenu()), shown);
    EXPECT_TRUE(window->recentMaps().contains(paths[7]));

    // The list survives a restart.
    window->document()->undoStack()->setClean();
    // The new window is built before the old one is destroyed, so the list must have been stored
    // when it changed and not on closing.
    window = std::make_unique<StaticPlotaraWindow>();
    EXPECT_EQ(window->recentMaps().size(), 10);
}

TEST_F(WindowTest, PreviewRefreshesOncePerBurstAndFitsOnlyAfterOpening)
{
    window->resize(1280, 800);
    ASSERT_TRUE(window->openMapFile(map));
    QSignalSpy refreshes(window->refreshTimer(), &QTimer::timeout);
    ASSERT_TRUE(refreshes.wait(1000));
    PreviewCanvas* canvas = window->preview()->canvas();
    ASSERT_TRUE(canvas->builtMap());
    const QTransform fitted = canvas->fullTransform();
    const auto firstBuild = canvas->builtMap();

    // These 30 calls run without returning to the event loop, so the timer cannot fire between
    // them; the canvas keeps its old build and one refresh is left pending.
    for (int i = 0; i < 20; ++i)
        window->document()->modifyGroup(0, QStringLiteral("n%1").arg(i), QString());
    for (int i = 0; i < 10; ++i)
        window->document()->undoStack()->undo();
    EXPECT_EQ(canvas->builtMap(), firstBuild) << "no rebuild per change";
    EXPECT_TRUE(window->refreshTimer()->isActive());
    refreshes.clear();
    ASSERT_TRUE(refreshes.wait(1000));
    // Waits on after the first timeout, so that a second refresh from the same burst would be
    // counted.
    QTest::qWait(400);
    EXPECT_EQ(refreshes.count(), 1);
    EXPECT_NE(canvas->builtMap(), firstBuild);
    // The zoom makes the transform differ from the fitted one, so a further fit on the next
    // refresh would show as a change.
    canvas->zoomIn();
    const QTransform zoomed = canvas->fullTransform();
    EXPECT_NE(zoomed, fitted);
    window->document()->modifyGroup(0, "again", QString());
    ASSERT_TRUE(refreshes.wait(1000));
    EXPECT_EQ(canvas->fullTransform(), zoomed) << "later edits do not move the view";
}

TEST_F(WindowTest, SelectionPanelAndDeleteFollowTheTree)
{
    ASSERT_TRUE(window->openMapFile(map));
    QTreeView* tree = window->treeView();
    // The tree shows the filter proxy, so an index of the tree model has to be mapped before it
    // can become current.
    auto select = [&](const QModelIndex& source) {
        tree->setCurrentIndex(window->filterProxy()->mapFromSource(source));
    };
    select(window->treeModel()->elementIndex(0, MapElementKind::Label, 0));
    ElementPropertyPanel* panel = window->propertyPanel();
    EXPECT_EQ(panel->currentPage(), ElementPropertyPanel::LabelPage);
    EXPECT_TRUE(window->preview()->canvas()->isHighlightShown());
    EXPECT_TRUE(act("&Delete")->isEnabled());

    panel->beginEdit();
    emit panel->panelUpdated();
    EXPECT_FALSE(act("&Delete")->isEnabled()) << "no deleting while an edit is open";

    // Moving away with an edit open asks; Cancel brings the edited item back.
    prompts.answers.push_back(QMessageBox::Cancel);
    // Restoring the old item changes the current index a second time, which must not ask again;
    // the count taken before the move shows that one box appeared.
    const size_t asked = prompts.shown.size();
    select(window->treeModel()->groupIndex(1));
    EXPECT_EQ(prompts.shown.size(), asked + 1) << "asked once, not again on the way back";
    EXPECT_EQ(prompts.shown.back().text, "You have unsaved changes. Discard them?");
    EXPECT_TRUE(panel->isEditing());
    EXPECT_EQ(MapTreeModel::kindOf(window->filterProxy()->mapToSource(tree->currentIndex())),
              MapElementKind::Label);
    prompts.answers.push_back(QMessageBox::Discard);
    select(window->treeModel()->groupIndex(1));
    EXPECT_FALSE(panel->isEditing());
    EXPECT_EQ(panel->currentPage(), ElementPropertyPanel::GroupPage);
    EXPECT_FALSE(window->preview()->canvas()->isHighlightShown());

    // Deletion goes through the undo stack: the count drops to 1 and Undo brings the group back,
    // which the next selection in group 1 relies on.
    prompts.answers.push_back(QMessageBox::Yes);
    act("&Delete")->trigger();
    EXPECT_EQ(prompts.shown.back().title, "Delete Group");
    EXPECT_EQ(window->document()->groupCount(), 1);
    act("&Undo")->trigger();
    EXPECT_EQ(window->document()->groupCount(), 2);

    select(window->treeModel()->elementIndex(1, MapElementKind::Symbol, 1));
    prompts.answers.push_back(QMessageBox::No);
    act("&Delete")->trigger();
    EXPECT_EQ(prompts.shown.back().title, "Delete Symbol");
    EXPECT_EQ(prompts.shown.back().text, "Do you want to delete this Symbol?");
    EXPECT_EQ(window->document()->group(1).symbols.size(), 2);

    // The filter hides what does not match; the current item is mapped back.
    window->filterField()->setText("Buoy");
    EXPECT_EQ(window->filterProxy()->rowCount(), 1);
    // The inner index is the first visible group and the outer call takes its first visible child.
    // That child is row 0 in the proxy but row 1 in the map, and the panel must report the latter.
    const QModelIndex buoy = window->filterProxy()->index(0, 0, window->filterProxy()->index(0, 0));
    tree->setCurrentIndex(buoy);
    EXPECT_EQ(panel->row(), 1);
    window->filterField()->clear();
    EXPECT_EQ(window->filterProxy()->rowCount(), 2);
}

TEST_F(WindowTest, AddingElementsAndGroups)
{
    act("&New")->trigger();
    // The add menu is addressed by position: 0 adds a group, 2 a polyline and 5 a label, so new
    // entries in between would shift these numbers.
    window->addMenu()->actions().at(2)->trigger();
    EXPECT_EQ(prompts.shown.back().title, "Add Polyline");
    EXPECT_EQ(prompts.shown.back().text, "Please select a group or element first.");

    window->addMenu()->actions().at(0)->trigger();
    EXPECT_EQ(window->document()->groupCount(), 1);
    EXPECT_TRUE(window->propertyPanel()->isEditing()) << "the new group opens for editing";
    // Ends the edit that the new group opened, so that the later steps do not run into the
    // question about unsaved changes.
    window->propertyPanel()->discardChanges();

    // A new group that the filter hides is not current, and nothing is edited.
    window->filterField()->setText("no such name");
    window->addMenu()->actions().at(0)->trigger();
    EXPECT_EQ(window->document()->groupCount(), 2);
    EXPECT_FALSE(window->treeView()->currentIndex().isValid());
    EXPECT_FALSE(window->propertyPanel()->isEditing());
    window->filterField()->clear();
    window->treeView()->setCurrentIndex(window->filterProxy()->index(0, 0));

    window->addMenu()->actions().at(5)->trigger();
    EXPECT_EQ(window->propertyPanel()->editMode(), ElementPropertyPanel::Create);
    EXPECT_EQ(window->propertyPanel()->currentPage(), ElementPropertyPanel::LabelPage);
}

TEST_F(WindowTest, StyleClassesAreWrittenToTheStyleSheetFile)
{
    ASSERT_TRUE(window->openMapFile(map));
    // No style sheet yet: "New" first offers one beside the map; cancelling ends quietly.
    emit window->propertyPanel()->styleClassCreate();
    EXPECT_EQ(prompts.dialogs.back()[0], "New Style Sheet");
    EXPECT_EQ(prompts.dialogs.back()[1], dir.filePath("style.mss"));
    EXPECT_TRUE(prompts.shown.empty());

    const QString sheetPath = dir.filePath("style.mss");
    // The file name answers the question for a new sheet, and the queued action then plays the
    // user in the class dialog that follows.
    prompts.files.push_back(sheetPath);
    prompts.dialogActions.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("edtName")->setText("coast");
        d.accept();
    });
    emit window->propertyPanel()->styleClassCreate();
    EXPECT_EQ(window->styleSheetPath(), sheetPath);
    EXPECT_EQ(window->styleLabel()->text(), "Style: style.mss");
    EXPECT_TRUE(window->preview()->banner()->isHidden());
    MapStyleSheet onDisk(sheetPath, nullptr);
    EXPECT_TRUE(onDisk.contains("coast"));
    EXPECT_EQ(onDisk.title, "Map Style Sheet");

    // Renaming moves the class; groups keep the name they had.
    prompts.dialogActions.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("edtName")->setText("shore");
        d.accept();
    });
    emit window->propertyPanel()->styleClassEdit("coast");
    onDisk = MapStyleSheet(sheetPath, nullptr);
    EXPECT_FALSE(onDisk.contains("coast"));
    EXPECT_TRUE(onDisk.contains("shore"));
    EXPECT_EQ(window->document()->group(0).styleClass, "coast");

    // Deleting a class that groups use says how many.
    window->document()->modifyGroup(1, "Aids", "shore");
    // With both groups now on shore, the question has to count 2. Deleting the class leaves these
    // references as they are.
    window->document()->modifyGroup(0, "Shore", "shore");
    prompts.answers.push_back(QMessageBox::Yes);
    emit window->propertyPanel()->styleClassDelete("shore");
    EXPECT_EQ(prompts.shown.back().text,
              "Do you want to delete style class \"shore\"?\n\n2 group(s) of the current map "
              "reference this class and will be rendered in black.");
    EXPECT_FALSE(MapStyleSheet(sheetPath, nullptr).contains("shore"));
    EXPECT_EQ(window->document()->group(0).styleClass, "shore");

    emit window->propertyPanel()->styleClassDuplicate(QString());
    EXPECT_EQ(prompts.shown.back().text, "No style class selected.");

    const QString bad = dir.filePath("bad.mss");
    // The root element is never closed, so loading fails with a message and the sheet loaded
    // before stays in use.
    writeBytes(bad, "<mapstylesheet>");
    EXPECT_FALSE(window->loadStyleSheetFile(bad));
    EXPECT_EQ(prompts.shown.back().title, "Load Style Sheet");
    EXPECT_FALSE(prompts.shown.back().text.isEmpty());
    EXPECT_EQ(window->styleSheetPath(), sheetPath);

    // Closing the map forgets the style sheet; the banner comes back.
    prompts.answers.push_back(QMessageBox::Discard);
    act("&Close")->trigger();
    EXPECT_FALSE(window->isDocumentOpen());
    EXPECT_TRUE(window->styleSheetPath().isEmpty());
    EXPECT_FALSE(window->preview()->banner()->isHidden());
    EXPECT_EQ(window->styleLabel()->text(), "Style: none");
}

TEST_F(WindowTest, DarkBackgroundSurvivesARestartAndDropsTakeXmlOnly)
{
    act("&Dark Background")->setChecked(true);
    // The old window still exists while this one is built, so the setting must be saved by the
    // toggle itself and not on closing.
    window = std::make_unique<StaticPlotaraWindow>();
    EXPECT_TRUE(act("&Dark Background")->isChecked());
    EXPECT_EQ(window->preview()->canvas()->display()->backgroundColor(), QColor(26, 26, 26));

    QMimeData other;
    // A lone .txt file is refused. In the second drag one .xml file in the list is enough, and the
    // drop opens that file, passing over the .txt before it.
    other.setUrls({QUrl::fromLocalFile(dir.filePath("a.txt"))});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    // The drag and drop events hold a pointer to the mime data and do not own it, so it has to
    // stay alive until both are sent.
    QMimeData xml;
    xml.setUrls({QUrl::fromLocalFile(dir.filePath("a.txt")), QUrl::fromLocalFile(map)});
    QDragEnterEvent accepted(QPoint(5, 5), Qt::CopyAction, &xml, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &xml, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(window->document()->filePath(), map);
}

TEST_F(WindowTest, MapInformationIsOneUndoStep)
{
    ASSERT_TRUE(window->openMapFile(map));
    prompts.dialogActions.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("edtName")->setText("renamed");
        d.accept();
    });
    // The title takes the map's name from its information, and the star follows the undo stack:
    // one Undo returns to the clean state, so both go back.
    act("Map &Information...")->trigger();
    EXPECT_EQ(window->windowTitle(), "renamed *");
    EXPECT_EQ(window->document()->undoStack()->text(0), "Modify Map Information");
    act("&Undo")->trigger();
    EXPECT_EQ(window->windowTitle(), "coast");
}

TEST_F(WindowTest, SavedElementsBecomeTheCurrentItem)
{
    ASSERT_TRUE(window->openMapFile(map));
    QTreeView* tree = window->treeView();
    tree->setCurrentIndex(window->filterProxy()->mapFromSource(
        window->treeModel()->elementIndex(0, MapElementKind::Polyline, 0)));
    ElementPropertyPanel* panel = window->propertyPanel();
    emit tree->doubleClicked(tree->currentIndex());
    ASSERT_TRUE(panel->isEditing()) << "a double click opens the edit";

    // Turning the polyline into a polygon moves it; the tree follows it there.
    auto* type = panel->findChild<QComboBox*>("cmbPolyType");
    type->setCurrentIndex(1);
    // Saving takes the element out of the polylines and puts it behind the polygon already at row
    // 0, so it gets row 1. Both halves form a single undo step.
    panel->findChild<QPushButton*>("btnSave")->click();
    const QModelIndex current = window->filterProxy()->mapToSource(tree->currentIndex());
    EXPECT_EQ(MapTreeModel::kindOf(current), MapElementKind::Polygon);
    EXPECT_EQ(MapTreeModel::elementRowOf(current), 1);
    EXPECT_EQ(window->treeModel()->data(current).toString(), "North shore");
    EXPECT_EQ(window->document()->undoStack()->count(), 1);
    EXPECT_FALSE(panel->isEditing());
    EXPECT_TRUE(window->refreshTimer()->isActive());
}
