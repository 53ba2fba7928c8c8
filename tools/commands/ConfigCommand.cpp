/*
 * Carries out "config": run() sends show, set and start-password to their own methods. show prints
 * BankReport::configuration, which receives the folder and database password rather than an opened
 * bank. set opens the bank and passes the setting name and value as typed to ConfigEditor::set.
 * start-password opens the bank, reads a secret through ToolIo and stores it with
 * ConfigEditor::setStartPassword. A wrong command line throws UsageProblem; on success each
 * returns BankTool::Ok.
 */
#include "commands/ConfigCommand.h"

#include "BankFile.h"
#include "BankReport.h"
#include "ConfigEditor.h"
#include "ToolIo.h"
#include "commands/UsageProblem.h"
#include "paper/PaperTotal.h"

#include <QCommandLineParser>

QString ConfigCommand::name() const
{
    return QStringLiteral("config");
}

QString ConfigCommand::help() const
{
    return QStringLiteral(
               "用法:\n"
               "  orlivane-bank config show DIR\n"
               "      显示试卷设置（不显示密码）、各题型试题数和账户。\n"
               "  orlivane-bank config set DIR 设置项 值\n"
               "      设置项与取值:\n"
               "        Biaoti             标题，不能为空\n"
               "        SCNo SMNo SJNo STNo 每卷单选、多选、判断、填空题数，0 到 100，\n"
               "                           四项之和 1 到 %1\n"
               "        ZNo                固定试卷套数，0 到 99\n"
               "        SCfs SMfs SJfs STfs 每题分数，0 到 100\n"
               "        JSsj               考试时间（分钟），0 到 179\n"
               "        ZFjs               计时显示: used（已用时间）或 left（剩余时间）\n"
               "        LxKs               模式: exam（考试）或 practice（练习）\n"
               "        KeyDisp            显示答案: yes 或 no\n"
               "  orlivane-bank config start-password DIR\n"
               "      设置考试开始密码：在终端上不回显地输入两次，或从标准输入读一行。\n"
               "      密码只以散列值保存。\n")
        .arg(paper::kMaxQuestions);
}

int ConfigCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("config 需要子命令 show、set 或 start-password。")};
    const QString sub = arguments[0];
    if (sub == QLatin1String("show"))
        return show(arguments.mid(1), io);
    if (sub == QLatin1String("set"))
        return set(arguments.mid(1), io);
    if (sub == QLatin1String("start-password"))
        return startPassword(arguments.mid(1), io);
    throw UsageProblem{QStringLiteral("未知的 config 子命令“%1”。").arg(sub)};
}

int ConfigCommand::show(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    const QString dir = oneFolder(parse(parser, {}, arguments), QStringLiteral("config show"));
    io.out << BankReport::configuration(dir, io.databasePassword());
    return BankTool::Ok;
}

int ConfigCommand::set(const QStringList& arguments, const ToolIo& io) const
{
    // A value may start with a minus sign; it is checked as a value.
    const QStringList rest = positionalsOnly(arguments);
    if (rest.size() < 3)
        throw UsageProblem{QStringLiteral("config set 需要文件夹、设置项和值三个参数。")};
    // At most three, so a fourth argument is named in the message rather than ignored.
    requireAtMost(rest, 3, QStringLiteral("config set"));
    auto bank = BankFile::open(rest[0], io.databasePassword());
    ConfigEditor::set(*bank, rest[1], rest[2]);
    // Printed only after ConfigEditor::set has returned without throwing.
    io.out << QStringLiteral("已把“%1”设为“%2”。\n").arg(rest[1], rest[2]);
    return BankTool::Ok;
}

int ConfigCommand::startPassword(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    const QString dir =
        oneFolder(parse(parser, {}, arguments), QStringLiteral("config start-password"));
    // The bank is opened before the prompt, so a wrong folder or database password fails before
    // any typing.
    auto bank = BankFile::open(dir, io.databasePassword());
    const QString password = io.readSecret(QStringLiteral("考试开始密码"));
    ConfigEditor::setStartPassword(*bank, password);
    io.out << QStringLiteral("已设置新的考试开始密码。\n");
    return BankTool::Ok;
}
