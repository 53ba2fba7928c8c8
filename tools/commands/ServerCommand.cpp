/*
 * Implements server init and server publish, the administrative operations on the room server. run
 * dispatches on the first argument. Each helper takes the positional arguments, resolves the
 * connection string from them or the environment, connects with a 60 s timeout and calls into the
 * server layer. Any error result is turned into a StoreError. init upgrades the schema and reports
 * whether anything changed; publish uploads the bank file and prints its version and SHA-256.
 */
#include "commands/ServerCommand.h"

#include "ToolIo.h"
#include "commands/ServerSetting.h"
#include "commands/UsageProblem.h"
#include "server/BankUpdate.h"
#include "server/PgConnection.h"
#include "server/ServerSchema.h"
#include "store/BankSchema.h"
#include "store/StoreError.h"

#include <QDir>

namespace {

// Schema steps and publishing may take longer than an exam PC's statement.
constexpr int kAdminTimeoutMs = 60000;

int init(const QStringList& positionals, const ToolIo& io)
{
    // The connection string is the only positional, and it may be left out when the environment
    // supplies it.
    if (positionals.size() > 1)
        throw UsageProblem{
            QStringLiteral("server init 只接受一个连接串，多余的参数“%1”。").arg(positionals[1])};
    const QString connInfo =
        ServerSetting::resolve(positionals.value(0), io, QStringLiteral("server init"));
    auto connection = ServerSetting::connect(connInfo, kAdminTimeoutMs);
    // upgrade returns the version the server had before. For example, before 3 with latest 3
    // prints the no-change line, and before 1 with latest 3 prints the upgrade line with both role
    // names.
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

int publish(const QStringList& positionals, const ToolIo& io)
{
    if (positionals.isEmpty())
        throw UsageProblem{QStringLiteral("server publish 需要题库文件夹 DIR。")};
    // DIR is required and the connection string in second place is optional; a third positional is
    // rejected.
    if (positionals.size() > 2)
        throw UsageProblem{QStringLiteral("server publish 只接受 DIR 和连接串，多余的参数“%1”。")
                               .arg(positionals[2])};
    const QString connInfo =
        ServerSetting::resolve(positionals.value(1), io, QStringLiteral("server publish"));
    // filePath maps the folder to the bank file inside it. That one path is both published and
    // hashed.
    const QString bank = store::BankSchema::filePath(positionals[0]);
    auto connection = ServerSetting::connect(connInfo, kAdminTimeoutMs);
    auto version = server::BankUpdate::publish(*connection, bank, io.databasePassword(),
                                               QDeadlineTimer(kAdminTimeoutMs));
    if (!version)
        throw store::StoreError(version.error());
    // The hash is computed again from the local file after publishing, so it describes the file as
    // it is on disk when the line is printed.
    io.out << QStringLiteral("已把题库“%1”发布为第 %2 版（SHA-256 %3）。\n")
                  .arg(QDir::toNativeSeparators(bank))
                  .arg(*version)
                  .arg(QString::fromLatin1(server::BankUpdate::sha256Of(bank)));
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
        "  或服务文件中。\n"
        "用法: orlivane-bank server publish DIR CONNINFO\n"
        "  把文件夹 DIR 中的题库 vexa.mdb（须能用数据库密码打开）发布到考场服务器，\n"
        "  带版本号和 SHA-256。用 --server 启动的考试程序在启动时换上最新发布的题库\n"
        "  （各考试机自己的随机组卷标记保留）；连接不上服务器时使用本机题库。\n");
}

// Each subcommand receives only the positional arguments after its name.
int ServerCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("server 需要子命令 init 或 publish。")};
    if (arguments[0] == QLatin1String("init"))
        return init(positionalsOnly(arguments.mid(1)), io);
    if (arguments[0] == QLatin1String("publish"))
        return publish(positionalsOnly(arguments.mid(1)), io);
    throw UsageProblem{QStringLiteral("未知的 server 子命令“%1”。").arg(arguments[0])};
}
