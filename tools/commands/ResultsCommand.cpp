/*
 * Implements the results command. run hands journals and push, with the remaining arguments, to
 * JournalsCommand and PushCommand, and handles collect itself. With --server, collect reads the
 * rows held on the room server; otherwise it gathers every results file in the results folder
 * through ResultsCollect::collect. Both paths write through ResultsCollect::write, with full marks
 * read from the bank in --dir, or 0 when no bank folder is given. The help text appends the help
 * of both delegated commands.
 */
#include "commands/ResultsCommand.h"

#include "ResultsCollect.h"
#include "ServerResults.h"
#include "ToolIo.h"
#include "commands/JournalsCommand.h"
#include "commands/PushCommand.h"
#include "commands/ServerSetting.h"
#include "commands/UsageProblem.h"
#include "server/PgConnection.h"
#include "store/SharedState.h"

#include <QCommandLineParser>

namespace {

// results collect --server: the rows the room server holds, into the same sheet.
int collectFromServer(const QString& given, const QString& output, const QString& bankDir,
                      const ToolIo& io)
{
    // The same 30 s figure is used twice: once for connecting and once, as a fresh deadline, for
    // the collect query.
    constexpr int kTimeoutMs = 30000;
    const QString connInfo = ServerSetting::resolve(given, io, QStringLiteral("results collect"));
    auto connection = ServerSetting::connect(connInfo, kTimeoutMs);
    const auto collected = ServerResults::collect(*connection, QDeadlineTimer(kTimeoutMs));
    ResultsCollect::write(
        collected, output,
        bankDir.isEmpty() ? 0 : ResultsCollect::fullMarks(bankDir, io.databasePassword()));
    io.out << QStringLiteral("已把考场服务器上的 %1 条成绩汇总到“%2”。\n")
                  .arg(collected.rows.size())
                  .arg(output);
    return BankTool::Ok;
}

} // namespace

QString ResultsCommand::name() const
{
    return QStringLiteral("results");
}

QString ResultsCommand::help() const
{
    return QStringLiteral(
               "用法: orlivane-bank results collect [--results-dir DIR] [--dir DIR]\n"
               "                                    -o 文件.xlsx|文件.csv\n"
               "  用数据库密码打开成绩文件夹中的每个 .mdb 成绩文件，把全部成绩写成一个表:\n"
               "  成绩表的各列加文件名和考试次数（重考的考生每次一行），按学号（全为数字时按\n"
               "  数值）、提交时间排序。XLSX 另有“统计”工作表（每套试卷的人数、平均分、最低分、\n"
               "  最高分和各 10 分段人数）及分数段柱形图；分数段到满分为止: 满分取自 --dir\n"
               "  题库的试卷设置，没有 --dir 时取最高分。续考次数取自成绩文件的考试记录。\n"
               "  无法读取的文件逐个列在标准错误上并计入汇总行，退出状态为 3；文件夹中没有\n"
               "  成绩文件时不写出汇总，退出状态也为 3。\n"
               "  成绩文件夹: --results-dir，或 ORLIVANE_RESULTS_DIR，或考试程序的默认文件夹。\n"
               "  --server: 改为读取考场服务器上的成绩（监考角色的连接串），文件列为考试机名。\n") +
           JournalsCommand().help() + PushCommand().help();
}

int ResultsCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("results 需要子命令 collect、journals 或 push。")};
    if (arguments[0] == QLatin1String("journals"))
        return JournalsCommand().run(arguments.mid(1), io);
    if (arguments[0] == QLatin1String("push"))
        return PushCommand().run(arguments.mid(1), io);
    // Subcommands are matched before option parsing, so journals and push receive their own
    // options unparsed.
    if (arguments[0] != QLatin1String("collect"))
        throw UsageProblem{QStringLiteral("未知的 results 子命令“%1”。").arg(arguments[0])};
    const QCommandLineOption resultsDir(QStringLiteral("results-dir"), QString(),
                                        QStringLiteral("DIR"));
    const QCommandLineOption outputFile(QStringLiteral("o"), QString(), QStringLiteral("文件"));
    const QCommandLineOption bankDir(QStringLiteral("dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption serverOption(QStringLiteral("server"), QString(),
                                          QStringLiteral("CONNINFO"));
    QCommandLineParser parser;
    const QStringList rest = parse(parser, {resultsDir, outputFile, bankDir, serverOption},
                                   arguments.mid(1), QStringLiteral("%1 后面需要参数。"));
    if (!rest.isEmpty())
        throw UsageProblem{QStringLiteral("results collect 不接受参数“%1”。").arg(rest[0])};
    const QString output = parser.value(outputFile);
    if (output.isEmpty())
        throw UsageProblem{QStringLiteral("results collect 需要 -o 输出文件。")};
    // --server switches the whole source, so --results-dir is not read on that path.
    if (parser.isSet(serverOption))
        return collectFromServer(parser.value(serverOption), output,
                                 parser.isSet(bankDir) ? parser.value(bankDir) : QString(), io);
    const QString dir = io.resultsDir(parser.value(resultsDir));
    const auto collected = ResultsCollect::collect(dir, io.databasePassword());
    // An empty folder writes no sheet and returns Partial, the status the help gives for this
    // case.
    if (collected.files == 0) {
        io.err
            << QStringLiteral("成绩文件夹“%1”中没有成绩文件（*.mdb），没有写出汇总。\n").arg(dir);
        return BankTool::Partial;
    }
    // Unreadable files are listed but do not stop the sheet from being written.
    for (const auto& f : collected.failures)
        io.err << QStringLiteral("无法读取成绩文件“%1”：%2\n").arg(f.file, f.reason);
    // The journal warning goes to standard error and has no effect on the exit status.
    if (collected.journals > 0)
        io.err << QStringLiteral(
                      "注意：成绩文件夹里有 %1 份答题记录（考试没有结束或成绩没有保存），"
                      "这些考试的成绩不在汇总中。请用 orlivane-bank results journals "
                      "查看。\n")
                      .arg(collected.journals);
    // Full marks follow the same rule as on the server path: read from --dir, or 0 when no bank is
    // given.
    ResultsCollect::write(collected, output,
                          parser.isSet(bankDir) ? ResultsCollect::fullMarks(parser.value(bankDir),
                                                                            io.databasePassword())
                                                : 0);
    // The journal clause is appended only when journals exist. For example, 12 files, 340 rows, 1
    // failure and no journals print one summary line with no journal clause.
    io.out << QStringLiteral("已汇总 %1 个成绩文件中的 %2 条成绩到“%3”；%4 个文件无法读取")
                  .arg(collected.files)
                  .arg(collected.rows.size())
                  .arg(output)
                  .arg(collected.failures.size())
           << (collected.journals > 0
                   ? QStringLiteral("；%1 份答题记录没有汇总").arg(collected.journals)
                   : QString())
           << QStringLiteral("。\n");
    // Only unreadable files lower the status to Partial; journals alone leave it Ok.
    return collected.failures.isEmpty() ? BankTool::Ok : BankTool::Partial;
}
