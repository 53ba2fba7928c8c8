/*
 * Tests the exam question window by building a small question bank, assembling a paper and showing
 * the window through the test harness, then driving its buttons and controls and checking its
 * captions, geometry, timer and saved answer state. Most tests share one sequence: a TestHarness
 * over a bank, then assembleInOrder, then showQuestionWindow, and optionally goTo a question.
 * Answers live in h.state arrays indexed by question number minus one: ChoiceMasks for choice
 * questions, FillAnswers for fill-in and MarkFlags for marks. Data-driven tests pair a *_data
 * function that builds rows with a test body that fetches them.
 */
#include "PaperFixture.h"
#include "platform/Fonts.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "store/Connection.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

// A 2/1/1/1 paper whose questions have known texts; single choice 2 has NULL fields.
BankBuilder textBank()
{
    // Each question call gives the type first and the position within that type second. The texts
    // set here are the ones display() expects, so changing one means changing its row there too.
    BankBuilder b;
    b.question(1, 1, QStringLiteral("B"), QStringLiteral("单选内容"),
               {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"),
                QStringLiteral("丁"), QStringLiteral("戊")});
    b.question(1, 2, QStringLiteral("C"));
    b.question(2, 1, QStringLiteral("ACE"), QStringLiteral("多选内容"),
               {QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1"),
                QStringLiteral("d1"), QString()});
    b.question(3, 1, QStringLiteral("Y"), QStringLiteral("判断内容"));
    b.question(4, 1, QStringLiteral("北京"), QStringLiteral("填空内容"));
    return b;
}

// Overwrites the content, key and first option of one stored subject with NULL, so that display()
// can check how the window shows missing database fields.
void nullFields(TestHarness& h, const QString& subjectid)
{
    // Opens the bank file with the configured database password. It must run before
    // assembleInOrder and showQuestionWindow so the window reads the altered row.
    store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
    c.execute(QStringLiteral("UPDATE subjects SET Content = NULL, SubjectKey = NULL, "
                             "selectA = NULL WHERE subjectid = ?"),
              {subjectid});
}

} // namespace

