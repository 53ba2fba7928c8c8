/*
 * Implements rekey. It accepts exactly one bank folder, reads the new password through
 * ToolIo::readSecret, and passes the folder, the current database password and the new one to
 * BankRekey::rekey. On return it reminds the user to set the environment variable to the new
 * password.
 */
#include "commands/RekeyCommand.h"

#include "BankRekey.h"
#include "ToolIo.h"

#include <QCommandLineParser>

QString RekeyCommand::name() const
{
    return QStringLiteral("rekey");
}

QString RekeyCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank rekey DIR\n"
        "  修改 DIR 中题库 vexa.mdb 的数据库密码。旧密码取自 ORLIVANE_DB_PASSWORD（未设置时为\n"
        "  默认密码）；新密码在终端上不回显地输入两次，或从标准输入读一行。题库先复制、\n"
        "  改密码、写到磁盘，再替换原文件，中途失败时原题库不变。默认密码是公开的，学校\n"
        "  应改用自己的密码；改后启动考试程序和本工具前把 ORLIVANE_DB_PASSWORD 设为新密码。\n"
        "  成绩文件不受影响。\n");
}

int RekeyCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    // oneFolder turns the positional arguments into the single folder the command accepts.
    const QString dir = oneFolder(parse(parser, {}, arguments), name());
    BankRekey::rekey(dir, io.databasePassword(), io.readSecret(QStringLiteral("新的数据库密码")));
    io.out << QStringLiteral("已修改题库的数据库密码。今后请把 ORLIVANE_DB_PASSWORD 设为新密码"
                             "再启动考试程序和 orlivane-bank。\n");
    return BankTool::Ok;
}
