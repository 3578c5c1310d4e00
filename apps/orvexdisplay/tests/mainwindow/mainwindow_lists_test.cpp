// Snapshots handed to the window as the data engine publishes them: the alert
// indicators, the drop statistics, and the one track selection that the list
// and the map share, with the list sorted by the user.
#include "windowkit.h"

#include "geotrackdisplay.h"
#include "geowidget.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// Runs real windows on hand-made snapshots and reads the outcome back from the widgets. The probe
// posts a snapshot to the window's mailbox and then does the pull and both list refreshes itself,
// so a check right after publish needs no waiting. Two numbers tell a track apart: the list shows
// its id in four digits, while the map's selection holds its serial, which is the id plus 100.
// Most tests reset the settings before they build the window, so that a layout stored by an
// earlier test cannot reach them.
class MainWindowProbe
{
public:
    explicit MainWindowProbe(MainWindow& window) : m_window(window) {}
    void publish(QSharedPointer<const Snapshot> snapshot)
    {
        // The order counts: the pull takes what was just posted, and the two list updates then
        // show what the pull brought.
        m_window.snapshotMailbox->post(std::move(snapshot));
        m_window.pullSnapshots();
        m_window.updateTrackList();
        m_window.updateAlertList();
    }
    GeoTrackDisplay& trackLayer() { return *m_window.trackDisplay; }

private:
    MainWindow& m_window;
};

using namespace windowkit;

namespace {
QSharedPointer<const Snapshot> snapshotOf(const QList<int>& ids, bool msaw = false)
{
    auto s = QSharedPointer<Snapshot>::create();
    for (int id : ids) {
        SnapshotTrack t;
        t.id = id;
        // Differs from the id on purpose: track 6 has serial 106, so a mix-up of list number and
        // map selection fails a check.
        t.serial = quint64(100 + id);
        t.icaoAddressText = QStringLiteral("------");
        // Sorts like the ids only while they have one digit; as text, CS10 comes before CS5.
        t.callsign = QStringLiteral("CS%1").arg(id);
        t.mode3AText = QStringLiteral("----");
        s->tracks << t;
    }
    s->msawActive = msaw;
    return s;
}

QString selectedNumber(const QWidget& window)
{
    // Asks for column 0 of the selected rows, so the text read is the track number whatever the
    // sort order. An empty result means no selection.
    const QModelIndexList rows =
        child<QTableView>(window, "tblTrackList")->selectionModel()->selectedRows(0);
    return rows.isEmpty() ? QString() : rows.first().data().toString();
}
} // namespace

TEST(MainWindowLists, OneSelectionForListAndMapAlsoWhenSorted)
{
    freshSettings();
    MainWindow window;
    window.show();
    window.init();
    MainWindowProbe probe(window);
    auto* table = child<QTableView>(window, "tblTrackList");
    probe.publish(snapshotOf({5, 6, 7, 8}));
    table->sortByColumn(3, Qt::DescendingOrder); // CS8 first
    ASSERT_EQ(table->model()->index(0, 0).data().toString(), QLatin1String("0008"));

    // The steps build on each other: each starts from the selection that the one before it left.
    // Their order is therefore part of the test.
    const struct
    {
        const char* step;
        std::function<void()> act;
        const char* listSelection;
        quint64 mapSelection;
    } steps[] = {
        {"map selects track 6",
         [&] {
             // Does both halves of a map selection: the layer marks serial 106, then the slot
             // brings the list to the same track.
             probe.trackLayer().setSelected(106);
             QMetaObject::invokeMethod(&window, "selectTrackInList", Q_ARG(qulonglong, 106));
         },
         "0006", 106},
        {"list selects track 7", [&] { table->selectRow(table->model()->index(1, 0).row()); },
         "0007", 107},
        {"map click on a track not listed yet",
         [&] { QMetaObject::invokeMethod(&window, "selectTrackInList", Q_ARG(qulonglong, 999)); },
         "0007", 107},
        {"the selected track leaves",
         [&] {
             // Track 7 is the selected one. Its row goes, and the selection must end on both sides
             // instead of passing to the row that moves up.
             probe.publish(snapshotOf({5, 6, 8}));
         },
         "", 0},
        {"list selects track 5",
         [&] {
             // Searches by number because the sorted row is not the arrival position: with CS8,
             // CS6 and CS5 left, track 5 sits in row 2.
             for (int row = 0; row < table->model()->rowCount(); ++row)
                 if (table->model()->index(row, 0).data().toString() == QLatin1String("0005"))
                     table->selectRow(row);
         },
         "0005", 105},
        {"map clears the selection",
         [&] { QMetaObject::invokeMethod(&window, "selectTrackInList", Q_ARG(qulonglong, 0)); }, "",
         0},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(selectedNumber(window), QLatin1String(step.listSelection)) << step.step;
        EXPECT_EQ(probe.trackLayer().selectedTrackId(), step.mapSelection) << step.step;
    }
    EXPECT_EQ(child<QDockWidget>(window, "dwTrackList")->windowTitle(),
              QLatin1String("Track List - 3"));
}

