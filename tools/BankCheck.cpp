/*
 * Runs three checks over one open bank and gathers every problem as a line of text instead of
 * stopping at the first. checkQuestions walks table subjects in id order, reports malformed,
 * duplicate, empty or badly keyed questions, and fills held with the number of questions of each
 * type. checkPaper needs those counts to test whether the configuration record can be met, so it
 * must run after checkQuestions; checkAccounts is independent.
 */
#include "BankCheck.h"

#include "paper/AnswerKeys.h"
#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
#include "store/ConfigurationRecord.h"
#include "store/Connection.h"
#include "store/Recordset.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <map>

namespace BankCheck {

namespace {

struct Stored
{
    QString id;
    QString content;
    QString key;
    QStringList options;
};

void checkQuestions(store::Connection& bank, QStringList& out, paper::PerType& held)
{
    static const QRegularExpression idForm(QStringLiteral("^([1-4])(\\d{4})$"));
    store::Statement st(bank, QStringLiteral("SELECT subjectid,Content,SubjectKey,selectA,selectB,"
                                             "selectC,selectD,selectE FROM subjects "
                                             "ORDER BY subjectid"));
    QHash<QString, int> seen;
    std::map<paper::QuestionType, QList<std::pair<int, QString>>> sequences; // (sequence, id)
    while (st.step()) {
        Stored q{st.column(0).toString(), st.column(1).toString(), st.column(2).toString(), {}};
        for (int i = 3; i < 8; ++i)
            q.options << st.column(i).toString();
        // Counting occurrences reports a duplicated id exactly once, at its second appearance,
        // however often it repeats.
        if (++seen[q.id] == 2)
            out << QStringLiteral("题号 %1：重复出现").arg(q.id);
        const auto m = idForm.match(q.id);
        if (!m.hasMatch()) {
            out << QStringLiteral("题号“%1”：应为题型数字 1 到 4 加四位顺序号").arg(q.id);
            // A malformed id has no type or sequence, so the remaining checks for that row are
            // skipped.
            continue;
        }
        const paper::QuestionType type = *paper::typeOfId(q.id);
        sequences[type].append({m.captured(2).toInt(), q.id});
        if (q.content.trimmed().isEmpty())
            out << QStringLiteral("题号 %1：题目为空").arg(q.id);
        const QString problem = paper::storedKeyProblem(type, q.key, q.options);
        if (!problem.isEmpty())
            out << QStringLiteral("题号 %1：%2").arg(q.id, problem);
    }
    for (const paper::QuestionType type : paper::kQuestionTypes) {
        const auto& list = sequences[type];
        // The count takes every row of the type, duplicates included: with ids 10001, 10002 and
        // 10005 the count is 3, so 10005 is reported out of range and sequence 3 as missing.
        const int count = int(list.size());
        held[size_t(paper::typeIndex(type))] = count;
        QSet<int> present;
        for (const auto& [sequence, id] : list) {
            present.insert(sequence);
            if (sequence < 1 || sequence > count)
                out << QStringLiteral("题号 %1：%2共 %3 道，题号应在 %4 到 %5 之间")
                           .arg(id, paper::typeTitle(type))
                           .arg(count)
                           .arg(paper::questionIdText(type, 1),
                                paper::questionIdText(type, qMax(count, 1)));
        }
        for (int s = 1; s <= count; ++s) {
            if (!present.contains(s))
                out << QStringLiteral("题号 %1：缺少这道题，%2的题号不连续")
                           .arg(paper::questionIdText(type, s), paper::typeTitle(type));
        }
    }
}

void checkPaper(store::Connection& bank, QStringList& out, const paper::PerType& held)
{
    store::Recordset paperRecord;
    paperRecord.open(bank, QStringLiteral("select * from paper"));
    // An empty paper table gives one problem and no further paper checks; otherwise only the first
    // record is read.
    if (paperRecord.recordCount() == 0) {
        out << QStringLiteral("试卷设置：数据表“paper”中没有试卷设置记录");
        return;
    }
    paperRecord.moveFirst();
    // A record that cannot be read becomes one problem line instead of ending the whole check.
    try {
        const store::PaperConfig c = store::ConfigurationRecord::read(paperRecord, bank.path());
        // supplyProblem compares the counts the record asks for with held; carriage returns in its
        // text become spaces so the problem stays on one output line.
        if (auto why = paper::supplyProblem(c.asked(), held))
            out << QStringLiteral("试卷设置：") + why->replace(QLatin1Char('\r'), QLatin1Char(' '));
    } catch (const store::StoreError& e) {
        out << QStringLiteral("试卷设置：") + e.message();
    }
}

void checkAccounts(store::Connection& bank, QStringList& out)
{
    store::Statement st(bank,
                        QStringLiteral("SELECT userid,UserName FROM UserEdit ORDER BY rowid"));
    int position = 0;
    while (st.step()) {
        ++position;
        const QString name = st.column(1).toString();
        // The userid is compared as text with the row's position in rowid order, so a stored value
        // such as "01" is flagged too.
        if (st.column(0).toString() != QString::number(position))
            out << QStringLiteral("账户“%1”：编号为“%2”，应为 %3（账户按表中顺序从 1 编号）")
                       .arg(name, st.column(0).toString())
                       .arg(position);
        if (position == 1 && name != QLatin1String("Guest"))
            out << QStringLiteral("账户“%1”：第一个账户应为 Guest").arg(name);
    }
    // An empty table is reported once, because the loop never set a position.
    if (position == 0)
        out << QStringLiteral("账户：数据表“UserEdit”中没有任何账户");
}

} // namespace

QStringList problems(store::Connection& bank)
{
    QStringList out;
    paper::PerType held{};
    checkQuestions(bank, out, held);
    checkPaper(bank, out, held);
    checkAccounts(bank, out);
    return out;
}

} // namespace BankCheck
