/*
 * Implements results push. It requires a server connection string from --server or the
 * environment, then hands the results folder and the database password to ResultDelivery::drain,
 * which sends the outbox rows the server has not confirmed. The report's problems go to standard
 * error and its sent and left counts go to standard output. The exit status is chosen from the
 * same report.
 */
#include "commands/PushCommand.h"

#include "ToolIo.h"
#include "commands/ServerSetting.h"
#include "commands/UsageProblem.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QCommandLineParser>

namespace {

// The tool is not a candidate waiting: it gives a slow server longer to answer.
constexpr int kConnectTimeoutMs = 10000;

} // namespace

QString PushCommand::name() const
{
    return QStringLiteral("push");
}

QString PushCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank results push [--results-dir DIR] [--server CONNINFO]\n"
        "  把成绩文件夹里发送队列（*.outbox）中服务器还没有确认的成绩发送到考场服务器；\n"
        "  已在服务器上的成绩不会重复。服务器确认后成绩从队列中删去。\n"
        "  考场服务器: --server，或环境变量 ORLIVANE_SERVER。队列没有发完时退出状态为 3，\n"
        "  连接不上服务器时为 4。\n");
}

int PushCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    const QCommandLineOption resultsDir(QStringLiteral("results-dir"), QString(),
                                        QStringLiteral("DIR"));
    const QCommandLineOption serverOption(QStringLiteral("server"), QString(),
                                          QStringLiteral("CONNINFO"));
    QCommandLineParser parser;
    const QStringList rest =
        parse(parser, {resultsDir, serverOption}, arguments, QStringLiteral("%1 后面需要参数。"));
    if (!rest.isEmpty())
        throw UsageProblem{QStringLiteral("results push 不接受参数“%1”。").arg(rest[0])};
    // resolve throws a usage problem when neither --server nor the environment gives a string, so
    // push never runs without a server.
    const QString connInfo =
        ServerSetting::resolve(parser.value(serverOption), io, QStringLiteral("results push"));
    const QString dir = io.resultsDir(parser.value(resultsDir));
    // The 10 s deadline is started here and covers the whole drain.
    const auto report = server::ResultDelivery::drain(dir, io.databasePassword(), connInfo,
                                                      QDeadlineTimer(kConnectTimeoutMs));
    for (const QString& problem : report.problems)
        io.err << problem << '\n';
    io.out << QStringLiteral("已发送 %1 条成绩，队列中还有 %2 条。\n")
                  .arg(report.sent)
                  .arg(report.left);
    // An unreachable server takes precedence and maps to FileError, the status the help gives for
    // that case. Otherwise any row left or any problem gives Partial: for example, left 0 with one
    // problem is still Partial.
    if (report.unreachable)
        return BankTool::FileError;
    return report.left == 0 && report.problems.isEmpty() ? BankTool::Ok : BankTool::Partial;
}
