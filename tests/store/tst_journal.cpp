// The answer journal on real encrypted files: what it writes is read back from a copy of the
// files as they stand on the disk, as a killed process or a power cut would leave them.
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/SittingLock.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using store::AnswerJournal;
using store::JournalQuestion;
using store::JournalState;
using store::ResultRow;

namespace {

const QString kPassword = QStringLiteral("718264");

// A full paper of 101 questions: 40 single choice, 30 multiple choice, 20 true/false, 11 fill-in,
// drawn in no particular order, as a random paper is.
JournalState fullPaper()
{
    JournalState s;
    s.studentNo = QStringLiteral("20260001");
    s.studentName = QStringLiteral("学生甲");
    s.paperIndex = 4;
    s.paperLabel = QStringLiteral("随机组卷");
    s.typeCounts = {40, 30, 20, 11};
    for (int type = 1; type <= 4; ++type) {
        for (int k = 0; k < s.typeCounts[type - 1]; ++k) {
            JournalQuestion q;
            q.questionId = type * 10000 + (k * 37) % 997 + 1;
            q.answerKey =
                type == 4 ? QStringLiteral("答案 %1").arg(k) : QString(QChar(u'A' + k % 4));
            s.questions.append(q);
        }
    }
    return s;
}

// The journal's files copied as they are on the disk now (the database and its write-ahead log),
// then read from the copy: what a power cut at this moment would leave behind.
JournalState readAsLeftOnDisk(const QString& path)
{
    const QString copy = path + QStringLiteral(".copy");
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile::remove(copy + suffix);
        if (QFile::exists(path + suffix))
            QFile::copy(path + suffix, copy + suffix);
    }
    JournalState s = AnswerJournal::read(copy, kPassword);
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    return s;
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

private slots:
    void journalStandsBesideTheResultsFile_data()
    {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("journal");
        QTest::newRow("number and name") << "/r/001学生甲.mdb"
                                         << "/r/001学生甲.journal";
        QTest::newRow("dots in the name") << "/r/_.a.b.mdb"
                                          << "/r/_.a.b.journal";
    }
    void journalStandsBesideTheResultsFile()
    {
        QFETCH(QString, results);
        QFETCH(QString, journal);
        QCOMPARE(AnswerJournal::pathForResultsFile(results), journal);
    }

