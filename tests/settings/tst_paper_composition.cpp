// The paper composition window, opened by name as the question editor opens it, over a real
// bank: what it shows, what it refuses, what it stores and where it goes afterwards.
#include "TestHarness.h"
#include "platform/ScreenText.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"
#include "store/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Counts stored in the configuration record of the bank file, read by a connection of its own.
struct StoredPaper
{
    qlonglong SCNo, SMNo, SJNo, KeyDisp;
};

StoredPaper storedPaper(const TestHarness& h)
{
    store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
    store::Statement st(c, QStringLiteral("SELECT SCNo, SMNo, SJNo, KeyDisp FROM paper"));
    if (!st.step())
        return {-1, -1, -1, -1};
    return {st.column(0).toLongLong(), st.column(1).toLongLong(), st.column(2).toLongLong(),
            st.column(3).toLongLong()};
}

// A bank whose types hold enough questions for any paper of up to 100 questions, unless told
// otherwise.
BankBuilder compositionBank(int single = 100, int multiple = 100, int trueFalse = 100)
{
    BankBuilder b;
    b.paper.SCNo = 10;
    b.paper.SMNo = 5;
    b.paper.SJNo = 5;
    b.paper.STNo = 1;
    b.keyDisp = true;
    b.questions(1, single).questions(2, multiple).questions(3, trueFalse).questions(4, 1);
    return b;
}

// The program as it stands when the editor has returned to the start window and opened the
// composition window.
Form* openComposition(TestHarness& h)
{
    h.windows.show("Frm_Start");
    Form* w = h.windows.show("Frm_Paper");
    h.dialogs.clear();
    return w;
}

void enterCounts(TestHarness& h, const QString& s, const QString& m, const QString& j)
{
    h.control<QLineEdit>("Frm_Paper", "TxtSNo")->setText(s);
    h.control<QLineEdit>("Frm_Paper", "TxtMNo")->setText(m);
    h.control<QLineEdit>("Frm_Paper", "TxtJNo")->setText(j);
}

void confirm(TestHarness& h)
{
    h.control<QPushButton>("Frm_Paper", "CmdSNo")->click();
}

int px(int twips, const QWidget* w)
{
    return platform::twipsToPixels(twips, w);
}

} // namespace

