// An administrator's run through the real windows, by keyboard where the windows allow it: the
// program started for administration, a login, an edited question and a deleted one, back to the
// start window; then a candidate's paper shows the changed bank.
#include "AdminFixture.h"
#include "platform/ScreenText.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::Answer;

namespace {

// Types text key by key; characters without a key of their own (Chinese) arrive as key events
// carrying their text, as an input method delivers them.
void typeInto(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
}

} // namespace

class TestE2EAdmin : public QObject
{
    Q_OBJECT

private slots:
    void editedBankReachesCandidate()
    {
        TestHarness h(adminBank(false));
        Admin a(h);
        a.start();

        // Login by keyboard: the second account from the list, its password, Enter, Enter.
        a.names()->setFocus();
        QTest::keyClick(a.names(), Qt::Key_Down);
        QTest::keyClick(a.names(), Qt::Key_Down);
        QCOMPARE(a.names()->currentText(), QString("admin"));
        QTest::keyClick(a.names(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), a.password());
        typeInto(a.password(), "secret");
        QTest::keyClick(a.password(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(h.windows.isLoaded("Frm_Edit"));
        a.activate("Frm_Edit");

        // Into the modify state with the space bar on the button.
        auto* modify = h.control<QPushButton>("Frm_Edit", "CmdModify");
        modify->setFocus();
        QTest::keyClick(modify, Qt::Key_Space);
        QCOMPARE(h.control<QLabel>("Frm_Edit", "LblState")->text(), QString("题库修改中……"));

        // Question 1: new text and new key, typed over the old ones.
        QTableView* grid = a.grid();
        grid->setFocus();
        QCOMPARE(a.currentRow(), 1);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(a.cellEditor(), Qt::Key_A, Qt::ControlModifier);
        typeInto(a.cellEditor(), "改过的题目");
        QCOMPARE(h.control<QLineEdit>("Frm_Edit", "Txt2_0")->text(), QString("改过的题目"));
        QTest::keyClick(a.cellEditor(), Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(a.cellEditor(), Qt::Key_A, Qt::ControlModifier);
        typeInto(a.cellEditor(), "C");
        QTest::keyClick(a.cellEditor(), Qt::Key_Return);

        // Question 2 deleted: question 3 becomes question 2.
        a.dragRows(2, 2);
        h.dialogs.queueAnswer(Answer::Yes);
        // "删除记录(&D)" by its access key.
        QTest::keyClick(h.windows.find("Frm_Edit")->windowHandle(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(h.state.SCCount, 11); // the button clicks after its pressed look

        // The file holds the changes with the numbering intact.
        QCOMPARE(a.stored("10001", "Content"), QVariant("改过的题目"));
        QCOMPARE(a.stored("10001", "SubjectKey"), QVariant("C"));
        QCOMPARE(a.stored("10002", "Content"), QVariant("题目1-3"));
        QCOMPARE(a.stored("10011", "Content"), QVariant("题目1-12"));
        QCOMPARE(a.stored("10012", "Content"), QVariant());
        QCOMPARE(a.stored("20001", "Content"), QVariant("题目2-1"));

        // Back to the start window: practice mode goes on to the paper selection.
        a.trigger("MnuBack");
        QVERIFY(h.windows.find("Frm_Index")->isVisible());
        auto* papers = h.control<QComboBox>("Frm_Index", "CboChoose");
        papers->setCurrentIndex(papers->findText("第01套练习卷"));
        h.dialogs.queueAnswer(Answer::Yes);
        QTest::keyClick(h.control<QPushButton>("Frm_Index", "CmdEnter"), Qt::Key_Return);
        QVERIFY(h.windows.find("Frm_Exam")->isVisible());
        QTest::keyClick(h.control<QPushButton>("Frm_Exam", "CmdBasic"), Qt::Key_Return);
        QVERIFY(h.windows.find("Frm_Basic")->isVisible());

        QCOMPARE(h.state.QuestionIds[0], 10001);
        QCOMPARE(h.state.QuestionIds[1], 10002);
        QCOMPARE(platform::caption(h.control<QLabel>("Frm_Basic", "LblSubject")),
                 QString("第1题：\r\r改过的题目"));
        QCOMPARE(h.state.AnswerKeys[0], QString("C"));
        QTest::keyClick(h.control<QPushButton>("Frm_Basic", "CmdNext"), Qt::Key_Space);
        QCOMPARE(platform::caption(h.control<QLabel>("Frm_Basic", "LblSubject")),
                 QString("第2题：\r\r题目1-3"));
        QCOMPARE(h.control<QRadioButton>("Frm_Basic", "OptA_0")->text(), QString("A.  选项A3"));
    }
};

QTEST_MAIN(TestE2EAdmin)
#include "tst_e2e_admin.moc"
