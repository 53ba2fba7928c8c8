// The administrator login window, shown as the program shows it when started for administration.
#include "AdminFixture.h"
#include "platform/WindowStyle.h"

#include <QPushButton>

using platform::Answer;
using platform::Icon;

// Every slot builds its own TestHarness on a fresh bank from adminBank(), so no login, window or
// account choice carries over from one slot to the next; Admin drives the login window through its
// controls.
class TestAdminLogin : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryAccountOnceWithNoneChosen()
    {
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        QWidget* w = h.windows.find("Frm_Access");
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("题库登录"));
        QVERIFY(platform::hasStrippedButtons(w));
        // The bank holds four accounts, Guest first and viewer last; the later tests use index 1
        // for admin (password "secret") and index 2 for oper (password "op 1").
        QCOMPARE(a.names()->count(), 4);
        QCOMPARE(a.names()->itemText(0), QString("Guest"));
        QCOMPARE(a.names()->itemText(3), QString("viewer"));
        // No index is chosen, yet the edit text already shows the first account's name, Guest.
        QCOMPARE(a.names()->currentIndex(), -1);
        QCOMPARE(a.names()->currentText(), QString("Guest"));
        QCOMPARE(a.password()->text(), QString());
        QCOMPARE(a.password()->echoMode(), QLineEdit::Password);
        QCOMPARE(a.names()->accessibleName(), QString("登录名"));
        QCOMPARE(a.password()->accessibleName(), QString("密码"));
        // Showing the window alone raises no message box.
        QVERIFY(h.dialogs.boxes.isEmpty());
    }

    // Each row gives the list index to pick, the password to type and the level expected in
    // CurrentFaculty; "op 1" checks that a space inside a password is kept.
    void rightPasswordOpensEditorAndKeepsAccount_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("faculty");
        QTest::newRow("admin") << 1 << "secret"
                               << "管理员";
        QTest::newRow("operator, space inside") << 2 << "op 1"
                                                << "操作员";
        QTest::newRow("viewer") << 3 << "view"
                                << "一般用户";
    }
    void rightPasswordOpensEditorAndKeepsAccount()
    {
        QFETCH(int, index);
        QFETCH(QString, password);
        QFETCH(QString, faculty);
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        a.login(index, password);
        QVERIFY(h.dialogs.boxes.isEmpty());
        // A right password fills three shared values: the level, the index and the name of the
        // chosen account.
        QCOMPARE(h.state.CurrentFaculty, faculty);
        QCOMPARE(h.state.LoginIndex, index);
        QCOMPARE(h.state.LoginName, a.names()->itemText(index));
        QVERIFY(h.windows.find("Frm_Edit")->isVisible());
        // Hidden, still loaded, holding the chosen account.
        QVERIFY(h.windows.isLoaded("Frm_Access"));
        QVERIFY(!h.windows.find("Frm_Access")->isVisible());
        QCOMPARE(a.names()->currentIndex(), index);
        // The users recordset is left on the chosen account; its position counts from 1, so index
        // 2 stands at position 3.
        QCOMPARE(h.state.rsUsers.absolutePosition(), index + 1);
    }

    // The comparison is exact: letter case and spaces at either end count, and an empty entry does
    // not match admin's password.
    void wrongPasswordIsRefusedAndSelected_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("letter case") << "Secret";
        QTest::newRow("trailing space") << "secret ";
        QTest::newRow("leading space") << " secret";
        QTest::newRow("empty") << "";
    }
    void wrongPasswordIsRefusedAndSelected()
    {
        QFETCH(QString, password);
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        a.login(1, password);
        // Exactly one warning, and the editor is never loaded.
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("密码输入错误，请重新输入！"));
        QCOMPARE(h.dialogs.last().title, QString("登录错误"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QVERIFY(!h.windows.isLoaded("Frm_Edit"));
        QCOMPARE(a.names()->currentIndex(), 1);
        // The whole wrong entry is left selected, so whatever is typed next replaces it.
        QCOMPARE(a.password()->selectedText(), password);
        // LoginIndex stays at -1, its value before any successful login.
        QCOMPARE(h.state.LoginIndex, -1);
        // Typing replaces the selected text; the next attempt succeeds.
        QTest::keyClicks(a.password(), "secret");
        QCOMPARE(a.password()->text(), QString("secret"));
        // The retry uses the account still chosen at index 1.
        a.click("Frm_Access", "CmdEnter");
        QCOMPARE(h.state.CurrentFaculty, QString("管理员"));
    }

    // A name typed into the text field is not a choice from the list: the first account is used.
    void typedNameActsOnFirstAccount()
    {
        // adminBank(false) builds a practice-mode bank and adminBank(true) an exam-mode one, as
        // the tests below that name the modes show.
        TestHarness h(adminBank(false));
        Admin a(h);
        a.start();
        a.names()->setCurrentIndex(3);
        a.names()->lineEdit()->selectAll();
        QTest::keyClicks(a.names()->lineEdit(), "admin");
        // Typing over the edit text drops the choice to -1, even though "admin" is the name of an
        // account.
        QCOMPARE(a.names()->currentIndex(), -1);
        QCOMPARE(a.names()->currentText(), QString("admin"));
        QTest::keyClicks(a.password(), "secret");
        a.click("Frm_Access", "CmdEnter");
        // Compared with Guest's (empty) password.
        QCOMPARE(h.dialogs.last().text, QString("密码输入错误，请重新输入！"));
        // After the failed attempt the list has moved to index 0 and shows Guest.
        QCOMPARE(a.names()->currentIndex(), 0);
        QCOMPARE(a.names()->currentText(), QString("Guest"));
        // Practice mode: Guest's empty password opens the editor with Guest's level.
        a.password()->clear();
        a.click("Frm_Access", "CmdEnter");
        QCOMPARE(h.state.CurrentFaculty, QString("一般用户"));
        QCOMPARE(h.state.LoginIndex, 0);
        QCOMPARE(h.state.LoginName, QString("Guest"));
    }

    void accountWithoutPasswordIsRefusedInExamMode_data()
    {
        QTest::addColumn<QString>("sql"); // how Guest's password is stored
        // An empty sql leaves the bank as built, where Guest's password is stored as the hash of
        // empty text.
        QTest::newRow("hashed empty") << "";
        QTest::newRow("NULL") << "UPDATE UserEdit SET userpassword=NULL WHERE UserName='Guest'";
        QTest::newRow("empty text") << "UPDATE UserEdit SET userpassword='' WHERE UserName='Guest'";
    }
    void accountWithoutPasswordIsRefusedInExamMode()
    {
        QFETCH(QString, sql);
        TestHarness h(adminBank(true));
        Admin a(h);
        // The bank is altered before the window starts, so the login reads the altered row.
        if (!sql.isEmpty())
            a.alterBank(sql);
        a.start();
        a.login(0, "");
        QCOMPARE(h.dialogs.boxes.size(), 1);
        // This text differs from the wrong-password message, so the user learns that the account
        // itself is at fault.
        QCOMPARE(h.dialogs.last().text, QString("该账户没有设置密码，考试模式下不能登录。"));
        QCOMPARE(h.dialogs.last().title, QString("登录错误"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QVERIFY(!h.windows.isLoaded("Frm_Edit"));
        // No level is set: CurrentFaculty stays empty.
        QCOMPARE(h.state.CurrentFaculty, QString());
    }

    void emptyPasswordOpensInPracticeMode_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("hashed empty") << "";
        QTest::newRow("NULL") << "UPDATE UserEdit SET userpassword=NULL WHERE UserName='Guest'";
    }
    void emptyPasswordOpensInPracticeMode()
    {
        QFETCH(QString, sql);
        TestHarness h(adminBank(false));
        Admin a(h);
        if (!sql.isEmpty())
            a.alterBank(sql);
        a.start();
        a.login(0, "");
        QVERIFY(h.dialogs.boxes.isEmpty());
        QVERIFY(h.windows.find("Frm_Edit")->isVisible());
        QCOMPARE(h.state.CurrentFaculty, QString("一般用户"));
    }

    // Enter in the password box only moves on to "登录"; Enter there logs in.
    void enterMovesToLoginButton()
    {
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        a.names()->setCurrentIndex(1);
        a.password()->setFocus();
        QTest::keyClicks(a.password(), "secret");
        QTest::keyClick(a.password(), Qt::Key_Return);
        // Return in the password box does not log in: the editor is not loaded yet.
        QVERIFY(!h.windows.isLoaded("Frm_Edit"));
        auto* enter = h.control<QPushButton>("Frm_Access", "CmdEnter");
        // Focus has moved to the login button, where a second Return logs in.
        QCOMPARE(QApplication::focusWidget(), enter);
        QTest::keyClick(enter, Qt::Key_Return);
        QVERIFY(h.windows.isLoaded("Frm_Edit"));
        QCOMPARE(h.state.CurrentFaculty, QString("管理员"));
    }

    void doubleClickSelectsWholePassword()
    {
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        QTest::keyClicks(a.password(), "ab cd");
        a.password()->setCursorPosition(1);
        // The click at x = 6 lands in the first word, yet the whole text is selected, including
        // the space and the second word.
        QTest::mouseDClick(a.password(), Qt::LeftButton, {}, QPoint(6, a.password()->height() / 2));
        QCOMPARE(a.password()->selectedText(), QString("ab cd"));
    }

    // "重新登录" shows the window again: the list rebuilt once, nothing chosen, password empty.
    void loggingInAgainStartsAfresh()
    {
        TestHarness h(adminBank());
        Admin a(h);
        a.start();
        // loginAs picks the account by name rather than by index.
        a.loginAs("admin", "secret");
        a.trigger("MnuLogin");
        QVERIFY(!h.windows.find("Frm_Edit")->isVisible());
        QVERIFY(h.windows.find("Frm_Access")->isVisible());
        // Still four names: the list is rebuilt, not appended to, so no account appears twice.
        QCOMPARE(a.names()->count(), 4);
        QCOMPARE(a.names()->currentIndex(), -1);
        QCOMPARE(a.names()->currentText(), QString("Guest"));
        QCOMPARE(a.password()->text(), QString());
        a.login(2, "op 1");
        QCOMPARE(h.state.CurrentFaculty, QString("操作员"));
        QCOMPARE(h.state.LoginIndex, 2);
        // The name recorded is the text at index 2.
        QCOMPARE(h.state.LoginName, QString("oper"));
        QVERIFY(h.windows.find("Frm_Edit")->isVisible());
    }

    // In exam mode "返回" leads to the candidates' start window, which asks who is sitting:
    // never to a paper without a candidate.
    void backInExamModeShowsTheStartWindow()
    {
        TestHarness h(adminBank(true));
        Admin a(h);
        a.start();
        a.click("Frm_Access", "CmdBack");
        // find is tested before isVisible, so a start window that was never created fails the
        // check rather than crashing the test.
        QVERIFY(h.windows.find("Frm_Start") && h.windows.find("Frm_Start")->isVisible());
        QVERIFY(!h.windows.isLoaded("Frm_Index"));
        // Going back does not end the program.
        QVERIFY(!h.windows.hasEnded());
    }

    // In practice mode "返回" goes on to the paper selection, as the start window does; a later
    // showing of the login loads afresh.
    void backShowsPaperSelection()
    {
        TestHarness h(adminBank(false));
        Admin a(h);
        a.start();
        a.names()->setCurrentIndex(2);
        QTest::keyClicks(a.password(), "typed");
        a.click("Frm_Access", "CmdBack");
        QVERIFY(h.windows.find("Frm_Index")->isVisible());
        // The login window is deleted later; sending the posted DeferredDelete events carries out
        // the deletion now, so isLoaded can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!h.windows.isLoaded("Frm_Access"));
        QVERIFY(!h.windows.hasEnded());
        // Starting again loads a new window: the index chosen and the text typed earlier are gone.
        a.start();
        QCOMPARE(a.names()->count(), 4);
        QCOMPARE(a.names()->currentIndex(), -1);
        QCOMPARE(a.password()->text(), QString());
    }

    // A bank that cannot be opened: a clear message and the program ends.
    void missingBankEndsWithMessage()
    {
        TestHarness h(adminBank());
        // The bank file is removed before the login window reads it.
        QFile::remove(h.state.bankPath());
        // The window is shown directly, without a.start().
        h.windows.show("Frm_Access");
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().icon, Icon::Error);
        // The error message names the bank file, so the user knows which file is missing.
        QVERIFY(h.dialogs.last().text.contains("vexa.mdb"));
        // The program ends after the message.
        QVERIFY(h.windows.hasEnded());
    }
};

QTEST_MAIN(TestAdminLogin)
#include "tst_admin_login.moc"
