#include "LoadConfiguration.h"

#include "BankSchema.h"
#include "SharedState.h"
#include "StoreError.h"

#include <array>
#include <limits>

namespace store {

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

// Counts the questions of each type in the whole-bank recordset, which holds every row in
// memory already: one pass over the identifiers instead of a query per type.
std::array<int, 4> countTypes(Recordset& subjects)
{
    std::array<int, 4> counts{};
    const int id = subjects.ordinalOf(QStringLiteral("subjectid"));
    for (subjects.moveFirst(); !subjects.eof(); subjects.moveNext()) {
        const QString text = subjects.text(id);
        const int type = text.isEmpty() ? 0 : text.at(0).digitValue();
        if (type >= 1 && type <= 4)
            ++counts[type - 1];
    }
    subjects.moveFirst();
    return counts;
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

    s.rsSubjects.open(*s.cnBank, s.queries.subjects);
    const auto counts = countTypes(s.rsSubjects);
    s.SCCount = counts[0];
    s.SMCount = counts[1];
    s.SJCount = static_cast<qint16>(counts[2]);
    s.STCount = static_cast<qint16>(counts[3]);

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
    // A number column holds a 16-bit integer; anything else would be silently cut or read as 0.
    auto i16 = [&](const char* name) -> qint16 {
        const QString column = QString::fromLatin1(name);
        const QVariant v = s.rsPaper.value(column);
        if (v.isNull())
            return 0;
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
            throw StoreError(
                QStringLiteral("题库文件“%1”的试卷设置记录中“%2”的值“%3”不是 -32768 到 32767 "
                               "之间的整数。")
                    .arg(path, column, v.toString()));
        return static_cast<qint16>(n);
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

} // namespace store
