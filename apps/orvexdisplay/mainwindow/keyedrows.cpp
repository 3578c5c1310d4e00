/*
 * Pairs each integer key with the item pointers of its model row, so a refresh writes through
 * stored pointers and a removal asks the first item where its row stands now. The model owns the
 * items, so the map must drop its pointers whenever rows go.
 */
#include "keyedrows.h"

#include <QStandardItemModel>

KeyedRows::KeyedRows(QStandardItemModel* model, int columns) : m_model(model), m_columns(columns) {}

void KeyedRows::reset(const QStringList& titles)
{
    m_rows.clear();
    m_model->clear();
    m_model->setHorizontalHeaderLabels(titles);
}

bool KeyedRows::upsert(int key, const Fill& fill)
{
    const auto found = m_rows.constFind(key);
    if (found != m_rows.cend()) {
        fill(*found, false);
        return false;
    }
    Items items;
    items.reserve(m_columns);
    for (int column = 0; column < m_columns; ++column)
        items << new QStandardItem;
    fill(items, true);
    m_model->appendRow(items);
    m_rows.insert(key, items);
    return true;
}

void KeyedRows::removeAbsent(const QSet<int>& present,
                             const std::function<void(int row)>& beforeRemove)
{
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // Asked afresh for each key: an earlier removal in this loop or a user's sort may have
        // moved the row.
        const int row = it->first()->row();
        if (beforeRemove)
            beforeRemove(row);
        m_model->removeRow(row);
        it = m_rows.erase(it);
    }
}

int KeyedRows::rowOf(int key) const
{
    const auto found = m_rows.constFind(key);
    return found == m_rows.cend() ? -1 : found->first()->row();
}
