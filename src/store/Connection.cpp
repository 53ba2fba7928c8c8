/*
 * Opens and keys an SQLCipher database file and runs statements on it, turning every engine
 * failure into a StoreError through engineError. The constructor keys the file with a key derived
 * by FileKey when it can, or else with the password, and proves the key with one read. Only then
 * does it set the busy timeout and note the file's identity. Statements are prepared against the
 * connection, and cached ones live in its hash until the destructor, which finalizes them before
 * closing the handle. Transaction picks BEGIN IMMEDIATE or a savepoint from the engine's
 * autocommit state, and each rollback it makes is counted on the connection.
 */
#include "Connection.h"

#include "EngineError.h"
#include "FileKey.h"
#include "StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace store {

namespace {

// What tells one file from another put at the same path; empty where the system gives nothing.
QByteArray fileIdentity(const QString& path)
{
#ifdef Q_OS_UNIX
    // Zero-initialised, so the struct holds no stray values when stat fails.
    struct stat info
    {
    };
    // A path that no longer resolves yields "missing", which never equals a device:inode pair, so
    // a deleted file also reads as replaced.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArrayLiteral("missing");
    // For example, device 2049 and inode 131075 give "2049:131075".
    return QByteArray::number(qulonglong(info.st_dev)) + ':' +
           QByteArray::number(qulonglong(info.st_ino));
#else
    // Off Unix the identity is empty, so fileReplaced() is always false there.
    Q_UNUSED(path);
    return {};
#endif
}

} // namespace

base::Error::Kind errorKindFor(int engineCode)
{
    // For example, SQLITE_IOERR_READ (266) masks to SQLITE_IOERR (10) and maps to Io; corrupt or
    // not-a-database files fall to Internal.
    switch (engineCode & 0xff) { // the primary code of an extended one
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return base::Error::Kind::Busy;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return base::Error::Kind::Io;
    case SQLITE_CONSTRAINT:
        return base::Error::Kind::Conflict;
    case SQLITE_TOOBIG:
        return base::Error::Kind::BadInput;
    default:
        return base::Error::Kind::Internal;
    }
}

QString quotedName(const QString& name)
{
    // For example, a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

// Keys the connection and proves the key with a read; the engine's result of the read.
int keyAndProve(sqlite3* db, const QByteArray& pragma)
{
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    // A failed prepare hands back its own code (for a wrong key typically SQLITE_NOTADB), so the
    // caller sees one result either way.
    const int step = rc == SQLITE_OK ? sqlite3_step(stmt) : rc;
    sqlite3_finalize(stmt);
    return step;
}

} // namespace

Connection::Connection(const QString& path, const QString& password, Mode mode) : m_path(path)
{
    // Only OpenExisting checks first, giving a message that names the missing file instead of the
    // engine's cannot-open text.
    if (mode == Mode::OpenExisting && !QFileInfo(path).isFile())
        throw StoreError(base::Error::Kind::Io, QStringLiteral("找不到数据库文件“%1”。").arg(path));
    // Without SQLITE_OPEN_CREATE a missing file fails to open. FULLMUTEX serialises use of the
    // handle across threads.
    const int flags = SQLITE_OPEN_READWRITE |
                      (mode == Mode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_FULLMUTEX;
    if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        rc != SQLITE_OK) {
        // The engine usually returns a handle even when the open fails; it carries the error text
        // and must still be closed.
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(engineError(rc, path, QString(), reason));
    }
    QByteArray key = password.toUtf8();
    // An existing file is keyed with the key derived here from its salt, which costs a fraction
    // of the engine's own derivation; a new file (no salt yet) with the password. Either way one
    // attempt: a failed one is never retried on the file, whose write-ahead log a closing
    // connection could fold into it.
    QByteArray derived = FileKey::keyLiteral(path, key);
    // With an apostrophe in the password, o'k becomes 'o''k'; the derived form is the engine's
    // raw-key literal in double quotes.
    QByteArray pragma = derived.isEmpty()
                            // The key is bound as a literal inside the pragma: pragmas take no
                            // parameters, so the password is quoted with every single quote
                            // doubled.
                            ? "PRAGMA key = '" + QByteArray(key).replace("'", "''") + "'"
                            : "PRAGMA key = \"" + derived + "\"";
    FileKey::wipe(derived);
    // The key is proved before the busy timeout is set, so a locked file fails at once as Busy
    // rather than waiting.
    const int step = keyAndProve(m_db, pragma);
    FileKey::wipe(pragma);
    FileKey::wipe(key);
    // A count always yields one row, so anything other than SQLITE_ROW is a failure, whether from
    // the prepare or the step.
    if (step != SQLITE_ROW) {
        const base::Error::Kind kind = errorKindFor(step);
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        // A file another program holds locked or one the disk cannot deliver is no wrong password.
        if (kind == base::Error::Kind::Busy || kind == base::Error::Kind::Io)
            throw StoreError(engineError(step, path, QString(), reason));
        // Every other failure of the proving read is reported as a wrong password or a foreign
        // file.
        throw StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("数据库文件“%1”无法读取：数据库密码不对，或者它不是本程序的数据库。")
                .arg(path));
    }
    // A statement waits up to 5 seconds on another connection's lock before it fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    // Recorded only once the key is proven, so the identity belongs to a file this connection can
    // read.
    m_fileIdentity = fileIdentity(path);
}

