/*
 * Checks that a tree model shows a map document faithfully: groups as top rows, their elements one
 * level below, ordered by kind and then by row within the kind. Edits go to the document, and the
 * tests look at the rows, texts, ids and signals the model gives in response. The model has to be
 * attached with setDocument before the edits it should announce. The last test runs a long random
 * sequence of edits under Qt's own model checker, with a filter proxy on top.
 */
#include "maptreemodel.h"
#include "plotarakit.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

namespace {

// Lines and areas get names by position, such as "line0" and "area0", while labels stay unnamed so
// that the model has to make up a text for them.
MapGroup groupOf(int polylines, int polygons, int labels)
{
    MapGroup g;
    for (int i = 0; i < polylines; ++i)
        g.polylines.append({QStringLiteral("line%1").arg(i), {at(1, 1)}});
    for (int i = 0; i < polygons; ++i)
        g.polygons.append({QStringLiteral("area%1").arg(i), {at(1, 1)}});
    for (int i = 0; i < labels; ++i)
        g.labels.append({QString(), QStringLiteral("c"), at(1, 1)});
    return g;
}

} // namespace

TEST(MapTreeModel, RowsIdsAndTexts)
{
    MapDocument document;
    MapTreeModel model;
    model.setDocument(&document);
    EXPECT_EQ(model.rowCount(), 0);

    MapGroup runways = groupOf(2, 0, 3);
    runways.name = "Runways";
    runways.styleClass = "rwy";
    document.insertGroupAt(0, runways);
    document.insertGroupAt(1, MapGroup());
    MapGroup symbols;
    symbols.symbols = {{}, {}, {}};
    document.insertGroupAt(2, symbols);

    EXPECT_EQ(model.rowCount(), 3);
    const QModelIndex g0 = model.index(0, 0);
    // Name, style class in parentheses, then the number of elements in brackets: 2 lines + 3
    // labels = 5.
    EXPECT_EQ(model.data(g0).toString(), "Runways (rwy) [5]");
    // An unnamed group is called by its row counted from 1, so row 1 gives "Group 2", and without
    // a style class the parentheses are left out.
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Group 2 [0]");
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 0);
    EXPECT_EQ(model.rowCount(g0), 5);

    // The two lines take child rows 0 and 1 and there are no polygons or symbols, so the first
    // label sits at child row 2 although its row among the labels is 0.
    const QModelIndex firstLabel = model.index(2, 0, g0);
    ASSERT_TRUE(firstLabel.isValid());
    EXPECT_EQ(MapTreeModel::kindOf(firstLabel), MapElementKind::Label);
    EXPECT_EQ(MapTreeModel::elementRowOf(firstLabel), 0);
    // Bits 1 to 3 of an element's id hold its kind.
    EXPECT_EQ((firstLabel.internalId() >> 1) & 7, 3u);
    EXPECT_EQ(model.data(firstLabel).toString(), "Label 1");
    // The five children have rows 0 to 4 and there is only column 0; anything outside gives an
    // invalid index.
    EXPECT_FALSE(model.index(5, 0, g0).isValid());
    EXPECT_FALSE(model.index(0, 1, g0).isValid());
    EXPECT_EQ(model.parent(firstLabel), g0);
    // Elements are leaves, so asking for a child of one gives an invalid index.
    EXPECT_FALSE(model.index(0, 0, firstLabel).isValid());
    EXPECT_EQ(model.data(model.index(1, 0, g0)).toString(), "line1");
    EXPECT_EQ(model.data(model.index(2, 0, model.index(2, 0))).toString(), "Symbol 3");
    // The way back from kind and row: two lines come first, so label 2 is child row 2 + 2 = 4.
    EXPECT_EQ(model.elementIndex(0, MapElementKind::Label, 2).row(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Map Structure");
    EXPECT_FALSE(model.data(g0, Qt::ToolTipRole).isValid());

    // Ids: a group's id is its row shifted by 4, an element's packs all three numbers.
    EXPECT_EQ(MapTreeModel::groupId(3), 48u);
    // Group 7 gives 112, kind 4 gives 8 and the element flag 1, so the low part is 121; the row
    // fills the upper 32 bits. Decoding reverses it: 121 >> 4 = 7 and (121 >> 1) & 7 = 4. The row
    // 70000 would not fit into 16 bits.
    const quint64 id = MapTreeModel::elementId(7, MapElementKind::Image, 70000);
    EXPECT_EQ(id, 7u * 16 + 4 * 2 + 1 + (70000ull << 32));
    EXPECT_FALSE(MapTreeModel::isGroupId(id));
    EXPECT_EQ(MapTreeModel::groupRowOfId(id), 7);
    EXPECT_EQ(MapTreeModel::kindOfId(id), MapElementKind::Image);
    EXPECT_EQ(MapTreeModel::elementRowOfId(id), 70000);
}

TEST(MapTreeModel, AnnouncesInsertedElementsAtTheirChildRow)
{
    MapDocument document;
    MapTreeModel model;
    model.setDocument(&document);
    // Four lines come before any polygon, so polygon 0 must be announced as child row 4, not as
    // row 0.
    document.insertGroupAt(0, groupOf(4, 0, 0));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    MapElementData polygon;
    polygon.kind = MapElementKind::Polygon;
    document.insertElementAt(0, MapElementKind::Polygon, 0, polygon);
    ASSERT_EQ(inserted.count(), 1);
    // The signal's arguments are the parent, the first and the last new row; a single insert has
    // first and last equal.
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), model.index(0, 0));
    EXPECT_EQ(inserted[0][1].toInt(), 4);
    EXPECT_EQ(inserted[0][2].toInt(), 4);
}

