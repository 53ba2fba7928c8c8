#pragma once

#include "RowCache.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {

class Connection;

// A keyset recordset over one table: opening it reads only each record's key, in the query's
// order, and a record's fields are read from the file when they are first wanted (a block of
// neighbouring records at a time while reading stays in one region, a record alone when it jumps
// far) and kept in a bounded cache. The current record is addressed by
// 1-based absolute position. A table without a key column (paper) holds one configuration record;
// its records are read whole.
//
// Every write names its record by its key (never by where it once was in the file) inside a
// transaction, checks that exactly one record changed and otherwise undoes it and throws
// StoreError of kind Conflict. Before each write the recordset asks the connection whether
// another connection has changed the file since the recordset last read it; if so it writes
// nothing, reads the query afresh and throws StoreError{Conflict,
// "题库已被其他程序修改，已重新读取。"}.
//
// Optimistic locking: an assigned field stays pending on the current record until update() or
// until the current record moves to another record, which writes it implicitly. Assigning the
// value a field already holds leaves nothing pending, so loops that assign and move on write only
// the records that change. A write that fails for any reason (locked file, conflict, full disk)
// leaves nothing pending: the record is read again, value() returns what is stored and the next
// move writes nothing. A write that fails inside a transaction the caller holds drops the pending
// change and the cached rows; the caller that then rolls back reads the query again (requery()).
class Recordset
{
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs the query, a SELECT over one table, and stands on the first record. A query that
    // fails throws StoreError and leaves the recordset closed.
    void open(Connection& connection, const QString& sql);
    void close(); // a pending change is discarded, as when the connection closes
    bool isOpen() const { return m_connection != nullptr; }

    int recordCount() const { return int(m_keys.size()); }
    int absolutePosition() const; // 1-based; 0 when there is no current record
    void setAbsolutePosition(int position);
    void moveFirst();
    void moveNext();
    void moveLast();
    bool eof() const { return m_pos >= int(m_keys.size()); }
    bool bof() const { return m_pos < 0 || m_keys.isEmpty(); }

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int ordinal) const { return m_columns.value(ordinal); }
    int ordinalOf(const QString& name) const; // -1 when the column does not exist
    // The column that names a record in writes; empty for a table without one.
    const QString& keyColumn() const { return m_keyColumn; }
    // The key of every record in the query's order (held in memory: reading them costs nothing);
    // empty for a table without a key column.
    const QVector<QVariant>& keys() const
    {
        static const QVector<QVariant> none;
        return m_keyOrdinal >= 0 ? m_keys : none;
    }

    QVariant value(const QString& name) const;
    QVariant value(int ordinal) const;
    // The field as text; NULL reads as the empty text.
    QString text(const QString& name) const { return value(name).toString(); }
    QString text(int ordinal) const { return value(ordinal).toString(); }
    // A stored field of the record at a 1-based position, read without moving the current
    // record; pending changes are not included. Invalid (NULL) outside the records and columns,
    // and for a record another program has removed from the file since the last read.
    QVariant valueAt(int position, int ordinal) const;

    void setValue(const QString& name, const QVariant& value);
    void setValue(int ordinal, const QVariant& value);
    bool hasPendingChange() const { return !m_pending.isEmpty() || m_adding; }

    void addNew(); // a new record becomes current; stored by update()
    void update(); // writes the pending change of the current record
    // Removes the current record from the file at once. Until the next move there is no current
    // record; moveNext() then goes to the record that followed the deleted one. Positions are
    // counted afresh at once: the following records move up by one.
    void deleteCurrent();
    // Gives one field of every record the value in one statement, writing only the records that
    // hold another; returns how many changed. Only for a query over a whole table (no condition).
    // A pending change is written first.
    int assignAll(int ordinal, const QVariant& value);
    void requery(); // runs the query again; a pending change is written first
    // Reads the records at positions first..last afresh from the file after statements on the
    // connection changed them directly (their keys included). Positions stay as they are, so the
    // caller keeps to changes that leave the query's order alone. A pending change is written
    // first.
    void resync(int first, int last);
    // Another connection has changed the file since the recordset last read the query.
    bool isStale() const;
    const QString& table() const { return m_table; }

private:
    using Row = RowCache::Row;

    void load();
    void flush();
    void write();
    void moveTo(int index);
    void requireCurrent(const char* operation) const;
    const Row* rowAt(int index) const;
    void fetchBlockAround(int index) const;
    void readRows(const QVector<QVariant>& keys) const; // at most kBlock keys, into the cache
    void refuseIfStale();
    [[noreturn]] void refuseChangedCount(int changed);
    template <class Change> void guardedWrite(Change&& change);
    void dropUnwritten();
    QString keyText(int index) const;
    QString quotedColumns() const;

    Connection* m_connection = nullptr;
    QString m_sql;
    QString m_table;
    QString m_keyColumn;
    int m_keyOrdinal = -1;
    bool m_wholeTable = false;
    QStringList m_columns;
    QHash<QString, int> m_ordinals;
    // The key of each record in the query's order; for a table without a key, the whole records.
    QVector<QVariant> m_keys;
    QVector<Row> m_held;
    mutable RowCache m_cache;
    // The position read from the file last (-1: none since loading): a read near it reads its
    // block, one far from it the record alone.
    mutable int m_lastRead = -1;
    // What assignAll() left: every record holds `value` in the column but the ones written with
    // another value since, by key. The next assignAll() of the same value writes only those,
    // instead of reading the whole table for them; any reading afresh or undone transaction
    // forgets it.
    struct UniformColumn
    {
        int ordinal = -1;
        QVariant value;
        QHash<QString, QVariant> others;
        quint64 rollbacks = 0;
    };
    UniformColumn m_uniform;
    void noteWritten(const QVariant& key, int ordinal, const QVariant& value);
    mutable quint64 m_cacheRollbacks = 0; // the connection's rollbacks when the cache was valid
    qint64 m_dataVersion = 0;
    int m_pos = 0;
    QHash<int, QVariant> m_pending;
    bool m_adding = false;
    bool m_onDeleted = false; // the current record was deleted and no move has happened since
};

} // namespace store