TEST(MainWindowLists, PullFollowsTheAlertFunctionsAndReportsDropsAtOnce)
{
    freshSettings();
    MainWindow window;
    // Attached before init, so a report sent during start-up would also be counted and break the
    // count of one below.
    QSignalSpy drops(&window, &MainWindow::dropStats);
    window.init();
    MainWindowProbe probe(window);
    const auto style = [&](const char* label) {
        return child<QLabel>(window, label)->styleSheet();
    };
    probe.publish(snapshotOf({1}, true));
    EXPECT_EQ(style("lblAlertMsaw"), QLatin1String("color: white; background-color: green"));
    EXPECT_EQ(style("lblAlertApw"), QLatin1String("color: white; background-color: gray"));
    ASSERT_EQ(drops.count(), 1); // the first pull reports at once
    const auto first = drops.first().first().value<DropStats>();
    // The first snapshot seen has no predecessor to compare with, so nothing counts as missed.
    EXPECT_EQ(first.snapshotsTotal, 0);
    EXPECT_FALSE(first.videoDelayValid);
    probe.publish(snapshotOf({1}, false));
    EXPECT_EQ(style("lblAlertMsaw"), QLatin1String("color: white; background-color: gray"));
    EXPECT_EQ(drops.count(), 1); // the next only after 10 s
}

namespace {
// Measures what a row's content needs, on a view of its own over the same model.
class RowMeasure : public QTableView
{
public:
    using QTableView::sizeHintForRow;
};
} // namespace

TEST(MainWindowLists, EveryRowIsTallEnoughForItsContent)
{
    // The style's font, and one taller than the style's row height.
    for (const int pixelSize : {0, 40}) {
        SCOPED_TRACE(pixelSize);
        freshSettings();
        MainWindow window;
        window.show();
        window.init();
        MainWindowProbe probe(window);
        auto* table = child<QTableView>(window, "tblTrackList");
        // Zero keeps the style's own font. The larger font is set before the first row exists, so
        // every row arrives under it.
        if (pixelSize > 0) {
            QFont font = table->font();
            font.setPixelSize(pixelSize);
            table->setFont(font);
        }
        // Tracks arrive a few at a time, as a replay brings them: each refresh
        // has new rows.
        QList<int> ids;
        // Publishes at ids 1, 4, 7 and 10; with the last call after the loop the list grows
        // through 1, 4, 7, 10 and 12 rows.
        for (int id = 1; id <= 12; ++id) {
            ids << id;
            if (id % 3 == 1)
                probe.publish(snapshotOf(ids));
        }
        probe.publish(snapshotOf(ids));
        ASSERT_EQ(table->model()->rowCount(), 12);

        // A separate view, so resizing its columns leaves the table under test as it was.
        RowMeasure measure;
        measure.setFont(table->font());
        measure.setModel(table->model());
        measure.resize(table->size());
        measure.resizeColumnsToContents();
        // Row 0 sets the height that all others must equal; being tall enough is checked for each
        // row apart from that.
        const int shared = table->rowHeight(0);
        for (int row = 0; row < 12; ++row) {
            const QString number = table->model()->index(row, 0).data().toString();
            EXPECT_GE(table->rowHeight(row), measure.sizeHintForRow(row)) << number.toStdString();
            EXPECT_EQ(table->rowHeight(row), shared) << number.toStdString();
        }
    }
}

TEST(MainWindowLists, SortMarkerOnlyOnceTheUserSorted)
{
    freshSettings();
    MainWindow window;
    window.show();
    window.init();
    MainWindowProbe probe(window);
    // Neither ascending nor descending, so 0008 in the first row shows that nothing has been
    // sorted yet.
    probe.publish(snapshotOf({8, 5, 7}));
    for (const char* name : {"tblTrackList", "tblAlertList"}) {
        const QHeaderView* header = child<QTableView>(window, name)->horizontalHeader();
        EXPECT_EQ(header->sortIndicatorSection(), -1) << name; // rows in arrival order
    }
    auto* table = child<QTableView>(window, "tblTrackList");
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), QLatin1String("0008"));
    table->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), QLatin1String("0005"));
}

// Keys as a user types them: "+" and "=" zoom in, from the keypad too; the
// arrows move the map while it has the keyboard, and the selection while the
// track list has it.
TEST(MainWindowLists, KeysReachTheMapOrTheListThatHasTheKeyboard)
{
    freshSettings();
    MainWindow window;
    window.show();
    window.init();
    // Keyboard focus takes hold only in an active window, so the keys wait until this one is
    // exposed and active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    MainWindowProbe probe(window);
    probe.publish(snapshotOf({5, 6, 7}));
    auto* canvas = child<GeoWidget>(window, "geoWidget");
    auto* table = child<QTableView>(window, "tblTrackList");

    const struct
    {
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool in;
    } zooms[] = {
        {"=", Qt::Key_Equal, Qt::NoModifier, true},
        {"+", Qt::Key_Plus, Qt::NoModifier, true},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, true},
        {"-", Qt::Key_Minus, Qt::NoModifier, false},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, false},
    };
    // Zooming must work with either widget focused, unlike the arrow keys further down.
    for (QWidget* focus : {static_cast<QWidget*>(canvas), static_cast<QWidget*>(table)}) {
        focus->setFocus();
        for (const auto& z : zooms) {
            // Read anew for each key, so every press is compared with the state just before it.
            // Only the direction is checked, not the step.
            const double before = canvas->zoom();
            QTest::keyClick(focus, z.key, z.modifiers);
            // Map units per pixel: zooming in makes them fewer.
            EXPECT_EQ(z.in ? canvas->zoom() < before : canvas->zoom() > before, true)
                << z.typed << " in " << focus->objectName().toStdString();
        }
    }

    canvas->setFocus();
    const QTransform start = canvas->fullTransform();
    QTest::keyClick(canvas, Qt::Key_Left);
    EXPECT_NE(canvas->fullTransform(), start) << "the map moves";

    table->setFocus();
    table->selectRow(0);
    // Taken after the map's own move, as the reference that must hold through both Down and Up in
    // the list.
    const QTransform moved = canvas->fullTransform();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(canvas->fullTransform(), moved) << "the map stays";
    EXPECT_EQ(table->currentIndex().row(), 1) << "the selection moves";
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(canvas->fullTransform(), moved);
}
