#pragma once

// A test PostgreSQL with the room's schema and roles in place, for the tests of the room server
// and of the program run against it.
#include "PostgresServer.h"
#include "server/PgConnection.h"
#include "server/ServerSchema.h"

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
