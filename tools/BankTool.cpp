#include "BankTool.h"

#include "Accounts.h"
#include "BankCheck.h"
#include "BankFile.h"
#include "BankInit.h"
#include "BankRekey.h"
#include "BankReport.h"
#include "ConfigEditor.h"
#include "QuestionTransfer.h"
#include "ResultsCollect.h"
#include "SecretInput.h"
#include "ToolError.h"
#include "ToolIo.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

QString ToolIo::databasePassword() const
{
    const QString variable = QStringLiteral("ORLIVANE_DB_PASSWORD");
    return environment.contains(variable) ? environment.value(variable)
                                          : store::Settings::defaultDbPassword();
}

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

QString needOne(const QStringList& values, const QString& command, const QString& what)
{
    if (values.isEmpty())
        throw UsageProblem{QStringLiteral("%1 需要%2参数。").arg(command, what)};
    return values[0];
}

void requireCount(const QStringList& values, int count, const QString& command)
{
    if (values.size() > count)
        throw UsageProblem{
            QStringLiteral("%1 的参数太多，多出了“%2”。").arg(command, values[count])};
}

int config(const QStringList& args, const ToolIo& io)
{
    if (args.isEmpty())
        throw UsageProblem{QStringLiteral("config 需要子命令 show、set 或 start-password。")};
    const QString sub = args[0];
    QStringList flags;
    // A value of config set may start with a minus sign; it is checked as a value.
    const QStringList rest =
        sub == QLatin1String("set") ? args.mid(1) : positionals(args.mid(1), {}, &flags);
    if (sub == QLatin1String("show")) {
        const QString dir = oneFolder(rest, QStringLiteral("config show"));
        io.out << BankReport::configuration(dir, io.databasePassword());
        return Ok;
    }
    if (sub == QLatin1String("set")) {
        const QString command = QStringLiteral("config set");
        const QString dir = needOne(rest, command, QStringLiteral("文件夹、设置项和值三个"));
        if (rest.size() < 3)
            throw UsageProblem{QStringLiteral("config set 需要文件夹、设置项和值三个参数。")};
        requireCount(rest, 3, command);
        auto bank = BankFile::open(dir, io.databasePassword());
        ConfigEditor::set(*bank, rest[1], rest[2]);
        io.out << QStringLiteral("已把“%1”设为“%2”。\n").arg(rest[1], rest[2]);
        return Ok;
    }
    if (sub == QLatin1String("start-password")) {
        const QString dir = oneFolder(rest, QStringLiteral("config start-password"));
        auto bank = BankFile::open(dir, io.databasePassword());
        const QString password = io.readSecret(QStringLiteral("考试开始密码"));
        ConfigEditor::setStartPassword(*bank, password);
        io.out << QStringLiteral("已设置新的考试开始密码。\n");
        return Ok;
    }
    throw UsageProblem{QStringLiteral("未知的 config 子命令“%1”。").arg(sub)};
}

