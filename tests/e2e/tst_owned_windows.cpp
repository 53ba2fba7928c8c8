// The real program under a real window manager (openbox on a private Xvfb display). The settings
// window the question editor opens is the editor's own: the window manager keeps it above the
// editor, and while its page is modal a click on the editor leaves the keyboard with it. Closing
// the editor through the window manager takes the settings window along and ends the program, so
// that the next start is not refused by a process that shows no window.
#include "BankBuilder.h"
#include "ProgramRun.h"
#include "X11Session.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using e2e::ProgramRun;

namespace {

const QString kEditor = QStringLiteral("Orlivane考试题库编辑");
const QString kLogin = QStringLiteral("题库登录");

// The account list shows no account chosen: the second Down reaches admin.
const QStringList kAdminLogin = {
    QStringLiteral("waitfor Frm_Access"), QStringLiteral("tabto CboName"),
    QStringLiteral("key Down"),           QStringLiteral("key Down"),
    QStringLiteral("tabto TxtPwd"),       QStringLiteral("type secret"),
    QStringLiteral("key Return"), // on to 登录
    QStringLiteral("key Return"), // 登录
    QStringLiteral("waitfor Frm_Edit"),
};

QString hexId(quint64 id)
{
    return QStringLiteral("0x%1").arg(id, 0, 16);
}

} // namespace

class TestOwnedWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<X11Session> m_x;

    QString programDir() const { return m_dir.filePath(QStringLiteral("program")); }
    QString resultsDir() const { return m_dir.filePath(QStringLiteral("results")); }
    QString tempDir() const { return m_dir.filePath(QStringLiteral("temp")); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(programDir()) && QDir().mkpath(tempDir()));
        BankBuilder bank;
        bank.users = {
            {QStringLiteral("Guest"), QString(), QStringLiteral("一般用户")},
            {QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("管理员")}};
        bank.questions(1, 5).questions(2, 3).questions(3, 3).questions(4, 2);
        bank.build(programDir());
        m_x = std::make_unique<X11Session>();
        QVERIFY2(m_x->ready(), "Xvfb with openbox did not start");
    }
    void cleanupTestCase() { m_x.reset(); }

    void settingsWindowGoesWithTheEditor_data()
    {
        QTest::addColumn<QStringList>("menuKeys");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("closing");
        // 记录操作 → 查找/替换; 设置 → 增加用户; 设置 → 密码修改 (up from the first item).
        const QStringList find = {"F10", "Right", "Return"};
        QTest::newRow("find, wmctrl -c") << find << "记录查询" << false << "wmctrl";
        QTest::newRow("find, Alt+F4") << find << "记录查询" << false << "alt+F4";
        QTest::newRow("add user, wmctrl -c")
            << QStringList{"F10", "Right", "Right", "Return"} << "高级用户设置" << true << "wmctrl";
        QTest::newRow("password, wmctrl -c") << QStringList{"F10", "Right", "Right", "Up", "Return"}
                                             << "密码修改" << true << "wmctrl";
    }
    void settingsWindowGoesWithTheEditor()
    {
        QFETCH(QStringList, menuKeys);
        QFETCH(QString, title);
        QFETCH(bool, modal);
        QFETCH(QString, closing);

        ProgramRun run(programDir(), resultsDir(), tempDir(), m_x->environment(),
                       {QStringLiteral("--admin")});
        QVERIFY(run.started());
        const auto login = m_x->waitForWindow(run.processId(), kLogin);
        QVERIFY(login);
        QVERIFY(m_x->activate(login->id));
        run.keys(kAdminLogin);
        const auto editor = m_x->waitForWindow(run.processId(), kEditor);
        QVERIFY2(editor, "no editor window after the login");
        QVERIFY(m_x->activate(editor->id));
        QVERIFY(m_x->keys(menuKeys));
        const auto settings = m_x->waitForWindow(run.processId(), title);
        QVERIFY(settings);
        // A transient of the program's windows, which the window manager keeps above them.
        QVERIFY(m_x->owner(settings->id) != 0);

        // A click on the editor's title bar: the settings window stays above the editor, and a
        // modal page keeps the keyboard.
        const QRect area = m_x->geometry(editor->id);
        QVERIFY(m_x->click(area.center().x(), std::max(2, area.top() - 8)));
        const quint64 active = modal ? settings->id : editor->id;
        QVERIFY(X11Session::waitUntil([&] { return m_x->activeWindow() == active; }, 10000));
        const QList<quint64> stack = m_x->stacking();
        QVERIFY(stack.contains(editor->id));
        QVERIFY(stack.indexOf(settings->id) > stack.indexOf(editor->id));

        if (closing == QLatin1String("wmctrl")) {
            QVERIFY(m_x->run(QStringLiteral("wmctrl"),
                             {QStringLiteral("-i"), QStringLiteral("-c"), hexId(editor->id)}));
        } else {
            QVERIFY(m_x->activate(editor->id));
            QVERIFY(m_x->keys({closing}));
        }
        QVERIFY2(run.ended(30000), "the program runs on after its editor was closed");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);

        // The single-copy lock went with the process: the next start shows its login.
        ProgramRun next(programDir(), resultsDir(), tempDir(), m_x->environment(),
                        {QStringLiteral("--admin")});
        QVERIFY(next.started());
        QVERIFY(m_x->waitForWindow(next.processId(), kLogin));
    }
};

QTEST_GUILESS_MAIN(TestOwnedWindows)
#include "tst_owned_windows.moc"
