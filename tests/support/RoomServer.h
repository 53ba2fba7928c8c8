#pragma once

// A test PostgreSQL with the room's schema and roles in place, for the tests of the room server
// and of the program run against it.
#include "PostgresServer.h"
#include "server/PgConnection.h"
#include "server/ServerResult.h"
#include "server/ServerSchema.h"

#include <QVector>
#include <memory>

// Starts a server and builds the schema as its superuser; null with the reason in *why when
// either fails.
inline std::unique_ptr<PostgresServer> startRoomServer(QString* why)
{
    auto pg = PostgresServer::start(why);
    if (!pg)
        return nullptr;
    auto admin = server::PgConnection::open(pg->connInfo());
    if (!admin) {
        *why = admin.error().text();
        return nullptr;
    }
    if (const auto version = server::ServerSchema::upgrade(**admin); !version) {
        *why = version.error().text();
        return nullptr;
    }
    return pg;
}

// Every row of results the server holds, read as the proctor; empty when it cannot be read.
inline QVector<server::ServerResult> serverRows(const PostgresServer& pg)
{
    QVector<server::ServerResult> found;
    auto c = server::PgConnection::open(pg.connInfo(server::ServerSchema::kProctorRole));
    if (!c)
        return found;
    auto rows = (*c)->exec(QStringLiteral(
        "SELECT sitting_id, student_no, student_name, single, multiple, true_false, fill_in, "
        "total, paper, submitted, ip_address, host_name, resumes FROM orlivane.results "
        "ORDER BY student_no, sitting_id"));
    if (!rows)
        return found;
    for (const QStringList& r : rows->rows) {
        server::ServerResult s;
        s.sittingId = r[0];
        s.row = {r[1],         r[2],         r[3].toInt(), r[4].toInt(), r[5].toInt(),
                 r[6].toInt(), r[7].toInt(), r[8],         r[9],         r[10]};
        s.hostName = r[11];
        if (!r[12].isNull())
            s.resumes = r[12].toInt();
        found << s;
    }
    return found;
}
