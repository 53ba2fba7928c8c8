// Two programs on one bank: the real program's question editor is open (on a private X display,
// edited by X key events) while the real bank tool replaces every question. An edit typed after
// that is refused with one message and writes nothing; the same edit typed again, on the bank as
// it now is, reaches exactly the question on screen. The whole subjects table is compared each
// time through a connection of its own.
#include "BankBuilder.h"
#include "ProgramRun.h"
#include "X11Session.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using e2e::ProgramRun;

namespace {

const QString kEditor = QStringLiteral("Orlivane考试题库编辑");
const QString kLogin = QStringLiteral("题库登录");
const QString kPassword = QStringLiteral("718264");

using Table = QList<QStringList>;

Table subjects(const QString& bank)
{
    store::Connection db(bank, kPassword);
    store::Statement st(db, QStringLiteral("SELECT * FROM subjects ORDER BY subjectid"));
    Table rows;
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < st.columnCount(); ++c)
            row << (st.column(c).isNull() ? QStringLiteral("<NULL>") : st.column(c).toString());
        rows << row;
    }
    return rows;
}

// The questions the other program puts in: other texts, other counts, the same identifiers for
// other questions than the editor read.
const char kImport[] = "题型,章节,题目,答案,A,B,C,D,E\n"
                       "单选,外来章,外来单选一,C,甲,乙,丙,丁,\n"
                       "单选,外来章,外来单选二,A,甲,乙,丙,丁,\n"
                       "判断,外来章,外来判断一,Y,,,,,\n"
                       "多选,外来章,外来多选一,AB,甲,乙,丙,丁,戊\n";

} // namespace

class TestSecondWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void outsideImportThenEditInTheWindow()
    {
        const QString programDir = m_dir.filePath(QStringLiteral("program"));
        const QString tempDir = m_dir.filePath(QStringLiteral("temp"));
        QVERIFY(QDir().mkpath(programDir) && QDir().mkpath(tempDir));
        BankBuilder bank;
        bank.users = {
            {QStringLiteral("Guest"), QString(), QStringLiteral("一般用户")},
            {QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("管理员")}};
        bank.questions(1, 6).questions(2, 4).questions(3, 4).questions(4, 2);
        const QString bankFile = bank.build(programDir);
        const QString csv = m_dir.filePath(QStringLiteral("questions.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kImport);
        file.close();

        X11Session x;
        QVERIFY2(x.ready(), "Xvfb with openbox did not start");
        ProgramRun run(programDir, m_dir.filePath(QStringLiteral("results")), tempDir,
                       x.environment(), {QStringLiteral("--admin")});
        QVERIFY(run.started());
        const auto login = x.waitForWindow(run.processId(), kLogin);
        QVERIFY(login);
        QVERIFY(x.activate(login->id));
        run.keys({"waitfor Frm_Access", "tabto CboName", "key Down", "key Down", "tabto TxtPwd",
                  "type secret", "key Return", "key Return", "waitfor Frm_Edit"});
        const auto editor = x.waitForWindow(run.processId(), kEditor);
        QVERIFY(editor);
        QVERIFY(x.activate(editor->id));
        // The editing state, and the keyboard in the grid on question 1, 章节.
        run.keys({"tabto CmdModify", "key Space", "tabto MFGList", "say in the grid"});
        QVERIFY2(run.said(QStringLiteral("in the grid"), 60000), "the grid was not reached");

        // The other program replaces the bank while the editor shows the old questions.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ORLIVANE_DB_PASSWORD"));
        tool.setProcessEnvironment(env);
        tool.start(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orlivane-bank")),
            {QStringLiteral("questions"), QStringLiteral("import"), programDir, csv,
             QStringLiteral("--replace")});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        const Table imported = subjects(bankFile);
        QCOMPARE(imported.size(), 4);

        // The 题目 of question 1, typed over: refused with the message, nothing written.
        const QStringList edit = {"Right", "Return", "ctrl+a", "x", "y", "z", "Return"};
        QVERIFY(x.keys(edit));
        const auto refused = x.waitForWindow(run.processId(), QStringLiteral("题库错误"), 15000);
        QVERIFY2(refused, "an edit after another program's change was not refused");
        QCOMPARE(subjects(bankFile), imported);
        QVERIFY(x.activate(refused->id));
        QVERIFY(x.keys({"Return"}));
        QVERIFY(X11Session::waitUntil(
            [&] { return !x.window(run.processId(), QStringLiteral("题库错误")); }, 10000));

        // The grid now shows the bank as stored; the same edit reaches its question 1 only.
        QVERIFY(x.activate(editor->id));
        QVERIFY(x.keys({"Return", "ctrl+a", "x", "y", "z", "Return"}));
        Table expected = imported;
        const int content = 2; // subjectid, Section, Content, ...
        QCOMPARE(expected[0][0], QStringLiteral("10001"));
        expected[0][content] = QStringLiteral("xyz");
        QVERIFY(X11Session::waitUntil([&] { return subjects(bankFile) == expected; }, 15000));
        QVERIFY(x.windowsOf(run.processId()).size() == 1); // no box: the edit was taken as it is
    }
};

QTEST_GUILESS_MAIN(TestSecondWriter)
#include "tst_second_writer.moc"
