#include "commands/ResultsCommand.h"

#include "ResultsCollect.h"
#include "ToolIo.h"
#include "commands/UsageProblem.h"
#include "store/SharedState.h"

#include <QCommandLineParser>

QString ResultsCommand::name() const
{
    return QStringLiteral("results");
}

QString ResultsCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank results collect [--results-dir DIR] -o 文件.xlsx|文件.csv\n"
        "  用数据库密码打开成绩文件夹中的每个 .mdb 成绩文件，把全部成绩写成一个表:\n"
        "  成绩表的各列加文件名，按学号、提交时间排序。XLSX 另有“统计”工作表（每套试卷\n"
        "  的人数、平均分、最低分、最高分和各 10 分段人数）及分数段柱形图。\n"
        "  无法读取的文件逐个列在标准错误上并计入汇总行，退出状态为 3。\n"
        "  成绩文件夹: --results-dir，或 ORLIVANE_RESULTS_DIR，或考试程序的默认文件夹。\n");
}

int ResultsCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("results 需要子命令 collect。")};
    if (arguments[0] != QLatin1String("collect"))
        throw UsageProblem{QStringLiteral("未知的 results 子命令“%1”。").arg(arguments[0])};
    const QCommandLineOption resultsDir(QStringLiteral("results-dir"), QString(),
                                        QStringLiteral("DIR"));
    const QCommandLineOption outputFile(QStringLiteral("o"), QString(), QStringLiteral("文件"));
    QCommandLineParser parser;
    const QStringList rest = parse(parser, {resultsDir, outputFile}, arguments.mid(1),
                                   QStringLiteral("%1 后面需要参数。"));
    if (!rest.isEmpty())
        throw UsageProblem{QStringLiteral("results collect 不接受参数“%1”。").arg(rest[0])};
    const QString output = parser.value(outputFile);
    if (output.isEmpty())
        throw UsageProblem{QStringLiteral("results collect 需要 -o 输出文件。")};
    QString dir = parser.value(resultsDir);
    if (dir.isEmpty())
        dir = io.environment.value(QStringLiteral("ORLIVANE_RESULTS_DIR"),
                                   store::Settings::defaultResultsDir());
    const auto collected = ResultsCollect::collect(dir, io.databasePassword());
    for (const auto& f : collected.failures)
        io.err << QStringLiteral("无法读取成绩文件“%1”：%2\n").arg(f.file, f.reason);
    ResultsCollect::write(collected, output);
    io.out << QStringLiteral("已汇总 %1 个成绩文件中的 %2 条成绩到“%3”；%4 个文件无法读取。\n")
                  .arg(collected.files)
                  .arg(collected.rows.size())
                  .arg(output)
                  .arg(collected.failures.size());
    return collected.failures.isEmpty() ? BankTool::Ok : BankTool::Partial;
}
