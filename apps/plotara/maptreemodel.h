#pragma once

#include "mapdocument.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>

#include <array>

// The open map as a two-level tree: groups at the top, each group's elements
// below it in kind order. Names and texts are read from the document at each
// call. The document announces a change after it happened, while Qt's views
// and proxies must see the old shape between a begin and an end call, so the
// model keeps the list lengths it has announced (five numbers per group),
// moves them on between the two calls, and meanwhile reads the document's
// rows past the change shifted back by one.
//
// The internal id of an index: bit 0 set for an element, bits 1..3 the kind,
// bits 4..31 the group row, bits 32..63 the row within the kind's list.
class MapTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit MapTreeModel(QObject* parent = nullptr);

    // Attaches a document (null detaches) and follows its signals.
    void setDocument(MapDocument* document);

    QModelIndex groupIndex(int groupRow) const;
    // No range check: the caller passes an existing element.
    QModelIndex elementIndex(int groupRow, MapElementKind kind, int row) const;
    static bool isGroupIndex(const QModelIndex& index) { return isGroupId(index.internalId()); }
    static int groupRowOf(const QModelIndex& index) { return groupRowOfId(index.internalId()); }
    static MapElementKind kindOf(const QModelIndex& index) { return kindOfId(index.internalId()); }
    static int elementRowOf(const QModelIndex& index) { return elementRowOfId(index.internalId()); }

    static quint64 groupId(int groupRow) { return quint64(quint32(groupRow)) << 4; }
    static quint64 elementId(int groupRow, MapElementKind kind, int row)
    {
        return groupId(groupRow) + (quint64(kind) << 1) + 1 + (quint64(quint32(row)) << 32);
    }
    static bool isGroupId(quint64 id) { return (id & 1) == 0; }
    static int groupRowOfId(quint64 id) { return int(quint32(id) >> 4); }
    static MapElementKind kindOfId(quint64 id) { return MapElementKind((id >> 1) & 7); }
    static int elementRowOfId(quint64 id) { return int(quint32(id >> 32)); }
    // The element counts of the group's first `n` kinds, summed.
    static int kindOffset(const MapGroup& group, int n);

    // The icon of a name, loaded once per process.
    static QIcon iconFor(const QString& name);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    using Counts = std::array<int, kMapElementKindCount>;

    int childRow(int groupRow, MapElementKind kind, int row) const;
    int shownOffset(int groupRow, int n) const;
    void takeCounts();
    void elementChange(int groupRow, MapElementKind kind, int row, bool inserted);

    // The change being announced, between its begin and end call.
    struct Pending
    {
        enum Type
        {
            None,
            Insert,
            Remove
        } type = None;
        bool group = false;
        int groupRow = -1;
        int kind = 0;
        int row = -1;
    };
    // The document's row of a shown row; -1 for a row that is already gone.
    int documentGroupRow(int shown) const;
    int documentElementRow(int groupRow, MapElementKind kind, int shown) const;

    MapDocument* m_document = nullptr;
    QList<Counts> m_counts; // the announced list lengths of each group
    Pending m_pending;
};
