/*
 * Opens the question bank's connection and checks its schema, then opens the user, subject and
 * paper recordsets on that connection and fills the shared account count, per-type question counts
 * and paper configuration from them. The connection must exist before any recordset opens, and the
 * paper recordset is read last. Any exception closes the bank again before it propagates.
 */
#include "LoadConfiguration.h"

#include "BankSchema.h"
#include "ConfigurationRecord.h"
#include "SharedState.h"
#include "StoreError.h"
#include "paper/QuestionIds.h"

#include <array>

namespace store {

namespace {

// A question's type is the first digit of its subjectid, 1 to 4, matching the four type queries.
QueryTexts bankQueries()
{
    QueryTexts q;
    q.users = QStringLiteral("select * from UserEdit order by userid");
    q.subjects = QStringLiteral("select * from subjects order by subjectid");
    q.singleChoice = QStringLiteral("select * from subjects where substr(subjectid,1,1)='1'");
    q.multipleChoice = QStringLiteral("select * from subjects where substr(subjectid,1,1)='2'");
    q.trueFalse = QStringLiteral("select * from subjects where substr(subjectid,1,1)='3'");
    q.fillIn = QStringLiteral("select * from subjects where substr(subjectid,1,1)='4'");
    q.paper = QStringLiteral("select * from paper");
    return q;
}

// Counts the questions of each type in the whole-bank recordset: one pass over the identifiers,
// which are the recordset's keys and cost no read of the rows, instead of a query per type.
std::array<int, 4> countTypes(const Recordset& subjects)
{
    std::array<int, 4> counts{};
    // Identifiers whose type typeOfId cannot tell are left out of every count.
    for (const QVariant& key : subjects.keys())
        if (const auto type = paper::typeOfId(key.toString()))
            ++counts[std::size_t(paper::typeIndex(*type))];
    return counts;
}

void load(SharedState& s)
{
    const QString path = s.bankPath();
    s.cnBank = std::make_unique<Connection>(path, s.settings.dbPassword);
    BankSchema::validate(*s.cnBank);
    s.queries = bankQueries();

    s.rsUsers.open(*s.cnBank, s.queries.users);
    // An empty account table stops the load, since no one could sign in.
    if (s.rsUsers.recordCount() == 0)
        throw StoreError(
            QStringLiteral("题库文件“%1”的数据表“UserEdit”中没有任何账户。").arg(path));
    s.rsUsers.moveLast();
    s.UserCount = s.rsUsers.recordCount();

    s.rsSubjects.open(*s.cnBank, s.queries.subjects);
    const auto counts = countTypes(s.rsSubjects);
    s.SCCount = counts[0];
    s.SMCount = counts[1];
    // The true/false and fill-in counts are narrowed to qint16 when stored.
    s.SJCount = static_cast<qint16>(counts[2]);
    s.STCount = static_cast<qint16>(counts[3]);

    s.rsPaper.open(*s.cnBank, s.queries.paper);
    if (s.rsPaper.recordCount() == 0)
        throw StoreError(
            QStringLiteral("题库文件“%1”的数据表“paper”中没有试卷设置记录。").arg(path));
    // The configuration is read from the first paper record; any further rows are ignored.
    s.rsPaper.moveFirst();
    s.paperConfig = ConfigurationRecord::read(s.rsPaper, path);
}

} // namespace

void LoadConfiguration(SharedState& state)
{
    try {
        load(state);
    } catch (...) {
        state.closeBank();
        throw;
    }
}

} // namespace store