int questions(const QStringList& args, const ToolIo& io)
{
    if (args.isEmpty())
        throw UsageProblem{QStringLiteral("questions 需要子命令 import 或 export。")};
    const QString sub = args[0];
    QStringList flags;
    if (sub == QLatin1String("import")) {
        const QString command = QStringLiteral("questions import");
        QString sheet;
        QStringList tail = args.mid(1);
        if (const qsizetype at = tail.indexOf(QStringLiteral("--sheet")); at >= 0) {
            if (at + 1 >= tail.size() || tail[at + 1].isEmpty())
                throw UsageProblem{QStringLiteral("--sheet 后面需要工作表名称。")};
            sheet = tail.takeAt(at + 1);
            tail.removeAt(at);
        }
        const QStringList rest =
            positionals(tail, {QStringLiteral("--append"), QStringLiteral("--replace")}, &flags);
        if (rest.size() < 2)
            throw UsageProblem{QStringLiteral("questions import 需要文件夹和试题文件两个参数。")};
        requireCount(rest, 2, command);
        if (flags.contains(QStringLiteral("--append")) &&
            flags.contains(QStringLiteral("--replace")))
            throw UsageProblem{QStringLiteral("--append 和 --replace 只能选一个。")};
        const auto mode = flags.contains(QStringLiteral("--replace"))
                              ? QuestionTransfer::Mode::Replace
                              : QuestionTransfer::Mode::Append;
        auto bank = BankFile::open(rest[0], io.databasePassword());
        std::function<void(int, int)> progress;
        if (io.showProgress) {
            progress = [&io](int done, int total) {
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
        const auto r = QuestionTransfer::importFile(*bank, rest[1], mode, progress, sheet);
        io.out << QStringLiteral("已导入试题: 单选题 %1，多选题 %2，判断题 %3，填空题 %4\n")
                      .arg(r.added[0])
                      .arg(r.added[1])
                      .arg(r.added[2])
                      .arg(r.added[3]);
        return Ok;
    }
    if (sub == QLatin1String("export")) {
        const QStringList rest = positionals(args.mid(1), {}, &flags);
        if (rest.size() < 2)
            throw UsageProblem{QStringLiteral("questions export 需要文件夹和试题文件两个参数。")};
        requireCount(rest, 2, QStringLiteral("questions export"));
        auto bank = BankFile::open(rest[0], io.databasePassword());
        const int n = QuestionTransfer::exportFile(*bank, rest[1]);
        io.out << QStringLiteral("已导出 %1 道试题到“%2”。\n").arg(n).arg(rest[1]);
        return Ok;
    }
    throw UsageProblem{QStringLiteral("未知的 questions 子命令“%1”。").arg(sub)};
}

int accounts(const QStringList& args, const ToolIo& io)
{
    if (args.isEmpty())
        throw UsageProblem{QStringLiteral("accounts 需要子命令 list、add、passwd 或 remove。")};
    const QString sub = args[0];
    const QString command = QStringLiteral("accounts ") + sub;
    QStringList flags;
    if (sub == QLatin1String("list")) {
        const QString dir = oneFolder(positionals(args.mid(1), {}, &flags), command);
        auto bank = BankFile::open(dir, io.databasePassword());
        for (const auto& a : Accounts::list(*bank))
            io.out << QStringLiteral("%1 %2 %3\n").arg(a.userid).arg(a.name, a.level);
        return Ok;
    }
    if (sub == QLatin1String("add") || sub == QLatin1String("passwd") ||
        sub == QLatin1String("remove")) {
        QStringList rest;
        QString level = Accounts::levels().first();
        const QStringList tail = args.mid(1);
        for (int i = 0; i < tail.size(); ++i) {
            if (sub == QLatin1String("add") && tail[i] == QLatin1String("--level")) {
                if (i + 1 >= tail.size())
                    throw UsageProblem{QStringLiteral("--level 后面需要权限。")};
                level = tail[++i];
            } else if (tail[i].startsWith(QLatin1Char('-')) && tail[i].size() > 1) {
                throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(tail[i])};
            } else {
                rest << tail[i];
            }
        }
        if (rest.size() < 2)
            throw UsageProblem{QStringLiteral("%1 需要文件夹和账户名两个参数。").arg(command)};
        requireCount(rest, 2, command);
        auto bank = BankFile::open(rest[0], io.databasePassword());
        const QString name = rest[1];
        if (sub == QLatin1String("add")) {
            if (!Accounts::levels().contains(level))
                throw ToolError(QStringLiteral("权限“%1”不对，应为 %2。")
                                    .arg(level, Accounts::levels().join(QStringLiteral("、"))));
            if (name.isEmpty() || name.size() > 10)
                throw ToolError(QStringLiteral("用户名不得为空或是超过10位！"));
            const QString password = io.readSecret(QStringLiteral("账户“%1”的密码").arg(name));
            Accounts::add(*bank, name, level, password);
            io.out << QStringLiteral("已增加账户“%1”（%2）。\n").arg(name, level);
        } else if (sub == QLatin1String("passwd")) {
            const QString password = io.readSecret(QStringLiteral("账户“%1”的新密码").arg(name));
            Accounts::setPassword(*bank, name, password);
            io.out << QStringLiteral("已修改账户“%1”的密码。\n").arg(name);
        } else {
            Accounts::remove(*bank, name);
            io.out << QStringLiteral("已删除账户“%1”。\n").arg(name);
        }
        return Ok;
    }
    throw UsageProblem{QStringLiteral("未知的 accounts 子命令“%1”。").arg(sub)};
}

int check(const QStringList& args, const ToolIo& io)
{
    QStringList flags;
    const QString dir = oneFolder(positionals(args, {}, &flags), QStringLiteral("check"));
    auto bank = BankFile::open(dir, io.databasePassword());
    const QStringList problems = BankCheck::problems(*bank);
    for (const QString& p : problems)
        io.out << p << '\n';
    if (problems.isEmpty()) {
        io.out << QStringLiteral("没有发现问题。\n");
        return Ok;
    }
    io.err << QStringLiteral("发现 %1 个问题。\n").arg(problems.size());
    return Failed;
}

int results(const QStringList& args, const ToolIo& io)
{
    if (args.isEmpty())
        throw UsageProblem{QStringLiteral("results 需要子命令 collect。")};
    if (args[0] != QLatin1String("collect"))
        throw UsageProblem{QStringLiteral("未知的 results 子命令“%1”。").arg(args[0])};
    QString dir;
    QString output;
    QString bankDir;
    const QStringList tail = args.mid(1);
    for (int i = 0; i < tail.size(); ++i) {
        const QString& a = tail[i];
        if (a == QLatin1String("--results-dir") || a == QLatin1String("-o") ||
            a == QLatin1String("--dir")) {
            if (i + 1 >= tail.size())
                throw UsageProblem{QStringLiteral("%1 后面需要参数。").arg(a)};
            (a == QLatin1String("-o")      ? output
             : a == QLatin1String("--dir") ? bankDir
                                           : dir) = tail[++i];
        } else if (a.startsWith(QLatin1Char('-'))) {
            throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(a)};
        } else {
            throw UsageProblem{QStringLiteral("results collect 不接受参数“%1”。").arg(a)};
        }
    }
    if (output.isEmpty())
        throw UsageProblem{QStringLiteral("results collect 需要 -o 输出文件。")};
    if (dir.isEmpty())
        dir = io.environment.value(QStringLiteral("ORLIVANE_RESULTS_DIR"),
                                   store::Settings::defaultResultsDir());
    const auto collected = ResultsCollect::collect(dir, io.databasePassword());
    if (collected.files == 0) {
        io.err
            << QStringLiteral("成绩文件夹“%1”中没有成绩文件（*.mdb），没有写出汇总。\n").arg(dir);
        return Partial;
    }
    for (const auto& f : collected.failures)
        io.err << QStringLiteral("无法读取成绩文件“%1”：%2\n").arg(f.file, f.reason);
    ResultsCollect::write(
        collected, output,
        bankDir.isEmpty() ? 0 : ResultsCollect::fullMarks(bankDir, io.databasePassword()));
    io.out << QStringLiteral("已汇总 %1 个成绩文件中的 %2 条成绩到“%3”；%4 个文件无法读取。\n")
                  .arg(collected.files)
                  .arg(collected.rows.size())
                  .arg(output)
                  .arg(collected.failures.size());
    return collected.failures.isEmpty() ? Ok : Partial;
}

