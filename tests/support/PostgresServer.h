#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A PostgreSQL 15 server of its own for a test program: initdb into a temporary folder, pg_ctl
// on a free loopback port and a Unix socket folder of its own, stopped and deleted with the
// object. PostgreSQL refuses to run as root, so under root (CI) its programs run as the
// unprivileged user "nobody", who owns the folder. The Unix socket takes anyone as any role
// without a password (trust); TCP on 127.0.0.1 asks for a password (scram-sha-256).
class PostgresServer
{
public:
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Starts a new server with an empty database "orlivane"; null when the machine has no
    // PostgreSQL 15 or it cannot start (the reason in *why).
    static std::unique_ptr<PostgresServer> start(QString* why);

    // The connection string for the database as `user` over the Unix socket (the superuser
    // "orlivane_admin" when empty).
    QString connInfo(const QString& user = {}) const;
    // The same over TCP on 127.0.0.1, where a password is needed.
    QString tcpConnInfo(const QString& user) const;
    int port() const { return m_port; }
    QString socketDir() const;

    // Stops the server (fast: open connections are cut) and starts it again on the same port.
    bool stop();
    bool startAgain();

    // Runs one SQL text as the superuser with psql; false when it fails (its output in *output).
    bool psql(const QString& sql, QString* output = nullptr) const;

private:
    PostgresServer() = default;
    bool pgCtl(const QStringList& arguments, QString* output = nullptr) const;
    void watchOwner() const;

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_running = false;
};
