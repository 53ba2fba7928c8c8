/*
 * Drives the exam window Frm_Exam through a TestHarness that has a controllable clock, a dialog
 * recorder fed with queued answers, and a window registry. The tests check the window's captions
 * on load, the start of the one-second countdown, and the over-time captions. They also check the
 * end-of-exam confirmation that grades and records the answers, and the launching of task programs
 * without blocking. Each test builds an ExamRun, which loads configuration and sets paper 1 with a
 * 90-minute limit; any shared-state change the window's load must see goes in before show(). The
 * process helpers IsProcessAlive and TaskProcess are exercised directly at the end.
 */
#include "ExamFixture.h"
#include "TestHarness.h"
#include "exam/FrmExam.h"
#include "platform/NetworkAddress.h"
#include "platform/ProcessWait.h"
#include "platform/ScreenText.h"
#include "platform/WindowStyle.h"
#include "store/ResultsFile.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// An exam or practice run up to the exam window: configuration loaded, paper 1 chosen. The
// question window and the paper selection are plain stand-ins, so that only this window's own
// behaviour is under test.
struct ExamRun
{
    // The bank flags are set inside the member initializer with a comma expression, so LxKs takes
    // examMode and ZFjs takes countUp before the harness is constructed from that bank.
    explicit ExamRun(bool examMode = true, bool countUp = false,
                     BankBuilder bank = examBank({4, 2, 2, 2}, {2, 1, 1, 1}))
        : h((bank.paper.LxKs = examMode, bank.paper.ZFjs = countUp, bank))
    {
        // Loads the configuration into the shared state; the candidate, paper and duration set
        // next are what the window then shows.
        store::LoadConfiguration(h.state);
        // Practice runs leave the candidate empty, so practice captions start with spaces where
        // exam captions show number and name.
        if (examMode)
            h.state.candidate = {QStringLiteral("001"), QStringLiteral("学生甲")};
        h.state.PaperIndex = 1;
        // Hours "01" and minutes "30" give the 90-minute limit (1 × 60 + 30), 5400 seconds, that
        // the countdown tests count against; DurationText holds the same value as text.
        h.state.DurationHours = QStringLiteral("01");
        h.state.DurationMinutes = QStringLiteral("30");
        h.state.DurationText = QStringLiteral("01:30:00");
        // Frm_Basic and Frm_Index are registered as plain Form windows under their own names, so a
        // CmdBasic click shows a window whose visibility can be checked.
        for (const char* name : {"Frm_Basic", "Frm_Index"}) {
            const QString n = QString::fromLatin1(name);
            h.windows.registerWindow(n, [n](Context& c) -> Form* { return new Form(c, n); });
        }
    }

    // Returns nullptr when the window's load ended the program instead of leaving a window, as
    // changedRecordEndsTheProgram expects.
    Frm_Exam* show()
    {
        h.windows.show(QStringLiteral("Frm_Exam"));
        return h.windows.find<Frm_Exam>(QStringLiteral("Frm_Exam"));
    }

    // The path is built from the results folder, number and name in the shared state at call time,
    // so a test that changes resultsDir gets the new path.
    QString resultsPath() const
    {
        return store::ResultsFile::pathFor(h.state.settings.resultsDir, h.state.candidate.StudentNo,
                                           h.state.candidate.StudentName);
    }

