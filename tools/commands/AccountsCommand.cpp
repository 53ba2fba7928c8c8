/*
 * Carries out "accounts": run() sends list to list() and add, passwd and remove to change(), each
 * with the arguments after the subcommand. Each path opens the bank in the given folder with
 * ToolIo's database password and passes the work to Accounts. change() uses one parser for all
 * three subcommands and accepts --level only for add. A wrong command line throws UsageProblem and
 * a bad value throws StoreError; on success the result is BankTool::Ok.
 */
#include "commands/AccountsCommand.h"

#include "Accounts.h"
#include "BankFile.h"
#include "ToolIo.h"
#include "commands/UsageProblem.h"
#include "store/AccountName.h"
#include "store/StoreError.h"

#include <QCommandLineParser>

QString AccountsCommand::name() const
{
    return QStringLiteral("accounts");
}

QString AccountsCommand::help() const
{
    return QStringLiteral(
        "用法:\n"
        "  orlivane-bank accounts list DIR                 列出账户编号、名称和权限\n"
        "  orlivane-bank accounts add DIR 名称 [--level 权限]\n"
        "      增加账户；权限为 一般用户（默认）、操作员 或 管理员；名称 1 到 10 个字符\n"
        "  orlivane-bank accounts passwd DIR 名称         设置账户的新密码（忘记密码时用）\n"
        "  orlivane-bank accounts remove DIR 名称         删除账户，其后的账户重新编号；\n"
        "                                                  Guest 不能删除\n"
        "  密码在终端上不回显地输入两次，或从标准输入读一行；只以散列值保存。\n");
}

int AccountsCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    if (arguments.isEmpty())
        throw UsageProblem{QStringLiteral("accounts 需要子命令 list、add、passwd 或 remove。")};
    const QString sub = arguments[0];
    if (sub == QLatin1String("list"))
        return list(arguments.mid(1), io);
    if (sub == QLatin1String("add") || sub == QLatin1String("passwd") ||
        sub == QLatin1String("remove"))
        return change(sub, arguments.mid(1), io);
    throw UsageProblem{QStringLiteral("未知的 accounts 子命令“%1”。").arg(sub)};
}

int AccountsCommand::list(const QStringList& arguments, const ToolIo& io) const
{
    QCommandLineParser parser;
    const QString dir = oneFolder(parse(parser, {}, arguments), QStringLiteral("accounts list"));
    auto bank = BankFile::open(dir, io.databasePassword());
    for (const auto& a : Accounts::list(*bank))
        io.out << QStringLiteral("%1 %2 %3\n").arg(a.userid).arg(a.name, a.level);
    return BankTool::Ok;
}

int AccountsCommand::change(const QString& sub, const QStringList& arguments,
                            const ToolIo& io) const
{
    const QString command = QStringLiteral("accounts ") + sub;
    const bool add = sub == QLatin1String("add");
    // The option takes a value; its help description is left empty.
    const QCommandLineOption levelOption(QStringLiteral("level"), QString(),
                                         QStringLiteral("权限"));
    QList<QCommandLineOption> options;
    if (add)
        options << levelOption;
    QCommandLineParser parser;
    // If --level has no value, the pattern gets the option as typed, e.g. "--level", for %1.
    const QStringList rest = parse(parser, options, arguments, QStringLiteral("%1 后面需要权限。"));
    // Too few arguments get their own message; too many are then refused by naming the first
    // extra. For example, "add DIR" is too few, and "add DIR a b" names "b".
    if (rest.size() < 2)
        throw UsageProblem{QStringLiteral("%1 需要文件夹和账户名两个参数。").arg(command)};
    requireAtMost(rest, 2, command);
    // The bank is opened before the level and name checks, so a wrong folder or database password
    // is reported first.
    auto bank = BankFile::open(rest[0], io.databasePassword());
    const QString account = rest[1];
    if (add) {
        // Without --level the level is the first entry of Accounts::levels(); any value must match
        // an entry exactly.
        const QString level =
            parser.isSet(levelOption) ? parser.value(levelOption) : Accounts::levels().first();
        if (!Accounts::levels().contains(level))
            throw store::StoreError(base::Error::Kind::BadInput,
                                    QStringLiteral("权限“%1”不对，应为 %2。")
                                        .arg(level, Accounts::levels().join(QStringLiteral("、"))));
        // Checked before the password is asked for, so a bad name costs no typing.
        if (const auto named = store::checkAccountName(account); !named)
            throw store::StoreError(named.error());
        const QString password = io.readSecret(QStringLiteral("账户“%1”的密码").arg(account));
        Accounts::add(*bank, account, level, password);
        io.out << QStringLiteral("已增加账户“%1”（%2）。\n").arg(account, level);
    } else if (sub == QLatin1String("passwd")) {
        const QString password = io.readSecret(QStringLiteral("账户“%1”的新密码").arg(account));
        Accounts::setPassword(*bank, account, password);
        io.out << QStringLiteral("已修改账户“%1”的密码。\n").arg(account);
    } else {
        Accounts::remove(*bank, account);
        io.out << QStringLiteral("已删除账户“%1”。\n").arg(account);
    }
    return BankTool::Ok;
}
