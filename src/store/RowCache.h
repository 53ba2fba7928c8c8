#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace store {

// The rows a keyset recordset has read lately, by the text of their key. It holds at most a
// fixed number of rows: when it is full it starts afresh, which keeps memory bounded however the
// rows are visited and costs one read of a block when a row is wanted again.
class RowCache
{
public:
    using Row = QVector<QVariant>;

    explicit RowCache(int capacity = 1024) : m_capacity(capacity) {}

    const Row* find(const QString& key) const;
    void insert(const QString& key, Row row);
    void remove(const QString& key);
    void clear() { m_rows.clear(); }
    // Starts afresh when `count` more rows would not fit, so that they all stay once inserted.
    void makeRoom(int count);
    int size() const { return int(m_rows.size()); }
    bool isFull() const { return m_rows.size() >= m_capacity; }

private:
    int m_capacity;
    QHash<QString, Row> m_rows;
};

} // namespace store
