/*
 * Loads a bank's configuration through store::LoadConfiguration into a fresh SharedState. It turns
 * the paper record, the per-type question counts and the users recordset into text, then closes
 * the bank.
 */
#include "BankReport.h"

#include "paper/PaperSupply.h"
#include "store/ConfigurationRecord.h"
#include "store/LoadConfiguration.h"
#include "store/SharedState.h"

namespace BankReport {

namespace {
// Prints the stored flag as 1 or 0, followed by the matching label in parentheses.
QString yesNo(const QVariant& value, const QString& yes, const QString& no)
{
    const bool on = store::ConfigurationRecord::yesNo(value);
    return QStringLiteral("%1（%2）").arg(on ? 1 : 0).arg(on ? yes : no);
}
} // namespace

QString configuration(const QString& dir, const QString& dbPassword)
{
    // programDir and dbPassword are set before LoadConfiguration, which uses them to find and open
    // the bank.
    store::SharedState s;
    s.settings.programDir = dir;
    s.settings.dbPassword = dbPassword;
    store::LoadConfiguration(s);

    QString out = QStringLiteral("题库文件: %1\n").arg(s.bankPath());
    store::Recordset& p = s.rsPaper;
    auto field = [&out](const char* name, const QString& value) {
        out += QStringLiteral("%1: %2\n").arg(QLatin1String(name), value);
    };
    field("Biaoti", p.text(QStringLiteral("Biaoti")));
    for (const char* name : {"SCNo", "SMNo", "SJNo", "STNo", "ZNo", "SCfs", "SMfs", "SJfs", "STfs"})
        field(name, p.text(QString::fromLatin1(name)));
    field("ZFjs", yesNo(p.value(QStringLiteral("ZFjs")), QStringLiteral("显示已用时间"),
                        QStringLiteral("显示剩余时间")));
    field("JSsj", p.text(QStringLiteral("JSsj")) + QStringLiteral(" 分钟"));
    field("LxKs", yesNo(p.value(QStringLiteral("LxKs")), QStringLiteral("考试模式"),
                        QStringLiteral("练习模式")));
    // Only whether the start password is empty is shown, never its value.
    field("mima", p.text(QStringLiteral("mima")).isEmpty() ? QStringLiteral("(空)")
                                                           : QStringLiteral("(已设置)"));
    field("KeyDisp", p.text(QStringLiteral("KeyDisp")));

    out += QStringLiteral("试题: %1\n").arg(perTypeCounts(s.held()));

    out += QStringLiteral("账户:\n");
    store::Recordset& u = s.rsUsers;
    // Lists the users in recordset order, one per line, with userid, name and level.
    for (u.moveFirst(); !u.eof(); u.moveNext()) {
        out += QStringLiteral("  %1 %2 %3\n")
                   .arg(u.text(QStringLiteral("userid")), u.text(QStringLiteral("UserName")),
                        u.text(QStringLiteral("Faculty")));
    }
    s.closeBank();
    return out;
}

// Follows the order of paper::kQuestionTypes, looks each count up by typeIndex and joins the parts
// with full-width commas.
QString perTypeCounts(const paper::PerType& counts)
{
    QStringList parts;
    for (const paper::QuestionType type : paper::kQuestionTypes)
        parts << QStringLiteral("%1 %2")
                     .arg(paper::typeTitle(type))
                     .arg(counts[size_t(paper::typeIndex(type))]);
    return parts.join(QStringLiteral("，"));
}

} // namespace BankReport
