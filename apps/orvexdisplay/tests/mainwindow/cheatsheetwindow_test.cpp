// The cheat sheet: its three tabs and their fixed contents, every picture it
// names, hiding and reopening, and the manual button.
#include "mainwindow/cheatsheetwindow.h"
#include "manualcatcher.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A missing child is recorded as a failure, but the test goes on with a null pointer, because the
// fatal ASSERT macros cannot be used in a function that returns a value. Callers that need to stop
// there assert on the result themselves.
template <typename T>
T* child(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A cell without an item reads as empty text, so the tables below can use "" for both an absent
// item and a blank one.
QString cellText(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

TEST(CheatSheetWindow, TabsAndShortcuts)
{
    CheatSheetWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("CheatSheetWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cheat Sheet"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowContextHelpButtonHint);

    auto* tabs = child<QTabWidget>(window, "tabCategory");
    ASSERT_NE(tabs, nullptr);
    // Fatal, because the loop below dereferences the page at each index up to 2.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Object name and caption of each page, in tab order.
    const char* pages[][2] = {{"pgShortcuts", "Keyboard Shortcut"},
                              {"pgTrackSymbol", "Track Symbol"},
                              {"pgMapSymbol", "Map Symbol"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->widget(i)->objectName(), QString::fromLatin1(pages[i][0]));
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(pages[i][1]));
    }

    auto* table = child<QTableWidget>(window, "tblShortcuts");
    ASSERT_NE(table, nullptr);
    // Action, keyboard and mouse columns; "" marks an action that has no input of that kind.
    const char* rows[][3] = {{"Move Map", "Arrow", "Right Button Drag"},
                             {"Set Center", "", "Right Button Double Click"},
                             {"Zoom Map", "+ -", "Scroll Wheel"},
                             {"Rotate Map", "[ ]", ""},
                             {"Drag Track Label", "", "Right Button Drag"},
                             {"Select Track", "", "Left Button Click"}};
    // The dimensions are settled first, since the header items are dereferenced without a check of
    // their own.
    ASSERT_EQ(table->rowCount(), 6);
    ASSERT_EQ(table->columnCount(), 3);
    const char* headers[] = {"Action", "Keyboard", "Mouse"};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(table->horizontalHeaderItem(column)->text(),
                  QString::fromLatin1(headers[column]));
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(cellText(*table, row, column), QString::fromLatin1(rows[row][column]))
                << row << "," << column;
        // A row without a shortcut may have no item here, so the alignment is compared only where
        // one exists.
        if (const QTableWidgetItem* keys = table->item(row, 1)) {
            EXPECT_EQ(keys->textAlignment(), int(Qt::AlignCenter)) << row;
        }
    }
    // Both tables are for reading only: no editing, and a click selects one whole row.
    for (QTableWidget* t : {table, child<QTableWidget>(window, "tblMapSymbols")}) {
        EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(t->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(t->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_TRUE(t->alternatingRowColors());
        EXPECT_FALSE(t->wordWrap());
    }
}

// Every picture the window names is in the resources and draws.
TEST(CheatSheetWindow, EveryResourceLoads)
{
    CheatSheetWindow window;
    EXPECT_FALSE(window.windowIcon().pixmap(QSize(16, 16)).isNull());
    // Picture label, resource code, text label and caption. The code becomes part of the file
    // name, so "psr-ssr" stands for :/resource/local/symbol-psr-ssr.svg.
    const char* symbols[][4] = {
        {"lblSymbolAircraft", "aircraft", "lblAircraft", "Aircraft"},
        {"lblSymbolVehicle", "vehicle", "lblVehicle", "Vehicle"},
        {"lblSymbolPsr", "psr", "lblPsr", "Primary Radar Track"},
        {"lblSymbolSsr", "ssr", "lblSsr", "Conventional Secondary Radar Track"},
        {"lblSymbolModeS", "modes", "lblModeS", "Mode-S Secondary Radar Track"},
        {"lblSymbolPsrSsr", "psr-ssr", "lblPsrSsr",
         "Primary and Conventional Secondary Radar Combined Track"},
        {"lblSymbolPsrModeS", "psr-modes", "lblPsrModeS",
         "Primary and Mode-S Secondary Radar Combined Track"},
        {"lblSymbolAdsb", "adsb", "lblAdsb", "ADS-B Target"},
        {"lblSymbolMlat", "mlat", "lblMlat", "Mlat Target"},
        {"lblSymbolSmr", "smr", "lblSmr", "Surface Movement Radar Track"},
        {"lblSymbolUnknown", "unknown", "lblUnknown", "Type Unknown Target"}};
    for (const auto& [symbolLabel, symbol, textLabel, text] : symbols) {
        auto* label = child<QLabel>(window, symbolLabel);
        ASSERT_NE(label, nullptr);
        // Checked apart from the pixmap, so that a failure tells a missing resource from one that
        // is there but does not draw.
        EXPECT_TRUE(QFile::exists(
            QStringLiteral(":/resource/local/symbol-%1.svg").arg(QLatin1String(symbol))))
            << symbol;
        const QPixmap pixmap = label->pixmap();
        EXPECT_FALSE(pixmap.isNull()) << symbolLabel;
        // Compared in device-independent pixels: on a screen with a pixel ratio of 2 the pixmap
        // really holds 32 by 32 and still counts as 16 by 16.
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(16, 16)) << symbolLabel;
        EXPECT_TRUE(label->text().isEmpty()) << symbolLabel;
        EXPECT_EQ(child<QLabel>(window, textLabel)->text(), QString::fromLatin1(text));
    }

    auto* table = child<QTableWidget>(window, "tblMapSymbols");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 34);
    // The static count has to agree with the rows of the table, because the loop below passes row
    // numbers 0 to 33 to both the table and mapSymbolResource().
    ASSERT_EQ(CheatSheetWindow::mapSymbolCount(), 34);
    EXPECT_EQ(table->iconSize(), QSize(32, 32));
    // These pin codes and descriptions to fixed rows, including the first and the last. The loop
    // further down only proves that each row agrees with its own resource and would accept another
    // order. Row numbers are text because the array holds strings.
    const char* spotChecks[][3] = {
        {"0", "default", "Default"},
        {"1", "dme", "DME"},
        {"5", "wpt-compulsory-flyover", "Waypoint (Compulsory Flyover)"},
        {"22", "vordme", "VOR/DME"},
        {"33", "vortac-compulsory-flyover", "VORTAC (Compulsory Flyover)"}};
    for (const auto& [row, code, description] : spotChecks) {
        EXPECT_EQ(cellText(*table, QByteArray(row).toInt(), 1), QString::fromLatin1(code));
        EXPECT_EQ(cellText(*table, QByteArray(row).toInt(), 2), QString::fromLatin1(description));
    }
    for (int row = 0; row < 34; ++row) {
        const QString code = cellText(*table, row, 1);
        const QString resource = CheatSheetWindow::mapSymbolResource(row);
        // The expected path is built from the code shown in the table, so row 1 with "dme" must
        // give :/resource/local/map-dme.svg. A shift between the visible rows and the resource
        // lookup would show up here.
        EXPECT_EQ(resource, QStringLiteral(":/resource/local/map-%1.svg").arg(code));
        EXPECT_TRUE(QFile::exists(resource)) << resource.toStdString();
        const QTableWidgetItem* icon = table->item(row, 0);
        ASSERT_NE(icon, nullptr) << row;
        // The first column carries the picture alone; the code and the description have columns of
        // their own.
        EXPECT_TRUE(icon->text().isEmpty());
        EXPECT_FALSE(icon->icon().pixmap(QSize(32, 32)).isNull()) << code.toStdString();
        EXPECT_EQ(icon->textAlignment(), int(Qt::AlignCenter));
        EXPECT_EQ(table->item(row, 1)->textAlignment(), int(Qt::AlignCenter));
    }
}

