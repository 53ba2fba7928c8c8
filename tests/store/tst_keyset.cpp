// The keyset recordset against a second connection writing the same file at the worst moments:
// every write lands on the record it names or is refused, a refused or failed write stores
// nothing then or later, and rows read on demand are the right ones.
#include "BankBuilder.h"
#include "store/BankSchema.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/Recordset.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

struct State : store::SharedState
{
    explicit State(const QString& dir)
    {
        settings.programDir = dir;
        store::LoadConfiguration(*this);
        // A held lock is met at once instead of after the five seconds a user waits.
        cnBank->setBusyTimeout(50);
    }
};

// Every row of a table, every column, in a fixed order: the whole table as text.
QStringList tableRows(store::Connection& c, const QString& table, const QString& order)
{
    store::Statement st(c, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
    QStringList rows;
    while (st.step()) {
        QStringList fields;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.column(i);
            fields << (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList subjects(store::Connection& c)
{
    return tableRows(c, QStringLiteral("subjects"), QStringLiteral("subjectid"));
}

base::Error::Kind kindOf(const std::function<void()>& action, QString* message = nullptr,
                         QString* detail = nullptr)
{
    try {
        action();
    } catch (const store::StoreError& e) {
        if (message)
            *message = e.message();
        if (detail)
            *detail = e.error().detail;
        return e.kind();
    }
    return base::Error::Kind::Internal; // nothing thrown: callers compare with the kind expected
}

const QString kStale = QStringLiteral("题库已被其他程序修改，已重新读取。");

} // namespace

Q_DECLARE_METATYPE(base::Error::Kind)

class TestKeyset : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString buildBank(int perType)
    {
        BankBuilder b;
        b.questions(1, perType).questions(2, perType).questions(3, perType);
        return b.build(m_dir.path());
    }

    store::Connection other() const
    {
        return store::Connection(store::BankSchema::filePath(m_dir.path()),
                                 store::Settings::defaultDbPassword());
    }

private slots:
    // Another program changes the bank after the recordset read it; then the recordset writes
    // (an edit, a delete, an add). Nothing is written over the question that now stands where
    // the old one stood: the write is refused with the message, the bank stays as the other
    // program left it, and the recordset reads it afresh. The same write made again then lands
    // on the question that is on screen and nowhere else.
    void writeAfterAnotherWriterIsRefusedThenLandsOnItsKey_data()
    {
        QTest::addColumn<QString>("outside");
        QTest::addColumn<QString>("write");
        const QStringList outsides{
            // Replaced by an import: every single-choice question gone, others renumbered.
            QStringLiteral("DELETE FROM subjects WHERE subjectid LIKE '1%'; UPDATE subjects SET "
                           "Content='改过 ' || Content"),
            // Two questions removed and the rest of the type renumbered, as the editor does.
            QStringLiteral("DELETE FROM subjects WHERE subjectid IN ('10001','10002'); "
                           "UPDATE subjects SET subjectid='1' || substr('0000' || "
                           "(CAST(substr(subjectid,2) AS INTEGER)-2),-4) WHERE subjectid "
                           "BETWEEN '10003' AND '19999'"),
            // An append import: new questions after the last of each type.
            QStringLiteral("INSERT INTO subjects(subjectid,Content,SubjectKey,Choosen) VALUES"
                           "('10031','新题一','A',0),('20031','新题二','AB',0),"
                           "('30031','新题三','Y',0)")};
        const QStringList names{"replace import", "delete and renumber", "append import"};
        for (int i = 0; i < outsides.size(); ++i)
            for (const char* write : {"edit", "delete", "add"})
                QTest::newRow(qPrintable(names[i] + " then " + write)) << outsides[i] << write;
    }
    void writeAfterAnotherWriterIsRefusedThenLandsOnItsKey()
    {
        QFETCH(QString, outside);
        QFETCH(QString, write);
        buildBank(30);
        State s(m_dir.path());
        store::Recordset& rs = s.rsSubjects;
        rs.setAbsolutePosition(3);
        QVERIFY(!rs.isStale());

        store::Connection o = other();
        o.execute(outside);
        const QStringList afterOutside = subjects(o);
        QVERIFY(rs.isStale());

        const auto act = [&] {
            if (write == "edit") {
                rs.setAbsolutePosition(3);
                rs.setValue(QStringLiteral("Content"), QStringLiteral("编辑后的题目"));
                rs.update();
            } else if (write == "delete") {
                rs.setAbsolutePosition(3);
                rs.deleteCurrent();
            } else {
                rs.addNew();
                rs.setValue(QStringLiteral("subjectid"), QStringLiteral("10099"));
                rs.setValue(QStringLiteral("Content"), QStringLiteral("新加的题目"));
                rs.update();
            }
        };
        QString message;
        QCOMPARE(kindOf(act, &message), base::Error::Kind::Conflict);
        QCOMPARE(message, kStale);
        QCOMPARE(subjects(o), afterOutside);
        QVERIFY(!rs.hasPendingChange());
        QVERIFY(!rs.isStale());
        QCOMPARE(rs.recordCount(), afterOutside.size());
        rs.moveFirst(); // nothing pending: moving writes nothing
        QCOMPARE(subjects(o), afterOutside);

        // Again, now that the recordset holds what the file holds.
        rs.setAbsolutePosition(3);
        const QString id = rs.text(QStringLiteral("subjectid"));
        QStringList expected = afterOutside;
        int at = -1;
        for (int i = 0; i < expected.size() && at < 0; ++i)
            if (expected[i].startsWith(id + '|'))
                at = i;
        QVERIFY(at >= 0);
        act();
        if (write == "edit") {
            QStringList fields = expected[at].split('|');
            fields[2] = QStringLiteral("编辑后的题目");
            expected[at] = fields.join('|');
        } else if (write == "delete") {
            expected.removeAt(at);
        } else {
            expected << QStringLiteral("10099|<NULL>|新加的题目|<NULL>|<NULL>|<NULL>|<NULL>|"
                                       "<NULL>|<NULL>|0");
            expected.sort();
        }
        QCOMPARE(subjects(o), expected);
    }

    // A write that would change no record or more than one is undone and refused; the table is
    // as it was.
    void writeThatMeetsAnUnexpectedCountIsUndone()
    {
        BankBuilder b;
        b.users = {{"Guest", "", "一般用户"}, {"admin", "x", "管理员"}, {"twin", "", "操作员"}};
        b.questions(1, 2);
        const QString path = b.build(m_dir.path());
        {
            store::Connection c(path, store::Settings::defaultDbPassword());
            c.execute("UPDATE UserEdit SET userid=2 WHERE UserName='twin'");
        }
        State s(m_dir.path());
        store::Connection o = other();
        const QStringList before = tableRows(o, "UserEdit", "rowid");
        store::Recordset& users = s.rsUsers;
        users.setAbsolutePosition(2);
        users.setValue("Faculty", "一般用户");
        QString message;
        QCOMPARE(kindOf([&] { users.update(); }, &message), base::Error::Kind::Conflict);
        QVERIFY2(message.contains("不止一条"), qPrintable(message));
        QCOMPARE(tableRows(o, "UserEdit", "rowid"), before);
        QVERIFY(!users.hasPendingChange());
        QCOMPARE(kindOf([&] {
                     users.setAbsolutePosition(3);
                     users.deleteCurrent();
                 }),
                 base::Error::Kind::Conflict);
        QCOMPARE(tableRows(o, "UserEdit", "rowid"), before);
        QCOMPARE(users.recordCount(), 3);
    }

    // A lock held by another connection during the write: the write fails as busy with a Chinese
    // message (the engine's text kept as the detail), the file is unchanged, the recordset shows
    // what is stored, and once the lock is gone moving on writes nothing.
    void writeUnderAHeldLockStoresNothingThenOrLater_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("byMove");
        QTest::newRow("account level by update") << "UserEdit"
                                                 << "Faculty" << 2 << false;
        QTest::newRow("account password by move") << "UserEdit"
                                                  << "userpassword" << 1 << true;
        QTest::newRow("paper counts by update") << "paper"
                                                << "SCNo" << 1 << false;
        QTest::newRow("question text by move") << "subjects"
                                               << "Content" << 4 << true;
    }
    void writeUnderAHeldLockStoresNothingThenOrLater()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(int, position);
        QFETCH(bool, byMove);
        buildBank(5);
        State s(m_dir.path());
        store::Recordset& rs = table == "UserEdit" ? s.rsUsers
                               : table == "paper"  ? s.rsPaper
                                                   : s.rsSubjects;
        store::Connection o = other();
        const QString order = table == "subjects" ? "subjectid" : "rowid";
        const QStringList before = tableRows(o, table, order);
        rs.setAbsolutePosition(position);
        const QVariant stored = rs.value(field);

        o.execute("BEGIN IMMEDIATE");
        rs.setValue(field, QVariant(45));
        QVERIFY(rs.hasPendingChange());
        QString message, detail;
        const auto kind = kindOf(
            [&] {
                if (byMove)
                    rs.setAbsolutePosition(position == 1 ? 2 : 1);
                else
                    rs.update();
            },
            &message, &detail);
        QCOMPARE(kind, base::Error::Kind::Busy);
        QVERIFY2(message.contains("正被其他程序使用"), qPrintable(message));
        QVERIFY2(!message.contains("locked"), qPrintable(message));
        QVERIFY2(detail.contains("database is locked"), qPrintable(detail));
        QVERIFY(!rs.hasPendingChange());
        o.execute("ROLLBACK");

        rs.setAbsolutePosition(position);
        QCOMPARE(rs.value(field), stored);
        rs.moveLast();
        rs.moveFirst();
        rs.update();
        rs.requery();
        QCOMPARE(tableRows(o, table, order), before);
    }

    // Rows read on demand, in blocks and through a bounded cache, are the file's rows in the
    // query's order, before and after other connections changed it and the recordset read the
    // query again; visited in any order.
    void keysetReadsTheRightRowsAfterRequery()
    {
        buildBank(700); // 2,100 questions: more than the cache holds
        State s(m_dir.path());
        store::Recordset& rs = s.rsSubjects;
        store::Connection o = other();
        // Every record in three orders: forwards and backwards (read a block at a time) and
        // shuffled (read one by one).
        const auto check = [&] {
            const QStringList expected = subjects(o);
            QCOMPARE(rs.recordCount(), expected.size());
            QVector<int> forwards(rs.recordCount());
            std::iota(forwards.begin(), forwards.end(), 1);
            QVector<int> backwards(forwards.rbegin(), forwards.rend());
            QVector<int> shuffled = forwards;
            std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
            for (const QVector<int>& order : {forwards, backwards, shuffled}) {
                for (int p : order) {
                    QStringList fields;
                    for (int c = 0; c < rs.fieldCount(); ++c) {
                        const QVariant v = rs.valueAt(p, c);
                        fields << (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
                    }
                    QCOMPARE(fields.join('|'), expected[p - 1]);
                }
            }
        };
        check();
        o.execute("DELETE FROM subjects WHERE subjectid BETWEEN '10100' AND '10199'");
        o.execute("INSERT INTO subjects(subjectid,Content,Choosen) VALUES('15000','插入',0)");
        o.execute("UPDATE subjects SET SubjectKey='B' WHERE subjectid LIKE '2%'");
        QVERIFY(rs.isStale());
        rs.requery();
        QVERIFY(!rs.isStale());
        check();
        QCOMPARE(s.rsSubjects.valueAt(1, 0).toString(), QString("10001"));
    }

    // A text far longer than any grid cell is stored and read back whole.
    void longTextRoundTrips()
    {
        buildBank(3);
        State s(m_dir.path());
        QString text;
        for (int i = 0; i < 40001; ++i)
            text += QChar(i % 10 == 9 ? u'题' : QChar(u'a' + i % 26));
        store::Recordset& rs = s.rsSubjects;
        rs.setAbsolutePosition(2);
        rs.setValue("Content", text);
        rs.update();
        QCOMPARE(rs.text("Content").size(), 40001);
        store::Connection o = other();
        QCOMPARE(o.scalar("SELECT Content FROM subjects WHERE subjectid='10002'").toString(), text);
        rs.requery();
        rs.setAbsolutePosition(2);
        QCOMPARE(rs.text("Content"), text);
    }

    // The program's own writes do not make its recordsets look changed by another program.
    void ownWritesLeaveTheRecordsetsCurrent()
    {
        buildBank(3);
        State s(m_dir.path());
        s.rsSubjects.setAbsolutePosition(2);
        s.rsSubjects.setValue("Content", "自己的修改");
        s.rsSubjects.update();
        s.rsUsers.setAbsolutePosition(2);
        s.rsUsers.setValue("Faculty", "操作员");
        s.rsUsers.update();
        QVERIFY(!s.rsSubjects.isStale());
        QVERIFY(!s.rsUsers.isStale());
        QVERIFY(!s.rsPaper.isStale());
        s.rsPaper.setValue("SCNo", 3);
        s.rsPaper.update();
        store::Connection o = other();
        QCOMPARE(o.scalar("SELECT SCNo FROM paper").toInt(), 3);
    }

    // Clearing a column in every record (the marks of a random paper): the first time in one
    // statement over the table, then only the records written since; another program's change
    // in between is noticed and the whole table is written again.
    void assignAllWritesEveryRecordThenOnlyTheOnesWrittenSince()
    {
        buildBank(40);
        store::Connection o = other();
        o.execute("UPDATE subjects SET Choosen=1 WHERE subjectid IN ('10005','20007','30040')");
        State s(m_dir.path());
        store::Recordset& rs = s.rsSubjects;
        const int chosen = rs.ordinalOf("Choosen");
        const auto marked = [&] {
            return o
                .scalar("SELECT group_concat(subjectid) FROM (SELECT subjectid FROM "
                        "subjects WHERE Choosen<>0 ORDER BY subjectid)")
                .toString();
        };
        QCOMPARE(rs.assignAll(chosen, false), 3);
        QCOMPARE(marked(), QString());
        for (int p : {2, 50, 119}) {
            rs.setAbsolutePosition(p);
            rs.setValue(chosen, true);
        }
        rs.update();
        QCOMPARE(marked(), QString("10002,20010,30039"));
        QCOMPARE(rs.assignAll(chosen, false), 3);
        QCOMPARE(marked(), QString());

        o.execute("UPDATE subjects SET Choosen=1 WHERE subjectid='10001'");
        QString message;
        QCOMPARE(kindOf([&] { rs.assignAll(chosen, false); }, &message),
                 base::Error::Kind::Conflict);
        QCOMPARE(message, kStale);
        QCOMPARE(marked(), QString("10001"));
        QCOMPARE(rs.assignAll(chosen, false), 1);
        QCOMPARE(marked(), QString());
    }

    // A bank created afresh in place of the open one (a new file renamed over it): what the
    // program would write goes to the old file no one reads again, so it writes nothing.
    void bankReplacedByAnotherFileIsNeverWrittenBlind()
    {
        const QString path = buildBank(3);
        State s(m_dir.path());
        QTemporaryDir fresh;
        BankBuilder b;
        b.questions(1, 1);
        const QString newPath = b.build(fresh.path());
        QVERIFY(!s.rsSubjects.isStale());
        QCOMPARE(std::rename(QFile::encodeName(newPath).constData(),
                             QFile::encodeName(path).constData()),
                 0);
        QVERIFY(s.rsSubjects.isStale());
        s.rsUsers.setAbsolutePosition(2);
        s.rsUsers.setValue("Faculty", "操作员");
        QString message;
        QCOMPARE(kindOf([&] { s.rsUsers.update(); }, &message), base::Error::Kind::Conflict);
        QVERIFY2(message.contains("换成了另一个文件"), qPrintable(message));
        QVERIFY(!s.rsUsers.hasPendingChange());
    }

    // A write of the recordset inside a transaction the caller then rolls back: the rows read
    // afterwards are what the file holds, not what the undone write put there.
    void rowsWrittenInsideARolledBackTransactionAreReadAgain()
    {
        buildBank(5);
        State s(m_dir.path());
        store::Connection o = other();
        const QStringList before = subjects(o);
        store::Recordset& rs = s.rsSubjects;
        try {
            store::Transaction transaction(*s.cnBank);
            rs.setAbsolutePosition(1);
            rs.setValue("Content", "第一处");
            rs.update();
            QCOMPARE(rs.text("Content"), QString("第一处"));
            // A second record with the same key makes the next write name two records.
            s.cnBank->execute("INSERT INTO subjects(subjectid,Choosen) VALUES('10099',0)");
            s.cnBank->execute("UPDATE subjects SET subjectid='10002' WHERE subjectid='10099'");
            QFAIL("the duplicate key was accepted");
        } catch (const store::StoreError& e) {
            QCOMPARE(e.kind(), base::Error::Kind::Conflict); // the primary key refuses it
        }
        rs.setAbsolutePosition(1);
        QCOMPARE(rs.text("Content"), QString("题目1-1"));
        QCOMPARE(subjects(o), before);
    }
};

QTEST_GUILESS_MAIN(TestKeyset)
#include "tst_keyset.moc"