int rekey(const QStringList& args, const ToolIo& io)
{
    QStringList flags;
    const QString dir = oneFolder(positionals(args, {}, &flags), QStringLiteral("rekey"));
    BankRekey::rekey(dir, io.databasePassword(), io.readSecret(QStringLiteral("新的数据库密码")));
    io.out << QStringLiteral("已修改题库的数据库密码。今后请把 ORLIVANE_DB_PASSWORD 设为新密码"
                             "再启动考试程序和 orlivane-bank。\n");
    return Ok;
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
        "  questions import DIR 文件 [--append|--replace]\n"
        "                                     从 CSV 或 XLSX 文件导入试题\n"
        "  questions export DIR 文件          把全部试题导出为 CSV 或 XLSX 文件\n"
        "  accounts list|add|passwd|remove DIR ...\n"
        "                                     管理员账户\n"
        "  check DIR                          检查题库是否符合考试程序的要求\n"
        "  results collect [--results-dir DIR] [--dir DIR] -o 文件.xlsx|文件.csv\n"
        "                                     汇总成绩文件夹中的全部成绩文件\n"
        "  rekey DIR                          "
        "修改题库的数据库密码（新密码输入两次或从标准输入读）\n"
        "  --help                             显示本帮助\n"
        "  --version                          显示版本\n"
        "\n"
        "环境变量:\n"
        "  ORLIVANE_DB_PASSWORD     题库文件的数据库密码（默认与考试程序相同）\n"
        "  ORLIVANE_ADMIN_PASSWORD  init: 管理员 admin 的密码；未设置时随机生成并显示一次\n"
        "  ORLIVANE_START_PASSWORD  init: 考试开始密码；未设置时随机生成并显示一次\n"
        "\n"
        "  ORLIVANE_RESULTS_DIR     results collect: 成绩文件夹（默认与考试程序相同）\n"
        "\n"
        "退出状态: 0 成功，1 输入有误、命令失败（题库没有任何改动），2 用法错误，\n"
        "          3 成绩只汇总了一部分（有成绩文件无法读取，或文件夹中没有成绩文件），\n"
        "          4 无法读取或写入文件（题库没有任何改动）。\n");
}

