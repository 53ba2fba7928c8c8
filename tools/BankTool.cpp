/*
 * Dispatches the bank tool's command line. The first argument names a Command from a fixed
 * registry, and the rest goes to that command's run together with a ToolIo that bundles the
 * environment, the output streams and secret input. Help and version requests are answered before
 * any dispatch. The two exception types caught here become exit statuses: UsageProblem becomes
 * UsageError with a hint, and StoreError becomes FileError for I/O kinds or Failed for the rest.
 */
#include "BankTool.h"

#include "SecretInput.h"
#include "ToolIo.h"
#include "commands/AccountsCommand.h"
#include "commands/CheckCommand.h"
#include "commands/ConfigCommand.h"
#include "commands/InitCommand.h"
#include "commands/QuestionsCommand.h"
#include "commands/RekeyCommand.h"
#include "commands/ResultsCommand.h"
#include "commands/RoomCommand.h"
#include "commands/ServerCommand.h"
#include "commands/UsageProblem.h"
#include "orlivane/Version.h"
#include "store/StoreError.h"

#include <memory>
#include <vector>

namespace BankTool {

namespace {

const std::vector<std::unique_ptr<Command>>& commands()
{
    // Built once by the lambda on first use and kept for the program's lifetime; command() returns
    // the first entry whose name matches.
    static const std::vector<std::unique_ptr<Command>> all = [] {
        std::vector<std::unique_ptr<Command>> list;
        list.push_back(std::make_unique<InitCommand>());
        list.push_back(std::make_unique<ConfigCommand>());
        list.push_back(std::make_unique<QuestionsCommand>());
        list.push_back(std::make_unique<AccountsCommand>());
        list.push_back(std::make_unique<CheckCommand>());
        list.push_back(std::make_unique<ResultsCommand>());
        list.push_back(std::make_unique<RekeyCommand>());
        list.push_back(std::make_unique<ServerCommand>());
        list.push_back(std::make_unique<RoomCommand>());
        return list;
    }();
    return all;
}

// Searches by exact name and returns nullptr when no command matches, which callers turn into
// usage text or a usage error.
const Command* command(const QString& name)
{
    for (const auto& c : commands())
        if (c->name() == name)
            return c.get();
    return nullptr;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "用法: orlivane-bank 命令 ... （每个命令加 --help 显示它的说明）\n"
        "  init DIR [--force]                 在文件夹 DIR 中创建题库 vexa.mdb（含示例试题）；\n"
        "                                     已有题库时拒绝，加 --force 则替换它\n"
        "  config show DIR                    显示试卷设置、试题数和账户\n"
        "  config set DIR 设置项 值           修改一项试卷设置\n"
        "  config start-password DIR          设置考试开始密码\n"
        "  questions import DIR 文件 [--append|--replace] [--sheet 工作表]\n"
        "                                     从 CSV 或 XLSX 文件导入试题\n"
        "  questions export DIR 文件          把全部试题导出为 CSV 或 XLSX 文件\n"
        "  accounts list|add|passwd|remove DIR ...\n"
        "                                     管理员账户\n"
        "  check DIR                          检查题库是否符合考试程序的要求\n"
        "  results collect [--results-dir DIR] [--dir DIR] -o 文件.xlsx|文件.csv\n"
        "                                     汇总成绩文件夹中的全部成绩文件\n"
        "  results journals [--results-dir DIR] [--complete | --set-aside 文件]\n"
        "                                     列出、保存或移开留下的答题记录\n"
        "  results push [--results-dir DIR] [--server CONNINFO]\n"
        "                                     把发送队列中的成绩发送到考场服务器\n"
        "  rekey DIR                          修改题库的数据库密码\n"
        "  server init CONNINFO               在考场服务器上建立或升级数据表和角色\n"
        "  server publish DIR CONNINFO        把题库发布到考场服务器\n"
        "  room status CONNINFO               考场服务器上的考场情况，每个考生一行\n"
        "  --help                             显示本帮助\n"
        "  --version                          显示版本\n"
        "\n"
        "环境变量:\n"
        "  ORLIVANE_DB_PASSWORD     题库文件的数据库密码（默认与考试程序相同）\n"
        "  ORLIVANE_ADMIN_PASSWORD  init: 管理员 admin 的密码；未设置时随机生成并显示一次\n"
        "  ORLIVANE_START_PASSWORD  init: 考试开始密码；未设置时随机生成并显示一次\n"
        "\n"
        "  ORLIVANE_RESULTS_DIR     results collect: 成绩文件夹（默认与考试程序相同）\n"
        "  ORLIVANE_SERVER          server、room、results push: 考场服务器的连接串\n"
        "                           （密码放在 PGPASSFILE 或服务文件中，不写在连接串里）\n"
        "\n"
        "退出状态: 0 成功，1 输入有误、命令失败（题库没有任何改动），2 用法错误，\n"
        "          3 成绩只汇总了一部分（有成绩文件无法读取，或文件夹中没有成绩文件），\n"
        "          4 无法读取或写入文件（题库没有任何改动）。\n");
}

QString help(const QString& name)
{
    const Command* c = command(name);
    // An unknown or empty name falls back to the general usage text.
    return c ? c->help() : usage();
}

QString version()
{
    return QStringLiteral("orlivane-bank " ORLIVANE_VERSION);
}

int reportFailure(const base::Error& error, const ToolIo& io)
{
    io.err << error.message << '\n';
    // Only an Io error maps to FileError; every other kind, BadInput included, maps to Failed.
    return error.kind == base::Error::Kind::Io ? FileError : Failed;
}

int run(const QStringList& arguments, const QProcessEnvironment& env, QTextStream& out,
        QTextStream& err)
{
    // Secret prompts are written to err, so they never mix with the command's regular output on
    // out.
    ToolIo io{env, out, err, [&err](const QString& what) { return SecretInput::read(what, err); }};
    return run(arguments, io);
}

int run(const QStringList& arguments, const ToolIo& io)
{
    // Help and version win wherever they stand, so that "--help" after any part of a command
    // line explains that command.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        // The first argument picks the help text even when it is --help itself, and value(0)
        // yields an empty string for an empty list, so a lone --help shows the general usage.
        io.out << help(arguments.value(0));
        return Ok;
    }
    // Checked after help, so a line with both flags prints only the help.
    if (arguments.contains(QStringLiteral("--version"))) {
        io.out << version() << '\n';
        return Ok;
    }
    // Only UsageProblem and StoreError are caught here; any other exception leaves run.
    try {
        if (arguments.isEmpty())
            throw UsageProblem{QStringLiteral("缺少命令。")};
        const QString name = arguments[0];
        // An option with no command before it is a usage error, not a command lookup.
        if (name.startsWith(QLatin1Char('-')))
            throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(name)};
        const Command* c = command(name);
        if (!c)
            throw UsageProblem{QStringLiteral("未知命令“%1”。").arg(name)};
        // The command sees only the arguments after its own name.
        return c->run(arguments.mid(1), io);
    } catch (const UsageProblem& p) {
        io.err << p.message << QStringLiteral("\n请用 orlivane-bank --help 查看用法。\n");
        return UsageError;
    } catch (const store::StoreError& e) {
        return reportFailure(e.error(), io);
    }
}

} // namespace BankTool
