// The real program binary, started offscreen and driven by keystrokes on its standard input, is
// killed with SIGKILL in the middle of an exam, started again, resumes the sitting and ends it:
// the results file must hold exactly the row of the answers given before and after the kill.
#include "BankBuilder.h"
#include "ProgramRun.h"
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/ResultsFile.h"
#include "store/StoreError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("718264");
const QString kNumber = QStringLiteral("20260001");
const QString kName = QStringLiteral("学生甲");

// The journal as the disk holds it now, or nothing while it cannot be read.
std::optional<store::JournalState> journalNow(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    try {
        return store::AnswerJournal::read(path, kPassword);
    } catch (const store::StoreError&) {
        return std::nullopt;
    }
}

QList<QStringList> resultRows(const QString& path)
{
    QList<QStringList> rows;
    store::Connection db(path, kPassword);
    store::Statement st(db,
                        QStringLiteral("SELECT 学号, 姓名, 总分, 单选题, 多选题, 是非题, 填空题, "
                                       "试卷号 FROM 成绩 ORDER BY rowid"));
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < 8; ++c)
            row << st.column(c).toString();
        rows << row;
    }
    return rows;
}

// Every step waits for its window or control by name, so the script holds however long a window
// takes to come up and wherever a control sits in the tab order.
const QStringList kLogin = {
    QStringLiteral("waitfor Frm_Start"),  QStringLiteral("waitfocus Text1"),
    QStringLiteral("type ") + kNumber,    QStringLiteral("tabto Text2"),
    QStringLiteral("type ") + kName,
    QStringLiteral("key Return"), // 登录
    QStringLiteral("waitfor MessageBox"),
    QStringLiteral("key Return"), // 是: number and name are right
};

// Generous: the instrumented build starts and answers far slower than the Release one.
constexpr int kRunTimeoutMs = 120000;

// Polls until done() holds or ms of wall time have passed. Each poll opens the encrypted journal,
// which takes a good part of a second on a loaded machine, so the time is measured, not counted
// in polls as QTRY_VERIFY does.
template <class Done> bool waitUntil(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(200);
    }
    return true;
}

} // namespace

class TestCrashResume : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void killedExamResumesAndRecordsOneRow()
    {
        const QString programDir = m_dir.filePath("program");
        const QString resultsDir = m_dir.filePath("results");
        const QString tempDir = m_dir.filePath("temp");
        QVERIFY(QDir().mkpath(programDir) && QDir().mkpath(tempDir));

        // Every question of a type has the same key, so the random paper scores alike whichever
        // questions it draws.
        BankBuilder bank;
        bank.startPassword = QStringLiteral("kaishi");
        for (int s = 1; s <= 6; ++s) {
            bank.question(1, s, QStringLiteral("B"));
            bank.question(2, s, QStringLiteral("AC"));
            bank.question(3, s, QStringLiteral("N"));
            bank.question(4, s, QStringLiteral("答案"));
        }
        bank.build(programDir);
        const QString resultsFile = store::ResultsFile::pathFor(resultsDir, kNumber, kName);
        const QString journalFile = store::AnswerJournal::pathForResultsFile(resultsFile);

        QList<qint32> paperBeforeKill;
        {
            ProgramRun run(programDir, resultsDir, tempDir);
            QVERIFY(run.started());
            run.keys(kLogin);
            run.keys({
                "waitfor Frm_Index",
                "tabto CboChoose",
                "key Down",
                "key Down",
                "key Down", // 随机组卷
                "key Return",
                "waitfor MessageBox",
                "key Return", // 是: this paper
                "waitfor Frm_mima",
                "waitfocus Text1",
                "type kaishi",
                "key Return", // the proctor's start password
                "waitfor Frm_Exam",
                "key Return", // 进入考试
                "waitfor Frm_Basic",
                // Question 1 (single choice): B, marked.
                "tabto OptA_1",
                "key Space",
                "key Alt+M",
                // Question 2 (single choice): A, wrong.
                "key Alt+N",
                "waitfocus CmdNext",
                "tabto OptA_0",
                "key Space",
                // Question 3 (multiple choice): A and C ticked, the question not yet left.
                "key Alt+N",
                "waitfocus CmdNext",
                "tabto ChkA_0",
                "key Space",
                "tabto ChkA_2",
                "key Space",
            });
            QVERIFY(waitUntil(
                [&] {
                    const auto j = journalNow(journalFile);
                    return j && j->currentQuestion == 3 && j->questions.size() == 5 &&
                           j->questions[2].choiceMask == 5;
                },
                kRunTimeoutMs));
            const auto before = journalNow(journalFile);
            QVERIFY(before);
            QCOMPARE(before->questions[0].choiceMask, quint8(2));
            QVERIFY(before->questions[0].marked);
            QCOMPARE(before->questions[1].choiceMask, quint8(1));
            QVERIFY(before->countdownStarted);
            for (const auto& q : before->questions)
                paperBeforeKill << q.questionId;
            run.killHard();
        }
        QVERIFY(!QFile::exists(resultsFile));
        QVERIFY(QFile::exists(journalFile));

        {
            ProgramRun run(programDir, resultsDir, tempDir);
            QVERIFY(run.started());
            run.keys(kLogin);
            run.keys({
                "waitfor MessageBox",
                "key Return", // 是: continue the sitting
                "waitfor Frm_mima",
                "waitfocus Text1",
                "type kaishi",
                "key Return", // the proctor's start password again
                "waitfor Frm_Exam",
                "key Return", // 继续考试
                "waitfor Frm_Basic",
                // Back on question 3 with A and C ticked: on to question 4, 错误.
                "key Alt+N",
                "waitfocus CmdNext",
                "tabto OptJA_1",
                "key Space",
                // Question 5 (fill-in): typed.
                "key Alt+N",
                "waitfocus CmdNext",
                "tabto TCtext",
                "type 答案",
            });
            QVERIFY(waitUntil(
                [&] {
                    const auto j = journalNow(journalFile);
                    return j && j->currentQuestion == 5 &&
                           j->questions[4].fillAnswer == QStringLiteral("答案");
                },
                kRunTimeoutMs));
            const auto resumed = journalNow(journalFile);
            QVERIFY(resumed);
            QList<qint32> paperAfter;
            for (const auto& q : resumed->questions)
                paperAfter << q.questionId;
            QCOMPARE(paperAfter, paperBeforeKill);
            QCOMPARE(resumed->questions[2].choiceMask, quint8(5));
            QCOMPARE(resumed->questions[3].choiceMask, quint8(2));
            run.keys({
                "tabto CmdOver", "key Space",                      // 查看
                "waitfor Frm_Answer", "tabto CmdEsc", "key Space", // 退出
                "waitfor Frm_Exam", "tabto CmdEsc", "key Space",   // 结束考试
                "waitfor MessageBox", "key Return",                // 是
            });
            QVERIFY(run.ended(kRunTimeoutMs));
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.exitCode(), 0);
        }
        // Right: question 1 (2 points), 3 (3), 4 (1), 5 (2); question 2 wrong.
        QCOMPARE(resultRows(resultsFile),
                 QList<QStringList>({{kNumber, kName, "8", "2", "3", "1", "2", "随机组卷"}}));
        QVERIFY(!QFile::exists(journalFile));
    }
};

QTEST_GUILESS_MAIN(TestCrashResume)
#include "tst_crash_resume.moc"