    // Opens the results file with the configured password and returns each 成绩 row as its column
    // texts joined by '|', in the order the statement steps them.
    QStringList storedRows() const
    {
        store::Connection c(resultsPath(), h.state.settings.dbPassword);
        store::Statement st(c, QStringLiteral("select * from 成绩"));
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << st.column(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    TestHarness h;
};

// A name that find does not return counts as not visible, so the check needs no separate existence
// test.
bool visible(const TestHarness& h, const QString& window)
{
    const Form* f = h.windows.find(window);
    return f && f->isVisible();
}

} // namespace

class TestFrmExam : public QObject
{
    Q_OBJECT

private slots:
    // The title, hint and both button captions differ between exam and practice; each row pairs a
    // mode with its captions.
    void load_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("basic");
        QTest::addColumn<QString>("esc");
        QTest::newRow("exam") << true << "测试课程"
                              << "（进入考试并计时）"
                              << "进入考试"
                              << "结束考试";
        QTest::newRow("practice") << false << "测试课程(练习模式)"
                                  << "（进入练习并计时）"
                                  << "进入练习"
                                  << "结束练习";
    }
    void load()
    {
        QFETCH(bool, examMode);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QFETCH(QString, basic);
        QFETCH(QString, esc);
        ExamRun run(examMode);
        // The counts of single, multiple and true/false questions are read again from the
        // configuration record; the fill-in count keeps the value it had.
        run.h.state.paperConfig.SCNo = 99;
        run.h.state.paperConfig.STNo = 0;

        // show() runs the load that rereads the counts and draws the question ids into the shared
        // state.
        Frm_Exam* w = run.show();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Orlivane模拟考试"));
        // The stripped-button state must hold right after load; countdown checks it again after
        // the title is rewritten.
        QVERIFY(platform::hasStrippedButtons(w));
        QCOMPARE(platform::caption(control<QLabel>(w, "Label1")), QStringLiteral("Varnelo"));
        QCOMPARE(platform::caption(control<QLabel>(w, "Label2")), title);
        QCOMPARE(platform::caption(control<QLabel>(w, "Label3")), hint);
        QCOMPARE(control<QPushButton>(w, "CmdBasic")->text(), basic);
        QCOMPARE(control<QPushButton>(w, "CmdEsc")->text(), esc);
        // Loading alone never starts the clock; only the first CmdBasic click does.
        QVERIFY(!control<QTimer>(w, "Tmr1")->isActive());
        // The task menu exists with its two items, but its menu action is hidden on load;
        // officeTasks triggers the items directly.
        QVERIFY(!control<QMenu>(w, "MnuExam")->menuAction()->isVisible());
        QCOMPARE(control<QMenu>(w, "MnuExam")->title(), QStringLiteral("WORD/EXCEL试题"));
        QCOMPARE(control<QAction>(w, "MnuWord")->text(), QStringLiteral("Word试题"));
        QCOMPARE(control<QAction>(w, "MnuExcel")->text(), QStringLiteral("Excel试题"));

        const store::SharedState& s = run.h.state;
        QCOMPARE(s.paperConfig.SCNo, qint16(2));
        QCOMPARE(s.paperConfig.STNo, qint16(0));
        // The first five ids are two single-choice ids (10001, 10002), one multiple, one
        // true/false, and 0 in the slot a fill-in id would take, because STNo is 0.
        QCOMPARE(QList<int>(s.QuestionIds.begin(), s.QuestionIds.begin() + 5),
                 QList<int>({10001, 10002, 20001, 30001, 0}));
    }

    // The counts read again when the window loads are checked as at start-up: a record changed
    // into one the program cannot use ends the program with the bad-bank box.
    void changedRecordEndsTheProgram_data()
    {
        // column names a field of the paper record, value is written into it, and expected is the
        // box text that follows the bank file name.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null single-choice count")
            << "SCNo" << QVariant() << "”的试卷设置记录中“SCNo”为空值（NULL）。";
        QTest::newRow("text multiple-choice count")
            << "SMNo" << QVariant("二")
            << "”的试卷设置记录中“SMNo”的值“二”不是 -32768 到 32767 之间的整数。";
        QTest::newRow("negative true/false count")
            << "SJNo" << QVariant(-1) << "”的试卷设置记录中“SJNo”的值“-1”小于 0。";
        // 99 single-choice questions plus 1 multiple, 1 true/false and 1 fill-in give 102, one
        // over the limit of 101.
        QTest::newRow("more than 101 questions")
            << "SCNo" << QVariant(99)
            << "”的试卷设置记录中每卷的试题数 SCNo + SMNo + SJNo + STNo 共 102 题，超过了 101 "
               "题。";
    }
    void changedRecordEndsTheProgram()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        ExamRun run;
        // The counts are copied first, to show afterwards that a rejected record leaves the
        // in-memory counts as they were.
        const store::PaperConfig before = run.h.state.paperConfig;
        // The change is written back through the record set, so the window's reread sees it while
        // paperConfig still holds the old counts.
        run.h.state.rsPaper.setValue(column, value);
        run.h.state.rsPaper.update();

