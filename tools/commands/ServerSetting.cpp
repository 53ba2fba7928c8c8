/*
 * Server helpers shared by the subcommands. resolve picks the connection string from the argument
 * or the environment and checks it; connect opens a PostgreSQL connection with it. Both report
 * failure by throwing.
 */
#include "commands/ServerSetting.h"

#include "ToolIo.h"
#include "commands/UsageProblem.h"
#include "server/ConnInfo.h"
#include "server/PgConnection.h"
#include "store/StoreError.h"

namespace ServerSetting {

QString resolve(const QString& given, const ToolIo& io, const QString& command)
{
    const QString connInfo = server::ConnInfo::fromSetting(given, io.environment);
    // An empty result means neither source gave a string, which is a usage error naming both the
    // command and the environment variable.
    if (connInfo.isEmpty())
        throw UsageProblem{
            QStringLiteral("%1 需要考场服务器的连接串（参数 CONNINFO 或环境变量 %2）。")
                .arg(command, server::ConnInfo::kEnvironmentName)};
    if (auto checked = server::ConnInfo::check(connInfo); !checked)
        throw store::StoreError(checked.error());
    return connInfo;
}

std::unique_ptr<server::PgConnection> connect(const QString& connInfo, int timeoutMs)
{
    auto connection = server::PgConnection::open(connInfo, QDeadlineTimer(timeoutMs), timeoutMs);
    if (!connection) {
        base::Error e = connection.error();
        // The message is extended with a description of the connection string and the error detail
        // before it is thrown.
        e.message = QStringLiteral("%1（%2）：%3")
                        .arg(e.message, server::ConnInfo::describe(connInfo), e.detail);
        throw store::StoreError(e);
    }
    return std::move(*connection);
}

} // namespace ServerSetting
