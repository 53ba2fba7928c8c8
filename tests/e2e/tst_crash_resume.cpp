// The real program binary, started offscreen and driven by keystrokes on its standard input, is
// killed with SIGKILL in the middle of an exam, started again, resumes the sitting and ends it:
// the results file must hold exactly the row of the answers given before and after the kill.
#include "ProgramRun.h"
#include "store/ResultsFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace e2e;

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

        buildSameKeyBank(programDir);
        const QString resultsFile = store::ResultsFile::pathFor(resultsDir, kNumber, kName);
        const QString journalFile = store::AnswerJournal::pathForResultsFile(resultsFile);

        QList<qint32> paperBeforeKill;
        {
            ProgramRun run(programDir, resultsDir, tempDir);
            QVERIFY(run.started());
            run.keys(kLogin);
            run.keys(kStartRandomExam);
            run.keys(kEnterQuestions);
            run.keys({
                // Question 1 (single choice): the window opens with the focus on option A;
                // the letter B chooses B, an arrow key chooses as it moves (A, then B again).
                "waitfocus OptA_0",
                "key B",
                "key Up",
                "key Down",
                "key Alt+M",
                // Question 2 (single choice): A, wrong; the letter works wherever the focus is
                // but in a text box (here on 下一题).
                "key Alt+N",
                "waitfocus CmdNext",
                "key D",
                "key 1",
                // Question 3 (multiple choice): A and C ticked, B ticked and unticked again, the
                // question not yet left.
                "key Alt+N",
                "key A",
                "key B",
                "key C",
                "key B",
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
            run.keys(kResumeSitting);
            run.keys(kEnterQuestions);
            run.keys({
                // Back on question 3 with A and C ticked: on to question 4, 错误 by Y and the
                // arrow to the next choice.
                "key Alt+N",
                "key Y",
                "key Right",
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
            run.keys(kEndExam);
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
