#include "commands/QuestionsCommand.h"

#include "BankFile.h"
#include "QuestionTransfer.h"
#include "ToolIo.h"
#include "commands/UsageProblem.h"

#include <QCommandLineParser>
#include <functional>

namespace {

// A progress bar on standard error for long imports.
std::function<void(int, int)> progressBar(const ToolIo& io)
{
    if (!io.showProgress)
        return {};
    return [&io](int done, int total) {
        if (total < 3000)
            return;
        const int width = 40;
        const int filled = int(qint64(done) * width / total);
        io.err << QStringLiteral("\r[%1%2] %3/%4")
                      .arg(QString(filled, QLatin1Char('#')),
                           QString(width - filled, QLatin1Char(' ')))
                      .arg(done)
                      .arg(total)
               << (done == total ? "\n" : "") << Qt::flush;
    };
}

} // namespace

QString QuestionsCommand::name() const
{
    return QStringLiteral("questions");
}

QString QuestionsCommand::help() const
{
    return QStringLiteral(
        "用法:\n"
        "  orlivane-bank questions import DIR 文件.csv|文件.xlsx [--append|--replace]\n"
        "      导入试题。--append（默认）把试题接在各题型现有试题之后，--replace 先删除\n"
        "      全部试题。列: 题型（单选/多选/判断/填空 或 1-4）、章节、题目、答案、A、B、C、\n"
        "      D、E；第一行若是表头（题型,章节,题目,答案,A,B,C,D,E）则跳过。CSV 可以是\n"
        "      UTF-8（带或不带 BOM）或 GB18030，自动识别；XLSX 读第一个工作表。\n"
        "      答案: 单选 A-D 中一个字母；多选 A-E 中不重复的字母（保存时排序）；\n"
        "      判断 Y/N、正确/错误 或 T/F；填空不能为空。有任何一行不对时列出所有不对的\n"
        "      行，不导入任何试题。\n"
        "  orlivane-bank questions export DIR 文件.csv|文件.xlsx\n"
        "      按题号顺序导出全部试题（CSV 为带 BOM 的 UTF-8），可再导入。\n");
}

int QuestionsCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("questions 需要子命令 import 或 export。")};
    const QString sub = arguments[0];
    if (sub == QLatin1String("import"))
        return importFrom(arguments.mid(1), io);
    if (sub == QLatin1String("export"))
        return exportTo(arguments.mid(1), io);
    throw UsageProblem{QStringLiteral("未知的 questions 子命令“%1”。").arg(sub)};
}

int QuestionsCommand::importFrom(const QStringList& arguments, const ToolIo& io) const
{
    const QCommandLineOption append(QStringLiteral("append"));
    const QCommandLineOption replace(QStringLiteral("replace"));
    QCommandLineParser parser;
    const QStringList rest = parse(parser, {append, replace}, arguments);
    if (rest.size() < 2)
        throw UsageProblem{QStringLiteral("questions import 需要文件夹和试题文件两个参数。")};
    requireAtMost(rest, 2, QStringLiteral("questions import"));
    if (parser.isSet(append) && parser.isSet(replace))
        throw UsageProblem{QStringLiteral("--append 和 --replace 只能选一个。")};
    const auto mode =
        parser.isSet(replace) ? QuestionTransfer::Mode::Replace : QuestionTransfer::Mode::Append;
    auto bank = BankFile::open(rest[0], io.databasePassword());
    const auto r = QuestionTransfer::importFile(*bank, rest[1], mode, progressBar(io));
    io.out << QStringLiteral("已导入试题: 单选题 %1，多选题 %2，判断题 %3，填空题 %4\n")
                  .arg(r.added[0])
                  .arg(r.added[1])
                  .arg(r.added[2])
                  .arg(r.added[3]);
    return BankTool::Ok;
}

int QuestionsCommand::exportTo(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    const QStringList rest = parse(parser, {}, arguments);
    if (rest.size() < 2)
        throw UsageProblem{QStringLiteral("questions export 需要文件夹和试题文件两个参数。")};
    requireAtMost(rest, 2, QStringLiteral("questions export"));
    auto bank = BankFile::open(rest[0], io.databasePassword());
    const int n = QuestionTransfer::exportFile(*bank, rest[1]);
    io.out << QStringLiteral("已导出 %1 道试题到“%2”。\n").arg(n).arg(rest[1]);
    return BankTool::Ok;
}
