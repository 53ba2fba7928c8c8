// The settings windows when the bank refuses a save: another connection holds the write lock
// during the save. The message says the change failed, and the file and every later screen keep
// what was stored, also after the lock is gone.
#include "AdminFixture.h"
#include "platform/ScreenText.h"
#include "store/ConfigurationRecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Another program's connection to the bank holding the write lock while it lives.
class WriteLock
{
public:
    explicit WriteLock(const TestHarness& h)
        : m_connection(h.state.bankPath(), h.state.settings.dbPassword)
    {
        m_connection.execute("BEGIN IMMEDIATE");
    }
    ~WriteLock() { m_connection.execute("ROLLBACK"); }

private:
    store::Connection m_connection;
};

QStringList storedRows(const TestHarness& h, const QString& sql)
{
    store::Connection c(h.state.bankPath(), h.state.settings.dbPassword);
    store::Statement st(c, sql);
    QStringList rows;
    while (st.step()) {
        QStringList fields;
        for (int i = 0; i < st.columnCount(); ++i)
            fields << st.column(i).toString();
        rows << fields.join('|');
    }
    return rows;
}

QStringList storedAccounts(const TestHarness& h)
{
    return storedRows(h, "SELECT * FROM UserEdit ORDER BY rowid");
}

QStringList storedPaper(const TestHarness& h)
{
    return storedRows(h, "SELECT * FROM paper");
}

struct Administration
{
    explicit Administration(bool examMode = true) : h(adminBank(examMode)), a(h)
    {
        a.start();
        a.loginAs("admin", "secret");
        h.dialogs.clear();
    }
    void openSettings(const QString& menu)
    {
        a.activate("Frm_Edit");
        a.trigger(menu);
        a.activate("Frm_Setting");
        h.dialogs.clear();
    }
    template <class T> T* c(const QString& window, const QString& name) const
    {
        return h.control<T>(window, name);
    }
    TestHarness h;
    Admin a;
};

} // namespace

class TestSettingsLocks : public QObject
{
    Q_OBJECT

private slots:
    // 修改用户权限 under a lock: nothing stored then, and choosing another account afterwards
    // writes nothing either.
    void levelChangeUnderALock()
    {
        Administration s;
        s.openSettings("MnuUserF");
        auto* list = s.c<QComboBox>("Frm_Setting", "CboName2");
        list->setCurrentIndex(2); // oper, 操作员
        s.c<QRadioButton>("Frm_Setting", "OptFaculty_2")->setChecked(true);
        const QStringList before = storedAccounts(s.h);
        {
            WriteLock lock(s.h);
            s.a.click("Frm_Setting", "CmdFaculty");
            QCOMPARE(s.h.dialogs.boxes.size(), 1);
            QCOMPARE(s.h.dialogs.last().icon, platform::Icon::Error);
            QVERIFY2(s.h.dialogs.last().text.contains("正被其他程序使用"),
                     qPrintable(s.h.dialogs.last().text));
        }
        QCOMPARE(storedAccounts(s.h), before);
        list->setCurrentIndex(3);
        list->setCurrentIndex(2);
        QCOMPARE(storedAccounts(s.h), before);
        QVERIFY(platform::caption(s.c<QLabel>("Frm_Setting", "LblDes_1")).contains("操作员"));
        QCOMPARE(s.h.dialogs.boxes.size(), 1);
    }

    // 密码修改 under a lock: the old password stays the valid one.
    void passwordChangeUnderALock()
    {
        Administration s;
        s.openSettings("MnuPWDModify");
        s.c<QLineEdit>("Frm_Setting", "TxtPwd1")->setText("secret");
        s.c<QLineEdit>("Frm_Setting", "TxtPwd2")->setText("neu");
        s.c<QLineEdit>("Frm_Setting", "TxtPwd3")->setText("neu");
        const QStringList before = storedAccounts(s.h);
        {
            WriteLock lock(s.h);
            s.a.click("Frm_Setting", "CmdPwd");
            QCOMPARE(s.h.dialogs.boxes.size(), 1);
            QVERIFY(s.h.dialogs.last().text.startsWith("密码没有修改："));
        }
        QCOMPARE(storedAccounts(s.h), before);
        s.a.click("Frm_Setting", "CmdUserCancel_3");
        s.openSettings("MnuUserF"); // a move through the accounts writes nothing
        QCOMPARE(storedAccounts(s.h), before);

        s.a.click("Frm_Setting", "CmdUserCancel_2");
        s.a.trigger("MnuLogin");
        s.a.login(s.a.names()->findText("admin"), "neu");
        QVERIFY(s.h.dialogs.last().text.contains("密码输入错误"));
        s.a.login(s.a.names()->findText("admin"), "secret");
        QVERIFY(s.h.windows.find("Frm_Edit")->isVisible());
    }

