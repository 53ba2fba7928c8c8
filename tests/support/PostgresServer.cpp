/*
 * Runs a private PostgreSQL server for a test program. start prepares a temporary folder and runs
 * initdb, then tries ports until pg_ctl starts the server. It next launches a shell watcher that
 * stops the server if the test process vanishes, and finally creates the orlivane database. Every
 * server program goes through asDataOwner, so under root it runs as uid and gid kNobody, who owns
 * the folders. m_running tracks whether pg_ctl last started the server, and stop, startAgain and
 * the destructor all consult it.
 */
#include "PostgresServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString kAdmin = QStringLiteral("orlivane_admin");
constexpr uid_t kNobody = 65534;

// PostgreSQL's programs as the user that owns the data: "nobody" when this runs as root.
QStringList asDataOwner(const QString& program, const QStringList& arguments)
{
    if (::geteuid() != 0)
        return QStringList{program} + arguments;
    // setpriv switches user and group and drops supplementary groups before running the program.
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kNobody),
                       QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"),
                       program} +
           arguments;
}

bool runProgram(const QStringList& command, QString* output, int timeoutMs = 60000)
{
    QProcess p;
    // Merging the channels makes the output hold initdb's or psql's error text too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    const bool finished = p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // Success needs all three conditions: finished within the timeout, a normal exit and exit code
    // 0.
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
    // frees the port again; 0 is returned if it cannot listen.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool giveToDataOwner(const QString& path)
{
    // Not running as root means no change of owner is needed, so this succeeds at once.
    return ::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

} // namespace

std::unique_ptr<PostgresServer> PostgresServer::start(QString* why)
{
    // why is written without a null check, so callers must pass a valid pointer.
    if (!QFile::exists(kBin + QStringLiteral("initdb"))) {
        *why = QStringLiteral("PostgreSQL 15 is not installed (%1initdb)").arg(kBin);
        return nullptr;
    }
    std::unique_ptr<PostgresServer> server(new PostgresServer);
    // The socket folder must belong to the data owner, since the server creates its socket there.
    if (!server->m_dir.isValid() || !giveToDataOwner(server->m_dir.path()) ||
        !QDir(server->m_dir.path()).mkdir(QStringLiteral("socket")) ||
        !giveToDataOwner(server->socketDir())) {
        *why = QStringLiteral("cannot prepare a folder for the server");
        return nullptr;
    }
    const QString data = server->m_dir.filePath(QStringLiteral("data"));
    QString output;
    if (!runProgram(asDataOwner(kBin + QStringLiteral("initdb"),
                                {QStringLiteral("-D"), data, QStringLiteral("-U"), kAdmin,
                                 QStringLiteral("--auth-local=trust"),
                                 QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"),
                                 QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                                 QStringLiteral("--no-sync")}),
                    &output)) {
        *why = QStringLiteral("initdb failed: ") + output;
        return nullptr;
    }
    // A free port can be taken by someone else between the probe and the start: try a few.
    for (int attempt = 0; attempt < 5 && !server->m_running; ++attempt) {
        server->m_port = freePort();
        server->m_running = server->startAgain();
    }
    if (!server->m_running) {
        *why = QStringLiteral("pg_ctl start failed");
        // Only the last 2000 bytes of the log are kept, to keep the reason short.
        QFile log(server->m_dir.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            *why += QStringLiteral(": ") + QString::fromLocal8Bit(log.readAll().right(2000));
        return nullptr;
    }
    // The watcher starts once the server runs, before the database is created. If creation fails,
    // the returned null drops the object, and its destructor stops the server.
    server->watchOwner();
    if (!server->psql(QStringLiteral("CREATE DATABASE orlivane"), &output)) {
        *why = QStringLiteral("cannot create the database: ") + output;
        return nullptr;
    }
    return server;
}

PostgresServer::~PostgresServer()
{
    // Immediate mode shuts down without waiting for clients to disconnect.
    if (m_running)
        pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
}

void PostgresServer::watchOwner() const
{
    // A test program that crashes or is killed by its timeout runs no destructor: a watcher of
    // its own stops the server once the program is gone.
    const QStringList stop =
        asDataOwner(kBin + QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                     QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
    QStringList quoted;
    // Each word is wrapped in single quotes so that sh keeps paths with spaces as single
    // arguments.
    for (const QString& word : stop)
        quoted << QLatin1Char('\'') + word + QLatin1Char('\'');
    QProcess::startDetached(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 >/dev/null 2>&1")
             .arg(QCoreApplication::applicationPid())
             .arg(quoted.join(QLatin1Char(' ')))});
}

QString PostgresServer::socketDir() const
{
    return m_dir.filePath(QStringLiteral("socket"));
}

QString PostgresServer::connInfo(const QString& user) const
{
    // A host value that is a folder path makes libpq connect through the Unix socket in that
    // folder.
    return QStringLiteral("host=%1 port=%2 dbname=orlivane user=%3")
        .arg(socketDir())
        .arg(m_port)
        .arg(user.isEmpty() ? kAdmin : user);
}

QString PostgresServer::tcpConnInfo(const QString& user) const
{
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=orlivane user=%2 sslmode=disable")
        .arg(m_port)
        .arg(user);
}

bool PostgresServer::pgCtl(const QStringList& arguments, QString* output) const
{
    return runProgram(
        asDataOwner(kBin + QStringLiteral("pg_ctl"),
                    QStringList{QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                QStringLiteral("-w")} +
                        arguments),
        output);
}

bool PostgresServer::stop()
{
    if (!m_running)
        return true;
    // The server counts as stopped only if pg_ctl succeeded.
    m_running = !pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")});
    return !m_running;
}

bool PostgresServer::startAgain()
{
    if (m_running)
        return true;
    // fsync off: the test server's data need not survive a power cut; 300 connections: a room.
    m_running = pgCtl({QStringLiteral("start"), QStringLiteral("-l"),
                       m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
                       QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                      "-c max_connections=300")
                           .arg(m_port)
                           .arg(socketDir())});
    return m_running;
}

bool PostgresServer::psql(const QString& sql, QString* output) const
{
    QString ignored;
    // -X skips the user's psqlrc, and ON_ERROR_STOP makes a failing statement end psql with a
    // nonzero code.
    return runProgram({QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"),
                       QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("-d"),
                       connInfo().replace(QStringLiteral("dbname=orlivane"),
                                          sql.startsWith(QStringLiteral("CREATE DATABASE"))
                                              ? QStringLiteral("dbname=postgres")
                                              : QStringLiteral("dbname=orlivane")),
                       QStringLiteral("-c"), sql},
                      output ? output : &ignored);
}