    void beginWritesTheWholeSitting()
    {
        const QString file = path("begin.journal");
        JournalState s = fullPaper();
        s.countdownStarted = true;
        s.startTime = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15, 250));
        s.currentQuestion = 73;
        s.questions[0].choiceMask = 4;
        s.questions[45].choiceMask = 31;
        s.questions[71].marked = true;
        s.questions[100].fillAnswer = QStringLiteral("  前后有空格 ");
        AnswerJournal journal(file, kPassword);
        QVERIFY(journal.begin(s));
        const JournalState back = readAsLeftOnDisk(file);
        QCOMPARE(back.questions.size(), 101);
        QCOMPARE(back.startTime, QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15, 250)));
        QCOMPARE(back.questions[100].fillAnswer, QStringLiteral("  前后有空格 "));
        QCOMPARE(back.answeredCount(), 3);
        QVERIFY(back == s);
        QVERIFY(!back.submitting());
    }

    // Each kind of change is on the disk the moment the call returns, on its own.
    void everyChangeIsOnTheDiskWhenItReturns()
    {
        const QString file = path("changes.journal");
        JournalState expected = fullPaper();
        AnswerJournal journal(file, kPassword);
        QVERIFY(journal.begin(expected));
        QVERIFY(readAsLeftOnDisk(file) == expected);
        QCOMPARE(readAsLeftOnDisk(file).answeredCount(), 0);

        const auto check = [&](bool written, const char* what) {
            QVERIFY2(written, what);
            const JournalState back = readAsLeftOnDisk(file);
            // The time used goes with every change and never runs back.
            QVERIFY2(back.usedMs >= expected.usedMs, what);
            QVERIFY2(expected.countdownStarted || back.usedMs == 0, what);
            expected.usedMs = back.usedMs;
            QVERIFY2(back == expected, what);
        };

        QVERIFY(journal.setChoice(2, 8));
        expected.questions[2].choiceMask = 8;
        check(true, "single choice D");

        QVERIFY(journal.setChoice(41, 21));
        expected.questions[41].choiceMask = 21;
        check(true, "multiple choice A, C, E");

        QVERIFY(journal.setChoice(41, 0));
        expected.questions[41].choiceMask = 0;
        check(true, "every box unticked again");

        QVERIFY(journal.setChoice(75, 2));
        expected.questions[75].choiceMask = 2;
        check(true, "true/false 错误");

        QVERIFY(journal.setFillAnswer(95, QStringLiteral(" Hello 世界 ")));
        expected.questions[95].fillAnswer = QStringLiteral(" Hello 世界 ");
        check(true, "fill-in text kept as typed");

        QVERIFY(journal.setMark(75, true));
        expected.questions[75].marked = true;
        check(true, "mark");
        QVERIFY(journal.setMark(75, false));
        expected.questions[75].marked = false;
        check(true, "mark removed");

        QVERIFY(journal.setCurrentQuestion(96));
        expected.currentQuestion = 96;
        check(true, "move");

        const QDateTime start(QDate(2026, 12, 13), QTime(10, 0, 1, 999));
        QVERIFY(journal.setCountdownStarted(start));
        expected.countdownStarted = true;
        expected.startTime = start;
        check(true, "clock started");
        QCOMPARE(readAsLeftOnDisk(file).answeredCount(), 3);

        const ResultRow row{QStringLiteral("20260001"),
                            QStringLiteral("学生甲"),
                            2,
                            0,
                            3,
                            4,
                            9,
                            QStringLiteral("随机组卷"),
                            QStringLiteral("2026/12/13 10:45:00"),
                            QStringLiteral("192.168.1.20")};
        QVERIFY(journal.setSubmission(row));
        expected.submission = row;
        check(true, "submitting");
        QVERIFY(readAsLeftOnDisk(file).submitting());
        QCOMPARE(readAsLeftOnDisk(file).submission->submitted,
                 QStringLiteral("2026/12/13 10:45:00"));

        QVERIFY(journal.clearSubmission());
        expected.submission.reset();
        check(true, "submission withdrawn");
        QVERIFY(!readAsLeftOnDisk(file).submitting());
    }

    // A journal left by a process that is gone is taken up again and goes on where it stood.
    void journalReadBackGoesOn()
    {
        const QString file = path("again.journal");
        JournalState expected = fullPaper();
        {
            AnswerJournal first(file, kPassword);
            QVERIFY(first.begin(expected));
            QVERIFY(first.setChoice(10, 1));
        }
        expected.questions[10].choiceMask = 1;
        const JournalState found = AnswerJournal::read(file, kPassword);
        QVERIFY(found == expected);
        AnswerJournal second(file, kPassword);
        QVERIFY(second.begin(found));
        QVERIFY(second.setFillAnswer(90, QStringLiteral("x")));
        expected.questions[90].fillAnswer = QStringLiteral("x");
        QVERIFY(readAsLeftOnDisk(file) == expected);
    }

    // A journal that cannot be written tells once, keeps every change in memory and writes the
    // whole sitting at the first change after the cause is gone.
    void blockedFileTellsOnceAndCatchesUp()
    {
        const QString file = path("blocked.journal");
        QVERIFY(QDir().mkpath(file)); // a folder holds the journal's name
        QStringList messages;
        AnswerJournal journal(file, kPassword);
        journal.setFailureHandler([&](const QString& m) { messages << m; });
        JournalState expected = fullPaper();

        QVERIFY(!journal.begin(expected));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QDir::toNativeSeparators(file)), qPrintable(messages[0]));
        QVERIFY2(messages[0].contains(QStringLiteral("文件夹")), qPrintable(messages[0]));
        QVERIFY(journal.failing());

        QVERIFY(!journal.setChoice(0, 2));
        QVERIFY(!journal.setMark(1, true));
        QCOMPARE(messages.size(), 1);
        expected.questions[0].choiceMask = 2;
        expected.questions[1].marked = true;
        QVERIFY(journal.state() == expected);

        QVERIFY(QDir(file).removeRecursively());
        QVERIFY(journal.setCurrentQuestion(2));
        expected.currentQuestion = 2;
        QVERIFY(!journal.failing());
        QVERIFY(readAsLeftOnDisk(file) == expected);
        QCOMPARE(messages.size(), 1);
    }

    void unreadableJournalIsAClearError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("other password") << "password";
        QTest::newRow("another database") << "other";
    }
    void unreadableJournalIsAClearError()
    {
        QFETCH(QString, kind);
        const QString file = path(kind + ".journal");
        if (kind == "garbage") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (kind == "password") {
            AnswerJournal other(file, QStringLiteral("another"));
            QVERIFY(other.begin(fullPaper()));
        } else if (kind == "other") {
            store::Connection db(file, kPassword, store::Connection::Mode::CreateIfMissing);
            db.execute(QStringLiteral("CREATE TABLE 成绩(学号 text)"));
        }
        try {
            AnswerJournal::read(file, kPassword);
            QFAIL("no error");
        } catch (const store::StoreError& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)) ||
                         e.message().contains(file),
                     qPrintable(e.message()));
        }
    }

    // Reading decides on a copy: a damaged or empty journal and its write-ahead log stay byte for
    // byte as they were (the engine deletes a log it finds beside an empty database).
    void readingLeavesAnUnreadableJournalAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("damaged file") << QByteArray(4096, 'x');
    }
    void readingLeavesAnUnreadableJournalAsItWas()
    {
        QFETCH(QByteArray, content);
        // A real write-ahead log, taken while its journal was open.
        const QString live = path("live.journal");
        AnswerJournal journal(live, kPassword);
        QVERIFY(journal.begin(fullPaper()));
        QVERIFY(journal.setChoice(0, 1));
        QFile liveWal(live + "-wal");
        QVERIFY(liveWal.open(QIODevice::ReadOnly));
        const QByteArray wal = liveWal.readAll();
        QVERIFY(!wal.isEmpty());

        const QString file = path("broken.journal");
        const auto writeFile = [](const QString& name, const QByteArray& bytes) {
            QFile f(name);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(writeFile(file, content));
        QVERIFY(writeFile(file + "-wal", wal));
        QVERIFY_THROWS_EXCEPTION(store::StoreError, AnswerJournal::read(file, kPassword));
        QFile a(file);
        QFile b(file + "-wal");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), content);
        QCOMPARE(b.readAll(), wal);
        QVERIFY(!QFile::exists(file + "-shm"));
    }

    // The journal is taken from under the sitting: deleted, replaced by another file, or by a
    // folder. The next change finds it out and writes the whole sitting at the path again (one
    // message), or tells once that it cannot while a folder stands there.
    void journalTakenAwayIsWrittenAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted with its log") << "delete";
        QTest::newRow("replaced by another file") << "replace";
        QTest::newRow("replaced by a folder") << "folder";
    }
    void journalTakenAwayIsWrittenAgain()
    {
        QFETCH(QString, how);
        const QString file = path(how + "-away.journal");
        QStringList moved;
        QStringList failures;
        AnswerJournal journal(file, kPassword);
        journal.setMovedHandler([&](const QString& m) { moved << m; });
        journal.setFailureHandler([&](const QString& m) { failures << m; });
        JournalState expected = fullPaper();
        QVERIFY(journal.begin(expected));
        QVERIFY(journal.setChoice(0, 4));
        expected.questions[0].choiceMask = 4;

        for (const QString& side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + side);
        if (how == "replace") {
            QFile other(file);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("not the journal");
        } else if (how == "folder") {
            QVERIFY(QDir().mkpath(file));
        }

        const bool written = journal.setChoice(1, 2);
        expected.questions[1].choiceMask = 2;
        if (how == "folder") {
            QVERIFY(!written);
            QCOMPARE(moved.size(), 0);
            QCOMPARE(failures.size(), 1);
            QVERIFY(!journal.setMark(2, true));
            QCOMPARE(failures.size(), 1);
            expected.questions[2].marked = true;
            QVERIFY(QDir(file).removeRecursively());
            QVERIFY(journal.setCurrentQuestion(3));
            expected.currentQuestion = 3;
        } else {
            QVERIFY(written);
            QCOMPARE(failures.size(), 0);
            QCOMPARE(moved.size(), 1);
            QVERIFY2(moved[0].contains(QDir::toNativeSeparators(file)), qPrintable(moved[0]));
            QVERIFY(journal.setMark(2, true));
            expected.questions[2].marked = true;
            QCOMPARE(moved.size(), 1);
            // What stood at the path is kept under another name.
            const QStringList aside =
                QDir(m_dir.path()).entryList({how + "-away.journal.*.bad"}, QDir::Files);
            QCOMPARE(aside.size(), how == "replace" ? 1 : 0);
            if (how == "replace") {
                QFile kept(QDir(m_dir.path()).filePath(aside[0]));
                QVERIFY(kept.open(QIODevice::ReadOnly));
                QCOMPARE(kept.readAll(), QByteArray("not the journal"));
                QVERIFY(moved[0].contains(aside[0]));
            }
        }
        QVERIFY(readAsLeftOnDisk(file) == expected);
    }

    // The exam time used is counted by a monotonic clock from the journalled amount on, and goes
    // to the disk with every change.
    void timeUsedGoesOnFromTheJournalledAmount()
    {
        const QString file = path("time.journal");
        JournalState s = fullPaper();
        s.countdownStarted = true;
        s.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
        s.usedMs = 40 * 60 * 1000;
        AnswerJournal journal(file, kPassword);
        QVERIFY(journal.begin(s));
        QCOMPARE(readAsLeftOnDisk(file).usedMs, s.usedMs);
        QTest::qWait(120);
        QVERIFY(journal.setChoice(0, 1));
        const qint64 after = readAsLeftOnDisk(file).usedMs;
        QVERIFY2(after >= s.usedMs + 120 && after < s.usedMs + 60000,
                 qPrintable(QString::number(after)));
        QTest::qWait(50);
        QVERIFY(journal.noteTimeUsed());
        QVERIFY(readAsLeftOnDisk(file).usedMs >= after + 50);
    }

    // The time gone when a sitting is taken up: what was counted, or the time since the start when
    // more; a clock set back before the start counts nothing.
    void timeGoneAtResume_data()
    {
        QTest::addColumn<qint64>("usedMinutes");
        QTest::addColumn<int>("nowMinutes"); // after the start, by the clock
        QTest::addColumn<qint64>("goneMinutes");
        QTest::newRow("clock right, program gone meanwhile") << qint64(30) << 40 << qint64(40);
        QTest::newRow("clock set back 30 minutes") << qint64(40) << 10 << qint64(40);
        QTest::newRow("clock set back before the start") << qint64(40) << -30 << qint64(40);
        QTest::newRow("nothing counted, clock before the start") << qint64(0) << -5 << qint64(0);
        QTest::newRow("clock set forward 2 hours") << qint64(40) << 160 << qint64(160);
    }
    void timeGoneAtResume()
    {
        QFETCH(qint64, usedMinutes);
        QFETCH(int, nowMinutes);
        QFETCH(qint64, goneMinutes);
        JournalState s;
        s.countdownStarted = true;
        s.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
        s.usedMs = usedMinutes * 60000;
        QCOMPARE(s.timeGoneAt(s.startTime.addSecs(nowMinutes * 60)), goneMinutes * 60000);
    }

    // A journal written by the first layout (no sitting id, time used or resumes) is still read,
    // and taking it up writes the current layout.
    void firstLayoutIsStillRead()
    {
        const QString file = path("first.journal");
        {
            store::Connection db(file, kPassword, store::Connection::Mode::CreateIfMissing);
            db.execute(QStringLiteral(
                "CREATE TABLE sitting(id INTEGER PRIMARY KEY, format INTEGER, studentNo TEXT, "
                "studentName TEXT, paperIndex INTEGER, paperLabel TEXT, scNo INTEGER, smNo "
                "INTEGER, sjNo INTEGER, stNo INTEGER, countdownStarted INTEGER, startTime INTEGER, "
                "currentQuestion INTEGER);"
                "CREATE TABLE questions(slot INTEGER PRIMARY KEY, questionId INTEGER, answerKey "
                "TEXT, choiceMask INTEGER, fillAnswer TEXT, marked INTEGER);"
                "CREATE TABLE submission(id INTEGER PRIMARY KEY, 学号 TEXT, 姓名 TEXT, 总分 "
                "INTEGER, 单选题 INTEGER, 多选题 INTEGER, 是非题 INTEGER, 填空题 INTEGER, 试卷号 "
                "TEXT, 提交时间 TEXT, IP地址 TEXT);"
                "INSERT INTO sitting VALUES(1, 1, '001', '学生甲', 1, '第1套试卷', 1, 0, 0, 0, 0, "
                "NULL, 1);"
                "INSERT INTO questions VALUES(0, 10001, 'A', 2, '', 0);"));
        }
        JournalState s = AnswerJournal::read(file, kPassword);
        QCOMPARE(s.studentName, QStringLiteral("学生甲"));
        QCOMPARE(s.questions.size(), 1);
        QCOMPARE(s.questions[0].choiceMask, quint8(2));
        QVERIFY(s.sittingId.isEmpty());
        QCOMPARE(s.resumes, 0);
        s.sittingId = QStringLiteral("7d3c0d8e-0000-4000-8000-000000000001");
        s.resumes = 1;
        AnswerJournal journal(file, kPassword);
        QVERIFY(journal.begin(s));
        QVERIFY(readAsLeftOnDisk(file) == s);
    }

    // One sitting, one holder: a second take fails as busy until the first gives it up; the lock
    // file goes when the sitting is over.
    void sittingIsHeldByOneProgram()
    {
        const QString journalFile = path("held.journal");
        auto first = store::SittingLock::take(journalFile);
        QVERIFY(first);
        const auto second = store::SittingLock::take(journalFile);
        QVERIFY(!second);
        QCOMPARE(second.error().kind, base::Error::Kind::Busy);
        QCOMPARE(second.error().message, QStringLiteral("这名考生的考试正在另一台计算机上进行。"));
        first->reset();
        auto third = store::SittingLock::take(journalFile);
        QVERIFY(third);
        (*third)->releaseAndRemove();
        QVERIFY(!QFile::exists(store::SittingLock::pathFor(journalFile)));
        QVERIFY(store::SittingLock::take(journalFile));
    }

    // A login waits for a holder that is only passing (another process holds the sitting for a
    // moment), and still refuses one that keeps it.
    void loginWaitsForAPassingHolder()
    {
        // Another process takes the lock file and says so, then keeps it for `seconds`.
        const auto holdFor = [](QProcess& holder, const QString& journalFile, const char* seconds) {
            holder.start(QStringLiteral("flock"),
                         {QStringLiteral("-x"), store::SittingLock::pathFor(journalFile),
                          QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("echo held; exec sleep %1").arg(seconds)});
            return holder.waitForReadyRead(10000);
        };
        const QString passing = path("passing.journal");
        QProcess holder;
        QVERIFY(holdFor(holder, passing, "1"));
        const auto refused = store::SittingLock::take(passing);
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, base::Error::Kind::Busy);
        auto waited = store::SittingLock::take(passing, store::SittingLock::kLoginWaitMs);
        QVERIFY2(waited, qPrintable(waited ? QString() : waited.error().text()));
        QVERIFY(holder.waitForFinished(10000));

        const QString kept = path("kept.journal");
        QProcess keeper;
        QVERIFY(holdFor(keeper, kept, "3"));
        const auto stillRefused = store::SittingLock::take(kept, 300);
        QVERIFY(!stillRefused);
        QCOMPARE(stillRefused.error().kind, base::Error::Kind::Busy);
        keeper.kill();
        keeper.waitForFinished();
    }

    void removeLeavesNothingBehind()
    {
        const QString file = path("removed.journal");
        AnswerJournal journal(file, kPassword);
        QVERIFY(journal.begin(fullPaper()));
        QVERIFY(journal.setChoice(3, 1));
        QVERIFY(QFile::exists(file));
        QVERIFY(journal.remove());
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(file + "-wal"));
        QVERIFY(!QFile::exists(file + "-shm"));
        // Nothing is written after the removal.
        QVERIFY(!journal.setChoice(4, 1));
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