QString help(const QString& command)
{
    if (command == QLatin1String("init"))
        return QStringLiteral(
            "用法: orlivane-bank init DIR [--force]\n"
            "  在文件夹 DIR 中创建加密的题库 vexa.mdb，含示例试题、账户 Guest 和 admin。\n"
            "  已有题库时拒绝；加 --force 则用新题库替换它。\n"
            "  ORLIVANE_ADMIN_PASSWORD、ORLIVANE_START_PASSWORD 给出管理员密码和考试开始密码；\n"
            "  未设置时随机生成并显示一次。\n");
    if (command == QLatin1String("config"))
        return QStringLiteral(
            "用法:\n"
            "  orlivane-bank config show DIR\n"
            "      显示试卷设置（不显示密码）、各题型试题数和账户。\n"
            "  orlivane-bank config set DIR 设置项 值\n"
            "      设置项与取值:\n"
            "        Biaoti             标题，不能为空\n"
            "        SCNo SMNo SJNo STNo 每卷单选、多选、判断、填空题数，0 到 100，\n"
            "                           四项之和 1 到 101\n"
            "        ZNo                固定试卷套数，0 到 99\n"
            "        SCfs SMfs SJfs STfs 每题分数，0 到 100\n"
            "        JSsj               考试时间（分钟），0 到 179\n"
            "        ZFjs               计时显示: used（已用时间）或 left（剩余时间）\n"
            "        LxKs               模式: exam（考试）或 practice（练习）\n"
            "        KeyDisp            显示答案: yes 或 no\n"
            "  orlivane-bank config start-password DIR\n"
            "      设置考试开始密码：在终端上不回显地输入两次，或从标准输入读一行。\n"
            "      密码只以散列值保存。\n");
    if (command == QLatin1String("questions"))
        return QStringLiteral(
            "用法:\n"
            "  orlivane-bank questions import DIR 文件.csv|文件.xlsx [--append|--replace]\n"
            "                                [--sheet 工作表]\n"
            "      导入试题。--append（默认）把试题接在各题型现有试题之后，--replace 先删除\n"
            "      全部试题。列: 题型（单选/多选/判断/填空 或 1-4）、章节、题目、答案、A、B、C、\n"
            "      D、E；表头行（第一格为“题型”）及其上方的行（标题等）跳过。\n"
            "      CSV: 逗号分隔，UTF-8（带或不带 BOM）、UTF-16 或 GB18030，自动识别；以引号开始\n"
            "      的字段必须以引号结束，否则指出所在的行和列；用分号或制表符分隔的文件不导入。\n"
            "      XLSX: 读第一个未隐藏的工作表（或 --sheet 指定的），单元格按电子表格程序显示的\n"
            "      样子读取（数字格式、百分比、日期、TRUE/FALSE），合并单元格的值用于其中每一格。\n"
            "      答案: 单选 A-D 中一个字母；多选 A-E 中不重复的字母（保存时排序）；判断\n"
            "      Y/N、正确/错误、对/错、√/×、T/F 或 TRUE/FALSE；填空不能为空。每格最多\n"
            "      32767 个字符。有任何一行不对时列出不对的行（最多 20 行及总数），不导入任何\n"
            "      试题，题库文件不变。行号与电子表格程序显示的相同。\n"
            "  orlivane-bank questions export DIR 文件.csv|文件.xlsx\n"
            "      按题号顺序导出全部试题（CSV 为带 BOM 的 UTF-8，以 = + - @ 开头的文字写成\n"
            "      =\"文字\"，电子表格程序显示原文），可再导入为同样的题库。\n");
    if (command == QLatin1String("accounts"))
        return QStringLiteral(
            "用法:\n"
            "  orlivane-bank accounts list DIR                 列出账户编号、名称和权限\n"
            "  orlivane-bank accounts add DIR 名称 [--level 权限]\n"
            "      增加账户；权限为 一般用户（默认）、操作员 或 管理员；名称 1 到 10 个字符\n"
            "  orlivane-bank accounts passwd DIR 名称         设置账户的新密码（忘记密码时用）\n"
            "  orlivane-bank accounts remove DIR 名称         删除账户，其后的账户重新编号；\n"
            "                                                  Guest 不能删除\n"
            "  密码在终端上不回显地输入两次，或从标准输入读一行；只以散列值保存。\n");
    if (command == QLatin1String("check"))
        return QStringLiteral(
            "用法: orlivane-bank check DIR\n"
            "  检查题库: 题号唯一、各题型从 1 起连续编号、答案格式、试卷设置能否读取以及\n"
            "  题库能否组成固定试卷和随机试卷、账户从 1 起编号且第一个为 Guest。每个问题\n"
            "  一行（有题号的写出题号）；没有问题时退出状态为 0，否则为 1。\n");
    if (command == QLatin1String("results"))
        return QStringLiteral(
            "用法: orlivane-bank results collect [--results-dir DIR] [--dir DIR]\n"
            "                                    -o 文件.xlsx|文件.csv\n"
            "  用数据库密码打开成绩文件夹中的每个 .mdb 成绩文件，把全部成绩写成一个表:\n"
            "  成绩表的各列加文件名和考试次数（重考的考生每次一行），按学号（全为数字时按\n"
            "  数值）、提交时间排序。XLSX 另有“统计”工作表（每套试卷的人数、平均分、最低分、\n"
            "  最高分和各 10 分段人数）及分数段柱形图；分数段到满分为止: 满分取自 --dir\n"
            "  题库的试卷设置，没有 --dir 时取最高分。\n"
            "  无法读取的文件逐个列在标准错误上并计入汇总行，退出状态为 3；文件夹中没有\n"
            "  成绩文件时不写出汇总，退出状态也为 3。\n"
            "  成绩文件夹: --results-dir，或 ORLIVANE_RESULTS_DIR，或考试程序的默认文件夹。\n");
    if (command == QLatin1String("rekey"))
        return QStringLiteral(
            "用法: orlivane-bank rekey DIR\n"
            "  修改 DIR 中题库 vexa.mdb 的数据库密码。旧密码取自 ORLIVANE_DB_PASSWORD（未设置时为\n"
            "  默认密码）；新密码在终端上不回显地输入两次，或从标准输入读一行。题库先复制、\n"
            "  改密码、写到磁盘，再替换原文件，中途失败时原题库不变。默认密码是公开的，学校\n"
            "  应改用自己的密码；改后启动考试程序和本工具前把 ORLIVANE_DB_PASSWORD 设为新密码。\n"
            "  成绩文件不受影响。\n");
    return usage();
}

