#include "BankSchema.h"

#include "Connection.h"
#include "StoreError.h"

#include <QDir>

namespace store {

namespace BankSchema {

QString fileName()
{
    return QStringLiteral("vexa.mdb");
}

QString filePath(const QString& programDir)
{
    return QDir(programDir).filePath(fileName());
}

const QStringList& subjectsColumns()
{
    static const QStringList c{"subjectid", "Section", "Content", "SubjectKey", "selectA",
                               "selectB",   "selectC", "selectD", "selectE",    "Choosen"};
    return c;
}

const QStringList& userEditColumns()
{
    static const QStringList c{"userid", "UserName", "userpassword", "Faculty"};
    return c;
}

const QStringList& paperColumns()
{
    static const QStringList c{"Biaoti", "SCNo", "SMNo", "SJNo", "STNo", "ZNo",  "SCfs",   "SMfs",
                               "SJfs",   "STfs", "ZFjs", "JSsj", "LxKs", "mima", "KeyDisp"};
    return c;
}

void create(Connection& connection)
{
    connection.execute(QStringLiteral(
        "CREATE TABLE subjects(subjectid TEXT PRIMARY KEY, Section TEXT, Content TEXT, "
        "SubjectKey TEXT, selectA TEXT, selectB TEXT, selectC TEXT, selectD TEXT, selectE TEXT, "
        "Choosen INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE UserEdit(userid INTEGER, UserName TEXT, userpassword TEXT, Faculty TEXT);"
        "CREATE TABLE paper(Biaoti TEXT, SCNo INTEGER, SMNo INTEGER, SJNo INTEGER, STNo INTEGER, "
        "ZNo INTEGER, SCfs INTEGER, SMfs INTEGER, SJfs INTEGER, STfs INTEGER, ZFjs INTEGER, "
        "JSsj INTEGER, LxKs INTEGER, mima TEXT, KeyDisp INTEGER);"));
}

namespace {
void check(Connection& connection, const QString& table, const QStringList& expected)
{
    if (!connection.tableExists(table))
        throw StoreError(
            QStringLiteral("题库文件“%1”缺少数据表“%2”。").arg(connection.path(), table));
    const QStringList actual = connection.columnNames(table);
    for (int i = 0; i < expected.size(); ++i) {
        if (i >= actual.size() || actual[i].compare(expected[i], Qt::CaseInsensitive) != 0) {
            throw StoreError(
                QStringLiteral("题库文件“%1”的数据表“%2”缺少字段“%3”（应为第 %4 列）。")
                    .arg(connection.path(), table, expected[i])
                    .arg(i + 1));
        }
    }
}
} // namespace

void validate(Connection& connection)
{
    check(connection, QStringLiteral("subjects"), subjectsColumns());
    check(connection, QStringLiteral("UserEdit"), userEditColumns());
    check(connection, QStringLiteral("paper"), paperColumns());
}

} // namespace BankSchema

} // namespace store
