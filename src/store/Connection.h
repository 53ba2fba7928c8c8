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
// I/O error or a file that cannot be opened or written → Io; a broken constraint → Conflict; a
// value too big for the engine → BadInput.
base::Error::Kind errorKindFor(int engineCode);

// A table or column name as SQL takes it: in double quotes, its own double quotes doubled.
QString quotedName(const QString& name);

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
    // Runs one statement with bound values; returns the number of rows it changed.
    int execute(const QString& sql, const QVector<QVariant>& values);
    QVariant scalar(const QString& sql, const QVector<QVariant>& values = {});
    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);

    // A prepared statement kept for the life of the connection, reset and unbound.
    Statement& cached(const QString& sql);

    // Throws StoreError for the connection's last engine error (or the given result code): a
    // Chinese message, the engine's text as the detail.
    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void fail(const QString& what, int engineCode) const;

    // Changes with every commit another connection (this program or another one) makes to the
    // file; the commits of this connection leave it alone. A reader that noted it can tell
    // whether what it read is still what the file holds.
    qint64 dataVersion();
    // The file at the path is no longer the one this connection opened: another program put a
    // new file in its place (a bank created afresh over it). What this connection writes from
    // then on would reach no one.
    bool fileReplaced() const;
    // How long a statement waits for another program's lock before it fails as busy.
    void setBusyTimeout(int milliseconds);

    // Counts the transactions rolled back on this connection (whole or to a savepoint), so that
    // a reader holding rows read inside one can tell they may no longer be stored.
    quint64 rollbacks() const { return m_rollbacks; }
    void noteRollback() { ++m_rollbacks; }

private:
    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, Statement*> m_cache;
    quint64 m_rollbacks = 0;
    QByteArray m_fileIdentity; // device and inode of the opened file, where the system has them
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
    // The column's bytes as the engine holds them (text as UTF-8), without a conversion; null
    // for NULL.
    QByteArray columnBytes(int column) const;

private:
    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
};

// Commits on commit(), rolls back when left without it. The outermost guard takes the write lock
// at once (BEGIN IMMEDIATE), so that what it reads before writing cannot change under it; a guard
// inside another is a savepoint of it: left without commit() it undoes only its own part.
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
    bool m_started = false;
};

} // namespace store