class TestPaperComposition : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheStoredComposition()
    {
        TestHarness h(compositionBank());
        Form* w = openComposition(h);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Orlivane考试套卷设置"));
        QVERIFY(platform::hasStrippedButtons(w));
        QVERIFY(w->windowIcon().pixmap(16).toImage().pixelColor(8, 8).alpha() == 0);
        const QRect screen = w->screen()->geometry();
        QCOMPARE(w->pos(), QPoint(screen.width() / 4, screen.height() / 4));
        QCOMPARE(w->height(), px(5424, w));
        QCOMPARE(h.control<QLabel>("Frm_Paper", "LblHint")->text(),
                 QString("注意事项：套卷总试题数在20~100范围之内"));
        QVERIFY(h.control<QLabel>("Frm_Paper", "LblHint")->font().bold());
        QCOMPARE(h.control<QLabel>("Frm_Paper", "LblSNo_0")->text(), QString("单选题数目："));
        QCOMPARE(h.control<QLabel>("Frm_Paper", "LblSNo_1")->text(), QString("多选题数目："));
        QCOMPARE(h.control<QLabel>("Frm_Paper", "LblSNo_2")->text(), QString("判断题数目："));
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtSNo")->text(), QString("10"));
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtMNo")->text(), QString("5"));
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtJNo")->text(), QString("5"));
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtJNo")->accessibleName(),
                 QString("判断题数目："));
        auto* answers = h.control<QCheckBox>("Frm_Paper", "ChkAnswer");
        QCOMPARE(answers->text(), QString("考试中是否显示答案"));
        QVERIFY(answers->isChecked());
        QVERIFY(!h.control<QListWidget>("Frm_Paper", "LstMark")->isVisible());
        QCOMPARE(h.control<QPushButton>("Frm_Paper", "CmdMarkDisp")->text(),
                 QString("显示最近考试成绩 >>"));
        QCOMPARE(h.control<QPushButton>("Frm_Paper", "CmdSNo")->y(), px(4800, w));
        QCOMPARE(h.control<QPushButton>("Frm_Paper", "CmdBack")->y(), px(4800, w));
    }

    void checksTheCounts_data()
    {
        QTest::addColumn<QString>("single");
        QTest::addColumn<QString>("multiple");
        QTest::addColumn<QString>("trueFalse");
        QTest::addColumn<QString>("refusal"); // empty: stored

        const QString range = "所确认输入的题目总数要在20~100的范围之内！";
        const QString illegal = "确认合法输入";
        QTest::newRow("sum 19") << "9"
                                << "5"
                                << "5" << range;
        QTest::newRow("sum 20") << "10"
                                << "5"
                                << "5" << QString();
        QTest::newRow("sum 100") << "60"
                                 << "20"
                                 << "20" << QString();
        QTest::newRow("sum 101") << "61"
                                 << "20"
                                 << "20" << range;
        QTest::newRow("zero of one type") << "20"
                                          << "0"
                                          << "0" << QString();
        QTest::newRow("spaces around") << " 30 "
                                       << "+5"
                                       << "5" << QString();
        QTest::newRow("empty box") << "10"
                                   << ""
                                   << "10" << illegal;
        QTest::newRow("below zero") << "30"
                                    << "-5"
                                    << "5" << illegal;
        QTest::newRow("fractional") << "10.5"
                                    << "5"
                                    << "5" << illegal;
        QTest::newRow("letters") << "1O"
                                 << "5"
                                 << "5" << illegal;
        QTest::newRow("full-width digits") << "２０"
                                           << "0"
                                           << "0" << illegal;
        QTest::newRow("beyond 16 bits") << "32768"
                                        << "0"
                                        << "0" << illegal;
        QTest::newRow("sum beyond 16 bits") << "32767"
                                            << "32767"
                                            << "0" << illegal;
    }
    void checksTheCounts()
    {
        QFETCH(QString, single);
        QFETCH(QString, multiple);
        QFETCH(QString, trueFalse);
        QFETCH(QString, refusal);
        TestHarness h(compositionBank());
        Form* w = openComposition(h);
        enterCounts(h, single, multiple, trueFalse);
        h.control<QCheckBox>("Frm_Paper", "ChkAnswer")->setChecked(false);
        confirm(h);

        if (refusal.isEmpty()) {
            QCOMPARE(h.dialogs.boxes.size(), 0);
            QVERIFY(!h.windows.isLoaded("Frm_Paper"));
            QVERIFY(h.windows.find("Frm_Start")->isVisible());
            const StoredPaper p = storedPaper(h);
            QCOMPARE(p.SCNo, single.trimmed().toLongLong());
            QCOMPARE(p.SMNo, multiple.toLongLong());
            QCOMPARE(p.SJNo, trueFalse.toLongLong());
            QCOMPARE(p.KeyDisp, 0);
            return;
        }
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, refusal);
        QCOMPARE(h.dialogs.last().title, QString("注意事项"));
        QCOMPARE(h.dialogs.last().icon, Icon::Error);
        QVERIFY(h.windows.find("Frm_Paper") == w && w->isVisible());
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtMNo")->text(), multiple);
        const StoredPaper p = storedPaper(h);
        QCOMPARE(p.SCNo, 10);
        QCOMPARE(p.SMNo, 5);
        QCOMPARE(p.SJNo, 5);
        QCOMPARE(p.KeyDisp, 1);
    }

    void rangeRefusalSelectsTheFirstCount()
    {
        TestHarness h(compositionBank());
        Form* w = openComposition(h);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        enterCounts(h, "9", "5", "5");
        confirm(h);
        auto* first = h.control<QLineEdit>("Frm_Paper", "TxtSNo");
        QVERIFY(first->hasFocus());
        QCOMPARE(first->selectedText(), QString("9"));
    }

    void fillInQuestionsCountTowardsTheSlots()
    {
        BankBuilder bank = compositionBank();
        bank.paper.STNo = 3;
        TestHarness h(bank);
        openComposition(h);
        enterCounts(h, "60", "20", "19"); // 99 + 3 fill-in = 102 questions
        confirm(h);
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text,
                 QString("每卷的试题数 SCNo + SMNo + SJNo + STNo 共 102 题，超过了 101 题。"));
        QCOMPARE(storedPaper(h).SCNo, 10);

        h.dialogs.clear();
        enterCounts(h, "60", "20", "18"); // exactly 101
        confirm(h);
        QCOMPARE(h.dialogs.boxes.size(), 0);
        QCOMPARE(storedPaper(h).SJNo, 18);
    }

    void aCompositionTheBankCannotSupplyIsStoredOnlyOnYes_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes stores") << Answer::Yes;
        QTest::newRow("no keeps") << Answer::No;
    }
    void aCompositionTheBankCannotSupplyIsStoredOnlyOnYes()
    {
        QFETCH(Answer, answer);
        TestHarness h(compositionBank(12, 3, 40));
        Form* w = openComposition(h);
        enterCounts(h, "15", "5", "10");
        h.dialogs.queueAnswer(answer);
        confirm(h);
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("每套试卷需要单选题 15 道，题库中只有 12 道。\r"
                                                "每套试卷需要多选题 5 道，题库中只有 3 道。\r"
                                                "按这样的设置将无法组卷，仍然保存吗？"));
        QCOMPARE(h.dialogs.last().title, QString("注意事项"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QCOMPARE(h.dialogs.last().buttons, Buttons::YesNo);
        if (answer == Answer::Yes) {
            QCOMPARE(storedPaper(h).SCNo, 15);
            QVERIFY(!h.windows.isLoaded("Frm_Paper"));
        } else {
            QCOMPARE(storedPaper(h).SCNo, 10);
            QVERIFY(h.windows.find("Frm_Paper") == w && w->isVisible());
        }
    }

    void unchangedValuesAreStoredAgain()
    {
        TestHarness h(compositionBank());
        openComposition(h);
        confirm(h);
        QCOMPARE(h.dialogs.boxes.size(), 0);
        const StoredPaper p = storedPaper(h);
        QCOMPARE(p.SCNo, 10);
        QCOMPARE(p.KeyDisp, 1);
        QVERIFY(!h.windows.isLoaded("Frm_Paper"));
        QVERIFY(h.windows.find("Frm_Start")->isVisible());
    }

    void backStoresNothingAndLoadsAfreshNextTime()
    {
        TestHarness h(compositionBank());
        openComposition(h);
        enterCounts(h, "30", "10", "10");
        h.control<QPushButton>("Frm_Paper", "CmdMarkDisp")->click();
        h.control<QPushButton>("Frm_Paper", "CmdBack")->click();
        QVERIFY(!h.windows.isLoaded("Frm_Paper"));
        QVERIFY(h.windows.find("Frm_Start")->isVisible());
        QCOMPARE(storedPaper(h).SCNo, 10);

        Form* again = h.windows.show("Frm_Paper");
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtSNo")->text(), QString("10"));
        QVERIFY(!h.control<QListWidget>("Frm_Paper", "LstMark")->isVisible());
        QCOMPARE(h.control<QPushButton>("Frm_Paper", "CmdSNo")->y(), px(4800, again));
    }

    void theListTogglesWithTheSameFiveEntries()
    {
        TestHarness h(compositionBank());
        Form* w = openComposition(h);
        auto* toggle = h.control<QPushButton>("Frm_Paper", "CmdMarkDisp");
        auto* list = h.control<QListWidget>("Frm_Paper", "LstMark");
        auto* ok = h.control<QPushButton>("Frm_Paper", "CmdSNo");
        auto* back = h.control<QPushButton>("Frm_Paper", "CmdBack");
        const auto entries = [list] {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
            return texts;
        };

        for (int round = 0; round < 2; ++round) {
            toggle->click();
            QVERIFY(list->isVisible());
            QCOMPARE(entries(), QStringList({"1", "2", "3", "4", "5"}));
            QCOMPARE(toggle->text(), QString("显示最近考试成绩 <<"));
            QCOMPARE(ok->y(), px(5760, w));
            QCOMPARE(back->y(), px(5760, w));
            QCOMPARE(w->height(), px(7185, w));
            QVERIFY(ok->geometry().top() > list->geometry().bottom());

            toggle->click();
            QVERIFY(!list->isVisible());
            QCOMPARE(toggle->text(), QString("显示最近考试成绩 >>"));
            QCOMPARE(ok->y(), px(4300, w));
            QCOMPARE(back->y(), px(4300, w));
            QCOMPARE(w->height(), px(5835, w));
        }
    }

    void enterMovesThroughTheBoxesToConfirm()
    {
        TestHarness h(compositionBank());
        Form* w = openComposition(h);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* s = h.control<QLineEdit>("Frm_Paper", "TxtSNo");
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, "12");
        QTest::keyClick(s, Qt::Key_Return);
        QVERIFY(h.control<QLineEdit>("Frm_Paper", "TxtMNo")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(h.control<QLineEdit>("Frm_Paper", "TxtJNo")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(h.control<QPushButton>("Frm_Paper", "CmdSNo")->hasFocus());
        QCOMPARE(storedPaper(h).SCNo, 10); // focus only, nothing stored yet
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(storedPaper(h).SCNo, 12);
        QVERIFY(!h.windows.isLoaded("Frm_Paper"));
    }

    // The candidate who logs in after the change sits a paper of the new composition and is
    // told its counts.
    void theNextPaperHasTheNewComposition()
    {
        TestHarness h(compositionBank());
        openComposition(h);
        enterCounts(h, "12", "6", "3");
        confirm(h);

        h.control<QLineEdit>("Frm_Start", "Text1")->setText("2024001");
        h.control<QLineEdit>("Frm_Start", "Text2")->setText("张三");
        h.control<QPushButton>("Frm_Start", "CmdStart")->click();
        auto* papers = h.control<QComboBox>("Frm_Index", "CboChoose");
        QVERIFY(papers);
        QVERIFY(platform::caption(h.control<QLabel>("Frm_Index", "LblTip"))
                    .contains(" 每套含：单选题12道，每道2分；多选题 6道，每道3分；"));
        papers->setCurrentIndex(papers->count() - 1); // the random paper
        h.control<QPushButton>("Frm_Index", "CmdEnter")->click();
        h.control<QLineEdit>("Frm_mima", "Text1")->setText("kaishi");
        h.control<QPushButton>("Frm_mima", "Command1")->click();
        QVERIFY(h.windows.isLoaded("Frm_Exam"));

        const auto& ids = h.state.QuestionIds;
        const auto typeOf = [&ids](int i) { return ids[i] / 10000; };
        for (int i = 0; i < 12; ++i)
            QCOMPARE(typeOf(i), 1);
        for (int i = 12; i < 18; ++i)
            QCOMPARE(typeOf(i), 2);
        for (int i = 18; i < 21; ++i)
            QCOMPARE(typeOf(i), 3);
        QCOMPARE(typeOf(21), 4);
        QCOMPARE(ids[22], 0);
    }
};

QTEST_MAIN(TestPaperComposition)
#include "tst_paper_composition.moc"