        // The load ends the program, so no window is left for find to return.
        QCOMPARE(run.show(), nullptr);
        QCOMPARE(run.h.dialogs.boxes.size(), 1);
        const auto& box = run.h.dialogs.last();
        // The file by its name; its folder only in the detail, for the proctor.
        QCOMPARE(box.text, QStringLiteral("题库文件“vexa.mdb") + expected);
        QVERIFY(box.detail.contains(run.h.state.bankPath()));
        QCOMPARE(box.title, QStringLiteral("题库错误"));
        QCOMPARE(box.icon, platform::Icon::Error);
        QVERIFY(run.h.windows.hasEnded());
        // Exit code 1 marks this failure, unlike the 0 after a normal submission in endOfExam.
        QCOMPARE(run.h.windows.exitCode(), 1);
        QCOMPARE(run.h.state.paperConfig.totalQuestions(), before.totalQuestions());
        // The record is rejected before any ids are drawn, so slot 0 keeps 0.
        QCOMPARE(run.h.state.QuestionIds[0], 0);
    }

    void firstClickStartsClockOnce_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("exam") << true << "继续考试";
        QTest::newRow("practice") << false << "继续练习";
    }
    void firstClickStartsClockOnce()
    {
        QFETCH(bool, examMode);
        QFETCH(QString, caption);
        ExamRun run(examMode);
        Frm_Exam* w = run.show();
        store::SharedState& s = run.h.state;
        const QDateTime start = run.h.clock.now();

        // The first click stamps StartTime and ClockNow with the current clock time and starts
        // Tmr1 at 1000 ms. It also renames the button, clears the hint, and swaps this window for
        // Frm_Basic.
        control<QPushButton>(w, "CmdBasic")->click();
        QVERIFY(s.CountdownStarted);
        QCOMPARE(s.StartTime, start);
        QCOMPARE(s.ClockNow, start);
        QVERIFY(control<QTimer>(w, "Tmr1")->isActive());
        QCOMPARE(control<QTimer>(w, "Tmr1")->interval(), 1000);
        QCOMPARE(control<QPushButton>(w, "CmdBasic")->text(), caption);
        QCOMPARE(platform::caption(control<QLabel>(w, "Label3")), QString());
        QVERIFY(visible(run.h, QStringLiteral("Frm_Basic")));
        QVERIFY(!w->isVisible());

        // The clock keeps running while the window is hidden.
        run.h.clock.advance(125);
        // Calling the tick slot directly takes the place of a timer timeout, so the test clock
        // decides ClockNow, here start + 125 s.
        invokeSlot(w, "onTmr1Tick");
        QCOMPARE(s.ClockNow, start.addSecs(125));

        run.h.windows.hide(QStringLiteral("Frm_Basic"));
        run.h.windows.show(QStringLiteral("Frm_Exam"));
        run.h.clock.advance(10);
        // A second click after returning must not restart the run. StartTime keeps its value, and
        // ClockNow stays at start + 125 s because only a tick moves it, not the 10 s that passed.
        control<QPushButton>(w, "CmdBasic")->click();
        QCOMPARE(s.StartTime, start);
        QCOMPARE(s.ClockNow, start.addSecs(125));
        QCOMPARE(control<QPushButton>(w, "CmdBasic")->text(), caption);
        QVERIFY(visible(run.h, QStringLiteral("Frm_Basic")));
        QVERIFY(!w->isVisible());
    }

    // The caption of the tick that finds `elapsed` seconds since the start.
    void countdown_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<bool>("countUp");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("caption");
        // With 600 s elapsed, 5400 − 600 = 4800 s are left, shown as 01:20:00.
        QTest::newRow("exam, time left")
            << true << false << 600 << "001 学生甲   总共时间为：90分钟 现在还剩时：01:20:00";
        // At exactly 5400 s nothing is left and the caption has already switched to the over-time
        // form, showing 00:00:00.
        QTest::newRow("exam, down at the limit")
            << true << false << 5400
            << "001 学生甲    现在已超时：00:00:00  时间超过，请结束考试！";
        // countUp shows time used: 5402 s is 1 h 30 min 2 s, past the 90-minute limit.
        QTest::newRow("practice, used, over")
            << false << true << 5402
            << "    总共时间为：90分钟 现已用时：01:30:02  时间已经超过，请结束练习！";
    }
    void countdown()
    {
        QFETCH(bool, examMode);
        QFETCH(bool, countUp);
        QFETCH(int, elapsed);
        QFETCH(QString, caption);
        ExamRun run(examMode, countUp);
        Frm_Exam* w = run.show();
        // The click starts the countdown at the clock's current time.
        control<QPushButton>(w, "CmdBasic")->click();
        run.h.clock.advance(elapsed);
        invokeSlot(w, "onTmr1Tick");
        // After a second tick one second later, the title still shows the value for `elapsed`, not
        // elapsed + 1, while ClockNow follows the latest clock time.
        run.h.clock.advance(1);
        invokeSlot(w, "onTmr1Tick");
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(run.h.state.ClockNow, run.h.clock.now());
        // Rewriting the title must keep the stripped-button state.
        QVERIFY(platform::hasStrippedButtons(w));
    }

    // No keeps the run as it is; a later Yes grades the answers as they then stand, records them
    // and ends the program.
    void endOfExam()
    {
        ExamRun run;
        Frm_Exam* w = run.show();
        store::SharedState& s = run.h.state;
        // Keys: 10001 A, 10002 B, 20001 AB, 30001 Y, 40001 答案1.
        s.ChoiceMasks = {1, 1, 3, 1};
        // This text would match its key, but it is replaced before the Yes below, so only the
        // later text is graded.
        s.FillAnswers[4] = QStringLiteral(" 答案1 ");

        // Answering No to the confirmation grades nothing, writes no file, and leaves the window
        // shown and the bank connection open.
        run.h.dialogs.queueAnswer(platform::Answer::No);
        control<QPushButton>(w, "CmdEsc")->click();
        QCOMPARE(run.h.dialogs.boxes.size(), 1);
        const auto& box = run.h.dialogs.last();
        QCOMPARE(box.text, QStringLiteral("你确定要结束考试，是吗？"));
        QCOMPARE(box.title, QStringLiteral("确定是否结束考试"));
        QCOMPARE(box.icon, platform::Icon::Warning);
        QCOMPARE(box.buttons, platform::Buttons::YesNoDefaultNo);
        QVERIFY(w->isVisible());
        QVERIFY(!run.h.windows.hasEnded());
        QVERIFY(s.cnBank);
        QVERIFY(s.AnswerLetters[0].isEmpty());
        QVERIFY(!QFileInfo::exists(run.resultsPath()));

        // Grading uses the answers as they stand at Yes, so the fill-in now misses its key.
        s.FillAnswers[4] = QStringLiteral("答案2");
        // Advances the test clock 3725 s (1 h 2 min 5 s) before the submission is made.
        run.h.clock.advance(3725);
        run.h.dialogs.queueAnswer(platform::Answer::Yes);
        control<QPushButton>(w, "CmdEsc")->click();
        QVERIFY(run.h.windows.hasEnded());
        QCOMPARE(run.h.windows.exitCode(), 0);
        // The last word: the row is stored, in a box that closes itself.
        QCOMPARE(run.h.dialogs.boxes.size(), 3);
        QCOMPARE(run.h.dialogs.last().text, QStringLiteral("交卷成功，成绩已保存。"));
        QCOMPARE(run.h.dialogs.last().buttons, platform::Buttons::OkClosing);
        // After submission both the bank connection and the subjects record set are closed.
        QVERIFY(!s.cnBank);
        QVERIFY(!s.rsSubjects.isOpen());
        // Multiple-choice letters are padded with spaces to five characters ("AB   "), and the
        // fill-in text is kept as typed; the points 2 + 3 + 1 + 0 make the stored total of 6.
        QCOMPARE(QStringList(s.AnswerLetters.begin(), s.AnswerLetters.begin() + 5),
                 QStringList({"A", "A", "AB   ", "Y", "答案2"}));
        // Points 2, 3, 1, 2: one single, the multiple and the true/false question are right.
        QCOMPARE(run.storedRows(), QStringList({"001|学生甲|6|2|3|1|0|第1套试卷|2026/06/01 "
                                                "10:02:05|" +
                                                platform::machineIpAddress()}));
    }

    // The confirmation counts the questions without an answer: an empty fill-in text and a
    // blank one alike, a choice with nothing chosen.
    void endQuestionCountsUnanswered()
    {
        ExamRun run;
        Frm_Exam* w = run.show();
        store::SharedState& s = run.h.state;
        // Masks of 0 at indices 1 and 3 are unanswered choices, and the blank fill-in counts as
        // well, three in all.
        s.ChoiceMasks = {1, 0, 3, 0};
        s.FillAnswers[4] = QStringLiteral("  ");
        run.h.dialogs.queueAnswer(platform::Answer::No);
        control<QPushButton>(w, "CmdEsc")->click();
        QCOMPARE(run.h.dialogs.last().text,
                 QStringLiteral("还有 3 题没有作答。你确定要结束考试吗？"));
        QVERIFY(!run.h.windows.hasEnded());
        // With no unanswered questions the plain confirmation text from endOfExam is used.
        QCOMPARE(Frm_Exam::endQuestion(0), QStringLiteral("你确定要结束考试，是吗？"));
    }

    // A result that cannot be written keeps the run open with its answers; once the cause is
    // mended, "结束考试" records it.
    void failedRecordingKeepsRun()
    {
        ExamRun run;
        Frm_Exam* w = run.show();
        store::SharedState& s = run.h.state;
        s.ChoiceMasks[0] = 1;
        // A plain file stands where a folder must be created, so creating the results folder
        // fails.
        const QString blocker = run.h.dir.filePath(QStringLiteral("plain-file"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        s.settings.resultsDir = blocker + QStringLiteral("/考试结果");

        run.h.dialogs.queueAnswer(platform::Answer::Yes);
        control<QPushButton>(w, "CmdEsc")->click();
        QCOMPARE(run.h.dialogs.boxes.size(), 2); // the question, then the error
        const auto& box = run.h.dialogs.last();
        QCOMPARE(box.icon, platform::Icon::Error);
        QCOMPARE(box.buttons, platform::Buttons::Ok);
        // The box names the file by its file name in the text and by its full native path in the
        // detail.
        QVERIFY2(box.text.contains(QFileInfo(run.resultsPath()).fileName()), qPrintable(box.text));
        QVERIFY2(box.detail.contains(QDir::toNativeSeparators(run.resultsPath())),
                 qPrintable(box.detail));
        QVERIFY2(box.text.contains(QStringLiteral("无法创建成绩文件夹")), qPrintable(box.text));
        // After the failure the window stays loaded and shown, the bank stays open and the answers
        // stay as they were, so a retry can submit.
        QVERIFY(run.h.windows.isLoaded(QStringLiteral("Frm_Exam")));
        QVERIFY(w->isVisible());
        QVERIFY(!run.h.windows.hasEnded());
        QVERIFY(s.cnBank);
        QCOMPARE(s.ChoiceMasks[0], quint8(1));

        // Pointing back at a writable folder lets the same run record its result on the next Yes.
        s.settings.resultsDir = run.h.resultsDir();
        run.h.dialogs.queueAnswer(platform::Answer::Yes);
        control<QPushButton>(w, "CmdEsc")->click();
        QVERIFY(run.h.windows.hasEnded());
        QCOMPARE(run.storedRows().size(), 1);
    }

    void practiceEndsAtOnce()
    {
        ExamRun run(false);
        Frm_Exam* w = run.show();
        // In practice mode CmdEsc ends the program with no confirmation box and writes no results
        // file; hidden entries are listed too, so none escapes the check.
        control<QPushButton>(w, "CmdEsc")->click();
        QVERIFY(run.h.windows.hasEnded());
        QVERIFY(run.h.dialogs.boxes.isEmpty());
        QVERIFY(QDir(run.h.resultsDir())
                    .entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    }

    void officeTasks()
    {
        // The command lines are fixed: program path, one space, then a task file named from the
        // index, e.g. word0.doc for 0.
        QCOMPARE(
            Frm_Exam::wordCommandLine(0),
            QStringLiteral(
                "C:\\Program Files\\Microsoft Office\\Office\\winword.exe c:\\work\\word0.doc"));
        QCOMPARE(
            Frm_Exam::excelCommandLine(0),
            QStringLiteral(
                "C:\\Program Files\\Microsoft Office\\Office\\excel.exe c:\\work\\excel0.xls"));
#ifdef Q_OS_WIN
        // Here the launch may succeed, so only the command texts are checked.
        QSKIP("Word and Excel may be installed here.");
#else
        ExamRun run;
        Frm_Exam* w = run.show();
        // Word cannot be started from its fixed path here: the window comes back with a warning.
        control<QAction>(w, "MnuWord")->trigger();
        // The launch failure arrives asynchronously, so the box count is polled.
        QTRY_COMPARE(run.h.dialogs.boxes.size(), 1);
        const auto& box = run.h.dialogs.last();
        // The message, the command and the reason are joined by \r; only the start is fixed
        // because the reason comes from the system.
        QVERIFY2(box.text.startsWith(QStringLiteral("无法启动Word，试题文件没有打开。\r命令："
                                                    "C:\\Program Files\\Microsoft "
                                                    "Office\\Office\\winword.exe "
                                                    "c:\\work\\word0.doc\r原因：")),
                 qPrintable(box.text));
        QCOMPARE(box.icon, platform::Icon::Warning);
        QVERIFY(w->isVisible());
#endif
    }

    // A task program runs beside the exam: the window hides at once and comes back when the
    // program ends, and the clock goes on meanwhile.
    void officeTaskRunsWithoutBlocking()
    {
#ifdef Q_OS_WIN
        QSKIP("Uses a POSIX shell.");
#else
        ExamRun run;
        Frm_Exam* w = run.show();
        control<QPushButton>(w, "CmdBasic")->click(); // the clock starts
        // The earlier click hid this window for Frm_Basic, so it is shown again before the task
        // starts.
        run.h.windows.show(QStringLiteral("Frm_Exam"));
        QVERIFY(w->isVisible());

        QElapsedTimer elapsed;
        elapsed.start();
        w->startOfficeTask(QStringLiteral("/bin/sh -c \"sleep 1\""), QStringLiteral("Word"));
        QVERIFY(elapsed.elapsed() < 900); // returned while the program runs
        QVERIFY(!w->isVisible());
        QVERIFY(control<QTimer>(w, "Tmr1")->isActive());
        // At 65 s into the run, 5400 − 65 = 5335 s are left, shown as 01:28:55, while the task
        // program is still running.
        run.h.clock.advance(65);
        invokeSlot(w, "onTmr1Tick");
        run.h.clock.advance(1);
        invokeSlot(w, "onTmr1Tick");
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("001 学生甲   总共时间为：90分钟 现在还剩时：01:28:55"));
        // Polls up to 10 s for the window to come back when the program exits; the 900 ms floor
        // checked after that shows it did not come back at once.
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 10000);
        QVERIFY(elapsed.elapsed() >= 900);
        QVERIFY(run.h.dialogs.boxes.isEmpty());
#endif
    }

    // Ids that are zero, negative or wider than 32 bits name no process, also where cutting
    // them down to 32 bits would give this process or -1 (every process).
    void processAlive_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("alive");
        const qint64 self = QCoreApplication::applicationPid();
        QTest::newRow("this process") << self << true;
        QTest::newRow("zero") << qint64(0) << false;
        QTest::newRow("negative") << qint64(-1) << false;
        // 0xFFFFFFFF is positive as a qint64, but its low 32 bits read as a signed int are -1.
        QTest::newRow("all bits of 32") << qint64(0xFFFFFFFF) << false;
        // Adding 2^32 leaves the low 32 bits equal to this process's id.
        QTest::newRow("this process plus 2^32") << self + (qint64(1) << 32) << false;
    }
    void processAlive()
    {
        QFETCH(qint64, pid);
        QFETCH(bool, alive);
        QCOMPARE(platform::IsProcessAlive(pid), alive);
    }

    // A task program is started without waiting; its end, or its failure to start, is told.
    void taskProcess()
    {
#ifdef Q_OS_WIN
        QSKIP("Uses a POSIX shell.");
#else
        platform::TaskProcess task;
        QSignalSpy finished(&task, &platform::TaskProcess::finished);
        QSignalSpy failed(&task, &platform::TaskProcess::failedToStart);
        task.start(QStringLiteral("/bin/sh -c \"sleep 0.5\""));
        // The id is polled because start returns before the process has begun.
        QTRY_VERIFY(task.processId() > 0);
        QVERIFY(platform::IsProcessAlive(task.processId()));
        QVERIFY(task.isRunning());
        // finished fires once when the sleep ends, and failedToStart never fires for a program
        // that started.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!task.isRunning());
        QCOMPARE(failed.size(), 0);

        platform::TaskProcess missing;
        QSignalSpy missingFailed(&missing, &platform::TaskProcess::failedToStart);
        QSignalSpy missingFinished(&missing, &platform::TaskProcess::finished);
        // A program path that does not exist gives failedToStart with a non-empty reason and never
        // gives finished.
        missing.start(QStringLiteral("/nonexistent/program.exe c:\\work\\word0.doc"));
        QTRY_COMPARE(missingFailed.size(), 1);
        QVERIFY(!missingFailed.first().first().toString().isEmpty());
        QCOMPARE(missingFinished.size(), 0);
#endif
    }
};

QTEST_MAIN(TestFrmExam)
#include "tst_frmexam.moc"