bool Connection::fileReplaced() const
{
    return !m_fileIdentity.isEmpty() && fileIdentity(m_path) != m_fileIdentity;
}

Connection::~Connection()
{
    // The cached statements are finalized before the close, because the engine refuses to close a
    // handle with unfinalized statements.
    qDeleteAll(m_cache);
    m_cache.clear();
    if (m_db)
        sqlite3_close(m_db);
}

void Connection::fail(const QString& what) const
{
    // Passes the extended code; engineError and errorKindFor reduce it to its primary code.
    fail(what, sqlite3_extended_errcode(m_db));
}

void Connection::fail(const QString& what, int engineCode) const
{
    throw StoreError(
        engineError(engineCode, m_path, what, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void Connection::execute(const QString& sql)
{
    char* error = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        rc != SQLITE_OK) {
        const QString reason = QString::fromUtf8(error);
        // The engine allocates the message; it is copied into reason before being freed.
        sqlite3_free(error);
        throw StoreError(engineError(rc, m_path, QString(), reason));
    }
}

qint64 Connection::dataVersion()
{
    Statement& st = cached(QStringLiteral("PRAGMA data_version"));
    const qint64 version = st.step() ? st.column(0).toLongLong() : 0;
    // Reset so the cached statement does not stay active between calls.
    st.reset();
    return version;
}

void Connection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

int Connection::execute(const QString& sql, const QVector<QVariant>& values)
{
    // cached() has already reset and unbound the statement, so only these values are bound.
    Statement& st = cached(sql);
    st.bindAll(values);
    // Any row the statement yields is dropped. sqlite3_changes reports the most recent INSERT,
    // UPDATE or DELETE on the connection.
    st.step();
    st.reset();
    return sqlite3_changes(m_db);
}

QVariant Connection::scalar(const QString& sql, const QVector<QVariant>& values)
{
    // Not cached: the statement is finalized on return. A query with no row gives a null QVariant.
    Statement st(*this, sql);
    st.bindAll(values);
    return st.step() ? st.column(0) : QVariant();
}

bool Connection::tableExists(const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                 "name=?1"),
                  {table})
               .toInt() > 0;
}

QStringList Connection::columnNames(const QString& table)
{
    QStringList names;
    // Pragmas take no parameters: the name goes in quoted.
    Statement st(*this, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)));
    while (st.step())
        names << st.column(1).toString();
    return names;
}

Statement& Connection::cached(const QString& sql)
{
    // Keyed by the exact SQL text, so the same query written with other spacing is prepared and
    // kept separately.
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.insert(sql, new Statement(*this, sql));
    (*it)->reset();
    return **it;
}

Statement::Statement(Connection& connection, const QString& sql) : m_connection(connection)
{
    if (sqlite3_prepare_v2(connection.handle(), sql.toUtf8().constData(), -1, &m_stmt, nullptr) !=
        SQLITE_OK)
        connection.fail(QStringLiteral("准备语句"));
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds SQL NULL.
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // Bool and every integer type bind as 64-bit integers, so true is stored as 1.
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because bytes dies
            // at the end of this block.
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        // Any other type, QString included, is bound as the UTF-8 of its toString().
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_connection.fail(QStringLiteral("绑定参数"));
}

void Statement::bindAll(const QVector<QVariant>& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before throwing, so a cached statement that failed can be stepped again later.
    sqlite3_reset(m_stmt);
    m_connection.fail(QStringLiteral("执行语句"), rc);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings sets every parameter back to NULL, so no old value leaks into the next
    // use.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QByteArray Statement::columnBytes(int column) const
{
    // A NULL value returns an empty array; for text the blob pointer gives the UTF-8 bytes
    // unconverted.
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return {};
    // The pointer first, then the size: the size is of the value as the pointer gives it.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant Statement::column(int column) const
{
    // The value's storage class in the current row decides the QVariant type; integers come back
    // as qlonglong.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    default:
        // The remaining storage class is text, read with its byte length so embedded NULs are
        // kept.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    // Autocommit on means no transaction is open, so this guard owns the outermost one.
    m_owner = sqlite3_get_autocommit(connection.handle()) != 0;
    // Every nested guard uses the same savepoint name; ROLLBACK TO and RELEASE act on the most
    // recent savepoint of that name.
    connection.execute(m_owner ? QStringLiteral("BEGIN IMMEDIATE")
                               : QStringLiteral("SAVEPOINT nested"));
    // Set only after the statement succeeds, so a failed BEGIN or SAVEPOINT leaves the destructor
    // with nothing to undo.
    m_started = true;
}

Transaction::~Transaction()
{
    if (!m_started || m_done)
        return;
    // Nothing may throw here: a failure to roll back leaves the engine's own rollback of the
    // open transaction when the connection closes.
    if (m_owner) {
        // The engine rolls back by itself after some errors and turns autocommit back on, so a
        // ROLLBACK then would fail.
        if (!sqlite3_get_autocommit(m_connection.handle()))
            sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        // ROLLBACK TO undoes the work but keeps the savepoint; RELEASE then removes it from the
        // outer transaction.
        sqlite3_exec(m_connection.handle(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr,
                     nullptr);
    }
    // Counted even when the rollback statement itself failed.
    m_connection.noteRollback();
}

void Transaction::commit()
{
    // A second commit() does nothing.
    if (m_done)
        return;
    m_connection.execute(m_owner ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE nested"));
    // Marked done only after the commit succeeds; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace store
