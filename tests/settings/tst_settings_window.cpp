// The settings window as the question editor opens it: an administrator logs in through the
// login window and uses the editor's menus; the panels are driven through their controls and the
// bank file is read back.
#include "AdminFixture.h"
#include "platform/ScreenText.h"
#include "platform/WindowStyle.h"
#include "store/PasswordHash.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Carriage return on its own, used to build the expected level label whose lines are separated
// this way.
const QChar CR(13);

// One UserEdit row as read back. The password field is the stored form, which the tests check
// holds no plain text and verifies through PasswordHash.
struct Account
{
    qlonglong userid;
    QString name;
    QString password; // as stored
    QString faculty;
};

// A fresh connection with the configured password reads what the bank file holds, not what the
// window shows. Ordering by rowid keeps insertion order, so a newly added account is last
// (rows[4]) and indices match the account lists.
QList<Account> storedAccounts(const TestHarness& h)
{
    store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
    store::Statement st(
        c, "SELECT userid, UserName, userpassword, Faculty FROM UserEdit ORDER BY rowid");
    QList<Account> rows;
    while (st.step())
        rows.append({st.column(0).toLongLong(), st.column(1).toString(), st.column(2).toString(),
                     st.column(3).toString()});
    return rows;
}

QStringList namesOf(const QList<Account>& rows)
{
    QStringList names;
    for (const Account& r : rows)
        names << r.name;
    return names;
}

// The administration of the fixture bank, logged in and with the settings window open on the
// panel of a menu.
class SettingsWindow
{
public:
    // The constructor starts the program and logs in through the login window. It then clears the
    // dialog log, so each test counts only the boxes it causes.
    SettingsWindow(TestHarness& harness, const QString& account, const QString& password)
        : h(harness), a(harness)
    {
        a.start();
        a.loginAs(account, password);
        h.dialogs.clear();
    }

    // This runs the same path as a user: the editor menu, then the settings window. Calling it
    // again with another menu reconfigures the same window, and the dialog log is cleared each
    // time.
    void open(const QString& menu)
    {
        a.activate("Frm_Edit");
        a.trigger(menu);
        a.activate("Frm_Setting");
        h.dialogs.clear();
    }
    // This may return null once the window is unloaded, which leavingTheEditorHidesTheFindPanel
    // allows.
    Form* window() const { return h.windows.find("Frm_Setting"); }
    Form* editor() const { return h.windows.find("Frm_Edit"); }
    template <class T> T* c(const QString& name) const { return h.control<T>("Frm_Setting", name); }
    QLineEdit* edit(const QString& name) const { return c<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return c<QComboBox>(name); }
    QString label(const QString& name) const { return platform::caption(c<QLabel>(name)); }
    void click(const QString& name) { a.click("Frm_Setting", name); }

