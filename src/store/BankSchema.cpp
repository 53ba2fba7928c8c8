/*
 * Names the question bank file, lists the columns of its three tables, creates them in an empty
 * database and checks an existing bank before use. create writes the same columns, in the same
 * order, that validate demands, so a freshly created bank passes the check. Failures are thrown as
 * StoreError with a message naming the file, the table and, where it applies, the column.
 */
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
    // The first kOrdinalColumns entries, subjectid through selectE, are matched by position in
    // validate; Choosen is matched only by name.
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

// The table name is compared without regard to letter case; any other name, paper included, gives
// an empty string.
QString keyColumn(const QString& table)
{
    if (table.compare(QLatin1String("subjects"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("subjectid");
    if (table.compare(QLatin1String("UserEdit"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("userid");
    return {};
}

void create(Connection& connection)
{
    // One call runs all three statements. Choosen has a default of 0 and is NOT NULL, so an insert
    // that leaves it out stores 0.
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

// Case-insensitive, like keyColumn, so a bank whose column reads SUBJECTID still passes; gives -1
// when the name is absent.
int indexOf(const QStringList& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList columnsOf(Connection& connection, const QString& table)
{
    // A missing table is reported before any of its columns, so the message names the table rather
    // than its first column.
    if (!connection.tableExists(table))
        throw StoreError(
            QStringLiteral("题库文件“%1”缺少数据表“%2”。").arg(connection.path(), table));
    return connection.columnNames(table);
}

void requireColumn(Connection& connection, const QString& table, const QStringList& actual,
                   const QString& column)
{
    if (indexOf(actual, column) < 0)
        throw StoreError(QStringLiteral("题库文件“%1”的数据表“%2”缺少字段“%3”。")
                             .arg(connection.path(), table, column));
}

} // namespace

void validate(Connection& connection)
{
    // The grid editor writes a cell back into the column with the grid column's ordinal, so the
    // question columns up to selectE must stand in their places; every other column is read by
    // name and may stand anywhere.
    const QString subjects = QStringLiteral("subjects");
    const QStringList actual = columnsOf(connection, subjects);
    const QStringList& expected = subjectsColumns();
    // Presence is checked before position, so a missing column gets the missing-column message
    // rather than a position of 0 (at + 1 with at = -1). Example: with Section found at index 2,
    // the message reads 应为第 2 列，现为第 3 列.
    for (int i = 0; i < kOrdinalColumns; ++i) {
        requireColumn(connection, subjects, actual, expected[i]);
        const int at = indexOf(actual, expected[i]);
        if (at != i)
            throw StoreError(QStringLiteral("题库文件“%1”的数据表“subjects”中字段“%2”应为第 %3 列，"
                                            "现为第 %4 列。")
                                 .arg(connection.path(), expected[i])
                                 .arg(i + 1)
                                 .arg(at + 1));
    }
    // Choosen, the one subjects column past the ordinal ones, only has to be present.
    for (const QString& column : expected.mid(kOrdinalColumns))
        requireColumn(connection, subjects, actual, column);

    // UserEdit is checked before paper, and the first fault found throws.
    for (const auto& [table, columns] : {std::pair{QStringLiteral("UserEdit"), &userEditColumns()},
                                         std::pair{QStringLiteral("paper"), &paperColumns()}}) {
        const QStringList present = columnsOf(connection, table);
        for (const QString& column : *columns)
            requireColumn(connection, table, present, column);
    }
}

} // namespace BankSchema

} // namespace store
