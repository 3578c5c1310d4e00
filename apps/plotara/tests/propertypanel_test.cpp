/*
 * Drives ElementPropertyPanel the way a user does: show an element or a group, start an edit,
 * change the fields, press Save or Discard. Each test works on a fresh copy of the sample map in a
 * temporary folder and reaches the panel's widgets by their object names. Results are read from
 * the document, its undo stack, the panel's signals and the recorded prompts. Save acts on an open
 * edit, so beginEdit, the Edit button or startNewElement comes first.
 */
#include "coordinatewidgets.h"
#include "elementpropertypanel.h"
#include "plotarakit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The members are public because the lambdas in the table of bad values reach them through a
// PanelTest reference, which protected access would refuse even inside a derived test class. The
// panel is declared after the document it points to and so is destroyed first.
class PanelTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The map comes from a file so that the document has a folder, against which relative
        // image names such as chart.png are resolved.
        path = dir.filePath(QStringLiteral("coast.xml"));
        writeXmlMap(path, sampleMap());
        ASSERT_TRUE(document.load(path));
        panel.setDocument(&document);
    }
    // Finds a descendant of the panel by type and object name, so a widget renamed in the panel
    // fails here with the name in the message.
    template <typename T>
    T* field(const char* name)
    {
        T* widget = panel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* edit() { return field<QPushButton>("btnEdit"); }
    QPushButton* save() { return field<QPushButton>("btnSave"); }
    QPushButton* discard() { return field<QPushButton>("btnDiscard"); }

    QTemporaryDir dir;
    QString path;
    MapDocument document;
    ElementPropertyPanel panel;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(PanelTest, ViewEditSaveIsOneUndoStepAndDiscardRestores)
{
    EXPECT_FALSE(edit()->isEnabled()) << "nothing shown";
    panel.showElement(0, MapElementKind::Label, 0);
    EXPECT_EQ(panel.currentPage(), ElementPropertyPanel::LabelPage);
    auto* name = field<QLineEdit>("edtLabelName");
    auto* caption = field<QLineEdit>("edtCaption");
    EXPECT_EQ(name->text(), "Harbour");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(edit()->isEnabled());
    EXPECT_FALSE(save()->isEnabled());

    edit()->click();
    EXPECT_EQ(panel.editMode(), ElementPropertyPanel::Edit);
    EXPECT_TRUE(name->isEnabled());
    name->setText("  Port  ");
    caption->setText("  two spaces");
    discard()->click();
    EXPECT_EQ(name->text(), "Harbour") << "discard brings the document's values back";
    EXPECT_EQ(document.undoStack()->count(), 0);

    QSignalSpy committed(&panel, &ElementPropertyPanel::elementCommitted);
    panel.beginEdit();
    // Saving trims the name to "Port" but keeps the caption's leading spaces, and both changes
    // together make one undo step.
    name->setText("  Port  ");
    caption->setText("  two spaces");
    save()->click();
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.group(0).labels[0].name, "Port");
    EXPECT_EQ(document.group(0).labels[0].caption, "  two spaces");
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed[0][2].toInt(), 0);
}

