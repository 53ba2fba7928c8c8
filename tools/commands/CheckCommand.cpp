/*
 * Carries out "check": opens the bank in the one folder argument and prints each problem from
 * BankCheck on its own line to standard output. With no problems it prints a confirmation and
 * returns Ok. Otherwise it writes the count to the error stream and returns Failed, so the exit
 * status tells scripts the result.
 */
#include "commands/CheckCommand.h"

#include "BankCheck.h"
#include "BankFile.h"
#include "ToolIo.h"

#include <QCommandLineParser>

QString CheckCommand::name() const
{
    return QStringLiteral("check");
}

QString CheckCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank check DIR\n"
        "  检查题库: 题号唯一、各题型从 1 起连续编号、答案格式、试卷设置能否读取以及\n"
        "  题库能否组成固定试卷和随机试卷、账户从 1 起编号且第一个为 Guest。每个问题\n"
        "  一行（有题号的写出题号）；没有问题时退出状态为 0，否则为 1。\n");
}

int CheckCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    const QString dir = oneFolder(parse(parser, {}, arguments), name());
    auto bank = BankFile::open(dir, io.databasePassword());
    const QStringList problems = BankCheck::problems(*bank);
    for (const QString& p : problems)
        io.out << p << '\n';
    if (problems.isEmpty()) {
        io.out << QStringLiteral("没有发现问题。\n");
        return BankTool::Ok;
    }
    io.err << QStringLiteral("发现 %1 个问题。\n").arg(problems.size());
    return BankTool::Failed;
}
