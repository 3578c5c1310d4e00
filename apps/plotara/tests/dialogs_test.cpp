/*
 * Runs the style class dialog, its preview strip and the map information dialog without showing
 * them, filling in fields and calling accept directly. ScriptedPrompts takes the place of the
 * message boxes and the colour dialog: it records what would have been shown and hands out queued
 * answers. Results are read through styleClass and mapInfo or, for the strip, from the pixels of a
 * grabbed image.
 */
#include "mapinfodialog.h"
#include "plotarakit.h"
#include "styleclassdialog.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

MapStyleSheet sheetWith(std::initializer_list<MapStyleClass> classes)
{
    MapStyleSheet sheet;
    for (const MapStyleClass& c : classes)
        sheet.setStyleClass(c.name, c);
    return sheet;
}

} // namespace

TEST(StyleClassDialog, NameRules)
{
    ScriptedPrompts prompts;
    const MapStyleSheet sheet = sheetWith({MapStyleClass("coast"), MapStyleClass("land")});
    struct Case
    {
        const char* given;
        const char* typed;
        bool accepted;
        const char* warning;
        const char* name;
    };
    // Keeping the given name is no clash with itself, but "land" belongs to the other class. Names
    // are compared with case, so "Coast" can sit beside "coast".
    const Case cases[] = {
        {"coast", "coast", true, "", "coast"},
        {"coast", "land", false, "A style class named \"land\" already exists.", ""},
        {"coast", "   ", false, "The style class name is empty.", ""},
        {"", "  sea ", true, "", "sea"},
        {"", "Coast", true, "", "Coast"},
    };
    for (const Case& c : cases) {
        prompts.shown.clear();
        StyleClassDialog dialog(sheet, c.given);
        dialog.findChild<QLineEdit*>("edtName")->setText(c.typed);
        dialog.accept();
        // A new dialog's result is Rejected, so a refused accept leaves it there.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(prompts.shown.empty()) << c.typed;
            EXPECT_EQ(dialog.className(), c.name);
            EXPECT_EQ(dialog.styleClass().name, c.name);
        } else {
            ASSERT_EQ(prompts.shown.size(), 1u) << c.typed;
            EXPECT_EQ(prompts.shown[0].title, "Invalid Name");
            EXPECT_EQ(prompts.shown[0].text, c.warning);
        }
    }
}

