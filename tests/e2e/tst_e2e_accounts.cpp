// An administration run through the real windows, by keyboard where a person would use it: an
// administrator adds an operator account, the operator logs in with it, edits, changes its own
// password and sets the paper composition, and the next candidate's paper has the new counts.
#include "AdminFixture.h"
#include "platform/ScreenText.h"
#include "store/PasswordHash.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using platform::Answer;

namespace {

// The text of a box, replaced by typing: select everything, then the keys. Characters without a
// key of their own (Chinese) arrive as key events carrying their text, as an input method sends.
void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(box, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
}

QStringList storedPasswords(TestHarness& h)
{
    store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
    store::Statement st(c, "SELECT userpassword FROM UserEdit ORDER BY userid");
    QStringList passwords;
    while (st.step())
        passwords << st.column(0).toString();
    return passwords;
}

} // namespace

class TestAdministrationRun : public QObject
{
    Q_OBJECT

private slots:
    void anOperatorIsAddedLogsInAndSetsThePaper()
    {
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        a.loginAs("admin", "secret");

        // The administrator adds the operator "teacher".
        a.trigger("MnuAddUser");
        a.activate("Frm_Setting");
        auto* name = h.control<QLineEdit>("Frm_Setting", "TxtName");
        retype(name, "teacher");
        auto* level = h.control<QRadioButton>("Frm_Setting", "OptAdd_1");
        level->setFocus();
        QTest::keyClick(level, Qt::Key_Space);
        QVERIFY(level->isChecked());
        name->setFocus();
        h.dialogs.clear();
        h.dialogs.queueAnswer(Answer::Ok);
        h.dialogs.queueInput(QString("T-pw 1"));
        h.dialogs.queueInput(QString("T-pw 1"));
        QTest::keyClick(name, Qt::Key_Return); // on to "确认"
        QVERIFY(h.control<QPushButton>("Frm_Setting", "CmdAddUser")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.dialogs.last().text,
                 QString("已经增加用户teacher，并且设置teacher的权限为操作员。且密码为******"));
        a.click("Frm_Setting", "CmdUserCancel_0");
        QVERIFY(h.windows.find("Frm_Edit")->isEnabled());

        // The operator logs in: may edit, may not manage accounts.
        a.trigger("MnuLogin");
        a.activate("Frm_Access");
        a.loginAs("teacher", "T-pw 1");
        QCOMPARE(h.state.CurrentFaculty, QString("操作员"));
        QVERIFY(h.control<QPushButton>("Frm_Edit", "CmdAdd")->isEnabled());
        QVERIFY(h.control<QPushButton>("Frm_Edit", "CmdModify")->isEnabled());
        for (const char* menu : {"MnuAddUser", "MnuDelUser", "MnuUserF"})
            QVERIFY2(!a.menu(menu)->isEnabled(), qPrintable(menu));
        QVERIFY(a.menu("MnuPWDModify")->isEnabled());
        QVERIFY(a.menu("MnuPaper")->isEnabled());

        // It changes its own password by keyboard.
        a.trigger("MnuPWDModify");
        a.activate("Frm_Setting");
        h.dialogs.clear();
        auto* old = h.control<QLineEdit>("Frm_Setting", "TxtPwd1");
        retype(old, "T-pw 1");
        QTest::keyClick(old, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "Neu 2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "Neu 2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(h.control<QPushButton>("Frm_Setting", "CmdPwd")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.dialogs.last().text, QString("密码修改成功"));
        QVERIFY(!h.windows.find("Frm_Setting")->isVisible());
        a.activate("Frm_Edit");

        // The old password no longer opens the account; the new one does.
        a.trigger("MnuLogin");
        a.activate("Frm_Access");
        h.dialogs.clear();
        a.login(a.names()->findText("teacher"), "T-pw 1");
        QCOMPARE(h.dialogs.last().text, QString("密码输入错误，请重新输入！"));
        a.loginAs("teacher", "Neu 2");

        // No account password is kept in plain text.
        const QStringList passwords = storedPasswords(h);
        QCOMPARE(passwords.size(), 5);
        for (const QString& p : passwords)
            QVERIFY2(p.startsWith("$argon2id$"), qPrintable(p));

        // The paper composition: 10 single, 5 multiple, 5 true/false questions.
        a.trigger("MnuPaper");
        QVERIFY(!h.windows.isLoaded("Frm_Edit"));
        QVERIFY(h.windows.find("Frm_Start")->isVisible());
        Form* composition = h.windows.find("Frm_Paper");
        QVERIFY(composition && composition->isVisible());
        QApplication::setActiveWindow(composition);
        retype(h.control<QLineEdit>("Frm_Paper", "TxtSNo"), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        retype(h.control<QLineEdit>("Frm_Paper", "TxtMNo"), "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        retype(h.control<QLineEdit>("Frm_Paper", "TxtJNo"), "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        h.dialogs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.dialogs.last().text, QString("所确认输入的题目总数要在20~100的范围之内！"));
        QCOMPARE(h.control<QLineEdit>("Frm_Paper", "TxtSNo")->selectedText(), QString("9"));
        QTest::keyClicks(QApplication::focusWidget(), "10");
        h.control<QPushButton>("Frm_Paper", "CmdSNo")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!h.windows.isLoaded("Frm_Paper"));

        // The next candidate sits a paper of that composition.
        QApplication::setActiveWindow(h.windows.find("Frm_Start"));
        retype(h.control<QLineEdit>("Frm_Start", "Text1"), "2024007");
        retype(h.control<QLineEdit>("Frm_Start", "Text2"), "王五");
        h.dialogs.queueAnswer(platform::Answer::Yes); // the number and name are right
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* papers = h.control<QComboBox>("Frm_Index", "CboChoose");
        QVERIFY(papers);
        QVERIFY(platform::caption(h.control<QLabel>("Frm_Index", "LblTip"))
                    .contains(" 每套含：单选题10道，每道2分；多选题 5道，每道3分；"));
        papers->setCurrentIndex(papers->count() - 1); // the random paper
        h.dialogs.queueAnswer(platform::Answer::Yes); // it is the paper meant
        a.click("Frm_Index", "CmdEnter");
        auto* startPassword = h.control<QLineEdit>("Frm_mima", "Text1");
        QVERIFY(startPassword);
        retype(startPassword, "kaishi");
        QTest::keyClick(startPassword, Qt::Key_Return);
        QVERIFY(h.windows.isLoaded("Frm_Exam"));
        QList<int> perType(5, 0);
        for (int i = 0; i < 101; ++i)
            ++perType[h.state.QuestionIds[i] / 10000];
        QCOMPARE(perType, QList<int>({101 - 21, 10, 5, 5, 1}));
    }
};

QTEST_MAIN(TestAdministrationRun)
#include "tst_e2e_accounts.moc"