    // 试卷设置 under a lock: the file, the window shown again and the counts a candidate's
    // exam reads all keep the stored paper.
    void paperSettingsUnderALock()
    {
        Administration s;
        s.a.trigger("MnuPaper");
        QVERIFY(s.h.windows.find("Frm_Paper"));
        const QStringList before = storedPaper(s.h);
        const store::PaperConfig config = s.h.state.paperConfig;
        s.c<QLineEdit>("Frm_Paper", "TxtSNo")->setText("10");
        s.c<QLineEdit>("Frm_Paper", "TxtMNo")->setText("5");
        s.c<QLineEdit>("Frm_Paper", "TxtJNo")->setText("5");
        s.h.dialogs.clear();
        {
            WriteLock lock(s.h);
            s.a.click("Frm_Paper", "CmdSNo");
            QCOMPARE(s.h.dialogs.boxes.size(), 1);
            QVERIFY(s.h.dialogs.last().text.startsWith("试卷设置没有保存："));
        }
        QCOMPARE(storedPaper(s.h), before);
        QCOMPARE(s.c<QLineEdit>("Frm_Paper", "TxtSNo")->text(), QString::number(config.SCNo));
        QCOMPARE(s.h.state.paperConfig.totalQuestions(), config.totalQuestions());
        // What the exam window reads when a candidate starts.
        store::PaperConfig read = s.h.state.paperConfig;
        store::ConfigurationRecord::rereadCounts(s.h.state.rsPaper, s.h.state.bankPath(), read);
        QCOMPARE(read.asked(), config.asked());

        s.a.click("Frm_Paper", "CmdBack");
        QCOMPARE(storedPaper(s.h), before);
        QCOMPARE(s.h.state.paperConfig.asked(), config.asked());
    }

    // An empty new password would lock the account out in exam mode; in practice mode it is a
    // password like any other.
    void emptyPasswordInExamMode_data()
    {
        QTest::addColumn<bool>("examMode");
        QTest::newRow("exam") << true;
        QTest::newRow("practice") << false;
    }
    void emptyPasswordInExamMode()
    {
        QFETCH(bool, examMode);
        Administration s(examMode);
        s.openSettings("MnuPWDModify");
        s.c<QLineEdit>("Frm_Setting", "TxtPwd1")->setText("secret");
        s.c<QLineEdit>("Frm_Setting", "TxtPwd2")->clear();
        s.c<QLineEdit>("Frm_Setting", "TxtPwd3")->clear();
        const QStringList before = storedAccounts(s.h);
        s.a.click("Frm_Setting", "CmdPwd");
        if (examMode) {
            QCOMPARE(s.h.dialogs.last().text, QString("考试模式下密码不能为空。"));
            QCOMPARE(storedAccounts(s.h), before);
        } else {
            QCOMPARE(s.h.dialogs.last().text, QString("密码修改成功"));
            QVERIFY(storedAccounts(s.h) != before);
        }
    }

    // The settings window goes with the editor: closing the editor from outside leaves no
    // window and ends the program.
    void closingTheEditorEndsWithTheSettings_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("find") << "MnuQuery";
        QTest::newRow("add user") << "MnuAddUser";
    }
    void closingTheEditorEndsWithTheSettings()
    {
        QFETCH(QString, menu);
        Administration s;
        s.openSettings(menu);
        QWidget* settings = s.h.windows.find("Frm_Setting");
        QVERIFY(settings->isVisible());
        s.h.windows.find("Frm_Edit")->close();
        QVERIFY(s.h.windows.hasEnded());
    }
};

QTEST_MAIN(TestSettingsLocks)
#include "tst_settings_locks.moc"
