/*
 * Checks the coordinate field, the table model and the widget built on that model, from text
 * parsing up to button clicks. Readable text comes back in a normalised form with hundredths of a
 * second, while unreadable text is marked with the same light red in the field and in the table.
 * The model test steps count the changed signal, and the widget test clicks real tool buttons.
 * Steps within a test build on one another, so row numbers depend on the calls before them.
 */
#include "coordinatewidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Matches the exact button text and returns null when no button has it, so the caller has to check
// the result before clicking.
QToolButton* button(CoordinateTableWidget& widget, const QString& text)
{
    for (QToolButton* b : widget.findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A row without a background gives an invalid QColor here, which differs from the red and so
// counts as not red.
bool isRed(const CoordinateTableModel& model, int row)
{
    return model.data(model.index(row, 0), Qt::BackgroundRole).value<QColor>() == QColor(0xffcccc);
}

} // namespace

TEST(CoordinateEdit, ParsesBothStylesAndMarksBadText)
{
    struct Case
    {
        const char* text;
        bool acceptable;
        bool red;
        const char* shownBack; // after setCoordinate(coordinate()), empty when invalid
    };
    const Case cases[] = {
        {"400300N1164400E", true, false, "400300.00N1164400.00E"},
        {" 400300.50N1164400.00E ", true, false, "400300.50N1164400.00E"},
        {"400300n1164400E", false, true, ""},
        {"", true, false, ""},
        {"   ", true, false, ""},
        {"400300N11644E", false, true, ""},
        {"4003N1164400E", false, true, ""},
        {"950000N0000000E", false, true, ""},
        // A six-digit longitude is read with two-digit degrees and shown with three.
        {"400300N164400E", true, false, "400300.00N0164400.00E"},
    };
    for (const Case& c : cases) {
        CoordinateEdit edit;
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.isAcceptable(), c.acceptable) << c.text;
        EXPECT_EQ(edit.styleSheet() == "background: #ffcccc;", c.red) << c.text;
        // Sends the parsed value back into the field. For "400300n1164400E" that value is invalid,
        // so the field ends up empty and the red goes with it.
        edit.setCoordinate(edit.coordinate());
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shownBack)) << c.text;
        EXPECT_TRUE(edit.styleSheet().isEmpty()) << c.text;
    }
}

TEST(CoordinateTableModel, EditsKeepBadTextAndRefuseEmptyText)
{
    CoordinateTableModel model;
    QSignalSpy changed(&model, &CoordinateTableModel::changed);
    model.appendEmptyRow();
    EXPECT_TRUE(model.hasInvalidRows());
    EXPECT_TRUE(isRed(model, 0));
    const QModelIndex row = model.index(0, 0);
    EXPECT_TRUE(model.setData(row, "400300N1164400E"));
    EXPECT_EQ(model.data(row).toString(), "400300.00N1164400.00E");
    EXPECT_FALSE(isRed(model, 0));
    EXPECT_FALSE(model.setData(row, "   ")) << "an emptied row keeps its content";
    EXPECT_EQ(model.data(row).toString(), "400300.00N1164400.00E");
    // The lower-case n makes this unreadable as a coordinate, yet setData returns true: the text
    // is stored trimmed and the row turns red.
    EXPECT_TRUE(model.setData(row, " 400300n1164400E "));
    EXPECT_EQ(model.data(row).toString(), "400300n1164400E");
    EXPECT_TRUE(isRed(model, 0));
    EXPECT_EQ(model.firstInvalidRow(), 0);
    EXPECT_TRUE(model.coordinates().isEmpty());
    // One for the appended row and one for each of the two accepted edits; the refused blank edit
    // adds none.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(model.flags(row) & Qt::ItemIsEditable);
    model.setEditable(false);
    EXPECT_FALSE(model.flags(row) & Qt::ItemIsEditable);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(),
              "Coordinate (DDMMSS.SS[N|S]DDDMMSS.SS[E|W])");
}

