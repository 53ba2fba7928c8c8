/*
 * Drives the paper-selection window through a TestHarness built from a generated bank. Each test
 * opens the start window, logs in when the bank is in exam mode, and then checks what the
 * selection window shows and does. The harness records message boxes instead of showing them and
 * answers them from a queue, so a test queues its answer before it clicks and reads the recorded
 * boxes afterwards. The harness also tracks which windows are loaded, which lets a test check
 * where a confirmation leads. The last test checks that a second running copy is refused before
 * anything else of the start window's load runs.
 */
#include "CandidateFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Runs the candidate's way to the paper-selection window: the start window's load, and in exam
// mode a confirmed login.
void openPaperSelection(TestHarness& h, const QString& number = "2024001",
                        const QString& name = "张三")
{
    // Showing the start window runs its load. In practice mode that load goes straight on to the
    // selection window, so no login is needed.
    h.windows.show("Frm_Start");
    // The mode is read from the bank's paper settings during the load, so this check only works
    // after show.
    if (h.state.paperConfig.LxKs)
        logInConfirmed(h, number, name);
    // The login's confirmation box is cleared so that each test counts only the boxes its own
    // steps cause.
    h.dialogs.clear();
}

QComboBox* choice(TestHarness& h)
{
    // This combo box is editable: besides picking an entry, the candidate can type over its text,
    // as confirmChoice does.
    return h.control<QComboBox>("Frm_Index", "CboChoose");
}

} // namespace

