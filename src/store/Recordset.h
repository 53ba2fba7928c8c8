#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {

class Connection;

// A static-cursor recordset over one table: the query's rows are held in memory with each row's
// rowid, and the current record is addressed by 1-based absolute position.
//
// Optimistic locking: an assigned field stays pending on the current record until update() or
// until the current record moves to another record, which writes it implicitly. Assigning the
// value a field already holds leaves nothing pending, so loops that assign and move on write only
// the records that change.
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

    int recordCount() const { return int(m_rows.size()); }
    int absolutePosition() const; // 1-based; 0 when there is no current record
    void setAbsolutePosition(int position);
    void moveFirst();
    void moveNext();
    void moveLast();
    bool eof() const { return m_pos >= int(m_rows.size()); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int ordinal) const { return m_columns.value(ordinal); }
    int ordinalOf(const QString& name) const; // -1 when the column does not exist

    QVariant value(const QString& name) const;
    QVariant value(int ordinal) const;
    // The field as text; NULL reads as the empty text.
    QString text(const QString& name) const { return value(name).toString(); }
    QString text(int ordinal) const { return value(ordinal).toString(); }
    // A stored field of the record at a 1-based position, read without moving the current
    // record; pending changes are not included. Invalid (NULL) outside the records and columns.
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
    void requery(); // runs the query again; a pending change is written first
    // Reads the records at positions first..last afresh from the file, each by its row identity,
    // after statements on the connection changed them directly. Their positions stay as they
    // are, so the caller keeps to changes that leave the query's order alone. A pending change is
    // written first.
    void resync(int first, int last);
    const QString& table() const { return m_table; }

private:
    void load();
    void flush();
    void moveTo(int index);
    void requireCurrent(const char* operation) const;

    Connection* m_connection = nullptr;
    QString m_sql;
    QString m_table;
    QStringList m_columns;
    QHash<QString, int> m_ordinals;
    QVector<qint64> m_rowids;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    QHash<int, QVariant> m_pending;
    bool m_adding = false;
    bool m_onDeleted = false; // the current record was deleted and no move has happened since
};

} // namespace store