TEST_F(PanelTest, InvalidValuesAreRefusedWithTheirTexts)
{
    const QString hint = QStringLiteral("\nExpected format: DDMMSS.SS[N|S]DDDMMSS.SS[E|W]");
    struct Case
    {
        const char* what;
        MapElementKind kind;
        int row;
        std::function<void(PanelTest&)> spoil;
        QString text;
    };
    const std::vector<Case> cases = {
        {"bad polyline row", MapElementKind::Polyline, 0,
         [](PanelTest& t) {
             auto* table = t.field<CoordinateTableWidget>("tblCoordinates");
             // Model rows count from 0 and the message from 1, so index 1 is reported as row 2.
             table->model()->setData(table->model()->index(1, 0), "garbage");
         },
         "Row 2 is not a valid coordinate."},
        {"empty symbol coordinate", MapElementKind::Symbol, 0,
         [](PanelTest& t) { t.field<CoordinateEdit>("edtSymbolCoordinate")->clear(); },
         "The coordinate is invalid." + hint},
        {"bad label coordinate", MapElementKind::Label, 0,
         [](PanelTest& t) { t.field<CoordinateEdit>("edtLabelCoordinate")->setText("12N"); },
         "The coordinate is invalid." + hint},
        {"no image file", MapElementKind::Image, 0,
         [](PanelTest& t) { t.field<QLineEdit>("edtImageFile")->setText("  "); },
         "The image file is not set."},
        {"missing image file", MapElementKind::Image, 0,
         [](PanelTest& t) { t.field<QLineEdit>("edtImageFile")->setText("gone.png"); },
         "The image file \"gone.png\" does not exist."},
        {"image file that is no picture", MapElementKind::Image, 0,
         [](PanelTest& t) {
             // This file exists in the map folder, unlike gone.png above, so the check gets as far
             // as reading it as a picture.
             writeBytes(t.dir.filePath("notes.png"), "not a picture");
             t.field<QLineEdit>("edtImageFile")->setText("notes.png");
         },
         "The image file \"notes.png\" is not a picture."},
        {"bad corner", MapElementKind::Image, 0,
         [](PanelTest& t) { t.field<CoordinateEdit>("edtSouthEast")->clear(); },
         "The corner coordinates are invalid." + hint},
    };
    for (const Case& c : cases) {
        prompts.shown.clear();
        // In the sample map the rows used here lie in two groups: symbols and images in group 1,
        // labels and lines in group 0.
        const int group =
            c.kind == MapElementKind::Symbol || c.kind == MapElementKind::Image ? 1 : 0;
        panel.showElement(group, c.kind, c.row);
        ASSERT_TRUE(panel.beginEdit()) << c.what;
        c.spoil(*this);
        save()->click();
        ASSERT_EQ(prompts.shown.size(), 1u) << c.what;
        EXPECT_EQ(prompts.shown[0].title, "Invalid Value") << c.what;
        EXPECT_EQ(prompts.shown[0].text, c.text) << c.what;
        EXPECT_TRUE(panel.isEditing()) << c.what;
        EXPECT_EQ(document.undoStack()->count(), 0) << c.what;
        // The refused Save left the edit open; it is closed here before the next case shows
        // another element.
        panel.discardChanges();
    }
}

TEST_F(PanelTest, ChangingThePolylineTypeConvertsInOneStep)
{
    panel.showElement(0, MapElementKind::Polyline, 0);
    panel.beginEdit();
    auto* type = field<QComboBox>("cmbPolyType");
    type->setCurrentIndex(1);
    EXPECT_EQ(field<QLabel>("lblPolyHeading")->text(), "Polygon");
    QSignalSpy committed(&panel, &ElementPropertyPanel::elementCommitted);
    save()->click();
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed[0][1].value<MapElementKind>(), MapElementKind::Polygon);
    EXPECT_EQ(committed[0][2].toInt(), 1) << "appended after the one polygon";
    // Removing the polyline and appending the polygon must be a single command, so that one undo
    // takes back both.
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.undoStack()->text(0), "Convert Polyline");
    EXPECT_EQ(document.group(0).polygons[1].name, "North shore");
    EXPECT_EQ(panel.kind(), MapElementKind::Polygon);
    EXPECT_EQ(panel.row(), 1);
}

TEST_F(PanelTest, CreatingAppendsAndDiscardingLeavesNothing)
{
    EXPECT_FALSE(panel.startNewElement(9, MapElementKind::Label));
    ASSERT_TRUE(panel.startNewElement(0, MapElementKind::Label));
    EXPECT_EQ(panel.editMode(), ElementPropertyPanel::Create);
    discard()->click();
    EXPECT_EQ(panel.currentPage(), ElementPropertyPanel::EmptyPage);
    EXPECT_EQ(document.undoStack()->count(), 0);

    ASSERT_TRUE(panel.startNewElement(0, MapElementKind::Label));
    // Reads as 60 degrees north, 24 degrees east, with minutes and seconds zero; the fraction of
    // the seconds may be left out.
    field<CoordinateEdit>("edtLabelCoordinate")->setText("600000N0240000E");
    field<QLineEdit>("edtCaption")->setText("NEW");
    save()->click();
    ASSERT_EQ(document.group(0).labels.size(), 2);
    EXPECT_EQ(document.group(0).labels[1].caption, "NEW");
    EXPECT_EQ(document.undoStack()->text(0), "Add Label");
    EXPECT_EQ(panel.row(), 1);
}