TEST(CheatSheetWindow, CloseHidesAndReopeningKeepsTheTab)
{
    QWidget owner;
    // Allocated on the heap because the owner, as its parent, deletes it at the end of the test.
    auto* window = new CheatSheetWindow(&owner);
    window->show();
    // The window must really be on screen before it is sent a mouse click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(window->isModal());
    auto* tabs = child<QTabWidget>(*window, "tabCategory");
    // The last tab, not the initial one at index 0, so that a window that reset itself on
    // reopening would be noticed.
    tabs->setCurrentIndex(2);

    QTest::mouseClick(child<QPushButton>(*window, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Still a child of its owner after closing: the same object is shown again below, which is
    // also why the tabs pointer can be used afterwards.
    EXPECT_EQ(owner.findChildren<CheatSheetWindow*>().size(), 1);

    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 2);
}

struct ManualCase
{
    // Becomes part of the generated test's name, so it has to be unique among the cases and made
    // of letters and digits.
    const char* name;
    QStringList present; // manual files beside the program
    QString opens;       // the suffix of the local file opened; empty: online
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ManualCase.
// Without it, failure messages would show the struct as raw bytes.
void PrintTo(const ManualCase& c, std::ostream* out)
{
    *out << c.name;
}

class CheatSheetManual : public ::testing::TestWithParam<ManualCase>
{
};

TEST_P(CheatSheetManual, ButtonOpensLocalThenOnline)
{
    const ManualCase& c = GetParam();
    // Set up before the click, so that the address the button opens ends up in the catcher's list.
    ManualCatcher catcher(c.present);
    CheatSheetWindow window;
    QTest::mouseClick(child<QPushButton>(window, "btnManual"), Qt::LeftButton);

    // Exactly one address per click, and fatal because first() needs a list that is not empty.
    ASSERT_EQ(catcher.opened.size(), 1);
    const QUrl url = catcher.opened.first();
    // For the online manual only the scheme and a part of the path are compared, which leaves the
    // host open.
    if (c.opens.isEmpty()) {
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_TRUE(url.path().contains(QStringLiteral("/orvexdisplay/")))
            << url.toString().toStdString();
        // No fragment, so the manual opens at its beginning and not at a section.
        EXPECT_TRUE(url.fragment().isEmpty());
    } else {
        EXPECT_EQ(url, QUrl::fromLocalFile(ManualCatcher::localPath(c.opens)));
    }
}

// Each case with local files drops the format preferred in the one before: PDF wins over HTML and
// CHM, HTML wins over CHM, and CHM is taken when alone. With no file at all the button goes
// online.
INSTANTIATE_TEST_SUITE_P(Files, CheatSheetManual,
                         ::testing::Values(ManualCase{"None", {}, {}},
                                           ManualCase{
                                               "PdfFirst", {".pdf", ".html", ".chm"}, ".pdf"},
                                           ManualCase{"HtmlBeforeChm", {".html", ".chm"}, ".html"},
                                           ManualCase{"ChmAlone", {".chm"}, ".chm"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