TEST(MapTreeModel, IconsAreCachedAndMapNamesComeFromTheMapSymbols)
{
    const QIcon layers = MapTreeModel::iconFor("layers");
    EXPECT_FALSE(layers.isNull());
    // Equal cache keys mean that both calls returned the same shared icon; one built anew would
    // have its own key.
    EXPECT_EQ(MapTreeModel::iconFor("layers").cacheKey(), layers.cacheKey());
    EXPECT_FALSE(MapTreeModel::iconFor("map-default").pixmap(16).isNull());
}

// Qt's model checker watches the model, and a filter proxy on it, through a
// long run of edits, undos, redos, resets and filter changes. Every item has a
// name: the stand-in names of unnamed items count rows, so they change when a
// row moves, which the checker would take for changed data.
TEST(MapTreeModel, PassesTheModelTesterThroughEditsUndosAndFiltering)
{
    MapDocument document;
    MapTreeModel model;
    model.setDocument(&document);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Keeps a group visible when one of its elements matches, even if the group's own name does
    // not.
    proxy.setRecursiveFilteringEnabled(true);
    // The checkers listen from here on, so they have to exist before the first edit. In fatal mode
    // the first broken rule ends the process, and no later step runs.
    QAbstractItemModelTester modelTester(&model,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);

    MapGroup first = groupOf(2, 1, 0);
    first.name = QStringLiteral("Shore");
    document.insertGroupAt(0, first);
    // A fixed seed repeats the same run every time, so a failure can be reproduced.
    QRandomGenerator random(7);
    // They range from showing everything ("") to showing nothing ("zzz"); the others match groups,
    // elements or both, so rows enter and leave the proxy as names change.
    const QStringList filters = {"", "line", "Shore", "e1", "zzz", "Group"};
    for (int step = 0; step < 600; ++step) {
        const int groups = document.groupCount();
        const auto kind = MapElementKind(random.bounded(kMapElementKindCount));
        // The bound of bounded is exclusive and must be above zero, hence the guard. With no
        // groups g is a placeholder that the cases below do not use.
        const int g = groups ? random.bounded(groups) : 0;
        switch (random.bounded(9)) {
        case 0: {
            MapGroup group = groupOf(random.bounded(3), 1, 0);
            group.name = QStringLiteral("Group e%1").arg(step);
            // The + 1 lets the new group also land behind the last one.
            document.addGroup(random.bounded(groups + 1), group);
            break;
        }
        case 1:
            // This step leaves the last group in place, so it cannot empty the tree on its own.
            if (groups > 1)
                document.removeGroup(g);
            break;
        case 2:
            if (groups)
                document.modifyGroup(g, QStringLiteral("Group e%1").arg(step), QString());
            break;
        case 3:
        case 4:
            // Two of the nine draws add an element and only one removes one, so the groups tend to
            // fill up.
            if (groups) {
                MapElementData e;
                e.kind = kind;
                const QString name = QStringLiteral("line e%1").arg(step);
                // Naming all five members covers whichever kind was drawn without a switch.
                e.polyline.name = e.polygon.name = e.symbol.name = e.label.name = e.image.name =
                    name;
                document.addElement(
                    g, kind, random.bounded(document.group(g).elementCount(int(kind)) + 1), e);
            }
            break;
        case 5:
            if (groups && document.group(g).elementCount(int(kind)))
                document.removeElement(g, kind,
                                       random.bounded(document.group(g).elementCount(int(kind))));
            break;
        case 6:
            if (document.undoStack()->canUndo())
                document.undoStack()->undo();
            break;
        case 7:
            if (document.undoStack()->canRedo())
                document.undoStack()->redo();
            break;
        default:
            proxy.setFilterFixedString(filters[random.bounded(filters.size())]);
        }
        // The tree always shows what the document holds.
        ASSERT_EQ(model.rowCount(), document.groupCount());
        // The offset behind the last kind is the number of all elements in the group, which must
        // equal its child rows.
        for (int row = 0; row < document.groupCount(); ++row)
            ASSERT_EQ(model.rowCount(model.index(row, 0)),
                      MapTreeModel::kindOffset(document.group(row), kMapElementKindCount));
    }
    // Also runs under both checkers, so the reset from a filled tree to an empty one is covered.
    document.clear();
    EXPECT_EQ(model.rowCount(), 0);
}
