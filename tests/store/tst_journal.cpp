// The answer journal on real encrypted files: what it writes is read back from a copy of the
// files as they stand on the disk, as a killed process or a power cut would leave them.
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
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
