#pragma once

#include <QString>

struct ToolIo;

namespace server {
class PgConnection;
}

#include <memory>

// The room server a command of the tool talks to: the CONNINFO given on its command line, else
// ORLIVANE_SERVER. A usage problem when there is none; a connection string holding a password
// is refused (bad input), a server that cannot be reached is a file error.
namespace ServerSetting {

QString resolve(const QString& given, const ToolIo& io, const QString& command);

// Opens the connection with the statement timeout a report or a schema step may need.
std::unique_ptr<server::PgConnection> connect(const QString& connInfo, int timeoutMs);

} // namespace ServerSetting