class TestPaperSelection : public QObject
{
    Q_OBJECT

private slots:
    // The load check runs once per mode because the tip text differs between exam and practice.
    void loadFillsTheWindow_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::newRow("exam mode") << true;
        QTest::newRow("practice mode") << false;
    }
    void loadFillsTheWindow()
    {
        QFETCH(bool, examMode);
        BankBuilder bank = candidateBank(examMode);
        bank.paper.Biaoti = "计算机应用基础";
        // JSsj is the time in minutes: 90 splits into hours "01" and minutes "30", which gives the
        // text 01:30:00.
        bank.paper.JSsj = 90;
        TestHarness h(bank);
        openPaperSelection(h, "2024001", "张三");

        Form* w = h.windows.find("Frm_Index");
        QVERIFY(w && w->isVisible());
        QVERIFY(platform::hasStrippedButtons(w));
        QCOMPARE(h.state.DurationHours, QString("01"));
        QCOMPARE(h.state.DurationMinutes, QString("30"));
        QCOMPARE(h.state.DurationText, QString("01:30:00"));
        QCOMPARE(h.state.paperConfig.JSsj, qint16(90));
        QCOMPARE(h.control<QLabel>("Frm_Index", "Label3")->text(), QString("计算机应用基础"));

        // 2/1/1/1 questions at 2/3/1/2 points, two fixed papers.
        auto* tip = h.control<QLabel>("Frm_Index", "LblTip");
        // The totals follow from the per-type counts: 2×2 + 1×3 + 1×1 + 1×2 = 10 points over
        // 2+1+1+1 = 5 questions.
        const QString counts = " 每套含：单选题 2道，每道2分；多选题 1道，每道3分；\r"
                               "         是非题 1道，每道1分；填空题 1道，每道2分；\r"
                               "         总共 5道题，满分为： 10分。\r";
        // Two fixed papers plus the random one make three sets. Exam mode greets the candidate by
        // the logged-in name, while practice mode has no name to use.
        const QString expected = examMode ? "张三同学，你已进入计算机应用基础\r\r"
                                            "该考试模式含2套固定考卷和一套随机组卷, 总共3套。\r" +
                                                counts +
                                                "请按照监考教师的要求选择你的相应题号，切莫搞错！"
                                          : "\r 欢迎你进入练习模式进行练习\r\r"
                                            "该练习模式含2套固定练习卷和一套随机组卷, 总共3套。\r" +
                                                counts + "你可以自行查看练习的成绩。";
        // The whole tip is compared as one string, so any change of wording, spacing or \r line
        // breaks fails the test.
        QCOMPARE(platform::caption(tip), expected);
        QCOMPARE(tip->font().pointSizeF(), 12.0);

        auto* enter = h.control<QPushButton>("Frm_Index", "CmdEnter");
        QCOMPARE(enter->text(), QString("确定"));
        QCOMPARE(enter->font().pointSizeF(), 12.0);
        QCOMPARE(h.control<QLabel>("Frm_Index", "Label1")->text(), QString("选择题号："));
        QCOMPARE(h.control<QLabel>("Frm_Index", "Label2")->text(), QString("Varnelo"));
        QCOMPARE(choice(h)->accessibleName(), QString("选择题号："));
        // No paper is preselected, so an immediate click on 确定 meets the empty-choice refusal
        // tested below.
        QCOMPARE(choice(h)->currentText(), QString());
    }

    // The list's texts are the text tests' business; here only that the window shows the
    // list of its mode and paper count.
    void paperList_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<int>("papers");
        QTest::addColumn<QStringList>("entries");
        // Three fixed papers give three numbered, zero-padded 练习卷 entries, and 随机组卷 always comes
        // last.
        QTest::newRow("practice, 3")
            << false << 3
            << QStringList{"第01套练习卷", "第02套练习卷", "第03套练习卷", "随机组卷"};
    }
    void paperList()
    {
        QFETCH(bool, examMode);
        QFETCH(int, papers);
        QFETCH(QStringList, entries);
        BankBuilder bank = candidateBank(examMode);
        // ZNo sets the number of fixed papers, which decides how many numbered entries come before
        // the random one.
        bank.paper.ZNo = static_cast<qint16>(papers);
        TestHarness h(bank);
        openPaperSelection(h);

        QStringList shown;
        // Every entry is read, not just the count, so both the order and the wording are checked.
        for (int i = 0; i < choice(h)->count(); ++i)
            shown << choice(h)->itemText(i);
        QCOMPARE(shown, entries);
    }

    // Choosing: an item of the list by position (-1 = none), then text typed over it (a null
    // text types nothing).
    void confirmChoice_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("paperIndex"); // -7: unchanged
        QTest::addColumn<QString>("next");   // window shown next, empty when none

        // PaperIndex is one-based for list entries. Item 1 gives 2, and with two fixed papers the
        // random entry at item 2 gives 3.
        QTest::newRow("second paper, exam")
            << true << 1 << QString() << Answer::Yes << "第02套试卷" << 2 << "Frm_mima";
        QTest::newRow("random paper, exam")
            << true << 2 << QString() << Answer::Yes << "随机组卷" << 3 << "Frm_mima";
        // Answering 否 leaves PaperIndex at the -7 marker and keeps the window open with the choice
        // as it was.
        QTest::newRow("answered no")
            << true << 0 << QString() << Answer::No << "第01套试卷" << -7 << "";
        // Text that names no entry is still confirmed and accepted, but with index 0.
        QTest::newRow("typed text matching no entry")
            << true << -1 << "第9套" << Answer::Yes << "第9套" << 0 << "Frm_mima";
        // Editing a chosen entry's text drops its index to 0 in the same way.
        QTest::newRow("chosen, then edited")
            << true << 1 << "第02套" << Answer::Yes << "第02套" << 0 << "Frm_mima";
        // The index follows the text, not the position: typing an entry's exact text counts as
        // choosing that entry.
        QTest::newRow("typed text naming an entry")
            << true << -1 << "第01套试卷" << Answer::Yes << "第01套试卷" << 1 << "Frm_mima";
        // Practice mode asks for no start password, so confirming goes straight to the exam window
        // instead of Frm_mima.
        QTest::newRow("first paper, practice")
            << false << 0 << QString() << Answer::Yes << "第01套练习卷" << 1 << "Frm_Exam";
    }
    void confirmChoice()
    {
        QFETCH(bool, examMode);
        QFETCH(int, item);
        QFETCH(QString, typed);
        QFETCH(Answer, answer);
        QFETCH(QString, shownText);
        QFETCH(int, paperIndex);
        QFETCH(QString, next);

        TestHarness h(candidateBank(examMode));
        openPaperSelection(h);
        // The window never sets -7, so if PaperIndex is still -7 afterwards, nothing was taken.
        h.state.PaperIndex = -7;
        if (item >= 0)
            choice(h)->setCurrentIndex(item);
        if (!typed.isNull()) {
            // Typing over the edit text, as the candidate does.
            choice(h)->lineEdit()->selectAll();
            choice(h)->lineEdit()->insert(typed);
        }
        // The answer is queued before the click because the confirmation box is answered while the
        // click is still being handled.
        h.dialogs.queueAnswer(answer);
        h.control<QPushButton>("Frm_Index", "CmdEnter")->click();

        QCOMPARE(h.dialogs.boxes.size(), 1);
        // The box quotes the edit text exactly as it stands, whether it was typed or chosen.
        QCOMPARE(h.dialogs.last().text, "你选择了" + shownText + "，是选这套吗？");
        QCOMPARE(h.dialogs.last().title, QString("确认试题号"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QCOMPARE(h.dialogs.last().buttons, Buttons::YesNo);
        QCOMPARE(h.state.PaperIndex, paperIndex);
        // An empty next means the choice was declined: the selection window stays and neither
        // following window loads.
        if (next.isEmpty()) {
            QVERIFY(h.windows.isLoaded("Frm_Index"));
            QCOMPARE(choice(h)->currentText(), shownText);
            QVERIFY(!h.windows.isLoaded("Frm_mima"));
            QVERIFY(!h.windows.isLoaded("Frm_Exam"));
        } else {
            // After a confirmed choice the selection window is unloaded, not just hidden.
            QVERIFY(!h.windows.isLoaded("Frm_Index"));
            QVERIFY(h.windows.isLoaded(next));
        }
    }

    void emptyChoiceIsRefused()
    {
        TestHarness h(candidateBank(true));
        openPaperSelection(h);
        h.state.PaperIndex = -7;
        // The click comes with no paper chosen and nothing typed.
        h.control<QPushButton>("Frm_Index", "CmdEnter")->click();

        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("请选择试题号"));
        QCOMPARE(h.dialogs.last().title, QString("选择试题"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QCOMPARE(h.dialogs.last().buttons, Buttons::Ok);
        // The refusal leaves PaperIndex untouched and the window open for another try.
        QCOMPARE(h.state.PaperIndex, -7);
        QVERIFY(h.windows.find("Frm_Index")->isVisible());
    }

    void secondCopyIsRefused()
    {
        // This collects the names of the windows that get shown, so the test can prove that none
        // appeared.
        ShownWindows shown;
        TestHarness h(candidateBank(false));
        // Another copy is made to appear running before the start window's load begins.
        OtherCopyRunning other(h);
        h.windows.show("Frm_Start");

        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(
            h.dialogs.last().text,
            QString("程序已经运行，不能再次装载，请启用任务管理器（即同时按Ctrl+Alt+Del三键），"
                    "退出该训练程序或推出该考试程序。"));
        QCOMPARE(h.dialogs.last().title, QString("Orlivane"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QCOMPARE(h.dialogs.last().buttons, Buttons::Ok);
        // The refusal ends the program with exit code 1.
        QVERIFY(h.windows.hasEnded());
        QCOMPARE(h.windows.exitCode(), 1);
        QVERIFY(shown.names.isEmpty());
        // DurationText is filled later in the load, so while it stays empty the single-copy check
        // came first and stopped everything else.
        QCOMPARE(h.state.DurationText, QString()); // nothing else of the load ran
    }
};

// This generates main, which creates the application object the widgets need and runs each private
// slot, with every _data slot supplying the rows for its test.
QTEST_MAIN(TestPaperSelection)
#include "tst_paper_selection.moc"
