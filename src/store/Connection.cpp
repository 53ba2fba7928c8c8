#include "Connection.h"

#include "StoreError.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace store {

base::Error::Kind errorKindFor(int engineCode)
{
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
    default:
        return base::Error::Kind::Internal;
    }
}

Connection::Connection(const QString& path, const QString& password, Mode mode) : m_path(path)
{
    if (mode == Mode::OpenExisting && !QFileInfo(path).isFile())
        throw StoreError(base::Error::Kind::Io, QStringLiteral("找不到数据库文件“%1”。").arg(path));
    const int flags = SQLITE_OPEN_READWRITE |
                      (mode == Mode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_FULLMUTEX;
    if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        rc != SQLITE_OK) {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(errorKindFor(rc),
                         QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, reason));
    }
    const QByteArray key = password.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // The key is bound as a literal inside the pragma: pragmas take no parameters, so the
    // password is quoted with every single quote doubled.
    QByteArray pragma = "PRAGMA key = '" + QByteArray(key).replace("'", "''") + "'";
    sqlite3_exec(m_db, pragma.constData(), nullptr, nullptr, nullptr);
    const int rc =
        sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    const int step = rc == SQLITE_OK ? sqlite3_step(stmt) : rc;
    sqlite3_finalize(stmt);
    if (step != SQLITE_ROW) {
        const base::Error::Kind kind = errorKindFor(step);
        const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        // A file another program holds locked or one the disk cannot deliver is no wrong password.
        if (kind == base::Error::Kind::Busy || kind == base::Error::Kind::Io)
            throw StoreError(kind, QStringLiteral("数据库文件“%1”无法读取：%2").arg(path, reason));
        throw StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("数据库文件“%1”无法读取：数据库密码不对，或者它不是本程序的数据库。")
                .arg(path));
    }
    sqlite3_busy_timeout(m_db, 5000);
}

Connection::~Connection()
{
    qDeleteAll(m_cache);
    m_cache.clear();
    if (m_db)
        sqlite3_close(m_db);
}

void Connection::fail(const QString& what) const
{
    fail(what, sqlite3_extended_errcode(m_db));
}

void Connection::fail(const QString& what, int engineCode) const
{
    throw StoreError(errorKindFor(engineCode),
                     QStringLiteral("数据库“%1”出错（%2）：%3")
                         .arg(m_path, what, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void Connection::execute(const QString& sql)
{
    char* error = nullptr;
    if (const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        rc != SQLITE_OK) {
        const QString reason = QString::fromUtf8(error);
        sqlite3_free(error);
        throw StoreError(errorKindFor(rc),
                         QStringLiteral("数据库“%1”出错：%2").arg(m_path, reason));
    }
}

int Connection::execute(const QString& sql, const QVector<QVariant>& values)
{
    Statement& st = cached(sql);
    st.bindAll(values);
    st.step();
    st.reset();
    return sqlite3_changes(m_db);
}

QVariant Connection::scalar(const QString& sql, const QVector<QVariant>& values)
{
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
    // Pragmas take no parameters: the name is quoted with its double quotes doubled.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Statement st(*this, QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (st.step())
        names << st.column(1).toString();
    return names;
}

Statement& Connection::cached(const QString& sql)
{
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
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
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
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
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
    sqlite3_reset(m_stmt);
    m_connection.fail(QStringLiteral("执行语句"), rc);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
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

QVariant Statement::column(int column) const
{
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
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    if (sqlite3_get_autocommit(connection.handle())) {
        connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_owner = true;
    }
}

Transaction::~Transaction()
{
    if (m_owner && !m_done)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    if (m_owner && !m_done)
        m_connection.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace store
