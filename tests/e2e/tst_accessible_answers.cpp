// Answers given only through the accessibility actions a screen reader performs (Toggle on an
// option, the edit box's text replaced, Press on a button), never by a key or a click: each one
// must be in the answer journal on the disk while its question is still on screen, survive a
// SIGKILL of the real program, come back at the resume and end up in the stored row.
#include "BankBuilder.h"
#include "ProgramRun.h"
#include "store/ResultsFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace e2e;

class TestAccessibleAnswers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void accessibilityAnswersSurviveAKill()
    {
        const QString programDir = m_dir.filePath("program");
        const QString resultsDir = m_dir.filePath("results");
        const QString tempDir = m_dir.filePath("temp");
        QVERIFY(QDir().mkpath(programDir) && QDir().mkpath(tempDir));
        BankBuilder bank;
        for (int s = 1; s <= 4; ++s) {
            bank.question(1, s, QStringLiteral("C"));
            bank.question(2, s, QStringLiteral("BD"));
            bank.question(3, s, QStringLiteral("Y"));
            bank.question(4, s, QStringLiteral("北京"));
        }
        bank.build(programDir);
        const QString resultsFile = store::ResultsFile::pathFor(resultsDir, kNumber, kName);
        const QString journal = store::AnswerJournal::pathForResultsFile(resultsFile);

        // Each step: the actions on one question, then what the journal must hold before the
        // question is left. The paper is 2 single choice, 1 multiple choice, 1 true/false,
        // 1 fill-in.
        const struct
        {
            const char* what;
            QStringList actions;
            std::function<bool(const store::JournalState&)> journaled;
        } steps[] = {
            {"single choice C and the mark",
             {"action Toggle OptA_2", "action Toggle ChkMark"},
             [](const store::JournalState& j) {
                 return j.questions[0].choiceMask == 4 && j.questions[0].marked;
             }},
            {"single choice A on question 2",
             {"action Press CmdNext", "wait 300", "action Toggle OptA_0"},
             [](const store::JournalState& j) {
                 return j.currentQuestion == 2 && j.questions[1].choiceMask == 1;
             }},
            {"multiple choice B and D",
             {"action Press CmdNext", "wait 300", "action Toggle ChkA_1", "action Toggle ChkA_3"},
             [](const store::JournalState& j) {
                 return j.currentQuestion == 3 && j.questions[2].choiceMask == 10;
             }},
            {"true/false 正确",
             {"action Press CmdNext", "wait 300", "action Toggle OptJA_0"},
             [](const store::JournalState& j) {
                 return j.currentQuestion == 4 && j.questions[3].choiceMask == 1;
             }},
            {"fill-in text",
             {"action Press CmdNext", "wait 300", "settext TCtext 北京"},
             [](const store::JournalState& j) {
                 return j.currentQuestion == 5 &&
                        j.questions[4].fillAnswer == QStringLiteral("北京");
             }},
        };

        {
            ProgramRun run(programDir, resultsDir, tempDir);
            QVERIFY(run.started());
            run.keys(kLogin);
            run.keys(kStartRandomExam);
            run.keys(kEnterQuestions);
            for (const auto& step : steps) {
                run.keys(step.actions);
                QVERIFY2(waitUntil(
                             [&] {
                                 const auto j = journalNow(journal);
                                 return j && step.journaled(*j);
                             },
                             kRunTimeoutMs),
                         step.what);
            }
            run.killHard();
        }
        QVERIFY(!QFile::exists(resultsFile));

        {
            ProgramRun run(programDir, resultsDir, tempDir);
            QVERIFY(run.started());
            run.keys(kLogin);
            run.keys(kResumeSitting);
            run.keys(kEnterQuestions);
            // Back on question 5 with its text; to the answer sheet, out and the exam ended.
            run.keys({"action Press CmdOver", "waitfor Frm_Answer", "action Press CmdEsc",
                      "waitfor Frm_Exam", "action Press CmdEsc", "waitfor MessageBox", "key Alt+Y",
                      "waitfor 交卷", "key Return"});
            QVERIFY(run.ended(kRunTimeoutMs));
            QCOMPARE(run.exitCode(), 0);
        }
        // Right: question 1 (2 points), 3 (3), 4 (1), 5 (2); question 2 wrong.
        QCOMPARE(resultRows(resultsFile),
                 QList<QStringList>({{kNumber, kName, "8", "2", "3", "1", "2", "随机组卷"}}));
        QVERIFY(!QFile::exists(journal));
    }
};

QTEST_GUILESS_MAIN(TestAccessibleAnswers)
#include "tst_accessible_answers.moc"
