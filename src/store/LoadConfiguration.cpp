#include "LoadConfiguration.h"

#include "BankSchema.h"
#include "SharedState.h"
#include "StoreError.h"

namespace {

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

int countOf(Connection& connection, const QString& query)
{
    // Only the number of rows is used; counting in the engine gives the same number without
    // reading every question into memory.
    QString sql = query;
    sql.replace(QStringLiteral("select * from"), QStringLiteral("select count(*) from"));
    return connection.scalar(sql).toInt();
}

void load(SharedState& s)
{
    const QString path = s.bankPath();
    s.cnBank = std::make_unique<Connection>(path, s.settings.dbPassword);
    BankSchema::validate(*s.cnBank);
    s.queries = bankQueries();

    s.rsUsers.open(*s.cnBank, s.queries.users);
    if (s.rsUsers.recordCount() == 0)
        throw StoreError(
            QStringLiteral("题库文件“%1”的数据表“UserEdit”中没有任何账户。").arg(path));
    s.rsUsers.moveLast();
    s.UserCount = s.rsUsers.recordCount();

    s.SCCount = countOf(*s.cnBank, s.queries.singleChoice);
    s.SMCount = countOf(*s.cnBank, s.queries.multipleChoice);
    s.SJCount = static_cast<qint16>(countOf(*s.cnBank, s.queries.trueFalse));
    s.STCount = static_cast<qint16>(countOf(*s.cnBank, s.queries.fillIn));

    s.rsSubjects.open(*s.cnBank, s.queries.subjects);

    s.rsPaper.open(*s.cnBank, s.queries.paper);
    if (s.rsPaper.recordCount() == 0)
        throw StoreError(
            QStringLiteral("题库文件“%1”的数据表“paper”中没有试卷设置记录。").arg(path));
    s.rsPaper.moveFirst();
    for (const char* column : {"Biaoti", "mima"}) {
        if (s.rsPaper.value(QString::fromLatin1(column)).isNull())
            throw StoreError(QStringLiteral("题库文件“%1”的试卷设置记录中“%2”为空值（NULL）。")
                                 .arg(path, QString::fromLatin1(column)));
    }
    auto i16 = [&](const char* name) {
        return static_cast<qint16>(s.rsPaper.value(QString::fromLatin1(name)).toInt());
    };
    PaperConfig& c = s.paperConfig;
    c.Biaoti = s.rsPaper.text(QStringLiteral("Biaoti"));
    c.SCNo = i16("SCNo");
    c.SMNo = i16("SMNo");
    c.SJNo = i16("SJNo");
    c.STNo = i16("STNo");
    c.ZNo = i16("ZNo");
    c.SCfs = i16("SCfs");
    c.SMfs = i16("SMfs");
    c.SJfs = i16("SJfs");
    c.STfs = i16("STfs");
    c.ZFjs = s.rsPaper.value(QStringLiteral("ZFjs")).toInt() != 0;
    c.JSsj = i16("JSsj");
    c.LxKs = s.rsPaper.value(QStringLiteral("LxKs")).toInt() != 0;
    c.mima = s.rsPaper.text(QStringLiteral("mima"));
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
