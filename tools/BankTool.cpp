#include "BankTool.h"

#include "BankInit.h"
#include "BankReport.h"
#include "ToolError.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

namespace BankTool {

namespace {

const QString kDbPasswordVar = QStringLiteral("ORLIVANE_DB_PASSWORD");
const QString kAdminPasswordVar = QStringLiteral("ORLIVANE_ADMIN_PASSWORD");
const QString kStartPasswordVar = QStringLiteral("ORLIVANE_START_PASSWORD");

struct UsageProblem
{
    QString message;
};

QString databasePassword(const QProcessEnvironment& env)
{
    return env.contains(kDbPasswordVar) ? env.value(kDbPasswordVar)
                                        : store::Settings::defaultDbPassword();
}

// Splits the arguments after the command into folder arguments and the allowed flags; anything
// else is a usage problem.
QStringList positionals(const QStringList& args, const QStringList& allowedFlags,
                        QStringList* flags)
{
    QStringList result;
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            if (!allowedFlags.contains(a))
                throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(a)};
            *flags << a;
        } else {
            result << a;
        }
    }
    return result;
}

QString oneFolder(const QStringList& folders, const QString& command)
{
    if (folders.isEmpty())
        throw UsageProblem{QStringLiteral("%1 需要一个文件夹参数。").arg(command)};
    if (folders.size() > 1)
        throw UsageProblem{
            QStringLiteral("%1 只接受一个文件夹参数，多出了“%2”。").arg(command, folders[1])};
    if (folders[0].isEmpty())
        throw UsageProblem{QStringLiteral("%1 的文件夹参数为空。").arg(command)};
    return folders[0];
}

QString paperSummary(const store::PaperConfig& p)
{
    return QStringLiteral("试卷设置: %1，%2，固定试卷 %3 套；每卷单选题 %4 题（每题 %5 分）、"
                          "多选题 %6 题（每题 %7 分）、判断题 %8 题（每题 %9 分）、")
               .arg(p.Biaoti, p.LxKs ? QStringLiteral("考试模式") : QStringLiteral("练习模式"))
               .arg(p.ZNo)
               .arg(p.SCNo)
               .arg(p.SCfs)
               .arg(p.SMNo)
               .arg(p.SMfs)
               .arg(p.SJNo)
               .arg(p.SJfs) +
           QStringLiteral("填空题 %1 题（每题 %2 分）；考试时间 %3 分钟，%4\n")
               .arg(p.STNo)
               .arg(p.STfs)
               .arg(p.JSsj)
               .arg(p.ZFjs ? QStringLiteral("显示已用时间") : QStringLiteral("显示剩余时间"));
}

QString passwordLine(const QString& what, const QString& password, bool generated,
                     const QString& variable)
{
    if (generated)
        return QStringLiteral("%1（随机生成，只显示这一次，请记下）: %2\n").arg(what, password);
    return QStringLiteral("%1: 取自环境变量 %2\n").arg(what, variable);
}

int init(const QStringList& args, const QProcessEnvironment& env, QTextStream& out)
{
    QStringList flags;
    BankInit::Options o;
    o.dir =
        oneFolder(positionals(args, {QStringLiteral("--force")}, &flags), QStringLiteral("init"));
    o.force = flags.contains(QStringLiteral("--force"));
    o.dbPassword = databasePassword(env);
    o.adminPassword = env.value(kAdminPasswordVar);
    o.startPassword = env.value(kStartPasswordVar);
    o.questions = BankInit::sampleQuestions();

    const BankInit::Result r = BankInit::create(o);
    out << QStringLiteral("已创建题库文件: %1\n").arg(r.path);
    out << paperSummary(r.paper);
    out << QStringLiteral("试题: 单选题 %1，多选题 %2，判断题 %3，填空题 %4\n")
               .arg(r.counts[0])
               .arg(r.counts[1])
               .arg(r.counts[2])
               .arg(r.counts[3]);
    out << QStringLiteral("账户: Guest（一般用户，密码为空），admin（管理员）\n");
    out << passwordLine(QStringLiteral("管理员 admin 的密码"), r.adminPassword, r.adminGenerated,
                        kAdminPasswordVar);
    out << passwordLine(QStringLiteral("考试开始密码"), r.startPassword, r.startGenerated,
                        kStartPasswordVar);
    return Ok;
}

int config(const QStringList& args, const QProcessEnvironment& env, QTextStream& out)
{
    if (args.isEmpty())
        throw UsageProblem{QStringLiteral("config 需要子命令 show。")};
    if (args[0] != QLatin1String("show"))
        throw UsageProblem{QStringLiteral("未知的 config 子命令“%1”。").arg(args[0])};
    QStringList flags;
    const QString dir =
        oneFolder(positionals(args.mid(1), {}, &flags), QStringLiteral("config show"));
    out << BankReport::configuration(dir, databasePassword(env));
    return Ok;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "用法:\n"
        "  orlivane-bank init DIR [--force]   在文件夹 DIR 中创建题库 vexa.mdb（含示例试题）；\n"
        "                                     已有题库时拒绝，加 --force 则替换它\n"
        "  orlivane-bank config show DIR      显示 DIR 中题库的试卷设置、试题数和账户\n"
        "  orlivane-bank --help               显示本帮助\n"
        "  orlivane-bank --version            显示版本\n"
        "\n"
        "环境变量:\n"
        "  ORLIVANE_DB_PASSWORD     题库文件的数据库密码（默认与考试程序相同）\n"
        "  ORLIVANE_ADMIN_PASSWORD  init: 管理员 admin 的密码；未设置时随机生成并显示一次\n"
        "  ORLIVANE_START_PASSWORD  init: 考试开始密码；未设置时随机生成并显示一次\n");
}

QString version()
{
    return QStringLiteral("orlivane-bank " ORLIVANE_VERSION);
}

int run(const QStringList& arguments, const QProcessEnvironment& env, QTextStream& out,
        QTextStream& err)
{
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        out << usage();
        return Ok;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        out << version() << '\n';
        return Ok;
    }
    try {
        if (arguments.isEmpty())
            throw UsageProblem{QStringLiteral("缺少命令。")};
        const QString command = arguments[0];
        if (command.startsWith(QLatin1Char('-')))
            throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(command)};
        if (command == QLatin1String("init"))
            return init(arguments.mid(1), env, out);
        if (command == QLatin1String("config"))
            return config(arguments.mid(1), env, out);
        throw UsageProblem{QStringLiteral("未知命令“%1”。").arg(command)};
    } catch (const UsageProblem& p) {
        err << p.message << QStringLiteral("\n请用 orlivane-bank --help 查看用法。\n");
        return UsageError;
    } catch (const ToolError& e) {
        err << e.message() << '\n';
    } catch (const store::StoreError& e) {
        err << e.message() << '\n';
    }
    return Failed;
}

} // namespace BankTool
