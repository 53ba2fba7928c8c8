#include "BankBuilder.h"
#include "store/BankSchema.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/PasswordHash.h"
#include "store/Recordset.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    struct State : store::SharedState
    {
        explicit State(const QString& dir) { settings.programDir = dir; }
    };

    // Runs LoadConfiguration and returns the message of the error it must raise.
    QString loadError(store::SharedState& s)
    {
        try {
            store::LoadConfiguration(s);
        } catch (const store::StoreError& e) {
            return e.message();
        }
        return {};
    }

private slots:
    void wholeBankIsInSubjectIdOrderAndLocatedByOffset()
    {
        BankBuilder b;
        // Inserted out of order: fill-in first, then true/false, single choice reversed.
        b.question(4, 1, "x").question(3, 2, "N").question(3, 1, "Y");
        b.question(1, 3, "C").question(1, 1, "A").question(2, 1, "AB").question(1, 2, "B");
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        QCOMPARE(s.SCCount, 3);
        QCOMPARE(s.SMCount, 1);
        QCOMPARE(s.SJCount, qint16(2));
        QCOMPARE(s.STCount, qint16(1));
        QStringList ids;
        for (s.rsSubjects.moveFirst(); !s.rsSubjects.eof(); s.rsSubjects.moveNext())
            ids << s.rsSubjects.text("subjectid");
        QCOMPARE(ids, QStringList({"10001", "10002", "10003", "20001", "30001", "30002", "40001"}));
        // Type 3, sequence 2 stands at offset(3) + 2.
        s.rsSubjects.setAbsolutePosition(s.SCCount + s.SMCount + 2);
        QCOMPARE(s.rsSubjects.text("subjectid"), QString("30002"));
        QCOMPARE(s.rsSubjects.absolutePosition(), 6);
        // Standing positions: users on the last record, subjects and paper on the first.
        QCOMPARE(s.UserCount, 2);
        QCOMPARE(s.rsUsers.absolutePosition(), 2);
        QCOMPARE(s.rsPaper.absolutePosition(), 1);
    }

    void emptyTypeCountsZero()
    {
        BankBuilder b;
        b.questions(1, 4).questions(3, 2);
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        QCOMPARE(s.SCCount, 4);
        QCOMPARE(s.SMCount, 0);
        QCOMPARE(s.SJCount, qint16(2));
        QCOMPARE(s.STCount, qint16(0));
    }

    void configurationIsCopiedAndReloadGivesSameState()
    {
        BankBuilder b;
        b.paper.Biaoti = "计算机应用基础";
        b.paper.ZFjs = true;
        b.paper.JSsj = 179;
        b.paper.LxKs = false;
        b.questions(1, 5).questions(2, 2);
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        const store::PaperConfig first = s.paperConfig;
        QCOMPARE(first.Biaoti, QString("计算机应用基础"));
        QCOMPARE(first.SCNo, qint16(2));
        QCOMPARE(first.SMfs, qint16(3));
        QCOMPARE(first.JSsj, qint16(179));
        QVERIFY(first.ZFjs);
        QVERIFY(!first.LxKs);
        QVERIFY(store::PasswordHash::verify(first.mima, "kaishi"));

        // Change the file behind the closed bank: the second load takes everything afresh.
        s.closeBank();
        {
            store::Connection c(store::BankSchema::filePath(m_dir.path()),
                                store::Settings::defaultDbPassword());
            c.execute("UPDATE paper SET SCNo=4, Biaoti='新标题'");
            c.execute("DELETE FROM subjects WHERE subjectid='20002'");
        }
        store::LoadConfiguration(s);
        QCOMPARE(s.paperConfig.SCNo, qint16(4));
        QCOMPARE(s.paperConfig.Biaoti, QString("新标题"));
        QCOMPARE(s.SMCount, 1);
        QCOMPARE(s.rsSubjects.recordCount(), 6);
        s.closeBank();
        store::LoadConfiguration(s);
        QCOMPARE(s.paperConfig.SCNo, qint16(4));
        QCOMPARE(s.SCCount, 5);
        QCOMPARE(s.UserCount, 2);
    }

    void implicitWriteOnMoveAndRequery()
    {
        BankBuilder b;
        b.questions(1, 3);
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        store::Recordset& rs = s.rsSubjects;
        rs.setValue("Choosen", true);
        QVERIFY(rs.hasPendingChange());
        rs.moveNext();                 // writes record 1
        rs.setValue(3, "D");           // SubjectKey by ordinal, pending on record 2
        rs.setValue("Choosen", false); // already false: nothing to write
        {
            store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
            QCOMPARE(other.scalar("SELECT Choosen FROM subjects WHERE subjectid='10001'").toInt(),
                     1);
            QCOMPARE(
                other.scalar("SELECT SubjectKey FROM subjects WHERE subjectid='10002'").toString(),
                QString("B"));
        }
        rs.update();
        {
            store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
            QCOMPARE(
                other.scalar("SELECT SubjectKey FROM subjects WHERE subjectid='10002'").toString(),
                QString("D"));
            other.execute("DELETE FROM subjects WHERE subjectid='10001'");
        }
        QCOMPARE(rs.recordCount(), 3);
        rs.requery();
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text("subjectid"), QString("10002"));

        // Moving past the last record sets end of file.
        rs.moveLast();
        rs.moveNext();
        QVERIFY(rs.eof());
    }

    void addAndDeleteAreWrittenAtOnce()
    {
        BankBuilder b;
        b.questions(1, 2);
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        store::Recordset& rs = s.rsSubjects;
        rs.addNew();
        rs.setValue("subjectid", "10003");
        rs.setValue("Section", "第章");
        rs.setValue("Content", " ");
        rs.update();
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.absolutePosition(), 3);
        QCOMPARE(rs.value("Choosen").toInt(), 0);
        rs.setAbsolutePosition(1);
        rs.deleteCurrent();
        store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
        QCOMPARE(other.scalar("SELECT count(*) FROM subjects").toInt(), 2);
        QCOMPARE(other.scalar("SELECT min(subjectid) FROM subjects").toString(), QString("10002"));
    }

    // Deleting an account and renumbering the ones after it: delete, move to the next record,
    // then lower each following userid by one, moving on after each.
    void deleteThenMoveNextRenumbersTheFollowingRecords_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("first") << 1 << QStringList{"u2", "u3", "u4"};
        QTest::newRow("middle") << 2 << QStringList{"Guest", "u3", "u4"};
        QTest::newRow("second to last") << 3 << QStringList{"Guest", "u2", "u4"};
        QTest::newRow("last") << 4 << QStringList{"Guest", "u2", "u3"};
    }
    void deleteThenMoveNextRenumbersTheFollowingRecords()
    {
        QFETCH(int, position);
        QFETCH(QStringList, remaining);
        QTemporaryDir dir;
        BankBuilder b;
        b.users = {{"Guest", "", "一般用户"},
                   {"u2", "", "操作员"},
                   {"u3", "", "管理员"},
                   {"u4", "", "一般用户"}};
        b.questions(1, 1);
        b.build(dir.path());
        State s(dir.path());
        store::LoadConfiguration(s);
        store::Recordset& rs = s.rsUsers;
        rs.setAbsolutePosition(position);
        rs.deleteCurrent();
        QCOMPARE(rs.absolutePosition(), 0); // no current record until the next move
        QVERIFY_THROWS_EXCEPTION(store::StoreError, rs.text("UserName"));
        rs.moveNext();
        for (int k = 0; k < s.UserCount - position; ++k) {
            rs.setValue("userid", rs.value("userid").toInt() - 1);
            rs.moveNext();
        }
        QVERIFY(rs.eof());
        rs.moveLast();
        rs.update();
        store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
        QStringList names;
        for (int id = 1; id <= 3; ++id)
            names << other.scalar("SELECT UserName FROM UserEdit WHERE userid=?1", {id}).toString();
        QCOMPARE(names, remaining);
        QCOMPARE(other.scalar("SELECT count(*) FROM UserEdit").toInt(), 3);
    }

    void nullTextsReadAsEmpty()
    {
        BankBuilder b;
        b.questions(1, 1);
        b.build(m_dir.path());
        {
            store::Connection c(store::BankSchema::filePath(m_dir.path()),
                                store::Settings::defaultDbPassword());
            c.execute("UPDATE subjects SET Section=NULL, Content=NULL, selectB=NULL");
        }
        State s(m_dir.path());
        store::LoadConfiguration(s);
        QVERIFY(s.rsSubjects.value("Content").isNull());
        QCOMPARE(s.rsSubjects.text("Content"), QString(""));
        QCOMPARE(QStringLiteral("B.  ") + s.rsSubjects.text("selectB"), QString("B.  "));
    }

    void badBanksGiveOneClearError_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "remove"
                                      << "找不到数据库文件";
        QTest::newRow("wrong password") << "password"
                                        << "数据库密码不对";
        QTest::newRow("not a bank") << "garbage"
                                    << "数据库密码不对";
        QTest::newRow("missing table") << "DROP TABLE UserEdit"
                                       << "缺少数据表“UserEdit”";
        QTest::newRow("missing column")
            << "CREATE TABLE p2 AS SELECT Biaoti,SCNo,SMNo,SJNo,STNo,ZNo,SCfs,SMfs,SJfs,STfs,ZFjs,"
               "JSsj,LxKs,mima FROM paper; DROP TABLE paper; ALTER TABLE p2 RENAME TO paper"
            << "缺少字段“KeyDisp”";
        QTest::newRow("no accounts") << "DELETE FROM UserEdit"
                                     << "没有任何账户";
        QTest::newRow("no paper record") << "DELETE FROM paper"
                                         << "没有试卷设置记录";
        QTest::newRow("null title") << "UPDATE paper SET Biaoti=NULL"
                                    << "“Biaoti”为空值";
        QTest::newRow("null password") << "UPDATE paper SET mima=NULL"
                                       << "“mima”为空值";
        QTest::newRow("count beyond 16 bits") << "UPDATE paper SET SCNo=40000"
                                              << "“SCNo”的值“40000”不是";
        QTest::newRow("time as text") << "UPDATE paper SET JSsj='九十'"
                                      << "“JSsj”的值“九十”不是";
    }

    void badBanksGiveOneClearError()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        BankBuilder b;
        b.questions(1, 2);
        const QString path = b.build(dir.path());
        if (breakage == "remove") {
            QFile::remove(path);
        } else if (breakage == "password") {
            b.build(dir.path(), "another");
        } else if (breakage == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else {
            store::Connection c(path, store::Settings::defaultDbPassword());
            c.execute(breakage);
        }
        State s(dir.path());
        const QString message = loadError(s);
        QVERIFY2(message.contains(expected), qPrintable(message));
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY(!s.cnBank);
        QVERIFY(!s.rsUsers.isOpen());
    }

    void passwordsAreHashedAndComparedExactly()
    {
        const QString h = store::PasswordHash::hash("Abc 1");
        QVERIFY(!h.contains("Abc"));
        QVERIFY(store::PasswordHash::verify(h, "Abc 1"));
        QVERIFY(!store::PasswordHash::verify(h, "abc 1"));
        QVERIFY(!store::PasswordHash::verify(h, "Abc 1 "));
        QVERIFY(store::PasswordHash::verify(QString(), ""));
        QVERIFY(!store::PasswordHash::verify(QString(), "x"));
        QVERIFY(store::PasswordHash::verify(store::PasswordHash::hash(""), ""));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
