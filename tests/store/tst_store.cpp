/*
 * Exercises the encrypted question bank end to end. FileKey's PBKDF2-HMAC-SHA1 derivation is
 * checked against OpenSSL and against the raw SQLCipher API. LoadConfiguration is run on banks
 * that BankBuilder writes into a temporary directory. After a load the tests read SharedState's
 * counts, paperConfig and the recordsets rsSubjects, rsUsers and rsPaper. They often open a second
 * Connection with the default password to see what a Recordset has actually written to the file.
 * Other slots check the messages and error kinds for broken banks and engine failures, the bounds
 * of the per-question arrays, and Argon2id password hashing.
 */
#include "BankBuilder.h"
#include "base/Error.h"
#include "store/BankSchema.h"
#include "store/Connection.h"
#include "store/FileKey.h"
#include "store/LoadConfiguration.h"
#include "store/PasswordHash.h"
#include "store/Recordset.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

// Registers the enum with Qt's meta-type system so it can serve as a QTest data column in
// engineFailuresCarryTheirKind_data.
Q_DECLARE_METATYPE(base::Error::Kind)

class TestStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A SharedState whose settings.programDir is the given directory, the same directory the tests
    // build their bank into before calling LoadConfiguration.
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
        // An empty string means LoadConfiguration raised no StoreError; it contains neither the
        // expected text nor the path, so the calling test then fails. Exceptions of other types
        // propagate.
        return {};
    }