TEST(StyleClassDialog, StartValuesPreviewAndColours)
{
    ScriptedPrompts prompts;
    // The braces matter: with round brackets, MapStyleSheet() and QString() could be read as
    // parameter types and this line would declare a function.
    StyleClassDialog fresh{MapStyleSheet(), QString()};
    EXPECT_EQ(fresh.windowTitle(), "New Style Class");
    MapStyleClass c = fresh.styleClass();
    EXPECT_EQ(c.color, QColor(Qt::white));
    EXPECT_EQ(c.pen.color(), QColor(Qt::white));
    EXPECT_EQ(c.pen.width(), 1);
    EXPECT_EQ(c.pen.style(), Qt::SolidLine);
    EXPECT_EQ(c.brush.style(), Qt::SolidPattern);
    EXPECT_EQ(fresh.findChild<QFontComboBox*>()->currentIndex(), 0);
    // With the family on "(default)", the size box leaves the font default.
    for (QSpinBox* box : fresh.findChildren<QSpinBox*>())
        if (box->maximum() == 72)
            box->setValue(20);
    EXPECT_EQ(fresh.styleClass().font, QFont());

    // These pens lie outside what the dialog offers: width 30 comes back as 20, width 0 as 1, and
    // NoPen as a solid line.
    MapStyleClass odd("odd");
    odd.pen = QPen(Qt::red, 30, Qt::NoPen);
    odd.brush = QBrush(Qt::green, Qt::CrossPattern);
    MapStyleClass thin("thin");
    thin.pen = QPen(Qt::red, 0, Qt::DashDotLine);
    const MapStyleSheet sheet = sheetWith({odd, thin});
    StyleClassDialog edit(sheet, "odd");
    EXPECT_EQ(edit.windowTitle(), "Edit Style Class");
    c = edit.styleClass();
    EXPECT_EQ(c.pen.style(), Qt::SolidLine) << "no line opens as solid";
    EXPECT_EQ(c.pen.width(), 20);
    EXPECT_EQ(c.brush.style(), Qt::CrossPattern);
    EXPECT_EQ(c.pen.capStyle(), Qt::SquareCap);
    EXPECT_EQ(StyleClassDialog(sheet, "thin").styleClass().pen.style(), Qt::DashDotLine);
    EXPECT_EQ(StyleClassDialog(sheet, "thin").styleClass().pen.width(), 1);

    // A cancelled colour dialog keeps the colour; a chosen one reaches the preview.
    edit.pickPenColor();
    EXPECT_EQ(edit.styleClass().pen.color(), QColor(Qt::red));
    // The queue was empty for the call above, which counts as cancelling; with a colour queued,
    // the next call returns it.
    prompts.colors.push_back(Qt::yellow);
    edit.pickPenColor();
    EXPECT_EQ(edit.styleClass().pen.color(), QColor(Qt::yellow));
    EXPECT_EQ(prompts.dialogs.back().first(), "Pen Color");

    // The strip draws on the dark background, its text in the pen's colour.
    StylePreviewStrip strip;
    strip.resize(420, 72);
    MapStyleClass shown("s");
    shown.color = Qt::green;
    shown.pen = QPen(Qt::magenta, 3);
    shown.brush = QBrush(Qt::blue);
    shown.font.setPointSize(24);
    strip.setStyleClass(shown);
    const QImage image = strip.grab().toImage();
    // A point near the lower right corner that no part of the drawing covers, then one inside the
    // filled area.
    EXPECT_EQ(image.pixelColor(400, 65), QColor(26, 26, 26));
    EXPECT_EQ(image.pixelColor(250, 30), QColor(Qt::blue));
    // Text edges can be blended with the background, so the scan asks for just one pixel of the
    // exact colour. Class, pen and brush have different colours here, so a hit tells which one
    // drew the text.
    bool textInPen = false;
    bool textInClassColour = false;
    for (int x = 305; x < 415; ++x)
        for (int y = 15; y < 45; ++y) {
            textInPen |= image.pixelColor(x, y) == QColor(Qt::magenta);
            textInClassColour |= image.pixelColor(x, y) == QColor(Qt::green);
        }
    EXPECT_TRUE(textInPen);
    EXPECT_FALSE(textInClassColour);
}

TEST(MapInfoDialog, NameRulesAndTrimming)
{
    ScriptedPrompts prompts;
    // The name is checked as typed, without trimming, so " coast" is refused; an empty name
    // passes, and so does a version that is no date.
    const struct
    {
        const char* name;
        bool accepted;
    } cases[] = {
        {"", true}, {"coast_2-b", true}, {" coast", false}, {"küste", false}, {"two words", false}};
    for (const auto& c : cases) {
        prompts.shown.clear();
        MapInfoDialog dialog;
        dialog.setMapInfo({QString::fromUtf8(c.name), "t", "d", "a", "not a date", "c"});
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.name;
        if (!c.accepted) {
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].title, "Invalid Name");
            EXPECT_EQ(prompts.shown[0].text, "The name may only contain letter, number, "
                                             "underscore and hyphen, and no space.");
        }
    }
    MapInfoDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Map Information");
    dialog.setMapInfo({"n", " title ", "desc\n\n", "a", "v", "comment\n\n"});
    // Outer blanks go from the title and trailing line ends from the description, while the
    // comment keeps its own.
    const MapInfo info = dialog.mapInfo();
    EXPECT_EQ(info.title, "title");
    EXPECT_EQ(info.description, "desc");
    EXPECT_EQ(info.comment, "comment\n\n");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtVersion")->placeholderText(), "YYYY-MM-DD");
}
