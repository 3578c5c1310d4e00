#pragma once

#include <QList>
#include <QMap>
#include <QSet>

#include <functional>

class QStandardItem;
class QStandardItemModel;

// The rows of a list model kept in step with a changing set of keyed objects
// (tracks, alerts): a row is made when its key first appears, refreshed in
// place while it lives and removed when the key is gone. Rows are found
// through their items, never by position, so the user may sort the model.
class KeyedRows
{
public:
    using Items = QList<QStandardItem*>;
    // Fills a row's items; `created` is true on the refresh that made them.
    using Fill = std::function<void(const Items& items, bool created)>;

    KeyedRows(QStandardItemModel* model, int columns);

    // Empties the model and the key map, and sets the column titles.
    void reset(const QStringList& titles);
    // Refreshes or appends the row of `key`; true when the row was new.
    bool upsert(int key, const Fill& fill);
    // Removes the rows of keys not in `present`, in ascending key order;
    // `beforeRemove` sees the model row of each first.
    void removeAbsent(const QSet<int>& present,
                      const std::function<void(int row)>& beforeRemove = {});

    // The model row of a key, -1 when it has none.
    int rowOf(int key) const;
    bool contains(int key) const { return m_rows.contains(key); }
    int count() const { return int(m_rows.size()); }

private:
    QStandardItemModel* m_model;
    int m_columns;
    QMap<int, Items> m_rows;
};
