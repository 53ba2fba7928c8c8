/*
 * Inserts question, user and paper-configuration rows with positional parameters. Every password
 * goes through PasswordHash::hash at the given cost before it is stored.
 */
#include "BankWriter.h"

#include "Connection.h"
#include "PasswordHash.h"
#include "SharedState.h"

namespace store {

namespace BankWriter {

void addQuestion(Connection& c, const Question& q)
{
    QVector<QVariant> values{q.subjectid, q.section, q.content, q.key};
    // QStringList::value gives an empty string past the end, so a question with two options stores
    // empty selectC..selectE; options beyond the fifth are dropped.
    for (int i = 0; i < 5; ++i)
        values << q.options.value(i);
    c.execute(QStringLiteral("INSERT INTO subjects(subjectid,Section,Content,SubjectKey,selectA,"
                             "selectB,selectC,selectD,selectE,Choosen) "
                             "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,0)"),
              values);
}

void addUser(Connection& c, int userid, const QString& name, const QString& password,
             const QString& faculty, PasswordHash::Cost cost)
{
    c.execute(QStringLiteral("INSERT INTO UserEdit(userid,UserName,userpassword,Faculty) "
                             "VALUES(?1,?2,?3,?4)"),
              {userid, name, PasswordHash::hash(password, cost), faculty});
}

void setPaper(Connection& c, const PaperConfig& p, const QString& startPassword, bool keyDisp,
              PasswordHash::Cost cost)
{
    // Clearing the table first keeps paper at one record, replacing any earlier configuration.
    c.execute(QStringLiteral("DELETE FROM paper"));
    // The yes/no fields go in as 1 or 0, values that ConfigurationRecord reads back as true and
    // false.
    c.execute(QStringLiteral("INSERT INTO paper(Biaoti,SCNo,SMNo,SJNo,STNo,ZNo,SCfs,SMfs,SJfs,"
                             "STfs,ZFjs,JSsj,LxKs,mima,KeyDisp) "
                             "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)"),
              {p.Biaoti, p.SCNo, p.SMNo, p.SJNo, p.STNo, p.ZNo, p.SCfs, p.SMfs, p.SJfs, p.STfs,
               p.ZFjs ? 1 : 0, p.JSsj, p.LxKs ? 1 : 0, PasswordHash::hash(startPassword, cost),
               keyDisp ? 1 : 0});
}

} // namespace BankWriter

} // namespace store