private slots:
    // The key derived here equals the reference PBKDF2-HMAC-SHA1 for every kind of password:
    // empty, Chinese, exactly one hash block, longer than a block (hashed first), and keys
    // shorter, equal and longer than one digest.
    void derivedKeyEqualsTheReference_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("length");
        // Lengths and passwords vary the PBKDF2 work. 20 bytes is one SHA-1 digest, so 32 needs
        // two blocks and 45 needs three, with the last cut to 5 bytes. A 64-byte password fills
        // one HMAC block exactly, while 65 bytes forces HMAC to hash the key first.
        QTest::newRow("empty") << QByteArray() << 3 << 32;
        QTest::newRow("default") << QByteArray("718264") << 64000 << 32;
        QTest::newRow("chinese") << QString("考试密码").toUtf8() << 10 << 20;
        QTest::newRow("one block") << QByteArray(64, 'k') << 2 << 45;
        QTest::newRow("over a block") << QByteArray(65, 'k') << 2 << 32;
        // A single round, with quote characters in the password that derive must pass through
        // unchanged.
        QTest::newRow("one round") << QByteArray("pw'\"x") << 1 << 7;
    }
    void derivedKeyEqualsTheReference()
    {
        QFETCH(QByteArray, password);
        QFETCH(int, rounds);
        QFETCH(int, length);
        // A fixed 16-byte salt handed to both sides, so any difference comes from the derivation
        // alone.
        const QByteArray salt = QByteArray::fromHex("00ff10e7a3c45b69728d9e0f1a2b3c4d");
        QByteArray reference(length, '\0');
        // OpenSSL reports success with 1; the reference buffer is sized to the requested length
        // beforehand.
        QVERIFY(PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()),
                                       int(salt.size()), rounds, length,
                                       reinterpret_cast<unsigned char*>(reference.data())) == 1);
        // Compared as hex so a mismatch prints readable bytes.
        QCOMPARE(store::FileKey::derive(password, salt, rounds, length).toHex(), reference.toHex());
    }

    // The derived key is the key the engine derives from the password: a file written with the
    // password reads with the derived key alone, and a wrong password still opens nothing.
    void fileOpensWithTheDerivedKeyAndThePassword()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keyed.db");
        {
            // Creates the file under the password; the enclosing block closes the connection
            // before the file is reopened.
            store::Connection c(path, "pw 1", store::Connection::Mode::CreateIfMissing);
            c.execute("CREATE TABLE t(v TEXT)");
            c.execute("INSERT INTO t VALUES('甲')");
        }
        {
            store::Connection c(path, "pw 1"); // the derived key
            QCOMPARE(c.scalar("SELECT v FROM t").toString(), QString("甲"));
            // A second row written through the password connection; the raw read below must count
            // both rows.
            c.execute("INSERT INTO t VALUES('乙')");
        }
        // The literal is x' plus 64 hex digits plus a closing quote, 2 + 64 + 1 = 67 characters,
        // carrying a 32-byte key.
        QByteArray literal = store::FileKey::keyLiteral(path, "pw 1");
        QVERIFY(literal.startsWith("x'") && literal.size() == 67);
        // Another password must give another literal for the same file.
        QByteArray wrong = store::FileKey::keyLiteral(path, "pw 2");
        QVERIFY(wrong != literal);
        sqlite3* db = nullptr;
        // Opens the file read-only through the SQLCipher C API directly, bypassing Connection.
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        // The engine takes the derived key as the file's own key: no password, no derivation.
        const QByteArray pragma = "PRAGMA key = \"" + literal + "\"";
        QCOMPARE(sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // Both rows, the one from creation and the one added after reopening, read back under the
        // raw key.
        QCOMPARE(sqlite3_column_int(st, 0), 2);
        sqlite3_finalize(st);
        sqlite3_close(db);
        // A wrong password must throw from the constructor with BadInput; reaching QFAIL means the
        // file opened.
        try {
            store::Connection c(path, "pw 2");
            QFAIL("a wrong password opened the file");
        } catch (const store::StoreError& e) {
            QCOMPARE(e.kind(), base::Error::Kind::BadInput);
        }
    }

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
        // SJCount and STCount compare as qint16, SCCount and SMCount as int, since QCOMPARE needs
        // both sides of one type.
        QCOMPARE(s.SJCount, qint16(2));
        QCOMPARE(s.STCount, qint16(1));
        QStringList ids;
        // Walks rsSubjects from its first record until eof, collecting ids in the recordset's
        // order.
        for (s.rsSubjects.moveFirst(); !s.rsSubjects.eof(); s.rsSubjects.moveNext())
            ids << s.rsSubjects.text("subjectid");
        QCOMPARE(ids, QStringList({"10001", "10002", "10003", "20001", "30001", "30002", "40001"}));
        // Type 3, sequence 2 stands at offset(3) + 2.
        s.rsSubjects.setAbsolutePosition(s.SCCount + s.SMCount + 2);
        QCOMPARE(s.rsSubjects.text("subjectid"), QString("30002"));
        // Positions count from 1: 3 single + 1 multiple + 2 = 6.
        QCOMPARE(s.rsSubjects.absolutePosition(), 6);
        // Standing positions: users on the last record, subjects and paper on the first.
        QCOMPARE(s.UserCount, 2);
        // BankBuilder gives two users here, so position 2 is the last record.
        QCOMPARE(s.rsUsers.absolutePosition(), 2);
        QCOMPARE(s.rsPaper.absolutePosition(), 1);
    }

    void emptyTypeCountsZero()
    {
        BankBuilder b;
        // Only types 1 and 3 get questions; types 2 and 4 have no rows and must count 0 rather
        // than fail.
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
        // These four paper fields override BankBuilder's defaults; SCNo, SMfs and the password
        // checked below come from those defaults.
        b.paper.Biaoti = "计算机应用基础";
        b.paper.ZFjs = true;
        b.paper.JSsj = 179;
        b.paper.LxKs = false;
        b.questions(1, 5).questions(2, 2);
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        // Taken by value, so the reloads below cannot change it.
        const store::PaperConfig first = s.paperConfig;
        QCOMPARE(first.Biaoti, QString("计算机应用基础"));
        QCOMPARE(first.SCNo, qint16(2));
        QCOMPARE(first.SMfs, qint16(3));
        QCOMPARE(first.JSsj, qint16(179));
        QVERIFY(first.ZFjs);
        QVERIFY(!first.LxKs);
        // mima holds a hash, so it is checked with verify against the plain password, not compared
        // as text.
        QVERIFY(store::PasswordHash::verify(first.mima, "kaishi"));

        // Change the file behind the closed bank: the second load takes everything afresh.
        s.closeBank();
        {
            // A separate Connection writes the changes while the bank in s is closed.
            store::Connection c(store::BankSchema::filePath(m_dir.path()),
                                store::Settings::defaultDbPassword());
            c.execute("UPDATE paper SET SCNo=4, Biaoti='新标题'");
            // Deleting 20002 leaves one multiple-choice question and 6 of the 7 subjects (5 + 2).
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
        // SCCount counts the single-choice rows in subjects (5), independent of the paper's SCNo
        // of 4.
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
        // setValue only marks a pending change on the current record; nothing reaches the file
        // yet.
        rs.setValue("Choosen", true);
        QVERIFY(rs.hasPendingChange());
        rs.moveNext();                 // writes record 1
        rs.setValue(3, "D");           // SubjectKey by ordinal, pending on record 2
        rs.setValue("Choosen", false); // already false: nothing to write
        {
            store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
            // Record 1's change is visible from another connection, so moveNext wrote it. Record 2
            // still reads B because its change is only pending.
            QCOMPARE(other.scalar("SELECT Choosen FROM subjects WHERE subjectid='10001'").toInt(),
                     1);
            QCOMPARE(
                other.scalar("SELECT SubjectKey FROM subjects WHERE subjectid='10002'").toString(),
                QString("B"));
        }
        // update writes the pending change on the current record.
        rs.update();
        {
            store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
            QCOMPARE(
                other.scalar("SELECT SubjectKey FROM subjects WHERE subjectid='10002'").toString(),
                QString("D"));
            other.execute("DELETE FROM subjects WHERE subjectid='10001'");
        }
        QCOMPARE(rs.recordCount(), 3);
        // The row was deleted outside the recordset, which keeps its 3 rows until requery reads
        // the table again. requery then stands on the first remaining record.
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
        // addNew starts a record that update inserts at the end. The count becomes 3 and the
        // position 3, and Choosen, left unset, reads 0.
        rs.addNew();
        rs.setValue("subjectid", "10003");
        rs.setValue("Section", "第章");
        rs.setValue("Content", " ");
        rs.update();
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.absolutePosition(), 3);
        QCOMPARE(rs.value("Choosen").toInt(), 0);
        rs.setAbsolutePosition(1);
        // deleteCurrent writes at once, with no update call; the other connection below already
        // sees it.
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
        // Position counts from 1; for 2, the deleted record is u2, and moveNext lands on u3.
        rs.setAbsolutePosition(position);
        rs.deleteCurrent();
        QCOMPARE(rs.absolutePosition(), 0); // no current record until the next move
        // Reading a field with no current record throws a StoreError.
        QVERIFY_THROWS_EXCEPTION(store::StoreError, rs.text("UserName"));
        rs.moveNext();
        // The loop count relies on UserCount still holding the 4 users counted at load. For
        // position 2 it runs twice, lowering u3 and u4 to 2 and 3, and each moveNext writes the
        // change just made. For position 4 it runs zero times, because the first moveNext already
        // reaches eof.
        for (int k = 0; k < s.UserCount - position; ++k) {
            rs.setValue("userid", rs.value("userid").toInt() - 1);
            rs.moveNext();
        }
        QVERIFY(rs.eof());
        rs.moveLast();
        rs.update();
        store::Connection other(s.bankPath(), store::Settings::defaultDbPassword());
        QStringList names;
        // Reads the names at ids 1 to 3; each user after the deleted one must have moved down into
        // the freed id.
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
            // Sets the text columns to NULL directly in the file before loading.
            c.execute("UPDATE subjects SET Section=NULL, Content=NULL, selectB=NULL");
        }
        State s(m_dir.path());
        store::LoadConfiguration(s);
        // value keeps the NULL while text turns it into an empty string, so a caption built from
        // an option adds nothing after its prefix.
        QVERIFY(s.rsSubjects.value("Content").isNull());
        QCOMPARE(s.rsSubjects.text("Content"), QString(""));
        QCOMPARE(QStringLiteral("B.  ") + s.rsSubjects.text("selectB"), QString("B.  "));
    }

    // Each row breaks a freshly built bank in one way and names a fragment the single load error
    // must contain. A file of garbage gives the same message as a wrong password. Numeric fields
    // must be whole numbers within 16 bits and not below 0, and yes/no fields must hold an
    // accepted value. The four counts may sum to at most 101, so 60 + 20 + 20 + 2 = 102 is
    // refused.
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
        QTest::newRow("count beyond 16 bits")
            << "UPDATE paper SET SCNo=40000"
            << "试卷设置记录中“SCNo”的值“40000”不是 -32768 到 32767 之间的整数。";
        QTest::newRow("time as text") << "UPDATE paper SET JSsj='九十'"
                                      << "“JSsj”的值“九十”不是 -32768 到 32767 之间的整数。";
        QTest::newRow("null mode") << "UPDATE paper SET LxKs=NULL"
                                   << "试卷设置记录中“LxKs”为空值（NULL）。";
        QTest::newRow("mode as other text")
            << "UPDATE paper SET LxKs='ja'"
            << "“LxKs”的值“ja”不是是否值（应为 0、1、true 或 false）。";
        QTest::newRow("mode as 2") << "UPDATE paper SET LxKs=2"
                                   << "“LxKs”的值“2”不是是否值";
        QTest::newRow("null display") << "UPDATE paper SET ZFjs=NULL"
                                      << "“ZFjs”为空值（NULL）。";
        QTest::newRow("display as text") << "UPDATE paper SET ZFjs='yes'"
                                         << "“ZFjs”的值“yes”不是是否值";
        QTest::newRow("null key display") << "UPDATE paper SET KeyDisp=NULL"
                                          << "“KeyDisp”为空值（NULL）。";
        QTest::newRow("null time") << "UPDATE paper SET JSsj=NULL"
                                   << "“JSsj”为空值（NULL）。";
        QTest::newRow("null count") << "UPDATE paper SET STNo=NULL"
                                    << "“STNo”为空值（NULL）。";
        QTest::newRow("null points") << "UPDATE paper SET SMfs=NULL"
                                     << "“SMfs”为空值（NULL）。";
        QTest::newRow("null paper count") << "UPDATE paper SET ZNo=NULL"
                                          << "“ZNo”为空值（NULL）。";
        QTest::newRow("count below 0") << "UPDATE paper SET SMNo=-1"
                                       << "试卷设置记录中“SMNo”的值“-1”小于 0。";
        QTest::newRow("papers below 0") << "UPDATE paper SET ZNo=-3"
                                        << "“ZNo”的值“-3”小于 0。";
        QTest::newRow("count as decimal") << "UPDATE paper SET SJNo=2.5"
                                          << "“SJNo”的值“2.5”不是";
        QTest::newRow("102 questions")
            << "UPDATE paper SET SCNo=60, SMNo=20, SJNo=20, STNo=2"
            << "试卷设置记录中每卷的试题数 SCNo + SMNo + SJNo + STNo 共 102 题，超过了 101 题。";
        // In subjects a column's position matters, not only its name: swapping Section and Content
        // is refused.
        QTest::newRow("question column out of place")
            << "CREATE TABLE s2 AS SELECT subjectid,Content,Section,SubjectKey,selectA,selectB,"
               "selectC,selectD,selectE,Choosen FROM subjects; DROP TABLE subjects; "
               "ALTER TABLE s2 RENAME TO subjects"
            << "的数据表“subjects”中字段“Section”应为第 2 列，现为第 3 列。";
        QTest::newRow("question column missing")
            << "CREATE TABLE s2 AS SELECT subjectid,Section,Content,SubjectKey,selectA,selectB,"
               "selectC,selectD,Choosen FROM subjects; DROP TABLE subjects; "
               "ALTER TABLE s2 RENAME TO subjects"
            << "的数据表“subjects”缺少字段“selectE”。";
        QTest::newRow("mark column missing")
            << "CREATE TABLE s2 AS SELECT subjectid,Section,Content,SubjectKey,selectA,selectB,"
               "selectC,selectD,selectE FROM subjects; DROP TABLE subjects; "
               "ALTER TABLE s2 RENAME TO subjects"
            << "的数据表“subjects”缺少字段“Choosen”。";
        QTest::newRow("account column missing")
            << "CREATE TABLE u2 AS SELECT userid,UserName,Faculty FROM UserEdit; "
               "DROP TABLE UserEdit; ALTER TABLE u2 RENAME TO UserEdit"
            << "的数据表“UserEdit”缺少字段“userpassword”。";
    }

    void badBanksGiveOneClearError()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        BankBuilder b;
        b.questions(1, 2);
        // build returns the bank file's path, which every message must name.
        const QString path = b.build(dir.path());
        if (breakage == "remove") {
            QFile::remove(path);
        } else if (breakage == "password") {
            // Rebuilds the bank under another password, so loading with the default one fails.
            b.build(dir.path(), "another");
        } else if (breakage == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' replace the bank, leaving a file the engine cannot read.
            f.write(QByteArray(4096, 'x'));
        } else {
            // Every other breakage is SQL run on the intact bank with the default password.
            store::Connection c(path, store::Settings::defaultDbPassword());
            c.execute(breakage);
        }
        State s(dir.path());
        const QString message = loadError(s);
        QVERIFY2(message.contains(expected), qPrintable(message));
        QVERIFY2(message.contains(path), qPrintable(message));
        // A failed load leaves no open connection and the users recordset closed.
        QVERIFY(!s.cnBank);
        QVERIFY(!s.rsUsers.isOpen());
    }

    // A query that fails leaves the recordset closed, not open on no rows; a failed requery keeps
    // the rows it had.
    void failedQueryLeavesTheRecordsetAsItWas()
    {
        BankBuilder b;
        b.questions(1, 2);
        b.build(m_dir.path());
        State s(m_dir.path());
        store::LoadConfiguration(s);
        store::Recordset rs;
        rs.open(*s.cnBank, "SELECT * FROM subjects ORDER BY subjectid");
        QCOMPARE(rs.recordCount(), 2);
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 rs.open(*s.cnBank, "SELECT * FROM nosuchtable"));
        QVERIFY(!rs.isOpen());
        QCOMPARE(rs.recordCount(), 0);

        rs.open(*s.cnBank, "SELECT * FROM subjects ORDER BY subjectid");
        // Renames the table under the open recordset through the same connection, so requery's
        // query can no longer run.
        s.cnBank->execute("ALTER TABLE subjects RENAME TO gone");
        QVERIFY_THROWS_EXCEPTION(store::StoreError, rs.requery());
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text("subjectid"), QString("10001"));
    }

    // Each engine failure carries the kind a caller acts on.
    void engineFailuresCarryTheirKind_data()
    {
        // These are SQLite result codes: 5 busy, 6 locked, 10 I/O error, 13 full, 14 cannot open,
        // 19 constraint, 21 misuse. Extended codes keep the primary code in the low 8 bits, so 10
        // | (3 << 8) = 778 must map like 10.
        QTest::addColumn<int>("code");
        QTest::addColumn<base::Error::Kind>("kind");
        QTest::newRow("busy") << 5 << base::Error::Kind::Busy;
        QTest::newRow("locked") << 6 << base::Error::Kind::Busy;
        QTest::newRow("ioerr") << 10 << base::Error::Kind::Io;
        QTest::newRow("ioerr-write (extended)") << (10 | (3 << 8)) << base::Error::Kind::Io;
        QTest::newRow("full") << 13 << base::Error::Kind::Io;
        QTest::newRow("cantopen") << 14 << base::Error::Kind::Io;
        QTest::newRow("constraint") << 19 << base::Error::Kind::Conflict;
        QTest::newRow("unique (extended)") << (19 | (8 << 8)) << base::Error::Kind::Conflict;
        QTest::newRow("misuse") << 21 << base::Error::Kind::Internal;
    }

    void engineFailuresCarryTheirKind()
    {
        QFETCH(int, code);
        QFETCH(base::Error::Kind, kind);
        QCOMPARE(store::errorKindFor(code), kind);
    }

    void realFailuresCarryTheirKind()
    {
        QTemporaryDir dir;
        BankBuilder b;
        b.questions(1, 2);
        const QString path = b.build(dir.path());
        const QString password = store::Settings::defaultDbPassword();
        // Returns the kind of the StoreError the action throws, or Internal if it throws none. No
        // check here expects Internal, so a missing throw fails.
        const auto kindOf = [](auto&& action) {
            try {
                action();
            } catch (const store::StoreError& e) {
                return e.kind();
            }
            return base::Error::Kind::Internal;
        };
        store::Connection c(path, password);
        // A unique column, so a second 'a' breaks the constraint, which must surface as Conflict.
        c.execute("CREATE TABLE unique_names(name TEXT UNIQUE)");
        c.execute("INSERT INTO unique_names VALUES('a')");
        QCOMPARE(kindOf([&] { c.execute("INSERT INTO unique_names VALUES(?1)", {"a"}); }),
                 base::Error::Kind::Conflict);
        // Another program holding the file is reported as busy, not as a wrong password.
        c.execute("BEGIN EXCLUSIVE");
        // This write inside the exclusive transaction keeps the lock held while a second
        // connection tries to open the file.
        c.execute("INSERT INTO unique_names VALUES('b')");
        QCOMPARE(kindOf([&] { store::Connection other(path, password); }), base::Error::Kind::Busy);
        // Releases the lock so the remaining opens are not blocked.
        c.execute("ROLLBACK");
        // Opening a missing file without CreateIfMissing is an Io failure; a wrong password on an
        // existing bank is BadInput.
        QCOMPARE(kindOf([&] { store::Connection other(dir.filePath("missing.mdb"), password); }),
                 base::Error::Kind::Io);
        QCOMPARE(kindOf([&] { store::Connection other(path, "another"); }),
                 base::Error::Kind::BadInput);
    }

    // Columns read by name may stand anywhere; yes/no columns take what a bank holds for them.
    void acceptedRecordsAndLayouts_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<bool>("countUp");
        QTest::addColumn<int>("total");
        // As built, BankBuilder gives exam mode on, count-up off, and five questions per paper.
        QTest::newRow("as built") << "" << true << false << 5;
        // Yes/no texts are read without regard to case and with surrounding spaces trimmed. In the
        // numeric form, 0 is false and -1 true.
        QTest::newRow("yes/no as texts")
            << "UPDATE paper SET LxKs='TRUE', ZFjs=' false '" << true << false << 5;
        QTest::newRow("yes/no as mixed-case texts")
            << "UPDATE paper SET LxKs='False', ZFjs='tRuE', KeyDisp='true'" << false << true << 5;
        QTest::newRow("yes/no as Access true")
            << "UPDATE paper SET LxKs=0, ZFjs=-1" << false << true << 5;
        // " 7 " is read as 7 after trimming, raising the total from 5 to 10, so the other three
        // counts sum to 3.
        QTest::newRow("numbers as texts")
            << "UPDATE paper SET SCNo=' 7 ', JSsj='45'" << true << false << 10;
        // 101 questions is the largest accepted total.
        QTest::newRow("101 questions")
            << "UPDATE paper SET SCNo=60, SMNo=20, SJNo=20, STNo=1" << true << false << 101;
        QTest::newRow("paper columns in another order")
            << "CREATE TABLE p2 AS SELECT KeyDisp,mima,LxKs,JSsj,ZFjs,STfs,SJfs,SMfs,SCfs,ZNo,"
               "STNo,SJNo,SMNo,SCNo,Biaoti FROM paper; DROP TABLE paper; "
               "ALTER TABLE p2 RENAME TO paper"
            << true << false << 5;
        QTest::newRow("account columns in another order, one more")
            << "CREATE TABLE u2 AS SELECT Faculty,'x' AS Note,userpassword,UserName,userid "
               "FROM UserEdit; DROP TABLE UserEdit; ALTER TABLE u2 RENAME TO UserEdit"
            << true << false << 5;
        QTest::newRow("mark column after another")
            << "CREATE TABLE s2 AS SELECT subjectid,Section,Content,SubjectKey,selectA,selectB,"
               "selectC,selectD,selectE,'x' AS Note,Choosen FROM subjects; DROP TABLE subjects; "
               "ALTER TABLE s2 RENAME TO subjects"
            << true << false << 5;
    }

    void acceptedRecordsAndLayouts()
    {
        QFETCH(QString, change);
        QFETCH(bool, examMode);
        QFETCH(bool, countUp);
        QFETCH(int, total);
        QTemporaryDir dir;
        BankBuilder b;
        b.questions(1, 3).questions(2, 1);
        const QString path = b.build(dir.path());
        if (!change.isEmpty()) {
            store::Connection c(path, store::Settings::defaultDbPassword());
            c.execute(change);
        }
        State s(dir.path());
        store::LoadConfiguration(s);
        QCOMPARE(s.paperConfig.LxKs, examMode);
        QCOMPARE(s.paperConfig.ZFjs, countUp);
        QCOMPARE(s.paperConfig.totalQuestions(), total);
        QCOMPARE(s.paperConfig.Biaoti, QStringLiteral("测试课程"));
        QCOMPARE(s.SCCount, 3);
        QCOMPARE(s.UserCount, 2);
        s.rsUsers.moveFirst();
        QCOMPARE(s.rsUsers.text("UserName"), QStringLiteral("Guest"));
        QVERIFY(store::PasswordHash::verify(s.paperConfig.mima, "kaishi"));
    }

    // The per-question arrays offer indices 0 to 100 and nothing beyond.
    void questionSlotsRefuseIndicesOutside()
    {
        store::SharedState s;
        // Each array holds 101 slots, indices 0 to 100. Index 101, -1 or 1000 throws
        // std::out_of_range through both the non-const and the const access.
        s.ChoiceMasks[100] = 31;
        s.FillAnswers[0] = "x";
        QCOMPARE(s.ChoiceMasks[100], quint8(31));
        QCOMPARE(s.FillAnswers[0], QString("x"));
        QCOMPARE(int(std::distance(s.QuestionIds.begin(), s.QuestionIds.end())), 101);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.ChoiceMasks[101] = 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.QuestionIds[-1] = 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.AnswerLetters[1000]);
        const store::SharedState& c = s;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.MarkFlags[101]);
    }

    void passwordsAreHashedAndComparedExactly()
    {
        // The hash must not contain the plain text, and verification is exact, so both a case
        // change and a trailing space fail.
        const QString h = store::PasswordHash::hash("Abc 1");
        QVERIFY(!h.contains("Abc"));
        QVERIFY(store::PasswordHash::verify(h, "Abc 1"));
        QVERIFY(!store::PasswordHash::verify(h, "abc 1"));
        QVERIFY(!store::PasswordHash::verify(h, "Abc 1 "));
        // An empty stored hash verifies only the empty password.
        QVERIFY(store::PasswordHash::verify(QString(), ""));
        QVERIFY(!store::PasswordHash::verify(QString(), "x"));
        QVERIFY(store::PasswordHash::verify(store::PasswordHash::hash(""), ""));

        // A quick hash carries its own limits: it verifies like the program's own.
        const QString quick =
            store::PasswordHash::hash("Abc 1", store::PasswordHash::Cost::Minimum);
        // Argon2id's encoded form names its own parameters, memory m in KiB and passes t. verify
        // therefore works with either cost: m=8,t=1 for Minimum, or m=65536,t=2 by default.
        QVERIFY(quick.startsWith("$argon2id$v=19$m=8,t=1,"));
        QVERIFY(h.startsWith("$argon2id$v=19$m=65536,t=2,"));
        QVERIFY(store::PasswordHash::verify(quick, "Abc 1"));
        QVERIFY(!store::PasswordHash::verify(quick, "Abc 1 "));
    }
};

// Runs the private slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
