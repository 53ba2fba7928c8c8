#pragma once

#include "base/Error.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

struct pg_conn;
struct pg_result;

namespace server {

// The rows a statement returned, as text (NULL as a null QString).
struct PgRows
{
    QStringList columns;
    QVector<QStringList> rows;
    qint64 affected = 0; // rows inserted, changed or deleted
};

// One connection to the room server through libpq, with a hard deadline on everything: the
// connection and each statement are driven without blocking and given up when the deadline
// passes, so a server that is down, unreachable or stuck never holds the caller longer than it
// allows. Statements take bound parameters only; outside text never becomes SQL.
class PgConnection
{
public:
    // The longest a candidate waits for the server at one step.
    static constexpr int kDefaultTimeoutMs = 3000;

    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects before the deadline; the server also cancels any statement running longer than
    // statementTimeoutMs. Error kind Io when the server cannot be reached or refuses the login,
    // BadInput for a connection string that is refused (see ConnInfo::check).
    static base::Result<std::unique_ptr<PgConnection>>
    open(const QString& connInfo, QDeadlineTimer deadline = QDeadlineTimer(kDefaultTimeoutMs),
         int statementTimeoutMs = kDefaultTimeoutMs);

    // Runs one statement with its parameters ($1, $2, …) bound as text (bytea as binary) before
    // the deadline.
    base::Result<PgRows> exec(const QString& sql, const QVector<QVariant>& parameters = {},
                              QDeadlineTimer deadline = QDeadlineTimer(kDefaultTimeoutMs));

    // Runs several statements without parameters (schema steps) before the deadline.
    base::Result<> run(const QString& sql,
                       QDeadlineTimer deadline = QDeadlineTimer(kDefaultTimeoutMs));

    bool isOpen() const;

private:
    explicit PgConnection(pg_conn* conn) : m_conn(conn) {}
    // Waits until the socket is ready for one of the poll events or the deadline passes.
    bool waitSocket(short events, QDeadlineTimer deadline) const;
    base::Result<PgRows> collect(QDeadlineTimer deadline);
    base::Error failure(const QString& what) const;

    pg_conn* m_conn = nullptr;
};

} // namespace server
