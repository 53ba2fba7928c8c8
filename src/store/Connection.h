#pragma once

#include "base/Error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

class Statement;

// The kind of failure an SQLite result code stands for: busy or locked → Busy; a full disk, an
// I/O error or a file that cannot be opened or written → Io; a broken constraint → Conflict.
base::Error::Kind errorKindFor(int engineCode);

// An open SQLCipher database file, keyed with the database password.
class Connection
{
public:
    enum class Mode { OpenExisting, CreateIfMissing };

    // Opens the file and proves the key with a read; a missing file, a wrong password or a file
    // that is not a database throws StoreError with a message naming the file.
    Connection(const QString& path, const QString& password, Mode mode = Mode::OpenExisting);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    void execute(const QString& sql);
    // Runs one statement with bound values; returns the number of rows changed.
    int execute(const QString& sql, const QVector<QVariant>& values);
    QVariant scalar(const QString& sql, const QVector<QVariant>& values = {});
    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);

    // A prepared statement kept for the life of the connection, reset and unbound.
    Statement& cached(const QString& sql);

    // Throws StoreError for the connection's last engine error (or the given result code).
    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void fail(const QString& what, int engineCode) const;

private:
    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, Statement*> m_cache;
};

// RAII over one prepared statement.
class Statement
{
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value); // 1-based
    void bindAll(const QVector<QVariant>& values);
    bool step(); // true while a row is available
    void reset();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant column(int column) const;

private:
    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
};

// Commits on commit(), rolls back when left without it. Nested guards join the outer one.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_owner = false;
    bool m_done = false;
};

} // namespace store
