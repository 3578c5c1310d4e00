/*
 * Presents the document as a two-level tree: groups at the top, and below each its elements in one
 * run, kind after kind. The document signals a change after making it, while Qt's models must
 * announce it before and after; so the model keeps its own element counts and updates them between
 * the begin and end calls. Rows are answered from these counts, texts from the document. While the
 * two differ, m_pending lets data() translate a shown row into the document's row. The index ids
 * hold row numbers and the kind, not pointers.
 */
#include "maptreemodel.h"

#include <QHash>

// The map symbols live in the map engine's static library; their resource
// tree is registered by hand (outside any namespace, as the macro needs).
static void initMapSymbols()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(mapsymbols);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

int totalCount(const MapGroup& group)
{
    return MapTreeModel::kindOffset(group, kMapElementKindCount);
}

// Numbers count from 1 within the kind, so the first polygon is "Polygon 1" however many polylines
// stand before it. Each kind has its own literal because the translation tools collect only
// literal tr() texts.
QString unnamedElement(MapElementKind kind, int row)
{
    switch (kind) {
    case MapElementKind::Polyline:
        return MapTreeModel::tr("Polyline %1").arg(row + 1);
    case MapElementKind::Polygon:
        return MapTreeModel::tr("Polygon %1").arg(row + 1);
    case MapElementKind::Symbol:
        return MapTreeModel::tr("Symbol %1").arg(row + 1);
    case MapElementKind::Label:
        return MapTreeModel::tr("Label %1").arg(row + 1);
    case MapElementKind::Image:
        return MapTreeModel::tr("Image %1").arg(row + 1);
    }
    return {};
}

// The row must exist, as at() does not tolerate a bad one; data() checks it before the call.
QString elementName(const MapGroup& group, MapElementKind kind, int row)
{
    switch (kind) {
    case MapElementKind::Polyline:
        return group.polylines.at(row).name;
    case MapElementKind::Polygon:
        return group.polygons.at(row).name;
    case MapElementKind::Symbol:
        return group.symbols.at(row).name;
    case MapElementKind::Label:
        return group.labels.at(row).name;
    case MapElementKind::Image:
        return group.images.at(row).name;
    }
    return {};
}

// Indexed by the kind's number, so the order must follow MapElementKind. The "map-" prefix sends
// iconFor() to the map symbols.
const char* const kKindIcons[kMapElementKindCount] = {"vector-pen", "bounding-box", "map-default",
                                                      "type", "image"};

} // namespace

MapTreeModel::MapTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// Adds up the first n kinds: with 2 polylines, 1 polygon and 3 symbols, n = 2 gives 3, the child
// row of the first symbol, and n = kMapElementKindCount gives the total of 6.
int MapTreeModel::kindOffset(const MapGroup& group, int n)
{
    int sum = 0;
    for (int kind = 0; kind < n && kind < kMapElementKindCount; ++kind)
        sum += group.elementCount(kind);
    return sum;
}

QIcon MapTreeModel::iconFor(const QString& name)
{
    // Views ask for icons whenever they paint, so each name is looked up once and then kept for
    // the life of the program.
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QString path;
    if (name.startsWith(QLatin1String("map-"))) {
        // The resource tree has to be registered before an icon is built from a path inside it.
        initMapSymbols();
        path = QStringLiteral(":/resource/local/%1.svg").arg(name);
    } else {
        path = QStringLiteral(":/resource/icons/bootstrap/%1.svg").arg(name);
    }
    const QIcon icon(path);
    cache.insert(name, icon);
    return icon;
}