TEST(CoordinateTableModel, PasteRowsMovesAndRing)
{
    CoordinateTableModel model;
    QSignalSpy changed(&model, &CoordinateTableModel::changed);
    model.appendFromText("\r\n\n");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(changed.count(), 0) << "nothing pasted, nothing announced";
    // The empty line adds nothing, but the line of three blanks becomes a row of its own, which
    // gives 4 rows with the bad one at index 2.
    model.appendFromText("400300N1164400E\r\n\r\n410000N1170000E\r\n   \n400300N1164400E");
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model.data(model.index(2, 0)).toString().isEmpty()) << "a line of blanks";
    EXPECT_EQ(model.firstInvalidRow(), 2);
    EXPECT_TRUE(model.isClosed()) << "invalid rows are skipped";
    model.removeRowAt(2);
    model.removeRowAt(9);
    EXPECT_EQ(model.rowCount(), 3);
    model.moveRowUp(0);
    model.moveRowDown(2);
    EXPECT_EQ(model.coordinates().size(), 3);
    // Swaps the first two rows, giving latitudes 41, 40.05 and 40.05, so the ends differ and the
    // ring is open; reversing then puts 40.05 first again.
    model.moveRowDown(0);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "410000.00N1170000.00E");
    EXPECT_FALSE(model.isClosed());
    model.reverseRows();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "400300.00N1164400.00E");
    // Positions out of range are clamped: -5 inserts at the front and 99 at the end, so 3 rows
    // become 5.
    model.insertEmptyRow(-5);
    EXPECT_EQ(model.firstInvalidRow(), 0);
    model.insertEmptyRow(99);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_FALSE(model.hasNoCoordinates());
}

TEST(CoordinateTableWidget, ButtonsRingWarningAndPaste)
{
    CoordinateTableWidget widget;
    auto* append = button(widget, "Append");
    auto* insert = button(widget, "Insert");
    auto* remove = button(widget, "Remove");
    auto* up = button(widget, "Up");
    auto* down = button(widget, "Down");
    auto* reverse = button(widget, "Reverse");
    auto* paste = button(widget, "Paste");
    ASSERT_TRUE(append && insert && remove && up && down && reverse && paste);
    EXPECT_TRUE(widget.ringWarning().isEmpty()) << "no valid row, no warning";
    EXPECT_FALSE(reverse->isEnabled());

    widget.setCoordinates({QGeoCoordinate(40, 116), QGeoCoordinate(41, 117)});
    EXPECT_EQ(widget.ringWarning(),
              "Ring is not closed: the last coordinate differs from the first one.");
    EXPECT_TRUE(reverse->isEnabled());
    EXPECT_FALSE(remove->isEnabled()) << "nothing selected";

    // Insert without a selection inserts at the end.
    insert->click();
    EXPECT_EQ(widget.model()->rowCount(), 3);
    EXPECT_EQ(widget.firstInvalidRow(), 2);
    EXPECT_EQ(widget.currentRow(), 2);
    EXPECT_FALSE(down->isEnabled()) << "last row";
    EXPECT_TRUE(up->isEnabled());
    // The selection travels with the moved row, so the following Remove hits the empty row and not
    // a coordinate.
    up->click();
    EXPECT_EQ(widget.firstInvalidRow(), 1);
    EXPECT_EQ(widget.currentRow(), 1);
    remove->click();
    EXPECT_FALSE(widget.hasInvalidRows());

    // This is 40 and 116 degrees, the same as the first row, so appending it closes the ring and
    // the warning disappears.
    QApplication::clipboard()->setText("400000N1160000E");
    paste->click();
    EXPECT_TRUE(widget.isClosed());
    EXPECT_TRUE(widget.ringWarning().isEmpty());

    widget.setEditable(false);
    for (QToolButton* b : {append, insert, remove, up, down, reverse, paste})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(widget.model()->flags(widget.model()->index(0, 0)) & Qt::ItemIsEditable);
}
