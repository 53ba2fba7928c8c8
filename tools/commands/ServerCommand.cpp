#include "commands/ServerCommand.h"

#include "ToolIo.h"
#include "commands/ServerSetting.h"
#include "commands/UsageProblem.h"
#include "server/PgConnection.h"
#include "server/ServerSchema.h"
#include "store/StoreError.h"

namespace {

// Schema steps and publishing may take longer than an exam PC's statement.
constexpr int kAdminTimeoutMs = 60000;

int init(const QStringList& positionals, const ToolIo& io)
{
    if (positionals.size() > 1)
        throw UsageProblem{
            QStringLiteral("server init 只接受一个连接串，多余的参数“%1”。").arg(positionals[1])};
    const QString connInfo =
        ServerSetting::resolve(positionals.value(0), io, QStringLiteral("server init"));
    auto connection = ServerSetting::connect(connInfo, kAdminTimeoutMs);
    auto before = server::ServerSchema::upgrade(*connection);
    if (!before)
        throw store::StoreError(before.error());
    const int latest = server::ServerSchema::latestVersion();
    if (*before == latest)
        io.out << QStringLiteral("服务器数据结构已是第 %1 版，没有改动。\n").arg(latest);
    else
        io.out << QStringLiteral("服务器数据结构已从第 %1 版升级到第 %2 版；角色 %3（考试机）和 "
                                 "%4（监考）已就绪，请用 psql 的 \\password 为它们设置密码。\n")
                      .arg(*before)
                      .arg(latest)
                      .arg(server::ServerSchema::kExamPcRole, server::ServerSchema::kProctorRole);
    return BankTool::Ok;
}

} // namespace

QString ServerCommand::name() const
{
    return QStringLiteral("server");
}

QString ServerCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank server init CONNINFO\n"
        "  在考场服务器（PostgreSQL）上建立或升级考场的数据表（模式 orlivane，版本记在\n"
        "  schema_version 表中，每一步一个事务，再次运行不做任何改动）和两个角色:\n"
        "  orlivane_exam_pc（考试机：只能写入成绩和进度、读取发布的题库）和\n"
        "  orlivane_proctor（监考：读取全部）。须以数据库所有者身份连接。\n"
        "  CONNINFO 为 libpq 连接串，如 \"host=考场服务器 dbname=orlivane user=… "
        "sslmode=verify-full\"；\n"
        "  也可用环境变量 ORLIVANE_SERVER。密码不写在连接串里，放在 PGPASSFILE（~/.pgpass）\n"
        "  或服务文件中。\n");
}

int ServerCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("server 需要子命令 init。")};
    if (arguments[0] == QLatin1String("init"))
        return init(positionalsOnly(arguments.mid(1)), io);
    throw UsageProblem{QStringLiteral("未知的 server 子命令“%1”。").arg(arguments[0])};
}