void MapTreeModel::setDocument(MapDocument* document)
{
    beginResetModel();
    // The lambdas below are connected with `this` as context, so this one call removes them all.
    // Without it, setting the same document twice would handle each signal twice.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        connect(m_document, &MapDocument::mapReset, this, [this] {
            beginResetModel();
            takeCounts();
            endResetModel();
        });
        connect(m_document, &MapDocument::groupInserted, this, [this](int row) {
            // The row may equal the model's count (append), but it must exist in the document,
            // from which its element counts are read.
            if (row < 0 || row > m_counts.size() || row >= m_document->groupCount())
                return;
            // Receivers of the signal from beginInsertRows() may call data() while the old rows
            // are still shown but the document already has the new group, so m_pending must be set
            // before it. It is cleared once the counts agree again, and before endInsertRows()
            // prompts new questions.
            m_pending = {Pending::Insert, true, row, 0, row};
            beginInsertRows({}, row, row);
            Counts counts{};
            for (int kind = 0; kind < kMapElementKindCount; ++kind)
                counts[kind] = m_document->group(row).elementCount(kind);
            m_counts.insert(row, counts);
            m_pending = {};
            endInsertRows();
        });
        connect(m_document, &MapDocument::groupRemoved, this, [this](int row) {
            if (row < 0 || row >= m_counts.size())
                return;
            // The document has already lost this group, so until m_counts follows, its shown row
            // has no data.
            m_pending = {Pending::Remove, true, row, 0, row};
            beginRemoveRows({}, row, row);
            m_counts.removeAt(row);
            m_pending = {};
            endRemoveRows();
        });
        connect(m_document, &MapDocument::groupModified, this, [this](int row) {
            if (row < 0 || row >= m_counts.size())
                return;
            const QModelIndex index = groupIndex(row);
            emit dataChanged(index, index);
        });
        connect(m_document, &MapDocument::elementInserted, this,
                [this](int groupRow, MapElementKind kind, int row) {
                    elementChange(groupRow, kind, row, true);
                });
        connect(m_document, &MapDocument::elementRemoved, this,
                [this](int groupRow, MapElementKind kind, int row) {
                    elementChange(groupRow, kind, row, false);
                });
        connect(m_document, &MapDocument::elementModified, this,
                [this](int groupRow, MapElementKind kind, int row) {
                    if (groupRow < 0 || groupRow >= m_counts.size() || int(kind) < 0 ||
                        int(kind) >= kMapElementKindCount || row < 0 ||
                        row >= m_counts.at(groupRow)[int(kind)])
                        return;
                    const QModelIndex index = elementIndex(groupRow, kind, row);
                    emit dataChanged(index, index);
                });
    }
    takeCounts();
    endResetModel();
}

void MapTreeModel::takeCounts()
{
    m_counts.clear();
    if (!m_document)
        return;
    for (const MapGroup& group : m_document->mapData().groups) {
        Counts counts{};
        for (int kind = 0; kind < kMapElementKindCount; ++kind)
            counts[kind] = group.elementCount(kind);
        m_counts.append(counts);
    }
}

void MapTreeModel::elementChange(int groupRow, MapElementKind kind, int row, bool inserted)
{
    if (groupRow < 0 || groupRow >= m_counts.size() || int(kind) < 0 ||
        int(kind) >= kMapElementKindCount)
        return;
    int& count = m_counts[groupRow][int(kind)];
    // An insertion may name the place after the last element, where row equals count; a removal
    // must name an existing one.
    if (row < 0 || row > count || (!inserted && row == count))
        return;
    const int child = childRow(groupRow, kind, row);
    m_pending = {inserted ? Pending::Insert : Pending::Remove, false, groupRow, int(kind), row};
    if (inserted) {
        beginInsertRows(groupIndex(groupRow), child, child);
        ++count;
        m_pending = {};
        endInsertRows();
    } else {
        beginRemoveRows(groupIndex(groupRow), child, child);
        --count;
        m_pending = {};
        endRemoveRows();
    }
}

// With an insertion at 1 pending, the shown rows 0, 1, 2 are the document's 0, 2, 3. With a
// removal at 1 they are 0, -1, 1, where -1 marks the row that is gone and makes data() return
// nothing.
int MapTreeModel::documentGroupRow(int shown) const
{
    if (m_pending.type == Pending::None || !m_pending.group || shown < m_pending.row)
        return shown;
    if (m_pending.type == Pending::Insert)
        return shown + 1;
    return shown == m_pending.row ? -1 : shown - 1;
}

// The same shift as for groups, but only within the group and kind that change. The shown group
// row can be compared directly, because a pending element change leaves the group rows as they
// are.
int MapTreeModel::documentElementRow(int groupRow, MapElementKind kind, int shown) const
{
    if (m_pending.type == Pending::None || m_pending.group || groupRow != m_pending.groupRow ||
        int(kind) != m_pending.kind || shown < m_pending.row)
        return shown;
    if (m_pending.type == Pending::Insert)
        return shown + 1;
    return shown == m_pending.row ? -1 : shown - 1;
}

