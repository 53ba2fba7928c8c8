/*
 * Implements room status. It accepts at most one connection string and falls back to the
 * environment through ServerSetting::resolve. It then connects with a 10 s timeout, reads the room
 * through server::readRoom and prints each entry's own line. A read failure is thrown as a
 * StoreError.
 */
#include "commands/RoomCommand.h"

#include "ToolIo.h"
#include "commands/ServerSetting.h"
#include "commands/UsageProblem.h"
#include "server/PgConnection.h"
#include "server/RoomStatus.h"
#include "store/StoreError.h"

namespace {

constexpr int kTimeoutMs = 10000;

} // namespace

QString RoomCommand::name() const
{
    return QStringLiteral("room");
}

QString RoomCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank room status [CONNINFO]\n"
        "  考场服务器上的考场情况，每个考生一行，各项以制表符分隔: 学号、姓名、状态\n"
        "  （已登录、答题中、已交卷，或 45 秒以上没有消息的“失去联系”）、已答题数/总题数、\n"
        "  剩余时间（分:秒）、考试机名、试卷。按学号排序。\n"
        "  CONNINFO 为监考角色 orlivane_proctor 的连接串，也可用环境变量 ORLIVANE_SERVER。\n");
}

int RoomCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    // A missing and an unknown subcommand are both usage errors, and the message says which one
    // occurred.
    if (arguments.isEmpty() || arguments[0] != QLatin1String("status"))
        throw UsageProblem{arguments.isEmpty()
                               ? QStringLiteral("room 需要子命令 status。")
                               : QStringLiteral("未知的 room 子命令“%1”。").arg(arguments[0])};
    // positionalsOnly keeps the positional arguments; a second one is rejected, and an absent one
    // lets the environment supply the string.
    const QStringList positionals = positionalsOnly(arguments.mid(1));
    requireAtMost(positionals, 1, QStringLiteral("room status"));
    const QString connInfo =
        ServerSetting::resolve(positionals.value(0), io, QStringLiteral("room status"));
    auto connection = ServerSetting::connect(connInfo, kTimeoutMs);
    // A new deadline starts for the read, separate from the one used to connect.
    auto room = server::readRoom(*connection, QDeadlineTimer(kTimeoutMs));
    if (!room)
        throw store::StoreError(room.error());
    for (const server::RoomEntry& e : *room)
        io.out << e.line() << '\n';
    return BankTool::Ok;
}
