/*
 * Implements questions import and export for a bank folder. run dispatches on the first argument
 * to importFrom or exportTo. Each of these parses its own options, requires exactly two
 * positionals (bank folder and file), opens the bank with the database password and passes the
 * work to QuestionTransfer. Import can draw a progress bar on standard error and reports counts
 * per question type; export reports how many questions it wrote.
 */
#include "commands/QuestionsCommand.h"

#include "BankFile.h"
#include "BankReport.h"
#include "QuestionTransfer.h"
#include "ToolIo.h"
#include "commands/UsageProblem.h"
#include "paper/TextLimits.h"

#include <QCommandLineParser>
#include <functional>

namespace {

// A progress bar on standard error for long imports.
std::function<void(int, int)> progressBar(const ToolIo& io)
{
    // With progress turned off, an empty function is returned, so importFile gets no callback.
    if (!io.showProgress)
        return {};
    // The lambda captures io by reference, so it must not outlive the ToolIo; importFrom uses it
    // only during the importFile call.
    return [&io](int done, int total) {
        // Totals below 3000 draw nothing, so small files import silently.
        if (total < 3000)
            return;
        const int width = 40;
        // The product is taken in 64 bits so that done * 40 cannot overflow int. For example, done
        // 1500 of total 6000 fills 10 of the 40 cells.
        const int filled = int(qint64(done) * width / total);
        // The leading carriage return redraws the bar in place. The newline is added only when
        // done equals total, and the flush makes each step visible at once.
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
               "                                [--sheet 工作表]\n"
               "      导入试题。--append（默认）把试题接在各题型现有试题之后，--replace 先删除\n"
               "      全部试题。列: 题型（单选/多选/判断/填空 或 "
               "1-4）、章节、题目、答案、A、B、C、\n"
               "      D、E；表头行（第一格为“题型”）及其上方的行（标题等）跳过。\n"
               "      CSV: 逗号分隔，UTF-8（带或不带 BOM）、UTF-16 或 "
               "GB18030，自动识别；以引号开始\n"
               "      "
               "的字段必须以引号结束，否则指出所在的行和列；用分号或制表符分隔的文件不导入。\n"
               "      XLSX: 读第一个未隐藏的工作表（或 --sheet "
               "指定的），单元格按电子表格程序显示的\n"
               "      "
               "样子读取（数字格式、百分比、日期、TRUE/FALSE），合并单元格的值用于其中每一格。\n"
               "      答案: 单选 A-D 中一个字母；多选 A-E 中不重复的字母（保存时排序）；判断\n"
               "      Y/N、正确/错误、对/错、√/×、T/F 或 TRUE/FALSE；填空不能为空。每格最多\n"
               "      %1 个字符。有任何一行不对时列出不对的行（最多 20 行及总数），不导入任何\n"
               "      试题，题库文件不变。行号与电子表格程序显示的相同。\n"
               "  orlivane-bank questions export DIR 文件.csv|文件.xlsx\n"
               "      按题号顺序导出全部试题（CSV 为带 BOM 的 UTF-8，以 = + - @ 开头的文字写成\n"
               "      =\"文字\"，电子表格程序显示原文），可再导入为同样的题库。\n")
        .arg(paper::kMaxTextLength);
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
    const QCommandLineOption sheet(QStringLiteral("sheet"), QString(), QStringLiteral("NAME"));
    QCommandLineParser parser;
    const QStringList rest = parse(parser, {append, replace, sheet}, arguments,
                                   QStringLiteral("%1 后面需要工作表名称。"));
    // Too few positionals get their own message; requireAtMost then rejects a third one.
    if (rest.size() < 2)
        throw UsageProblem{QStringLiteral("questions import 需要文件夹和试题文件两个参数。")};
    requireAtMost(rest, 2, QStringLiteral("questions import"));
    // Append is used when neither flag is given; giving both is a usage error.
    if (parser.isSet(append) && parser.isSet(replace))
        throw UsageProblem{QStringLiteral("--append 和 --replace 只能选一个。")};
    const auto mode =
        parser.isSet(replace) ? QuestionTransfer::Mode::Replace : QuestionTransfer::Mode::Append;
    auto bank = BankFile::open(rest[0], io.databasePassword());
    const auto imported =
        QuestionTransfer::importFile(*bank, rest[1], mode, progressBar(io), parser.value(sheet));
    // Import failures come back as an error value rather than an exception, and
    // BankTool::reportFailure turns them into the exit status.
    if (!imported)
        return BankTool::reportFailure(imported.error(), io);
    io.out << QStringLiteral("已导入试题: %1\n").arg(BankReport::perTypeCounts(imported->added));
    return BankTool::Ok;
}

int QuestionsCommand::exportTo(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    // Export takes no options; parse with an empty list still separates the positionals.
    const QStringList rest = parse(parser, {}, arguments);
    if (rest.size() < 2)
        throw UsageProblem{QStringLiteral("questions export 需要文件夹和试题文件两个参数。")};
    requireAtMost(rest, 2, QStringLiteral("questions export"));
    auto bank = BankFile::open(rest[0], io.databasePassword());
    // exportFile returns the number of questions written, which is printed with the target path as
    // given.
    const int n = QuestionTransfer::exportFile(*bank, rest[1]);
    io.out << QStringLiteral("已导出 %1 道试题到“%2”。\n").arg(n).arg(rest[1]);
    return BankTool::Ok;
}