    // This is a reference: the harness belongs to the test and must outlive this object.
    TestHarness& h;
    Admin a;
};

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    // The three account menus share panel SST2 and choose its tab 0, 1 or 2. Password uses Pic1
    // and find uses Pic2, with tab -1 meaning no tab. Only the find panel leaves the editor
    // enabled.
    void theMenuChoosesThePanel_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("editorEnabled");
        QTest::newRow("add user") << "MnuAddUser"
                                  << "高级用户设置"
                                  << "SST2" << 0 << false;
        QTest::newRow("delete user") << "MnuDelUser"
                                     << "高级用户设置"
                                     << "SST2" << 1 << false;
        QTest::newRow("user level") << "MnuUserF"
                                    << "高级用户设置"
                                    << "SST2" << 2 << false;
        QTest::newRow("password") << "MnuPWDModify"
                                  << "密码修改"
                                  << "Pic1" << -1 << false;
        QTest::newRow("find") << "MnuQuery"
                              << "记录查询"
                              << "Pic2" << -1 << true;
    }
    // Only the chosen panel is visible, and the window sits at a third of the screen's width and
    // height. The close button name follows from the panel: CmdBack for find, CmdUserCancel_3 for
    // password, and CmdUserCancel_<tab> for accounts (delete user gives CmdUserCancel_1). Closing
    // hides the window without unloading it and enables the editor again.
    void theMenuChoosesThePanel()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, panel);
        QFETCH(int, tab);
        QFETCH(bool, editorEnabled);
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open(menu);
        Form* w = s.window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(platform::hasStrippedButtons(w));
        QCOMPARE(s.editor()->isEnabled(), editorEnabled);
        for (const QString& p : {QString("SST2"), QString("Pic1"), QString("Pic2")})
            QCOMPARE(s.c<QWidget>(p)->isVisible(), p == panel);
        if (tab >= 0)
            QCOMPARE(s.c<QTabWidget>("SST2")->currentIndex(), tab);
        const QRect screen = w->screen()->geometry();
        // On a 1920×1080 screen the window is expected at (640, 360).
        QCOMPARE(w->pos(), QPoint(screen.width() / 3, screen.height() / 3));
        // Nothing of the panel is cut: the window holds what its layout needs.
        QWidget* shown = s.c<QWidget>(panel == "SST2" ? "SST2_panel" : panel);
        QVERIFY(w->width() >= shown->minimumSizeHint().width());
        QVERIFY(w->height() >= shown->minimumSizeHint().height());

        const QString back = panel == "Pic2"   ? "CmdBack"
                             : panel == "Pic1" ? "CmdUserCancel_3"
                                               : QString("CmdUserCancel_%1").arg(tab);
        s.click(back);
        QVERIFY(!w->isVisible());
        QVERIFY(h.windows.isLoaded("Frm_Setting"));
        QVERIFY(s.editor()->isEnabled());
    }

    // Opening find three times after the password panel still lists the three directions exactly
    // once and selects 所有 again. The window returns to the find panel's size. The position stays
    // where the first activation put it, while the size changes with the panel.
    void thePanelIsSetUpAgainOnEveryActivation()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        const QPoint at = s.window()->pos();
        const QSize findSize = s.window()->size();
        s.open("MnuPWDModify");
        QCOMPARE(s.window()->windowTitle(), QString("密码修改"));
        s.click("CmdUserCancel_3");
        for (int i = 0; i < 3; ++i)
            s.open("MnuQuery");
        QStringList directions;
        for (int i = 0; i < s.combo("CboQuery")->count(); ++i)
            directions << s.combo("CboQuery")->itemText(i);
        QCOMPARE(directions, QStringList({"所有", "向下", "向上"}));
        QCOMPARE(s.combo("CboQuery")->currentText(), QString("所有"));
        QCOMPARE(s.window()->size(), findSize);
        s.open("MnuAddUser");
        QCOMPARE(s.window()->windowTitle(), QString("高级用户设置"));
        QCOMPARE(s.window()->pos(), at);
        QVERIFY(s.window()->size() != findSize);
    }

    // "picture" writes a real 32×32 red ICO file, an empty array writes no file, and any other
    // bytes are written raw as a file that is not an icon.
    void theIconComesFromTheProgramFolder_data()
    {
        QTest::addColumn<QByteArray>("file"); // "": no file
        QTest::addColumn<bool>("icon");
        QTest::newRow("icon") << QByteArray("picture") << true;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("unreadable") << QByteArray("not an icon") << false;
    }
    void theIconComesFromTheProgramFolder()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, icon);
        TestHarness h(adminBank());
        const QString path = QDir(h.programDir()).filePath("icon4.ico");
        if (file == "picture") {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path, "ICO"));
        } else if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        const QImage shown = s.window()->windowIcon().pixmap(16).toImage();
        // The icon is read from icon4.ico in the program folder. The centre pixel of the 16-pixel
        // image is opaque only when that file loads. A missing or broken file leaves no opaque
        // icon but still opens the panel.
        QCOMPARE(shown.pixelColor(8, 8).alpha() == 255, icon);
        if (icon)
            QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::red));
        QVERIFY(s.c<QWidget>("Pic2")->isVisible());
    }

    // -- find ----------------------------------------------------------------------------------

    void findGoesFromMatchToMatch()
    {
        // With whole word off, 题目1-1 also matches 题目1-10, 1-11 and 1-12 in the content column.
        // After row 12, All wraps back to row 1 without any message box.
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        s.edit("TxtQuery")->setText("题目1-1");
        const auto findNext = [&] {
            s.click("CmdFind");
            return QPoint(s.a.currentRow(), s.a.currentCol());
        };
        // 题目1-1, then 题目1-10, 1-11, 1-12 in the content column, then round again.
        QCOMPARE(findNext(), QPoint(1, 2));
        QCOMPARE(findNext(), QPoint(10, 2));
        QCOMPARE(findNext(), QPoint(11, 2));
        QCOMPARE(findNext(), QPoint(12, 2));
        QCOMPARE(findNext(), QPoint(1, 2));
        QVERIFY(h.dialogs.boxes.isEmpty());
        QCOMPARE(s.a.grid()->rowAt(0), 0); // the found row is the top visible one

        // Up from the match in row 1 has nothing above it. The cursor stays, and one box with no
        // icon reports the failure.
        s.combo("CboQuery")->setCurrentText("向上");
        QCOMPARE(findNext(), QPoint(1, 2)); // nothing above: stays
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("没找到相关内容！"));
        QCOMPARE(h.dialogs.last().title, QString("Orlivane"));
        QCOMPARE(h.dialogs.last().icon, Icon::None);

        s.combo("CboQuery")->setCurrentText("向下");
        // With whole word on, only row 1 matches. Down starts after the current cell and stops at
        // the end, so it reports not found again, making the second box.
        s.c<QCheckBox>("ChkQuery1")->setChecked(true); // 题目1-10 is no whole word 题目1-1
        QCOMPARE(findNext(), QPoint(1, 2));
        QCOMPARE(h.dialogs.last().text, QString("没找到相关内容！"));
        QCOMPARE(h.dialogs.boxes.size(), 2);
    }

    // scope is the index of the OptS_ radio button. The find checks the same index of the editor's
    // type tabs. A found value of (0,0) is QPoint's null point and stands for "not found". Fill-in
    // text is not reached from scope 0, and header text like 选项A is never matched.
    void findOptionsAndScope_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QPoint>("found"); // (0, 0): not found
        QTest::newRow("letter case ignored") << "acd" << 1 << false << QPoint(2, 3);
        QTest::newRow("letter case counts") << "acd" << 1 << true << QPoint(0, 0);
        QTest::newRow("true/false tab") << "题目3-7" << 2 << false << QPoint(7, 2);
        QTest::newRow("header never") << "选项A" << 2 << false << QPoint(0, 0);
        QTest::newRow("fill-in never") << "题目4-1" << 0 << false << QPoint(0, 0);
    }
    void findOptionsAndScope()
    {
        QFETCH(QString, text);
        QFETCH(int, scope);
        QFETCH(bool, matchCase);
        QFETCH(QPoint, found);
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        QVERIFY(s.c<QRadioButton>("OptS_0")->isChecked());
        s.c<QRadioButton>(QString("OptS_%1").arg(scope))->setChecked(true);
        s.c<QCheckBox>("CheckQuery2")->setChecked(matchCase);
        s.edit("TxtQuery")->setText(text);
        s.click("CmdFind");
        // The editor switches to the scope's type tab even when nothing is found.
        QCOMPARE(s.a.editor()->currentTypeTab(), scope);
        if (found.isNull()) {
            QCOMPARE(h.dialogs.last().text, QString("没找到相关内容！"));
            // After a failed search, focus returns to the search box so the text can be corrected.
            QVERIFY(s.edit("TxtQuery")->hasFocus());
        } else {
            QVERIFY(h.dialogs.boxes.isEmpty());
            QCOMPARE(QPoint(s.a.currentRow(), s.a.currentCol()), found);
        }
    }

    // Escape closes 记录查询 wherever its focus is, as 返回 does.
    void escapeClosesTheFindPanel()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        // Each round reopens the panel, because Escape hides it. The test waits for the window to
        // be active so the key reaches the focused control.
        for (const char* focus : {"TxtQuery", "CboQuery", "CmdFind"}) {
            s.open("MnuQuery");
            Form* w = s.window();
            QVERIFY(w->isVisible());
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            s.c<QWidget>(focus)->setFocus();
            QTest::keyClick(s.c<QWidget>(focus), Qt::Key_Escape);
            QVERIFY2(!w->isVisible(), focus);
            QVERIFY(h.windows.isLoaded("Frm_Setting"));
        }
    }

    void enterInTheFindBoxMovesToFind()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        s.edit("TxtQuery")->setFocus();
        QTest::keyClicks(s.edit("TxtQuery"), "ACD");
        QTest::keyClick(s.edit("TxtQuery"), Qt::Key_Return);
        QVERIFY(s.c<QPushButton>("CmdFind")->hasFocus());
        // Return only moves focus to 查找; the cursor stays on (1,1), so no search ran.
        QCOMPARE(s.a.currentRow(), 1); // focus only, no search
        QCOMPARE(s.a.currentCol(), 1);
    }

    // -- replace -------------------------------------------------------------------------------

    void replaceIsRefusedToViewers()
    {
        // A viewer sees the replace button but cannot use it. Clicking a disabled button does
        // nothing, so no box appears and the stored text stays.
        TestHarness h(adminBank());
        SettingsWindow s(h, "viewer", "view");
        s.open("MnuQuery");
        // Replacing is not offered at all: the button is there, disabled.
        auto* replace = s.c<QPushButton>("CmdReplace1");
        QVERIFY(replace->isVisible());
        QVERIFY(!replace->isEnabled());
        replace->click();
        QCOMPARE(h.dialogs.boxes.size(), 0);
        QVERIFY(!s.c<QPushButton>("CmdReplace2")->isVisible());
        QVERIFY(!s.edit("TxtReplace")->isVisible());
        QCOMPARE(s.a.stored("10001", "selectB").toString(), QString("选项B1"));
    }

    void replaceAllChangesTheBankAndCounts()
    {
        // The oper account may replace. CmdReplace1 switches the panel to replace mode: it hides
        // itself and shows CmdReplace2, CmdReplace3, the replace box and its label. 选项b matches
        // 选项B1 to 选项B12 with case ignored, giving 12 places changed in the bank and in the grid,
        // while row 20001 keeps its text.
        TestHarness h(adminBank());
        SettingsWindow s(h, "oper", "op 1");
        s.open("MnuQuery");
        QVERIFY(!s.edit("TxtReplace")->isVisible());
        s.click("CmdReplace1");
        QVERIFY(!s.c<QPushButton>("CmdReplace1")->isVisible());
        QVERIFY(s.c<QPushButton>("CmdReplace2")->isVisible());
        QVERIFY(s.c<QPushButton>("CmdReplace3")->isVisible());
        QCOMPARE(s.c<QLabel>("LblQuery2")->text(), QString("替换值："));
        s.edit("TxtQuery")->setText("选项b");
        s.edit("TxtReplace")->setText("乙");
        s.click("CmdReplace3");
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("全部替换完毕，共替换 12 处。"));
        QCOMPARE(s.a.stored("10001", "selectB").toString(), QString("乙1"));
        QCOMPARE(s.a.stored("10012", "selectB").toString(), QString("乙12"));
        QCOMPARE(s.a.stored("20001", "selectB").toString(), QString("选项B1"));
        QCOMPARE(s.a.cell(3, 5), QString("乙3"));

        // A second Replace All finds nothing left and shows the not-found message, not a count of
        // zero.
        s.click("CmdReplace3");
        QCOMPARE(h.dialogs.last().text, QString("没找到相关内容！"));

        // The next activation shows the find-only buttons again.
        s.open("MnuQuery");
        QVERIFY(s.c<QPushButton>("CmdReplace1")->isVisible());
        QVERIFY(!s.c<QPushButton>("CmdReplace3")->isVisible());
    }

    void replaceChangesTheFoundCellAndFindsTheNext()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        s.click("CmdReplace1");
        s.edit("TxtQuery")->setText("题目1-1");
        s.edit("TxtReplace")->setText("新题");
        // The first click only finds, because the cursor did not stand on a match. The second
        // click replaces (1,2) in the bank and the grid, then moves to the next match (10,2). The
        // third replaces only the matched part of 题目1-10, leaving 新题0.
        s.click("CmdReplace2"); // the grid stood on no match: find only
        QCOMPARE(QPoint(s.a.currentRow(), s.a.currentCol()), QPoint(1, 2));
        QCOMPARE(s.a.stored("10001", "Content").toString(), QString("题目1-1"));
        s.click("CmdReplace2");
        QCOMPARE(s.a.stored("10001", "Content").toString(), QString("新题"));
        QCOMPARE(s.a.cell(1, 2), QString("新题"));
        QCOMPARE(QPoint(s.a.currentRow(), s.a.currentCol()), QPoint(10, 2));
        s.click("CmdReplace2");
        QCOMPARE(s.a.stored("10010", "Content").toString(), QString("新题0"));
        QVERIFY(h.dialogs.boxes.isEmpty());
    }

    // -- accounts ------------------------------------------------------------------------------

    void addAnAccount()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuAddUser");
        QCOMPARE(s.edit("TxtName")->text(), QString("点击此处输入新增用户名"));
        QVERIFY(s.c<QRadioButton>("OptAdd_0")->isChecked());
        QCOMPARE(s.c<QLabel>("LblFaculty")->text(), QString("新增用户权限选择"));
        s.edit("TxtName")->setText("张老师");
        s.c<QRadioButton>("OptAdd_1")->setChecked(true);
        // The queue feeds the confirmation (Ok) and then the two password prompts in the order
        // they are asked.
        h.dialogs.queueAnswer(Answer::Ok);
        h.dialogs.queueInput(QString("Pw 1"));
        h.dialogs.queueInput(QString("Pw 1"));
        s.click("CmdAddUser");

        // The four boxes are the confirmation, the password, the repeated password and the final
        // report, which masks the password.
        QCOMPARE(h.dialogs.boxes.size(), 4);
        const auto& question = h.dialogs.boxes[0];
        QCOMPARE(question.text, QString("您要增加用户张老师，并且设置张老师的权限为操作员吗？"));
        QCOMPARE(question.title, QString("增加用户提示"));
        QCOMPARE(question.icon, Icon::Warning);
        QCOMPARE(question.buttons, Buttons::OkCancel);
        QCOMPARE(h.dialogs.boxes[1].text, QString("请输入该用户的密码"));
        QCOMPARE(h.dialogs.boxes[1].title, QString("密码设置"));
        QVERIFY(h.dialogs.boxes[1].isInput && h.dialogs.boxes[1].password);
        QCOMPARE(h.dialogs.boxes[2].text, QString("请再次输入该用户的密码"));
        QCOMPARE(h.dialogs.boxes[2].title, QString("密码设置确认"));
        QVERIFY(h.dialogs.boxes[2].isInput && h.dialogs.boxes[2].password);
        QCOMPARE(h.dialogs.boxes[3].text,
                 QString("已经增加用户张老师，并且设置张老师的权限为操作员。且密码为******"));
        QCOMPARE(h.dialogs.boxes[3].title, QString("增加用户完毕"));
        QCOMPARE(h.dialogs.boxes[3].icon, Icon::None);

        // The bank held four accounts, so the new one is fifth with userid 5. Its password is
        // stored as a hash that verifies against "Pw 1". UserCount follows, the first tab stays
        // shown and the name box keeps the typed name.
        const QList<Account> rows = storedAccounts(h);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[4].userid, 5);
        QCOMPARE(rows[4].name, QString("张老师"));
        QCOMPARE(rows[4].faculty, QString("操作员"));
        QVERIFY(!rows[4].password.contains("Pw 1"));
        QVERIFY(store::PasswordHash::verify(rows[4].password, "Pw 1"));
        QCOMPARE(h.state.UserCount, 5);
        QCOMPARE(s.c<QTabWidget>("SST2")->currentIndex(), 0);
        QCOMPARE(s.edit("TxtName")->text(), QString("张老师"));
    }

    // Names may have 1 to 10 characters. The hint text itself has 11, so submitting it unchanged
    // is refused. abcdefghij has exactly 10 and reaches the confirmation, where the queued Cancel
    // ends it. oper already exists, but Oper and " oper" in the next test are accepted, so the
    // comparison counts case and spaces.
    void addRefusesNamesAndCancels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: asked, then cancelled
        const QString length = "用户名不得为空或是超过10位！";
        QTest::newRow("the hint, 11 characters") << "点击此处输入新增用户名" << length;
        QTest::newRow("11 letters") << "abcdefghijk" << length;
        QTest::newRow("empty") << "" << length;
        QTest::newRow("existing") << "oper"
                                  << "已经存在此用户";
        QTest::newRow("cancelled") << "abcdefghij" << QString();
    }
    void addRefusesNamesAndCancels()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuAddUser");
        s.edit("TxtName")->setText(name);
        // This Cancel is used only by the confirmation. In refusal rows the error box comes first
        // and the answer stays unused, yet no account is added in any row.
        h.dialogs.queueAnswer(Answer::Cancel);
        s.click("CmdAddUser");
        QCOMPARE(h.dialogs.boxes.size(), 1);
        if (message.isEmpty()) {
            QCOMPARE(h.dialogs.last().buttons, Buttons::OkCancel);
        } else {
            QCOMPARE(h.dialogs.last().text, message);
            QCOMPARE(h.dialogs.last().title, QString("增加用户错误"));
            QCOMPARE(h.dialogs.last().icon, Icon::Error);
        }
        QCOMPARE(storedAccounts(h).size(), 4);
        QCOMPARE(h.state.UserCount, 4);
    }

    // An empty optional stands for a cancelled password prompt. Differing entries and two
    // cancelled prompts both store an empty password, with different reports. The name is stored
    // as typed, including a leading space.
    void addWithPasswordsThatDifferOrAreCancelled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("first");
        QTest::addColumn<std::optional<QString>>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("different entries")
            << "Oper" << std::optional<QString>("abc") << std::optional<QString>("abd")
            << "两次密码输入不同，系统默认设置为空密码，若要修改密码必须登录该用户帐号并选择“密码修"
               "改”"
               "菜单进行修改！";
        QTest::newRow("both cancelled")
            << " oper" << std::optional<QString>() << std::optional<QString>()
            << "已经增加用户 oper，并且设置 oper的权限为一般用户。且密码为空";
    }
    void addWithPasswordsThatDifferOrAreCancelled()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, first);
        QFETCH(std::optional<QString>, second);
        QFETCH(QString, message);
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuAddUser");
        s.edit("TxtName")->setText(name);
        h.dialogs.queueAnswer(Answer::Ok);
        h.dialogs.queueInput(first);
        h.dialogs.queueInput(second);
        s.click("CmdAddUser");
        QCOMPARE(h.dialogs.boxes.size(), 4);
        QCOMPARE(h.dialogs.last().text, message);
        const QList<Account> rows = storedAccounts(h);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[4].name, name);
        QVERIFY(store::PasswordHash::verify(rows[4].password, ""));
    }

    // The list opens showing Guest as its text with index -1, so nothing is chosen and delete is
    // disabled. Index 2 is oper. After deletion viewer is third with userid 3, and both account
    // lists refill with three entries, back on Guest with nothing chosen.
    void deleteAMiddleAccount()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuDelUser");
        QComboBox* list = s.combo("CboName1");
        QCOMPARE(list->currentText(), QString("Guest"));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->count(), 4);
        QCOMPARE(s.label("LblDes_0"), QString("默认用户为Guest，不能删除，只能修改其密码！"));
        QVERIFY(!s.c<QPushButton>("CmdDelUser")->isEnabled());

        list->setCurrentIndex(2);
        QCOMPARE(s.label("LblDes_0"), QString("用户 oper其权限为 操作员"));
        QVERIFY(s.c<QPushButton>("CmdDelUser")->isEnabled());
        s.click("CmdDelUser");
        QCOMPARE(h.dialogs.boxes.size(), 1);
        QCOMPARE(h.dialogs.last().text, QString("成功删除用户！"));
        QCOMPARE(h.dialogs.last().title, QString("删除成功"));

        const QList<Account> rows = storedAccounts(h);
        QCOMPARE(namesOf(rows), QStringList({"Guest", "admin", "viewer"}));
        QCOMPARE(rows[2].userid, 3);
        QCOMPARE(h.state.UserCount, 3);
        // Both lists start again on Guest with nothing chosen.
        for (const QString& name : {QString("CboName1"), QString("CboName2")}) {
            QCOMPARE(s.combo(name)->count(), 3);
            QCOMPARE(s.combo(name)->currentText(), QString("Guest"));
            QCOMPARE(s.combo(name)->currentIndex(), -1);
        }
        QVERIFY(!s.c<QPushButton>("CmdDelUser")->isEnabled());
        QVERIFY(!s.c<QPushButton>("CmdFaculty")->isEnabled());
        QVERIFY(!s.c<QRadioButton>("OptFaculty_1")->isEnabled());
        QCOMPARE(s.label("LblDes_1"), QString("Guest用户权限不能修改！"));
    }

    // Index 1 is the logged-in admin, whom the window refuses to delete or change. Text typed into
    // the list chooses nothing, so the label still describes Guest and delete stays disabled.
    void ownAccountAndTypedNamesAreRefused()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuDelUser");
        s.combo("CboName1")->setCurrentIndex(1);
        s.click("CmdDelUser");
        QCOMPARE(h.dialogs.last().text, QString("不能删除自己的帐号！"));
        QCOMPARE(h.dialogs.last().title, QString("删除失败提示"));

        s.combo("CboName1")->setEditText("viewer"); // typed, not chosen: acts on Guest
        QCOMPARE(s.label("LblDes_0"), QString("默认用户为Guest，不能删除，只能修改其密码！"));
        QVERIFY(!s.c<QPushButton>("CmdDelUser")->isEnabled());

        s.open("MnuUserF");
        s.combo("CboName2")->setCurrentIndex(1);
        s.click("CmdFaculty");
        QCOMPARE(h.dialogs.last().text, QString("不能修改自己帐号的权限！"));
        QCOMPARE(h.dialogs.last().title, QString("权限修改失败提示"));
        QCOMPARE(namesOf(storedAccounts(h)), QStringList({"Guest", "admin", "oper", "viewer"}));
        QCOMPARE(storedAccounts(h)[1].faculty, QString("管理员"));
    }

    // The description's lines are joined by CR. No level button is checked when an account is
    // chosen, and after a successful change the list returns to Guest.
    void changeALevel()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuUserF");
        s.combo("CboName2")->setCurrentIndex(3);
        QCOMPARE(s.label("LblDes_1"),
                 QString("用户viewer") + CR + "现在权限为一般用户" + CR + " 请选择修改后的权限。");
        for (int i = 0; i < 3; ++i)
            QVERIFY(!s.c<QRadioButton>(QString("OptFaculty_%1").arg(i))->isChecked());
        s.c<QRadioButton>("OptFaculty_2")->setChecked(true);
        s.click("CmdFaculty");
        QCOMPARE(h.dialogs.last().text, QString("成功修改用户权限！"));
        QCOMPARE(h.dialogs.last().title, QString("权限修改成功"));
        QCOMPARE(storedAccounts(h)[3].faculty, QString("管理员"));
        QCOMPARE(s.combo("CboName2")->currentText(), QString("Guest"));
    }

    // No level chosen stores the lowest level, here downgrading oper from 操作员 to 一般用户.
    void aLevelChangeWithNoOptionChosenGivesTheLowestLevel()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuUserF");
        s.combo("CboName2")->setCurrentIndex(2);
        s.click("CmdFaculty");
        QCOMPARE(storedAccounts(h)[2].faculty, QString("一般用户"));
    }

    // -- password ------------------------------------------------------------------------------

    void passwordChangeChecksAndStores()
    {
        // A wrong old password (OP 1 differs in case) clears only the old-password box. New
        // entries that differ (a trailing space) clear both new boxes but keep the old one. Two
        // empty new entries are refused in exam mode. Success hides the window, enables the editor
        // again and changes only oper's row, while admin keeps secret.
        TestHarness h(adminBank());
        SettingsWindow s(h, "oper", "op 1");
        s.open("MnuPWDModify");
        QCOMPARE(s.c<QGroupBox>("FrmPwd")->title(), QString("密码修改"));
        QCOMPARE(s.edit("TxtPwd1")->toolTip(), QString("点击这里输入原密码"));
        QCOMPARE(s.edit("TxtPwd2")->toolTip(), QString("点击这里输入新密码"));
        QCOMPARE(s.edit("TxtPwd3")->toolTip(), QString("点击这里再次输入新密码"));
        for (const QString& box : {QString("TxtPwd1"), QString("TxtPwd2"), QString("TxtPwd3")})
            QCOMPARE(s.edit(box)->echoMode(), QLineEdit::Password);

        s.edit("TxtPwd1")->setText("OP 1");
        s.edit("TxtPwd2")->setText("neu");
        s.edit("TxtPwd3")->setText("neu");
        s.click("CmdPwd");
        QCOMPARE(h.dialogs.last().text, QString("原密码输入错误，请重新输入！"));
        QCOMPARE(h.dialogs.last().title, QString("密码修改错误提示"));
        QCOMPARE(h.dialogs.last().icon, Icon::Warning);
        QCOMPARE(s.edit("TxtPwd1")->text(), QString());
        QCOMPARE(s.edit("TxtPwd2")->text(), QString("neu"));

        s.edit("TxtPwd1")->setText("op 1");
        s.edit("TxtPwd3")->setText("neu ");
        s.click("CmdPwd");
        QCOMPARE(h.dialogs.last().text, QString("两次密码输入不同，请重新输入！"));
        QCOMPARE(h.dialogs.last().title, QString("密码错误提示"));
        QCOMPARE(s.edit("TxtPwd1")->text(), QString("op 1"));
        QCOMPARE(s.edit("TxtPwd2")->text(), QString());
        QCOMPARE(s.edit("TxtPwd3")->text(), QString());
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[2].password, "op 1"));
        QVERIFY(s.window()->isVisible());

        // The empty text twice: an empty password, which no login accepts in exam mode.
        s.click("CmdPwd");
        QCOMPARE(h.dialogs.last().text, QString("考试模式下密码不能为空。"));
        QCOMPARE(h.dialogs.last().title, QString("密码错误提示"));
        QVERIFY(s.window()->isVisible());
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[2].password, "op 1"));

        s.edit("TxtPwd2")->setText("neu");
        s.edit("TxtPwd3")->setText("neu");
        s.click("CmdPwd");
        QCOMPARE(h.dialogs.last().text, QString("密码修改成功"));
        QCOMPARE(h.dialogs.last().title, QString("密码修改完毕"));
        QCOMPARE(h.dialogs.last().icon, Icon::None);
        QVERIFY(!s.window()->isVisible());
        QVERIFY(s.editor()->isEnabled());
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[2].password, "neu"));
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[1].password, "secret"));
        // The dialog log was cleared on opening, so four boxes means one per click.
        QCOMPARE(h.dialogs.boxes.size(), 4);
    }

    // Return moves focus box by box and then to the button without submitting anything. Space on
    // the focused button submits, changing viewer's row at index 3.
    void enterMovesThroughThePasswordBoxes()
    {
        TestHarness h(adminBank());
        SettingsWindow s(h, "viewer", "view");
        s.open("MnuPWDModify");
        s.edit("TxtPwd1")->setFocus();
        QTest::keyClicks(s.edit("TxtPwd1"), "view");
        QTest::keyClick(s.edit("TxtPwd1"), Qt::Key_Return);
        QVERIFY(s.edit("TxtPwd2")->hasFocus());
        QTest::keyClicks(s.edit("TxtPwd2"), "Neu");
        QTest::keyClick(s.edit("TxtPwd2"), Qt::Key_Return);
        QVERIFY(s.edit("TxtPwd3")->hasFocus());
        QTest::keyClicks(s.edit("TxtPwd3"), "Neu");
        QTest::keyClick(s.edit("TxtPwd3"), Qt::Key_Return);
        QVERIFY(s.c<QPushButton>("CmdPwd")->hasFocus());
        QVERIFY(h.dialogs.boxes.isEmpty());
        QTest::keyClick(s.c<QPushButton>("CmdPwd"), Qt::Key_Space);
        QCOMPARE(h.dialogs.last().text, QString("密码修改成功"));
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[3].password, "Neu"));
    }

    // The find panel works on the editor's grid; leaving the editor takes it off the screen.
    void leavingTheEditorHidesTheFindPanel_data()
    {
        // Each menu leaves the editor: back to the main screen, paper settings, and logging in
        // again.
        QTest::addColumn<QString>("menu");
        QTest::newRow("返回主界面") << "MnuBack";
        QTest::newRow("试卷设置") << "MnuPaper";
        QTest::newRow("重新登录") << "MnuLogin";
    }
    void leavingTheEditorHidesTheFindPanel()
    {
        QFETCH(QString, menu);
        TestHarness h(adminBank());
        SettingsWindow s(h, "admin", "secret");
        s.open("MnuQuery");
        QVERIFY(s.c<QWidget>("Pic2")->isVisible());
        s.a.activate("Frm_Edit");
        s.a.trigger(menu);
        // Afterwards the settings window is either unloaded (null) or hidden.
        QVERIFY(!s.window() || !s.window()->isVisible());
        QVERIFY(!s.editor() || !s.editor()->isVisible());
    }

    // Deleting an account listed before one's own moves one's own up; the password panel still
    // changes one's own password.
    void passwordChangeFollowsTheOwnAccountAfterADeletion()
    {
        BankBuilder bank = adminBank();
        // Moving admin to the end makes the login index 3. Deleting oper at index 1 shifts admin
        // to 2, and the login index follows. The later password change must write row 2, not
        // viewer's row at 1.
        bank.users.move(1, 3); // Guest, oper, viewer, admin
        TestHarness h(bank);
        SettingsWindow s(h, "admin", "secret");
        QCOMPARE(h.state.LoginIndex, 3);
        s.open("MnuDelUser");
        s.combo("CboName1")->setCurrentIndex(1);
        s.click("CmdDelUser");
        QCOMPARE(namesOf(storedAccounts(h)), QStringList({"Guest", "viewer", "admin"}));
        QCOMPARE(h.state.LoginIndex, 2);
        s.click("CmdUserCancel_1");

        s.open("MnuPWDModify");
        s.edit("TxtPwd1")->setText("secret");
        s.edit("TxtPwd2")->setText("anders");
        s.edit("TxtPwd3")->setText("anders");
        s.click("CmdPwd");
        QCOMPARE(h.dialogs.last().text, QString("密码修改成功"));
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[2].password, "anders"));
        QVERIFY(store::PasswordHash::verify(storedAccounts(h)[1].password, "view"));
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
