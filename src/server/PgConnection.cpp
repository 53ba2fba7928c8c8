/*
 * Drives one libpq connection without ever blocking past a caller's deadline. open() starts a
 * non-blocking connect and loops PQconnectPoll, waiting on the socket with waitSocket() between
 * steps. exec() and run() only queue a statement with libpq. collect() then flushes the send
 * buffer, reads every result through waitSocket() again, and turns the first server error into a
 * base::Error. When collect() gives up on a statement midway it closes the connection, so isOpen()
 * is false and every later exec() or run() fails at once.
 */
#include "server/PgConnection.h"

#include "server/ConnInfo.h"

#include <QByteArray>
#include <cerrno>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <vector>

namespace server {

namespace {

// These are the user-facing messages; failure() pairs them with libpq's own error text as the
// detail.
const QString kUnreachable = QStringLiteral("连接不上考场服务器");
const QString kTooSlow = QStringLiteral("考场服务器没有及时应答");

// Adds the statement timeout to the connection's own server options (kept when given).
QByteArray optionsWithTimeout(const QString& connInfo, int statementTimeoutMs)
{
    QByteArray options;
    char* error = nullptr;
    // The explicit options keyword passed to libpq replaces any options inside the connection
    // string, so the string's own value is read here and kept in front of the timeout. A string
    // that fails to parse simply has no options of its own.
    if (PQconninfoOption* parsed = PQconninfoParse(connInfo.toUtf8().constData(), &error)) {
        for (const PQconninfoOption* o = parsed; o->keyword; ++o)
            if (qstrcmp(o->keyword, "options") == 0 && o->val)
                options = o->val;
        PQconninfoFree(parsed);
    }
    // libpq allocates the parse error message itself, so it has to be freed with PQfreemem even
    // though it is not used.
    if (error)
        PQfreemem(error);
    // Example: options "-c search_path=x" and 3000 ms give "-c search_path=x -c
    // statement_timeout=3000"; with no options of its own, the result is just "-c
    // statement_timeout=3000".
    if (!options.isEmpty())
        options += ' ';
    return options + "-c statement_timeout=" + QByteArray::number(statementTimeoutMs);
}

} // namespace

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PgConnection::isOpen() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

base::Error PgConnection::failure(const QString& what) const
{
    return base::Error{base::Error::Kind::Io, what,
                       m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QString()};
}

bool PgConnection::waitSocket(short events, QDeadlineTimer deadline) const
{
    const int socket = PQsocket(m_conn);
    if (socket < 0)
        return false;
    pollfd fd{socket, events, 0};
    for (;;) {
        // This is recomputed on each pass, so a retry after EINTR waits only for the time that is
        // left. A deadline that never expires reports a negative time, and poll then gets -1 and
        // blocks until the socket is ready.
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        const int ready = ::poll(&fd, 1, left < 0 ? -1 : static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

base::Result<std::unique_ptr<PgConnection>>
PgConnection::open(const QString& connInfo, QDeadlineTimer deadline, int statementTimeoutMs)
{
    // A refused connection string fails before any network activity.
    if (auto checked = ConnInfo::check(connInfo); !checked)
        return base::fail(checked.error());
    // The whole connection string goes in as dbname. With expand_dbname set to 1 below, libpq
    // expands it into its own keywords, and the later keywords in the arrays override those it
    // holds.
    const QByteArray dbname = connInfo.toUtf8();
    const QByteArray options = optionsWithTimeout(connInfo, statementTimeoutMs);
    // libpq's own connect timeout backs up the deadline (it counts whole seconds, at least 2).
    const qint64 left = deadline.remainingTime();
    // Example: 2500 ms left gives (2500+999)/1000 = 3 seconds; 400 ms left gives max(2, 1) = 2; a
    // deadline that never expires gives 10.
    const QByteArray connectTimeout =
        QByteArray::number(left < 0 ? 10 : std::max<qint64>(2, (left + 999) / 1000));
    const char* keywords[] = {"dbname", "options", "connect_timeout", "application_name", nullptr};
    const char* values[] = {dbname.constData(), options.constData(), connectTimeout.constData(),
                            "orlivane", nullptr};
    pg_conn* raw = PQconnectStartParams(keywords, values, 1);
    if (!raw)
        return base::fail(base::Error::Kind::Internal, kUnreachable,
                          QStringLiteral("out of memory"));
    // The connection is owned from here on, so every early return below closes it through the
    // destructor.
    std::unique_ptr<PgConnection> connection(new PgConnection(raw));
    if (PQstatus(raw) == CONNECTION_BAD)
        return base::fail(connection->failure(kUnreachable));
    // libpq expects the first poll step to act as if PQconnectPoll had asked for writing, so the
    // loop first waits for the socket to be writable.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED)
            return base::fail(connection->failure(kUnreachable));
        // Each PQconnectPoll result says whether to wait for reading or writing next. A deadline
        // that runs out ends the attempt with a fixed detail instead of libpq's message.
        if (!connection->waitSocket(state == PGRES_POLLING_WRITING ? POLLOUT : POLLIN, deadline))
            return base::fail(base::Error::Kind::Io, kUnreachable,
                              QStringLiteral("no answer within the time allowed"));
        state = PQconnectPoll(raw);
    }
    // Non-blocking mode keeps the send calls from waiting on a full send buffer; collect() then
    // does the flushing under the deadline.
    if (PQsetnonblocking(raw, 1) != 0)
        return base::fail(connection->failure(kUnreachable));
    return connection;
}

base::Result<PgRows> PgConnection::collect(QDeadlineTimer deadline)
{
    // Sends what is queued, then reads every result of the statement.
    for (;;) {
        // PQflush returns 1 while queued data is still unsent, 0 once everything is sent, and -1
        // on failure.
        const int flushed = PQflush(m_conn);
        if (flushed == 0)
            break;
        if (flushed < 0)
            return base::fail(failure(kUnreachable));
        // Waiting for readability as well, and consuming input, lets the server's replies drain
        // while sending, so neither side stalls on a full buffer.
        if (!waitSocket(POLLIN | POLLOUT, deadline))
            return base::fail(base::Error::Kind::Io, kTooSlow,
                              QStringLiteral("no answer within the time allowed"));
        if (PQconsumeInput(m_conn) == 0)
            return base::fail(failure(kUnreachable));
    }
    PgRows rows;
    std::optional<base::Error> error;
    for (;;) {
        // PQisBusy stays true until a whole result has arrived; each readable wakeup feeds more
        // input to libpq.
        while (PQisBusy(m_conn)) {
            if (!waitSocket(POLLIN, deadline)) {
                // The connection is left mid-statement: it cannot serve another one.
                PQfinish(m_conn);
                m_conn = nullptr;
                return base::fail(base::Error::Kind::Io, kTooSlow,
                                  QStringLiteral("no answer within the time allowed"));
            }
            if (PQconsumeInput(m_conn) == 0)
                return base::fail(failure(kUnreachable));
        }
        // libpq returns one result per statement and then null. All of them must be read before
        // the connection accepts another statement, which is why reading goes on after an error.
        PGresult* result = PQgetResult(m_conn);
        if (!result)
            break;
        const ExecStatusType status = PQresultStatus(result);
        // Each row set replaces the one before, so with several statements only the last row set
        // is returned.
        if (status == PGRES_TUPLES_OK) {
            rows.columns.clear();
            rows.rows.clear();
            for (int c = 0; c < PQnfields(result); ++c)
                rows.columns << QString::fromUtf8(PQfname(result, c));
            for (int r = 0; r < PQntuples(result); ++r) {
                // A NULL column becomes a null QString, unlike an empty text value, and the
                // explicit length keeps the whole value.
                QStringList row;
                for (int c = 0; c < PQnfields(result); ++c)
                    row << (PQgetisnull(result, r, c)
                                ? QString()
                                : QString::fromUtf8(PQgetvalue(result, r, c),
                                                    PQgetlength(result, r, c)));
                rows.rows << row;
            }
        } else if (status == PGRES_COMMAND_OK) {
            // PQcmdTuples gives the count as text, which is empty for commands that report none
            // and then converts to 0.
            rows.affected = QByteArray(PQcmdTuples(result)).toLongLong();
        } else if (!error) {
            // A missing SQLSTATE reads as an empty code and so falls to Internal, as any unlisted
            // code does; 57014 maps to Io.
            const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            const QByteArray code(state ? state : "");
            // 42501: insufficient privilege; 23xxx: a broken constraint.
            const base::Error::Kind kind = code.startsWith("23") ? base::Error::Kind::Conflict
                                           : code == "42501"     ? base::Error::Kind::BadInput
                                           : code == "57014"     ? base::Error::Kind::Io
                                                                 : base::Error::Kind::Internal;
            error =
                base::Error{kind,
                            code == "42501" ? QStringLiteral("考场服务器拒绝了这项操作（没有权限）")
                                            : QStringLiteral("考场服务器报告错误"),
                            QString::fromUtf8(PQresultErrorMessage(result)).trimmed()};
        }
        PQclear(result);
    }
    if (error)
        return base::fail(*error);
    return rows;
}

base::Result<PgRows> PgConnection::exec(const QString& sql, const QVector<QVariant>& parameters,
                                        QDeadlineTimer deadline)
{
    // A connection closed by a timed-out statement is reported as lost, not reused.
    if (!m_conn)
        return base::fail(base::Error::Kind::Io, kUnreachable, QStringLiteral("connection lost"));
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    // Reserving up front keeps the vector from reallocating while pointers into its elements are
    // collected.
    texts.reserve(parameters.size());
    for (const QVariant& p : parameters) {
        // A QByteArray parameter is sent in binary and anything else as UTF-8 text; a null
        // QVariant becomes SQL NULL through a null value pointer.
        const bool binary = p.typeId() == QMetaType::QByteArray;
        texts.push_back(binary ? p.toByteArray() : p.toString().toUtf8());
        values.push_back(p.isNull() ? nullptr : texts.back().constData());
        lengths.push_back(static_cast<int>(texts.back().size()));
        formats.push_back(binary ? 1 : 0);
    }
    // No parameter types are given, so the server infers them from the statement. Lengths matter
    // only for binary parameters, and results come back as text.
    if (PQsendQueryParams(m_conn, sql.toUtf8().constData(), static_cast<int>(values.size()),
                          nullptr, values.data(), lengths.data(), formats.data(), 0) == 0)
        return base::fail(failure(kUnreachable));
    return collect(deadline);
}

base::Result<> PgConnection::run(const QString& sql, QDeadlineTimer deadline)
{
    if (!m_conn)
        return base::fail(base::Error::Kind::Io, kUnreachable, QStringLiteral("connection lost"));
    // PQsendQuery accepts several statements separated by semicolons; collect() drains all their
    // results, and the rows are dropped.
    if (PQsendQuery(m_conn, sql.toUtf8().constData()) == 0)
        return base::fail(failure(kUnreachable));
    if (auto done = collect(deadline); !done)
        return base::fail(done.error());
    return {};
}

} // namespace server
