/*
 * Carries out "init". It collects the folder, --force, the database password and the two optional
 * passwords from the environment into BankInit::Options, adds the sample questions and calls
 * BankInit::create. It then prints a summary from the result: the file path, the paper settings,
 * the question counts per type and the accounts. For each password it prints either the generated
 * value or the variable it came from.
 */
#include "commands/InitCommand.h"

#include "BankInit.h"
#include "BankReport.h"
#include "ToolIo.h"
#include "paper/PaperSupply.h"

#include <QCommandLineParser>

namespace {

// Read in run(); help() tells the user that an unset variable means the password is generated.
const QString kAdminPasswordVar = QStringLiteral("ORLIVANE_ADMIN_PASSWORD");
const QString kStartPasswordVar = QStringLiteral("ORLIVANE_START_PASSWORD");

QString paperSummary(const store::PaperConfig& p)
{
    QStringList perType;
    // One entry per question type, in kQuestionTypes order. asked() and points() are indexed by
    // typeIndex.
    for (const paper::QuestionType type : paper::kQuestionTypes) {
        const size_t i = size_t(paper::typeIndex(type));
        perType << QStringLiteral("%1 %2 题（每题 %3 分）")
                       .arg(paper::typeTitle(type))
                       .arg(p.asked()[i])
                       .arg(p.points()[i]);
    }
    // One pass over the pattern, so a title holding "%3" stays as it is.
    return QStringLiteral("试卷设置: %1，%2，固定试卷 %3 套；每卷%4；考试时间 %5 分钟，%6\n")
        .arg(p.Biaoti, p.LxKs ? QStringLiteral("考试模式") : QStringLiteral("练习模式"),
             QString::number(p.ZNo), perType.join(QStringLiteral("、")), QString::number(p.JSsj),
             p.ZFjs ? QStringLiteral("显示已用时间") : QStringLiteral("显示剩余时间"));
}

QString passwordLine(const QString& what, const QString& password, bool generated,
                     const QString& variable)
{
    // A generated password is shown in clear, once; a supplied one is never printed, only the name
    // of its variable.
    if (generated)
        return QStringLiteral("%1（随机生成，只显示这一次，请记下）: %2\n").arg(what, password);
    return QStringLiteral("%1: 取自环境变量 %2\n").arg(what, variable);
}

} // namespace

QString InitCommand::name() const
{
    return QStringLiteral("init");
}

QString InitCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank init DIR [--force]\n"
        "  在文件夹 DIR 中创建加密的题库 vexa.mdb，含示例试题、账户 Guest 和 admin。\n"
        "  已有题库时拒绝；加 --force 则用新题库替换它。\n"
        "  ORLIVANE_ADMIN_PASSWORD、ORLIVANE_START_PASSWORD 给出管理员密码和考试开始密码；\n"
        "  未设置时随机生成并显示一次。\n");
}

int InitCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    const QCommandLineOption force(QStringLiteral("force"));
    QCommandLineParser parser;
    BankInit::Options o;
    o.dir = oneFolder(parse(parser, {force}, arguments), name());
    o.force = parser.isSet(force);
    o.dbPassword = io.databasePassword();
    o.adminPassword = io.environment.value(kAdminPasswordVar);
    o.startPassword = io.environment.value(kStartPasswordVar);
    // Sample questions from BankInit go into every new bank.
    o.questions = BankInit::sampleQuestions();

    const BankInit::Result r = BankInit::create(o);
    io.out << QStringLiteral("已创建题库文件: %1\n").arg(r.path);
    io.out << paperSummary(r.paper);
    io.out << QStringLiteral("试题: %1\n").arg(BankReport::perTypeCounts(r.counts));
    io.out << QStringLiteral("账户: Guest（一般用户，密码为空），admin（管理员）\n");
    io.out << passwordLine(QStringLiteral("管理员 admin 的密码"), r.adminPassword, r.adminGenerated,
                           kAdminPasswordVar);
    io.out << passwordLine(QStringLiteral("考试开始密码"), r.startPassword, r.startGenerated,
                           kStartPasswordVar);
    return BankTool::Ok;
}