TEST_F(PanelTest, UnknownSymbolTypesAndUndefinedClassesSurviveAnEdit)
{
    // Goes straight into the document without an undo command; the type is one that the panel's
    // list does not hold.
    document.insertElementAt(1, MapElementKind::Symbol, 2, [] {
        MapElementData e;
        e.kind = MapElementKind::Symbol;
        e.symbol = {"odd", "lighthouse", at(60, 24)};
        return e;
    }());
    panel.showElement(1, MapElementKind::Symbol, 2);
    auto* type = field<QComboBox>("cmbSymbolType");
    EXPECT_EQ(type->currentText(), "(unknown) lighthouse");
    panel.beginEdit();
    save()->click();
    EXPECT_EQ(document.group(1).symbols[2].type, "lighthouse");
    const int items = type->count();
    panel.showElement(1, MapElementKind::Symbol, 2);
    EXPECT_EQ(type->count(), items) << "the item is reused";
    EXPECT_EQ(ElementPropertyPanel::symbolTypes().size(), 33);
    EXPECT_EQ(type->itemText(0), "default");

    MapStyleSheet sheet;
    sheet.setStyleClass("land", MapStyleClass("land"));
    // The sheet defines land but not the class coast that group 0 uses, so coast gets an entry of
    // its own. Index 0 is the empty choice and the defined class follows.
    panel.setStyleSheet(sheet);
    panel.showGroup(0);
    auto* classes = field<QComboBox>("cmbStyleClass");
    EXPECT_EQ(classes->currentText(), "(undefined) coast");
    EXPECT_EQ(classes->itemText(1), "land");
    const QImage swatch = classes->itemIcon(classes->currentIndex()).pixmap(16).toImage();
    EXPECT_EQ(swatch.pixelColor(7, 7), QColor(0xff, 0xeb, 0x3b));
    panel.beginEdit();
    field<QLineEdit>("edtGroupName")->setText("  Shoreline ");
    save()->click();
    EXPECT_EQ(document.group(0).name, "Shoreline");
    EXPECT_EQ(document.group(0).styleClass, "coast");
    panel.beginEdit();
    classes->setCurrentIndex(0);
    save()->click();
    EXPECT_TRUE(document.group(0).styleClass.isEmpty()) << "(none) stores an empty name";

    QSignalSpy edits(&panel, &ElementPropertyPanel::styleClassEdit);
    panel.beginEdit();
    panel.findChild<QToolButton*>("btnClassEdit")->click();
    ASSERT_EQ(edits.count(), 1);
    EXPECT_TRUE(edits[0][0].toString().isEmpty());
}

TEST_F(PanelTest, ImagesResolveAgainstTheMapFolderButStoreTheTextAsTyped)
{
    panel.showElement(1, MapElementKind::Image, 0);
    EXPECT_FALSE(field<QLabel>("lblImagePreview")->pixmap().isNull());
    panel.beginEdit();
    field<QLineEdit>("edtImageName")->clear();
    // The picture is already loaded and its file name is not edited, so Save must succeed without
    // the file. With gone.png above, the name was new and was refused.
    QFile::remove(dir.filePath("chart.png"));
    save()->click();
    EXPECT_EQ(document.undoStack()->count(), 1) << "a loaded picture is still saved";
    EXPECT_EQ(document.group(1).images[0].file, "chart.png");
    EXPECT_TRUE(prompts.shown.empty());
}

// An undo that moves rows while an edit is open ends the edit rather than
// letting Save write over another element.
TEST_F(PanelTest, RowsChangingUnderAnOpenEditEndIt)
{
    // A second label at row 1, next to Harbour at row 0. Neither this nor the removal below goes
    // through the undo stack, whose count stays 0.
    document.insertElementAt(0, MapElementKind::Label, 1, [] {
        MapElementData e;
        e.kind = MapElementKind::Label;
        e.label = {"second", "S", at(60, 24)};
        return e;
    }());
    panel.showElement(0, MapElementKind::Label, 1);
    ASSERT_TRUE(panel.beginEdit());
    QSignalSpy updated(&panel, &ElementPropertyPanel::panelUpdated);
    // Row 1 becomes row 0, so the row held by the panel no longer names the element being edited.
    document.removeElementAt(0, MapElementKind::Label, 0);
    EXPECT_FALSE(panel.isEditing());
    EXPECT_EQ(panel.currentPage(), ElementPropertyPanel::EmptyPage);
    EXPECT_EQ(updated.count(), 1);
    // With the edit ended, Save must write nothing: the label now at row 0 keeps its name.
    save()->click();
    EXPECT_EQ(document.group(0).labels[0].name, "second");
    EXPECT_EQ(document.undoStack()->count(), 0);

    // A panel's own save is not taken for such a change.
    panel.showElement(0, MapElementKind::Polyline, 0);
    panel.beginEdit();
    // Saving this conversion removes a polyline row and appends a polygon row, a change of rows
    // that the panel itself causes; it must move on to the new polygon instead of emptying.
    field<QComboBox>("cmbPolyType")->setCurrentIndex(1);
    save()->click();
    EXPECT_EQ(panel.currentPage(), ElementPropertyPanel::PolyPage);
    EXPECT_EQ(panel.kind(), MapElementKind::Polygon);
}