QString version()
{
    return QStringLiteral("orlivane-bank " ORLIVANE_VERSION);
}

int run(const QStringList& arguments, const QProcessEnvironment& env, QTextStream& out,
        QTextStream& err)
{
    ToolIo io{env, out, err, [&err](const QString& what) { return SecretInput::read(what, err); }};
    return run(arguments, io);
}

int run(const QStringList& arguments, const ToolIo& io)
{
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        io.out << help(arguments.value(0));
        return Ok;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        io.out << version() << '\n';
        return Ok;
    }
    try {
        if (arguments.isEmpty())
            throw UsageProblem{QStringLiteral("缺少命令。")};
        const QString command = arguments[0];
        if (command.startsWith(QLatin1Char('-')))
            throw UsageProblem{QStringLiteral("未知选项“%1”。").arg(command)};
        if (command == QLatin1String("init"))
            return init(arguments.mid(1), io.environment, io.out);
        if (command == QLatin1String("config"))
            return config(arguments.mid(1), io);
        if (command == QLatin1String("questions"))
            return questions(arguments.mid(1), io);
        if (command == QLatin1String("accounts"))
            return accounts(arguments.mid(1), io);
        if (command == QLatin1String("check"))
            return check(arguments.mid(1), io);
        if (command == QLatin1String("results"))
            return results(arguments.mid(1), io);
        if (command == QLatin1String("rekey"))
            return rekey(arguments.mid(1), io);
        throw UsageProblem{QStringLiteral("未知命令“%1”。").arg(command)};
    } catch (const UsageProblem& p) {
        io.err << p.message << QStringLiteral("\n请用 orlivane-bank --help 查看用法。\n");
        return UsageError;
    } catch (const ToolError& e) {
        io.err << e.message() << '\n';
        if (e.kind() == ToolError::Kind::Io)
            return FileError;
    } catch (const store::StoreError& e) {
        io.err << e.message() << '\n';
    }
    return Failed;
}

} // namespace BankTool