// Each private slot is a test case run by QTEST_MAIN. Every case builds its own harness, so no
// state is carried from one case to the next.
class TestQuestionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all cases, so every caption and button text compared below is the
        // Chinese interface text.
        platform::setUpChineseInterface(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void load()
    {
        // The paperBank arguments are counts of single-choice, multiple-choice, true/false and
        // fill-in questions. LblHint2 below lists them in that order and totals them: 10 + 5 + 5 +
        // 0 = 20.
        TestHarness h(paperBank(10, 5, 5, 0));
        assembleInOrder(h);
        // Sets a mark on question 4 before the window opens, so the check further down can show
        // that opening the window clears it.
        h.state.MarkFlags[3] = store::kMarked;
        auto* w = showQuestionWindow(h);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Orlivane模拟考试"));
        QVERIFY(platform::hasStrippedButtons(w));
        // The window must cover the whole primary screen and start at its top-left corner, not
        // just be centred on it.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(w->size(), screen.size());
        QCOMPARE(w->frameGeometry().topLeft(), screen.topLeft());
        QCOMPARE(h.state.CurrentQuestion, 1);
        QCOMPARE(h.state.MarkFlags[3], store::kUnmarked);
        QCOMPARE(platform::caption(control<QLabel>(w, "LblHint2")),
                 QStringLiteral("\r   共 20 题\r\r  单选题:  10\r\r  多选题:  5\r\r  是非题:  5\r\r"
                                "  填空题:  0"));
        QVERIFY(control<QLabel>(w, "LblHint2")->height() >=
                control<QLabel>(w, "LblHint2")->sizeHint().height()); // all ten lines
        QCOMPARE(platform::caption(control<QLabel>(w, "LblSubject")),
                 QStringLiteral("第1题：\r\r题目1-1"));
        QCOMPARE(platform::caption(control<QLabel>(w, "LblHint")),
                 QStringLiteral("\r  单项选择题选项："));
        // On opening, only the single-choice option group is visible for question 1, and the key
        // label stays hidden.
        QCOMPARE(visibleGroups(w), QStringList{"OptA"});
        QVERIFY(!control<QLabel>(w, "LblKey")->isVisibleTo(w));
        // The one-second timer drives the title clock that countdown() checks.
        QVERIFY(control<QTimer>(w, "Tmr2")->isActive());
        QCOMPARE(control<QTimer>(w, "Tmr2")->interval(), 1000);
        QCOMPARE(control<QCheckBox>(w, "ChkMark")->text(), QStringLiteral("标记(&M)"));
        QCOMPARE(control<QPushButton>(w, "CmdPrevious")->text(), QStringLiteral("上一题(&P)"));
        QCOMPARE(control<QPushButton>(w, "CmdNext")->text(), QStringLiteral("下一题(&N)"));
        QCOMPARE(control<QPushButton>(w, "CmdOver")->text(), QStringLiteral("查看(&K)"));
    }

    // A scale set for the program enlarges the question window's layout and fonts uniformly, as
    // far as the screen holds it: a larger one is reduced to the scale that fits, and the design
    // area stands centred on the screen.
    void scaledLayout()
    {
        // Two single-choice questions are enough here, because only the layout and fonts are
        // checked.
        TestHarness h(paperBank(2, 0, 0, 0));
        h.state.settings.scale = 2;
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        QVERIFY(w);
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Twips are converted to pixels at the window's logical horizontal DPI, with 1440 twips to
        // an inch.
        const int dpi = w->logicalDpiX();
        // The design area is 12000 by 9000 twips, which is 800 by 600 pixels at 96 dpi.
        // fittingScale gives the largest factor at which that area fits the available screen.
        const double fitting = platform::fittingScale(
            screen->availableGeometry().size(), QSizeF(12000.0 * dpi / 1440, 9000.0 * dpi / 1440));
        // The requested scale of 2 is kept only when the screen can hold it; otherwise the fitting
        // scale is expected.
        const double scale = std::min(2.0, fitting);
        QCOMPARE(platform::layoutScale(w), scale);
        const QPoint origin = platform::layoutOffset(w);
        // Converts design twips to scaled pixels with rounding. For example, at 96 dpi and scale
        // 1, px(7940) = round(7940 * 96 / 1440) = round(529.3) = 529.
        auto px = [dpi, scale](int twips) { return int(std::lround(scale * twips * dpi / 1440)); };
        auto* next = control<QPushButton>(w, "CmdNext");
        auto* hint = control<QLabel>(w, "LblHint");
        // Geometry is compared after moving by the layout offset, since the scaled design area is
        // centred rather than placed at the window origin.
        QCOMPARE(next->geometry(), QRect(px(7940), px(7900), px(1815), px(495)).translated(origin));
        QCOMPARE(hint->geometry().topLeft(), QPoint(px(120), px(3000)) + origin);
        QCOMPARE(next->font().pointSizeF(), 12 * scale);
        QCOMPARE(hint->font().pointSizeF(), 14 * scale);
        QCOMPARE(control<QRadioButton>(w, "OptA_0")->font().pointSizeF(), 11 * scale);
    }

    // What an imported bank may hold: a question of 600 characters and options of 200. The
    // question scrolls, every option shows its whole caption inside the grey box, and no control
    // covers another; the fill-in box stands on the line of its prompt.
    void longTextsShowWhole_data()
    {
        // Two rows run the same checks at the unscaled design size and at a scale of 1.8.
        QTest::addColumn<double>("scale");
        QTest::newRow("design size") << 1.0;
        QTest::newRow("scaled") << 1.8;
    }
    void longTextsShowWhole()
    {
        QFETCH(double, scale);
        // Eight characters repeated 75 times.
        const QString question = QString("题干很长的问题，").repeated(75); // 600 characters
        QStringList options;
        for (const char* letter : {"甲", "乙", "丙", "丁", "戊"})
            options << QString::fromUtf8(letter).repeated(10) +
                           QString("选项说明文字").repeated(19) + "结尾"; // 200 characters
        // The paper set here holds one single-choice, one multiple-choice, no true/false and one
        // fill-in question, so CmdNext walks single, multiple, fill-in.
        BankBuilder b;
        b.paper.SCNo = 1;
        b.paper.SMNo = 1;
        b.paper.SJNo = 0;
        b.paper.STNo = 1;
        // The single-choice question takes only the first four options, while the multiple-choice
        // one takes all five.
        b.question(1, 1, "A", question, options.mid(0, 4));
        b.question(2, 1, "AB", question, options);
        b.question(4, 1, "答案", question);
        TestHarness h(b);
        h.state.settings.scale = scale;
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        QVERIFY(w);

        auto* subject = control<QLabel>(w, "LblSubject");
        auto* scroll = control<QScrollArea>(w, "SubjectScroll");
        // The caption keeps the whole question text after the number prefix; nothing is cut off.
        QCOMPARE(platform::caption(subject), "第1题：\r\r" + question);
        QVERIFY(subject->height() >= subject->heightForWidth(subject->width()));
        // A positive scroll bar maximum shows that the question is taller than the visible part of
        // its scroll area.
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0); // it scrolls
        QVERIFY(subject->width() <= scroll->viewport()->width());

        auto* box = control<QLabel>(w, "LblHint");
        auto* area = control<QScrollArea>(w, "AnswerArea");
        // The option scroll area has to lie inside the grey LblHint box.
        QVERIFY(box->geometry().contains(area->geometry()));
        auto checkOptions = [&](const QString& prefix, int count) {
            QRect previous;
            for (int k = 0; k < count; ++k) {
                auto* option = control<QAbstractButton>(w, prefix + QString::number(k));
                QVERIFY(option->isVisibleTo(w));
                QCOMPARE(option->text(), QString(QChar('A' + k)) + ".  " + options[k]);
                // Tall enough for its wrapped caption, inside the scrolled area, below the
                // option before it.
                QVERIFY(option->height() >= option->heightForWidth(option->width()));
                // Needing more than two lines at the actual width shows that the caption really
                // wraps, so the height check above is not passed trivially.
                QVERIFY(option->heightForWidth(option->width()) >
                        2 * option->fontMetrics().height());
                QVERIFY(area->widget()->rect().contains(option->geometry()));
                QVERIFY(option->geometry().right() < area->viewport()->width());
                QVERIFY(!option->geometry().intersects(previous));
                previous = option->geometry();
            }
            // Whatever does not fit the box is reached by scrolling.
            QVERIFY(area->widget()->height() >= previous.bottom());
            QCOMPARE(area->verticalScrollBar()->maximum(),
                     qMax(0, area->widget()->height() - area->viewport()->height()));
        };
        // Question 1 shows the four single-choice radio buttons. After CmdNext, question 2 shows
        // the five multiple-choice check boxes.
        checkOptions("OptA_", 4);
        auto* next = control<QPushButton>(w, "CmdNext");
        next->click();
        checkOptions("ChkA_", 5);

        // No two of the window's own controls overlap.
        const QStringList names{"SubjectScroll", "LblHint",     "LblHint2", "LblKey",
                                "ChkMark",       "CmdPrevious", "CmdNext",  "CmdOver"};
        for (int i = 0; i < names.size(); ++i)
            for (int j = i + 1; j < names.size(); ++j)
                QVERIFY2(!control<QWidget>(w, names[i])
                              ->geometry()
                              .intersects(control<QWidget>(w, names[j])->geometry()),
                         qPrintable(names[i] + " / " + names[j]));
        // Only at scale 1.0 can every control be required to lie inside the window, because the
        // test screen has the design size only then.
        if (scale == 1.0) // the test screen has the design size
            for (const QString& name : names)
                QVERIFY2(w->rect().contains(control<QWidget>(w, name)->geometry()),
                         qPrintable(name));

        // The fill-in box: on the third line of the heading, after the prompt, inside the box.
        next->click();
        auto* edit = control<QLineEdit>(w, "TCtext");
        QVERIFY(edit->isVisibleTo(w));
        // The fill-in question hides the option scroll area entirely.
        QVERIFY(!area->isVisibleTo(w)); // no options, no empty scroll bar
        QCOMPARE(platform::caption(box), QString("\r\r  请输入填空项："));
        const QFontMetrics fm(box->font());
        const QRect text = box->contentsRect().translated(box->pos());
        const int lineHeight = fm.height();
        // The height of three bounding lines minus one line height gives the top of the third
        // line. The two leading line breaks in the caption put the prompt on that third line.
        const int promptTop = text.top() +
                              fm.boundingRect(QRect(0, 0, 10000, 10000), 0, "国\n国\n国").height() -
                              lineHeight;
        const int centre = edit->geometry().center().y();
        QVERIFY2(centre >= promptTop && centre <= promptTop + lineHeight,
                 qPrintable(QString("%1 not in %2..%3")
                                .arg(centre)
                                .arg(promptTop)
                                .arg(promptTop + lineHeight)));
        // The edit box has to start at or after the end of the two-space-indented prompt text.
        QVERIFY(edit->x() >= text.left() + fm.horizontalAdvance("  请输入填空项："));
        QVERIFY(box->geometry().contains(edit->geometry()));
    }

    void emptyPaperDoesNotCrash()
    {
        // LoadConfiguration is called in place of assembleInOrder, and then the single-choice
        // count is zeroed, so the window opens on a paper with no questions.
        TestHarness h(paperBank(1, 0, 0, 0));
        store::LoadConfiguration(h.state);
        h.state.paperConfig.SCNo = 0;
        auto* w = showQuestionWindow(h);
        QVERIFY(w);
        control<QPushButton>(w, "CmdNext")->click();
        control<QPushButton>(w, "CmdPrevious")->click();
        // Each of the two navigation clicks has to raise exactly one message box instead of
        // failing.
        QCOMPARE(h.dialogs.boxes.size(), 2);
        control<QPushButton>(w, "CmdOver")->click();
        // CmdOver still opens the answer sheet window even when the paper is empty.
        QVERIFY(h.windows.isLoaded("Frm_Answer"));
    }

    void display_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("key");
        // Columns: question number, the one visible control group, the expected question caption,
        // the option button texts, the heading in LblHint and the key caption. Choice keys are
        // indented by seven spaces.
        QTest::newRow("single") << 1 << "OptA"
                                << "第1题：\r\r单选内容"
                                << QStringList{"A.  甲", "B.  乙", "C.  丙", "D.  丁"}
                                << "\r  单项选择题选项："
                                << "正确答案：\r\r       B";
        // Question 2 is the subject whose fields nullFields cleared. Its content, key and first
        // option show as empty strings, while the other options keep the builder's default texts.
        QTest::newRow("single with NULL fields")
            << 2 << "OptA"
            << "第2题：\r\r" << QStringList{"A.  ", "B.  选项B2", "C.  选项C2", "D.  选项D2"}
            << "\r  单项选择题选项："
            << "正确答案：\r\r       ";
        // An empty QString for the fifth option still produces a labelled button with no text
        // after the letter.
        QTest::newRow("multiple, empty selectE")
            << 3 << "ChkA"
            << "第3题：\r\r多选内容" << QStringList{"A.  a1", "B.  b1", "C.  c1", "D.  d1", "E.  "}
            << "\r  多项选择题选项："
            << "正确答案：\r\r       ACE";
        QTest::newRow("true/false")
            << 4 << "OptJA"
            << "第4题：\r\r判断内容" << QStringList{"正确", "错误"} << "\r  判断题选项："
            << "正确答案：\r\r       Y";
        // Unlike the choice keys, the fill-in key has no indent, and there are no option buttons
        // to compare.
        QTest::newRow("fill-in, key without indent")
            << 5 << "TCtext"
            << "第5题：\r\r填空内容" << QStringList{} << "\r\r  请输入填空项："
            << "正确答案：\r\r北京";
    }
    void display()
    {
        QFETCH(int, number);
        QFETCH(QString, group);
        QFETCH(QString, subject);
        QFETCH(QStringList, options);
        QFETCH(QString, heading);
        QFETCH(QString, key);
        TestHarness h(textBank());
        // 10002 is the id of the bank's second single-choice question, which row 2 shows.
        nullFields(h, QStringLiteral("10002"));
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        goTo(w, h, number);
        QCOMPARE(visibleGroups(w), QStringList{group});
        QCOMPARE(platform::caption(control<QLabel>(w, "LblSubject")), subject);
        QCOMPARE(platform::caption(control<QLabel>(w, "LblHint")), heading);
        QCOMPARE(platform::caption(control<QLabel>(w, "LblKey")), key);
        QStringList shown;
        // The fill-in row maps to the true/false prefix, but its empty option list means the loop
        // below never looks anything up.
        const QString prefix = group == "OptA" ? "OptA_" : group == "ChkA" ? "ChkA_" : "OptJA_";
        for (int i = 0; i < options.size(); ++i)
            shown << w->findChild<QAbstractButton*>(prefix + QString::number(i))->text();
        QCOMPARE(shown, options);
    }

    void locatesByPosition()
    {
        // Question 1 of the paper is the bank's second single-choice question.
        TestHarness h(textBank());
        assembleInOrder(h);
        // Swapping the first two ids shows that the window finds each question by the id stored at
        // its paper position, not by the order of the bank.
        h.state.QuestionIds[0] = 10002;
        h.state.QuestionIds[1] = 10001;
        auto* w = showQuestionWindow(h);
        QCOMPARE(platform::caption(control<QLabel>(w, "LblSubject")),
                 QStringLiteral("第1题：\r\r题目1-2"));
        control<QPushButton>(w, "CmdNext")->click();
        QCOMPARE(platform::caption(control<QLabel>(w, "LblSubject")),
                 QStringLiteral("第2题：\r\r单选内容"));
    }

    void restore_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("checked");
        // Bit k of a mask stands for option k, so 8 (bit 3) selects the fourth single-choice
        // button.
        QTest::newRow("single 8") << 1 << 8 << QStringList{"OptA_3"};
        QTest::newRow("single 0 clears") << 1 << 0 << QStringList{};
        // 21 = 1 + 4 + 16, which is bits 0, 2 and 4, the A, C and E check boxes.
        QTest::newRow("multiple 21") << 3 << 21 << QStringList{"ChkA_0", "ChkA_2", "ChkA_4"};
        QTest::newRow("multiple 0") << 3 << 0 << QStringList{};
        QTest::newRow("true/false 1") << 4 << 1 << QStringList{"OptJA_0"};
        QTest::newRow("true/false 2") << 4 << 2 << QStringList{"OptJA_1"};
        QTest::newRow("true/false 0 clears") << 4 << 0 << QStringList{};
        // Masks no option button stands for: the nearest power of two, or nothing at all.
        QTest::newRow("single 3 rounds to C") << 1 << 3 << QStringList{"OptA_2"};
        QTest::newRow("single 16 clears") << 1 << 16 << QStringList{};
        QTest::newRow("single 255 clears") << 1 << 255 << QStringList{};
        QTest::newRow("multiple 255")
            << 3 << 255 << QStringList{"ChkA_0", "ChkA_1", "ChkA_2", "ChkA_3", "ChkA_4"};
        QTest::newRow("true/false 3 is 错误") << 4 << 3 << QStringList{"OptJA_1"};
    }
    void restore()
    {
        QFETCH(int, number);
        QFETCH(int, mask);
        QFETCH(QStringList, checked);
        TestHarness h(textBank());
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        // Something on the screen first, so that clearing is seen: the controls of the
        // question's type are set on the question after it (single choice) or on the question
        // itself before moving on. The mask is then set behind the window and the question
        // shown again.
        const QString prefix = number <= 2 ? "OptA_" : number == 3 ? "ChkA_" : "OptJA_";
        // Question 1 is set up from question 2, which uses the same single-choice buttons.
        // CmdPrevious from question 2 saves question 2, so question 1's mask is not overwritten.
        if (number == 1) {
            goTo(w, h, 2);
            control<QRadioButton>(w, "OptA_1")->click();
        } else {
            goTo(w, h, number);
            if (number == 3)
                for (int k = 0; k < 5; ++k)
                    control<QCheckBox>(w, QStringLiteral("ChkA_%1").arg(k))->click();
            else
                control<QRadioButton>(w, "OptJA_0")->click();
            control<QPushButton>(w, "CmdNext")->click();
        }
        // The mask is written only after leaving the question, so that saving on the way out
        // cannot overwrite it before CmdPrevious shows the question again.
        h.state.ChoiceMasks[number - 1] = quint8(mask);
        control<QPushButton>(w, "CmdPrevious")->click();
        QCOMPARE(h.state.CurrentQuestion, number);
        QCOMPARE(checkedNames(w, prefix), checked);
    }

    void store_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("stored");
        // Columns: question number, mask before the clicks, buttons clicked and the mask expected
        // after saving.
        QTest::newRow("single, nothing selected keeps") << 1 << 4 << QStringList{} << 4;
        QTest::newRow("single B") << 1 << 0 << QStringList{"OptA_1"} << 2;
        // Saving builds the mask from the checked boxes: A, C and E give 1 + 4 + 16 = 21.
        QTest::newRow("multiple A C E")
            << 3 << 0 << QStringList{"ChkA_0", "ChkA_2", "ChkA_4"} << 21;
        // Unlike single-choice and true/false, a multiple-choice question with nothing ticked
        // stores 0 rather than keeping the earlier mask.
        QTest::newRow("multiple unticked stores 0") << 3 << 21 << QStringList{} << 0;
        QTest::newRow("true/false, nothing selected keeps") << 4 << 2 << QStringList{} << 2;
        QTest::newRow("true/false 错误") << 4 << 0 << QStringList{"OptJA_1"} << 2;
        QTest::newRow("true/false 正确") << 4 << 2 << QStringList{"OptJA_0"} << 1;
    }
    void store()
    {
        QFETCH(int, number);
        QFETCH(int, before);
        QFETCH(QStringList, clicks);
        QFETCH(int, stored);
        TestHarness h(textBank());
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        // The earlier mask is planted after the question is shown, so only the save triggered by
        // CmdOver can change it.
        goTo(w, h, number); // shows the question with nothing selected
        h.state.ChoiceMasks[number - 1] = quint8(before);
        for (const QString& name : clicks)
            w->findChild<QAbstractButton*>(name)->click();
        // Leaving through the answer-sheet button also saves the current question.
        control<QPushButton>(w, "CmdOver")->click();
        QCOMPARE(int(h.state.ChoiceMasks[number - 1]), stored);
    }

    void fillInKeepsSpaces()
    {
        TestHarness h(textBank());
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        goTo(w, h, 5);
        // On arriving at a fill-in question, focus is on CmdNext, not on the edit box.
        QCOMPARE(w->focusWidget(), control<QPushButton>(w, "CmdNext"));
        control<QLineEdit>(w, "TCtext")->setText(QStringLiteral("  北 京 "));
        control<QPushButton>(w, "CmdPrevious")->click();
        // Leading, inner and trailing spaces are all stored unchanged, and then shown again when
        // the question is revisited.
        QCOMPARE(h.state.FillAnswers[4], QStringLiteral("  北 京 "));
        control<QPushButton>(w, "CmdNext")->click();
        QCOMPARE(control<QLineEdit>(w, "TCtext")->text(), QStringLiteral("  北 京 "));
    }

    void navigation_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        // Counts are single, multiple, true/false and fill-in, so this paper numbers its questions
        // 1-2 single, 3 multiple, 4 true/false and 5 fill-in.
        const QList<int> all{2, 1, 1, 1};
        // Each row gives the start question, the direction, the question then current, its visible
        // group, the widget that should have focus and the message expected, with an empty message
        // for a normal move.
        QTest::newRow("previous at 1") << all << 1 << false << 1 << "OptA"
                                       << "CmdNext"
                                       << "已经是第一题！";
        QTest::newRow("next at last") << all << 5 << true << 5 << "TCtext"
                                      << "CmdPrevious"
                                      << "已经是最后一题！";
        QTest::newRow("single to multiple") << all << 2 << true << 3 << "ChkA"
                                            << "CmdNext"
                                            << "";
        QTest::newRow("previous from first multiple")
            << QList<int>{2, 2, 1, 1} << 3 << false << 2 << "OptA"
            << "CmdPrevious"
            << "";
        QTest::newRow("multiple to multiple") << QList<int>{2, 2, 1, 1} << 3 << true << 4 << "ChkA"
                                              << "CmdNext"
                                              << "";
        QTest::newRow("fill-in back to true/false") << all << 5 << false << 4 << "OptJA"
                                                    << "CmdPrevious"
                                                    << "";
        QTest::newRow("no multiple: single to true/false")
            << QList<int>{2, 0, 2, 0} << 2 << true << 3 << "OptJA"
            << "CmdNext"
            << "";
        QTest::newRow("no multiple: true/false back to single")
            << QList<int>{2, 0, 2, 0} << 3 << false << 2 << "OptA"
            << "CmdPrevious"
            << "";
        QTest::newRow("single and fill-in: to fill-in")
            << QList<int>{2, 0, 0, 2} << 2 << true << 3 << "TCtext"
            << "CmdNext"
            << "";
        QTest::newRow("single and fill-in: back to single")
            << QList<int>{2, 0, 0, 2} << 3 << false << 2 << "OptA"
            << "CmdPrevious"
            << "";
        QTest::newRow("fill-in to fill-in") << QList<int>{2, 0, 0, 2} << 3 << true << 4 << "TCtext"
                                            << "CmdNext"
                                            << "";
        QTest::newRow("multiple to fill-in") << QList<int>{1, 1, 0, 1} << 2 << true << 3 << "TCtext"
                                             << "CmdNext"
                                             << "";
        QTest::newRow("fill-in back to multiple")
            << QList<int>{1, 1, 0, 1} << 3 << false << 2 << "ChkA"
            << "CmdPrevious"
            << "";
    }
    void navigation()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, start);
        QFETCH(bool, next);
        QFETCH(int, shown);
        QFETCH(QString, group);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        TestHarness h(paperBank(counts[0], counts[1], counts[2], counts[3]));
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        goTo(w, h, start);
        // Any boxes raised while goTo moved to the start are dropped, so the checks count only the
        // box from this click.
        h.dialogs.clear();
        QPushButton* pressed =
            next ? control<QPushButton>(w, "CmdNext") : control<QPushButton>(w, "CmdPrevious");
        QPushButton* other =
            next ? control<QPushButton>(w, "CmdPrevious") : control<QPushButton>(w, "CmdNext");
        pressed->click();

        QCOMPARE(h.state.CurrentQuestion, shown);
        QCOMPARE(visibleGroups(w), QStringList{group});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        // Whichever way the move goes, the opposite button ends up enabled and CmdPrevious stays
        // visible.
        QVERIFY(other->isEnabled());
        QVERIFY(control<QPushButton>(w, "CmdPrevious")->isVisible());
        // A normal move raises no box, keeps the pressed button enabled and numbers the caption
        // with the new question.
        if (message.isEmpty()) {
            QVERIFY(h.dialogs.boxes.isEmpty());
            QVERIFY(pressed->isEnabled());
            QVERIFY(platform::caption(control<QLabel>(w, "LblSubject"))
                        .startsWith(QStringLiteral("第%1题：").arg(shown)));
        } else {
            QCOMPARE(h.dialogs.boxes.size(), 1);
            QCOMPARE(h.dialogs.last().text, message);
            QCOMPARE(h.dialogs.last().title, QStringLiteral("Orlivane模拟考试"));
            QCOMPARE(h.dialogs.last().buttons, platform::Buttons::Ok);
            QCOMPARE(h.dialogs.last().icon, platform::Icon::None);
            // At a boundary, the pressed button is disabled after its single box, which has the
            // window title, only an OK button and no icon.
            QVERIFY(!pressed->isEnabled());
        }
    }

    void boundariesSaveNothing()
    {
        // Two single-choice questions and one fill-in question, so question 3 is the last.
        TestHarness h(paperBank(2, 0, 0, 1));
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        control<QRadioButton>(w, "OptA_2")->click();
        control<QCheckBox>(w, "ChkMark")->click();
        // CmdPrevious at question 1 is refused, and neither the selected option nor the mark is
        // written to the state.
        control<QPushButton>(w, "CmdPrevious")->click();
        QCOMPARE(int(h.state.ChoiceMasks[0]), 0);
        QCOMPARE(h.state.MarkFlags[0], store::kUnmarked);

        goTo(w, h, 3);
        control<QLineEdit>(w, "TCtext")->setText(QStringLiteral("答"));
        // CmdNext at the last question is refused in the same way, leaving the fill-in answer
        // unsaved.
        control<QPushButton>(w, "CmdNext")->click();
        QVERIFY(!control<QPushButton>(w, "CmdNext")->isEnabled());
        QCOMPARE(h.state.FillAnswers[2], QString());
        // Leaving by the other button saves the answer and enables CmdNext again.
        control<QPushButton>(w, "CmdPrevious")->click();
        QCOMPARE(h.state.FillAnswers[2], QStringLiteral("答"));
        QVERIFY(control<QPushButton>(w, "CmdNext")->isEnabled());
    }

    void marksSurviveMoves_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("next") << "CmdNext";
        QTest::newRow("previous") << "CmdPrevious";
        QTest::newRow("answer sheet") << "CmdOver";
    }
    void marksSurviveMoves()
    {
        QFETCH(QString, button);
        // Three questions, so question 2 can be left in either direction.
        TestHarness h(paperBank(3, 0, 0, 0));
        assembleInOrder(h);
        auto* w = showQuestionWindow(h);
        goTo(w, h, 2);
        control<QCheckBox>(w, "ChkMark")->click();
        w->findChild<QPushButton*>(button)->click();
        QCOMPARE(h.state.MarkFlags[1], store::kMarked);
        // After CmdNext or CmdPrevious the box reflects the unmarked neighbour, while CmdOver
        // leaves the window on question 2.
        QVERIFY(!control<QCheckBox>(w, "ChkMark")->isChecked() || button == "CmdOver");
        // Come back to question 2.
        if (button == "CmdNext")
            control<QPushButton>(w, "CmdPrevious")->click();
        else if (button == "CmdPrevious")
            control<QPushButton>(w, "CmdNext")->click();
        else
            QMetaObject::invokeMethod(h.windows.find("Frm_Answer"), "jumpToRow", Q_ARG(int, 1));
        // Answer-sheet row 1 leads back to question 2, and each return path must show the saved
        // mark again.
        QCOMPARE(h.state.CurrentQuestion, 2);
        QVERIFY(control<QCheckBox>(w, "ChkMark")->isChecked());
    }

    void countdown_data()
    {
        QTest::addColumn<bool>("elapsedDisplay");
        QTest::addColumn<QString>("title");
        QTest::newRow("time used")
            << true << "   2024001 张三      总共时间为：90分钟 现在已用时：00:10:00";
        QTest::newRow("time left")
            << false << "2024001 张三    总共时间为：90分钟 现在还剩时：01:20:00";
    }
    void countdown()
    {
        QFETCH(bool, elapsedDisplay);
        QFETCH(QString, title);
        BankBuilder bank = paperBank(2, 0, 0, 0);
        // ZFjs selects between the elapsed-time title and the remaining-time title checked by the
        // two rows.
        bank.paper.ZFjs = elapsedDisplay;
        TestHarness h(bank);
        assembleInOrder(h);
        h.state.candidate = {QStringLiteral("2024001"), QStringLiteral("张三")};
        // Ten minutes after the start, so the rows expect ten minutes used or 90 - 10 = 80 minutes
        // left.
        h.state.ClockNow = h.state.StartTime.addSecs(600);
        auto* w = showQuestionWindow(h);
        // Stopping the real timer means only the manual tick below can change the title, which
        // keeps the comparison deterministic.
        control<QTimer>(w, "Tmr2")->stop();
        // The harness clock is moved one second past ClockNow before the tick.
        h.clock.set(h.state.ClockNow.addSecs(1));
        invokeSlot(w, "onTmr2Tick");
        QCOMPARE(w->windowTitle(), title);
        // A tick copies the harness clock into ClockNow.
        QCOMPARE(h.state.ClockNow, h.clock.now());
        QVERIFY(platform::hasStrippedButtons(w));
    }
};

QTEST_MAIN(TestQuestionWindow)
#include "tst_question_window.moc"
