/*
 * Checks the answer-sheet window that the question window opens from its CmdOver button. Each test
 * builds a bank, writes the paper and the candidate's answers straight into the harness state,
 * shows the question window and clicks CmdOver. It then reads what the sheet shows: the LstDisp
 * rows, the counts, the score text and the layout. Some tests leave the sheet by CmdEsc, by a
 * double-click or by calling the jumpToRow slot, and check what the question window then shows.
 * State and windows are shared through the TestHarness, so every test sets its answers before the
 * question window is shown.
 */
#include "PaperFixture.h"
#include "answering/AnswerSheetText.h"
#include "answering/FrmAnswer.h"
#include "answering/SheetList.h"
#include "platform/Fonts.h"
#include "platform/ScreenText.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

// Builds a run of n spaces, so that the expected rows can spell out the sheet's fixed column
// widths.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

// 2/2/2/2 practice paper; the fill-in keys are "Beijing" and "x".
BankBuilder mixedBank(bool examMode = false)
{
    // The fill-in count passed here is zero, so the generic builder makes no fill-in questions.
    // The two fill-in questions are then added one by one with their own keys, and STNo is set to
    // match them.
    BankBuilder b = paperBank(2, 2, 2, 0, examMode);
    b.paper.STNo = 2;
    b.question(4, 1, QStringLiteral("Beijing"));
    b.question(4, 2, QStringLiteral("x"));
    return b;
}

// Answers: q1 A right, q2 blank and marked, q3 AB right, q4 A wrong, q5 Y right, q6 blank,
// q7 " beijing  " right, q8 a sixteen-character wrong text.
void answerMixed(TestHarness& h)
{
    // assembleInOrder takes its keys from BankBuilder::keyFor. The two fill-in keys are then
    // overwritten so that they agree with the bank built by mixedBank.
    assembleInOrder(h);
    h.state.AnswerKeys[6] = QStringLiteral("Beijing");
    h.state.AnswerKeys[7] = QStringLiteral("x");
    // Each bit of a choice mask is one option, with bit 0 as A: 1 is A and 3 is A and B. Indexes 1
    // and 5 stay 0, which leaves q2 and q6 unanswered.
    h.state.ChoiceMasks[0] = 1;
    h.state.ChoiceMasks[2] = 3;
    h.state.ChoiceMasks[3] = 1;
    h.state.ChoiceMasks[4] = 1;
    // Differs from the key "Beijing" only in case and in the spaces around it, yet the row below
    // marks it right.
    h.state.FillAnswers[6] = QStringLiteral(" beijing  ");
    h.state.FillAnswers[7] = QStringLiteral("abcdefghijklmnop");
}

// The sheet is found by window name after the click, so this returns null if CmdOver opened
// nothing.
Frm_Answer* openSheet(TestHarness& h, Frm_Basic* basic)
{
    control<QPushButton>(basic, "CmdOver")->click();
    return h.windows.find<Frm_Answer>(QStringLiteral("Frm_Answer"));
}

// Collects each LstDisp row's text in list order, one entry per question.
QStringList rowsOf(Frm_Answer* sheet)
{
    QStringList rows;
    for (int i = 0; i < control<SheetList>(sheet, "LstDisp")->count(); ++i)
        rows << control<SheetList>(sheet, "LstDisp")->item(i)->text();
    return rows;
}

} // namespace

class TestAnswerSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's own fonts, so that the layout checks see the real line heights.
        platform::setUpChineseInterface(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void practiceSheet()
    {
        TestHarness h(mixedBank());
        answerMixed(h);
        auto* basic = showQuestionWindow(h);
        goTo(basic, h, 2);
        // Marks question 2, which stays unanswered, so its row carries kMarked and no answer.
        control<QCheckBox>(basic, "ChkMark")->click();
        control<QPushButton>(basic, "CmdPrevious")
            ->click(); // q1 shown again with A selected: saved again as A
        auto* sheet = openSheet(h, basic);
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!basic->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Orlivane模拟考试"));
        QVERIFY(platform::hasStrippedButtons(sheet));
        QCOMPARE(control<QTextEdit>(sheet, "Text1")->toPlainText(),
                 QStringLiteral("双击上面框中的题号，即进入该题的考试界面；\n\n"
                                "单击‘退出’按钮，即退出考试界面。"));
        QCOMPARE(platform::caption(control<QLabel>(sheet, "LblTitle")),
                 QStringLiteral("标记 题号 选择     答案"));
        QVERIFY(control<QCheckBox>(sheet, "ChkAnswer")->isVisibleTo(sheet) &&
                control<QCheckBox>(sheet, "ChkAnswer")->isEnabled());
        QVERIFY(!control<QCheckBox>(sheet, "ChkAnswer")->isChecked());
        QCOMPARE(control<QCheckBox>(sheet, "ChkAnswer")->text(),
                 QStringLiteral("在答题界面中显示答案"));
        QCOMPARE(control<QPushButton>(sheet, "CmdEsc")->text(), QStringLiteral("退出"));
        QCOMPARE(control<QLabel>(sheet, "Label1")->text(), QStringLiteral("操作提示："));

        const QString m = store::kUnmarked;
        // An answered row is made of 2 spaces, the mark, 3 spaces, the number and a space, then
        // the verdict (" √" or "x  "), a 14-wide answer field and the key. For example, "AB   "
        // plus 9 spaces fills the 14 columns, and the sixteen-letter text is cut to
        // "abcdefghijklmn". An unanswered row puts 18 spaces between the number and the key.
        QCOMPARE(rowsOf(sheet),
                 QStringList({sp(2) + m + sp(3) + "01 " + " √" + "A" + sp(13) + "A",
                              sp(2) + store::kMarked + sp(3) + "02" + sp(18) + "B",
                              sp(2) + m + sp(3) + "03 " + " √" + "AB   " + sp(9) + "AB",
                              sp(2) + m + sp(3) + "04 " + "x  " + "A    " + sp(9) + "ACD",
                              sp(2) + m + sp(3) + "05 " + " √" + "Y" + sp(13) + "Y",
                              sp(2) + m + sp(3) + "06" + sp(18) + "N",
                              sp(2) + m + sp(3) + "07 " + " √" + " beijing  " + sp(4) + "Beijing",
                              sp(2) + m + sp(3) + "08 " + "x  " + "abcdefghijklmn" + "x"}));
        // Six answered (q1, q3, q4, q5, q7 and q8), two blank (q2 and q6), and one marked (q2).
        QCOMPARE(platform::caption(control<QLabel>(sheet, "LblCounts")),
                 QStringLiteral("已答 6 题，未答 2 题，标记 1 题"));
        // Building the sheet writes AnswerLetters. Choice letters are padded to five columns, a
        // blank answer becomes one space, and fill-in text is kept exactly as typed.
        QCOMPARE(h.state.AnswerLetters[2], QStringLiteral("AB   "));
        QCOMPARE(h.state.AnswerLetters[1], QStringLiteral(" "));
        QCOMPARE(h.state.AnswerLetters[6], QStringLiteral(" beijing  "));

        // Points 2/3/1/2; one right answer of each type.
        QCOMPARE(h.state.TotalScore, 8);
        // One line per type, each ending in "\r", for example 1 right × 3 points = 3 for multiple
        // choice; the total line has no ending.
        QCOMPARE(platform::caption(control<QLabel>(sheet, "LblResult")),
                 QStringLiteral("单选题一共  2 题，单选题答对  1题,每题2分    得分是：2分\r"
                                "多选题一共  2 题，多选题答对  1题,每题3分    得分是：3分\r"
                                "判断题一共  2 题，判断题答对  1题,每题1分    得分是：1分\r"
                                "填空题一共  2 题，填空题答对  1题,每题2分    得分是：2分\r"
                                "您的总的得分是：8分"));
        // A label narrower than its size hint would cut off the end of the score lines.
        QVERIFY(control<QLabel>(sheet, "LblResult")->width() >=
                control<QLabel>(sheet, "LblResult")->sizeHint().width());
        // Nothing runs into anything else, and the tips show whole.
        QVERIFY(control<QLabel>(sheet, "LblResult")->geometry().bottom() <
                control<QCheckBox>(sheet, "ChkAnswer")->y());
        QVERIFY(control<QLabel>(sheet, "LblResult")->y() >
                control<SheetList>(sheet, "LstDisp")->geometry().bottom());
        // The tips' document height must fit inside the box less its frame on both edges;
        // otherwise the last line would be clipped or would scroll.
        QVERIFY(control<QTextEdit>(sheet, "Text1")->document()->size().height() <=
                control<QTextEdit>(sheet, "Text1")->height() -
                    2 * control<QTextEdit>(sheet, "Text1")->frameWidth());
    }

    void examSheet()
    {
        TestHarness h(mixedBank(true));
        answerMixed(h);
        // Set to -1 in advance, so that the last check can show that exam mode computes no score.
        h.state.TotalScore = -1;
        auto* basic = showQuestionWindow(h);
        // The key label is made visible here, so that leaving by CmdEsc can be seen to hide it
        // again.
        basic->setKeyVisible(true);
        auto* sheet = openSheet(h, basic);
        QVERIFY(!control<QCheckBox>(sheet, "ChkAnswer")->isVisibleTo(sheet));
        QCOMPARE(platform::caption(control<QLabel>(sheet, "LblTitle")),
                 QStringLiteral("标记 题号 选择     "));
        const QStringList rows = rowsOf(sheet);
        // In exam mode the verdict is replaced by four spaces and the key column is dropped. A
        // blank answer shows as one space padded to 14, like any other answer.
        QCOMPARE(rows[0], sp(2) + store::kUnmarked + sp(3) + "01 " + sp(4) + "A" + sp(13));
        QCOMPARE(rows[1], sp(2) + store::kUnmarked + sp(3) + "02 " + sp(4) + " " + sp(13));
        QCOMPARE(rows[7], sp(2) + store::kUnmarked + sp(3) + "08 " + sp(4) + "abcdefghijklmn");
        QVERIFY(platform::caption(control<QLabel>(sheet, "LblResult")).isEmpty());
        // Exam mode lists no keys: the blank answers are still counted as unanswered.
        QCOMPARE(platform::caption(control<QLabel>(sheet, "LblCounts")),
                 QStringLiteral("已答 6 题，未答 2 题，标记 0 题"));
        QCOMPARE(h.state.TotalScore, -1);

        // Leaving by CmdEsc hides the key label, shows the window named Frm_Exam and unloads the
        // sheet.
        control<QPushButton>(sheet, "CmdEsc")->click();
        QVERIFY(!control<QLabel>(basic, "LblKey")->isVisibleTo(basic));
        QVERIFY(h.windows.find("Frm_Exam")->isVisible());
        QVERIFY(!h.windows.isLoaded("Frm_Answer"));
    }

    void hundredQuestions()
    {
        // With 100 questions the numbers grow to three digits.
        TestHarness h(paperBank(100, 0, 0, 0));
        assembleInOrder(h);
        auto* sheet = openSheet(h, showQuestionWindow(h));
        QCOMPARE(control<SheetList>(sheet, "LstDisp")->count(), 100);
        // The eight leading spaces are the 2 leading spaces, the unmarked sign and 3 spaces, so
        // the expected row implies that kUnmarked is blank. "100" takes one column more than a
        // two-digit number, and the 18 spaces for an unanswered row follow it unchanged.
        QVERIFY(control<SheetList>(sheet, "LstDisp")
                    ->item(99)
                    ->text()
                    .startsWith(sp(8) + "100" + sp(18)));
        QCOMPARE(platform::caption(control<QLabel>(sheet, "LblTitle")),
                 AnswerSheetText::header(100, false));
    }

    // The list holds 25 rows per column. Sixty questions fill three columns (25 + 25 + 10), while
    // 100 need a fourth and so scroll sideways.
    void columnsOf25Rows_data()
    {
        QTest::addColumn<int>("total");
        QTest::newRow("three columns") << 60;
        QTest::newRow("scrolling sideways") << 100;
    }
    void columnsOf25Rows()
    {
        QFETCH(int, total);
        TestHarness h(paperBank(total, 0, 0, 0));
        assembleInOrder(h);
        auto* sheet = openSheet(h, showQuestionWindow(h));
        SheetList* list = control<SheetList>(sheet, "LstDisp");
        // Rows 0 and 24 share a column, and row 25 starts the next column at the top.
        const QRect first = list->visualItemRect(list->item(0));
        const QRect last = list->visualItemRect(list->item(24));
        const QRect next = list->visualItemRect(list->item(25));
        QCOMPARE(last.left(), first.left());
        QCOMPARE(next.top(), first.top());
        // One group of the header apart, and all three within the list.
        QCOMPARE(next.left() - first.left(),
                 QFontMetrics(control<QLabel>(sheet, "LblTitle")->font())
                     .horizontalAdvance(AnswerSheetText::groupPitch(false)));
        QVERIFY(3 * (next.left() - first.left()) <= list->contentsRect().width());
        QVERIFY(last.bottom() < list->viewport()->height());
        QCOMPARE(list->rowHeight() * 25 <= list->viewport()->height(), true);
        QCOMPARE(list->font().pointSizeF(), 9.0);
        // The characters fit their rows, give or take an antialiased edge line.
        QVERIFY(QFontMetrics(list->font()).tightBoundingRect(QStringLiteral("答国Ag")).height() <=
                list->rowHeight() + 2);
        // Three columns fit in the width, so the horizontal scroll bar appears only beyond 75
        // questions.
        QCOMPARE(list->horizontalScrollBar()->isVisibleTo(list), total > 75);
    }

    // row is the zero-based list row. tick says whether ChkAnswer is clicked before the jump.
    // group is the one answer control that should be visible, and checked lists the buttons that
    // should be selected. key is the key label's caption: choice keys are indented seven spaces
    // and the fill-in key one space.
    void jump_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("key");
        QTest::newRow("single, answer shown")
            << 0 << true << "OptA" << QStringList{"OptA_0"} << "正确答案：\r\r       A";
        // q3 was answered with mask 3, so ChkA_0 and ChkA_1 come back checked.
        QTest::newRow("multiple, answer hidden")
            << 2 << false << "ChkA" << QStringList{"ChkA_0", "ChkA_1"} << "正确答案：\r\r       AB";
        QTest::newRow("true/false")
            << 4 << true << "OptJA" << QStringList{"OptJA_0"} << "正确答案：\r\r       Y";
        QTest::newRow("fill-in") << 6 << true << "TCtext" << QStringList{}
                                 << "正确答案：\r\r Beijing";
    }
    void jump()
    {
        QFETCH(int, row);
        QFETCH(bool, tick);
        QFETCH(QString, group);
        QFETCH(QStringList, checked);
        QFETCH(QString, key);
        TestHarness h(mixedBank());
        answerMixed(h);
        auto* basic = showQuestionWindow(h);
        goTo(basic, h, 8); // the fill-in text box has been shown
        auto* sheet = openSheet(h, basic);
        // The caption is changed after the sheet opens, so that the check on CmdOver's text below
        // proves the jump sets it back.
        control<QPushButton>(basic, "CmdOver")->setText(QStringLiteral("其他"));
        if (tick)
            control<QCheckBox>(sheet, "ChkAnswer")->click();
        control<SheetList>(sheet, "LstDisp")->setCurrentRow(row);
        // The signal is emitted directly on the item, the same path a real double-click on that
        // row takes.
        emit control<SheetList>(sheet, "LstDisp")
            ->itemDoubleClicked(control<SheetList>(sheet, "LstDisp")->item(row));

        QVERIFY(!h.windows.isLoaded("Frm_Answer"));
        QVERIFY(basic->isVisible());
        QCOMPARE(h.state.CurrentQuestion, row + 1);
        QCOMPARE(visibleGroups(basic), QStringList{group});
        QStringList now = checkedNames(basic, "OptA_") + checkedNames(basic, "ChkA_") +
                          checkedNames(basic, "OptJA_");
        QCOMPARE(now, checked);
        QCOMPARE(platform::caption(control<QLabel>(basic, "LblKey")), key);
        QCOMPARE(control<QLabel>(basic, "LblKey")->isVisibleTo(basic), tick);
        QCOMPARE(control<QPushButton>(basic, "CmdOver")->text(), QStringLiteral("查看(&K)"));
        if (group == "OptJA") {
            // After a jump from the sheet, the true/false captions carry a space between their two
            // characters.
            QCOMPARE(control<QRadioButton>(basic, "OptJA_0")->text(), QStringLiteral("正 确"));
            QCOMPARE(control<QRadioButton>(basic, "OptJA_1")->text(), QStringLiteral("错 误"));
            // Reached by the buttons, the captions are unspaced again.
            control<QPushButton>(basic, "CmdNext")->click();
            control<QPushButton>(basic, "CmdPrevious")->click();
            QCOMPARE(control<QRadioButton>(basic, "OptJA_0")->text(), QStringLiteral("正确"));
        }
        if (group == "TCtext") {
            // The fill-in box gets back the saved text with its spaces, and takes focus.
            QCOMPARE(control<QLineEdit>(basic, "TCtext")->text(), QStringLiteral(" beijing  "));
            QCOMPARE(basic->focusWidget(), control<QLineEdit>(basic, "TCtext"));
        }
        // Runs the sheet's deferred deletion before the next data row builds a new harness.
        settle();
    }

    // A stored mask is restored only if it picks exactly one existing option. 4 sets bit 2 and
    // selects OptA_2. 3 sets two bits, and 200 sets bits 3, 6 and 7, so neither selects anything.
    // For true/false, 2 selects OptJA_1 and 3 selects nothing.
    void jumpRestoresOnlyValidMasks_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("single 4") << 0 << 4 << QStringList{"OptA_2"};
        QTest::newRow("single 3") << 0 << 3 << QStringList{};
        QTest::newRow("single 200") << 0 << 200 << QStringList{};
        QTest::newRow("true/false 2") << 4 << 2 << QStringList{"OptJA_1"};
        QTest::newRow("true/false 3") << 4 << 3 << QStringList{};
    }
    void jumpRestoresOnlyValidMasks()
    {
        QFETCH(int, row);
        QFETCH(int, mask);
        QFETCH(QStringList, checked);
        TestHarness h(mixedBank());
        answerMixed(h);
        auto* basic = showQuestionWindow(h);
        auto* sheet = openSheet(h, basic);
        // Written after the sheet is open, so that the jump reads this value rather than the one
        // saved while opening the sheet.
        h.state.ChoiceMasks[row] = quint8(mask);
        control<QRadioButton>(basic, "OptJA_0")
            ->setChecked(true); // something a true/false jump clears
        // Calls the sheet's slot by name, skipping the list selection and the double-click.
        QMetaObject::invokeMethod(sheet, "jumpToRow", Q_ARG(int, row));
        QCOMPARE(checkedNames(basic, row == 0 ? "OptA_" : "OptJA_"), checked);
        settle();
    }

    void leavingWithoutTickHidesKey()
    {
        TestHarness h(mixedBank());
        answerMixed(h);
        auto* basic = showQuestionWindow(h);
        auto* sheet = openSheet(h, basic);
        const QPointer<Frm_Answer> first = sheet;
        // Ticking ChkAnswer before the jump leaves the key label showing on the question window.
        control<QCheckBox>(sheet, "ChkAnswer")->click();
        QMetaObject::invokeMethod(sheet, "jumpToRow", Q_ARG(int, 1));
        settle();
        QVERIFY(control<QLabel>(basic, "LblKey")->isVisibleTo(basic));
        // The QPointer has become null after settle, which shows that the sheet was deleted when
        // it was left.
        QVERIFY(!first); // the sheet left is gone, not kept

        sheet = openSheet(h, basic);
        QVERIFY(!control<QCheckBox>(sheet, "ChkAnswer")->isChecked()); // a fresh sheet
        // A row of -1 leaves the sheet loaded and the current question at 2, where the first jump
        // left it.
        QMetaObject::invokeMethod(sheet, "jumpToRow",
                                  Q_ARG(int, -1)); // no row selected: nothing happens
        QVERIFY(h.windows.isLoaded("Frm_Answer"));
        QCOMPARE(h.state.CurrentQuestion, 2);
        const QPointer<Frm_Answer> second = sheet;
        control<QPushButton>(sheet, "CmdEsc")->click();
        QVERIFY(!control<QLabel>(basic, "LblKey")->isVisibleTo(basic));
        QVERIFY(h.windows.find("Frm_Exam")->isVisible());
        settle();
        QVERIFY(!second);
    }

    void singleChoiceJumpClearsFirst()
    {
        // A single-choice question left without an answer shows nothing selected after the jump,
        // even though the previous question had an option selected.
        TestHarness h(mixedBank());
        answerMixed(h);
        auto* basic = showQuestionWindow(h);
        auto* sheet = openSheet(h, basic); // question 1 selected as A
        // Row 1 is q2, whose mask is 0.
        QMetaObject::invokeMethod(sheet, "jumpToRow", Q_ARG(int, 1));
        QVERIFY(checkedNames(basic, "OptA_").isEmpty());
        settle();
    }

    void countdown()
    {
        BankBuilder bank = mixedBank();
        TestHarness h(bank);
        answerMixed(h);
        h.state.candidate = {QStringLiteral("2024001"), QStringLiteral("张三")};
        // Ninety minutes after the start equals the 01:30:00 duration that assembleInOrder set.
        h.state.ClockNow = h.state.StartTime.addSecs(90 * 60);
        auto* sheet = openSheet(h, showQuestionWindow(h));
        QVERIFY(control<QTimer>(sheet, "Tmr3")->isActive());
        // The clock moves one second on, and the tick is delivered by hand rather than by waiting
        // for the timer.
        h.clock.set(h.state.ClockNow.addSecs(1));
        invokeSlot(sheet, "onTmr3Tick");
        // The title carries the candidate's two fields and then the time-over text.
        QCOMPARE(
            sheet->windowTitle(),
            QStringLiteral("2024001 张三     现在已超时：00:00:00  时间已经超过，要抓紧时间哦！"));
        // The tick copies the clock's current time into the shared ClockNow.
        QCOMPARE(h.state.ClockNow, h.clock.now());
    }
};

// QTEST_MAIN creates the application object that these window tests need.
QTEST_MAIN(TestAnswerSheet)
#include "tst_answer_sheet.moc"