// Like kindOffset(), but taken from the model's own counts, which match what the views have been
// told; the document may be one change ahead.
int MapTreeModel::shownOffset(int groupRow, int n) const
{
    int sum = 0;
    for (int kind = 0; kind < n && kind < kMapElementKindCount; ++kind)
        sum += m_counts.at(groupRow)[kind];
    return sum;
}

int MapTreeModel::childRow(int groupRow, MapElementKind kind, int row) const
{
    if (groupRow < 0 || groupRow >= m_counts.size())
        return row;
    return row + shownOffset(groupRow, int(kind));
}

QModelIndex MapTreeModel::groupIndex(int groupRow) const
{
    return createIndex(groupRow, 0, quintptr(groupId(groupRow)));
}

QModelIndex MapTreeModel::elementIndex(int groupRow, MapElementKind kind, int row) const
{
    return createIndex(childRow(groupRow, kind, row), 0, quintptr(elementId(groupRow, kind, row)));
}

QModelIndex MapTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_document || row < 0 || column != 0)
        return {};
    if (!parent.isValid())
        return row < m_counts.size() ? groupIndex(row) : QModelIndex();
    const quint64 id = parent.internalId();
    if (!isGroupId(id))
        return {};
    const int groupRow = groupRowOfId(id);
    if (groupRow >= m_counts.size())
        return {};
    // With counts 2, 1, 3 and row 4, the offset grows to 2 and then 3; now 3 + 3 > 4, so this is
    // symbol 4 - 3 = 1. An empty kind is passed over, and a row past the last element ends in an
    // invalid index.
    int offset = 0;
    for (int kind = 0; kind < kMapElementKindCount; ++kind) {
        const int count = m_counts.at(groupRow)[kind];
        if (offset + count > row)
            return createIndex(row, 0,
                               quintptr(elementId(groupRow, MapElementKind(kind), row - offset)));
        offset += count;
    }
    return {};
}

QModelIndex MapTreeModel::parent(const QModelIndex& child) const
{
    // Groups sit at the top level and so have no parent; for an element, the id alone tells its
    // group.
    if (!m_document || !child.isValid() || isGroupId(child.internalId()))
        return {};
    return groupIndex(groupRowOfId(child.internalId()));
}

int MapTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!m_document)
        return 0;
    if (!parent.isValid())
        return int(m_counts.size());
    // Elements are leaves, and only column 0 carries children, as is the custom in Qt's models.
    if (parent.column() != 0 || !isGroupId(parent.internalId()))
        return 0;
    const int groupRow = groupRowOfId(parent.internalId());
    if (groupRow >= m_counts.size())
        return 0;
    return shownOffset(groupRow, kMapElementKindCount);
}

int MapTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant MapTreeModel::data(const QModelIndex& index, int role) const
{
    if (!m_document || !index.isValid() || index.column() != 0 ||
        (role != Qt::DisplayRole && role != Qt::DecorationRole))
        return {};
    const quint64 id = index.internalId();
    const int shownGroup = groupRowOfId(id);
    const int groupRow = documentGroupRow(shownGroup);
    if (groupRow < 0 || groupRow >= m_document->groupCount())
        return {};
    const MapGroup& group = m_document->group(groupRow);
    if (isGroupId(id)) {
        if (role == Qt::DecorationRole)
            return iconFor(QStringLiteral("layers"));
        // Numbered by the shown row, not the document's, so the text fits the position on screen
        // during a pending change. Unnamed elements below are treated alike.
        QString text = group.name.isEmpty() ? tr("Group %1").arg(shownGroup + 1) : group.name;
        if (!group.styleClass.isEmpty())
            text += QStringLiteral(" (%1)").arg(group.styleClass);
        return QStringLiteral("%1 [%2]").arg(text).arg(totalCount(group));
    }
    const MapElementKind kind = kindOfId(id);
    // The kind indexes kKindIcons next, so a number past the table is turned away first.
    if (int(kind) >= kMapElementKindCount)
        return {};
    // The icon depends on the kind alone and is returned before the row is translated, so even a
    // row just being removed has one.
    if (role == Qt::DecorationRole)
        return iconFor(QLatin1String(kKindIcons[int(kind)]));
    const int shownRow = elementRowOfId(id);
    const int row = documentElementRow(shownGroup, kind, shownRow);
    if (row < 0 || row >= group.elementCount(int(kind)))
        return {};
    const QString name = elementName(group, kind, row);
    return name.isEmpty() ? unnamedElement(kind, shownRow) : name;
}

QVariant MapTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Map Structure");
    return {};
}
