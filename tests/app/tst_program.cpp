/*
 * Runs the built program, whose path comes from the ORLIVANE_PROGRAM macro, as a child process and
 * checks it from outside. One group of cases compares the exit code, standard output and standard
 * error for help, version and refused command lines. The other group starts the program through a
 * symbolic link, by name through PATH, or with --dir. It then polls openBank on the child's /proc
 * descriptors until a bank file appears, and compares that file's path with the folder it should
 * come from. initTestCase skips the whole test when /proc is not available.
 */
#include "BankBuilder.h"
#include "orlivane/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The bank file the running program holds open, found among its open files; empty while it has
// none open.
QString openBank(qint64 pid)
{
    // Each entry under /proc/PID/fd is a symbolic link to a file the process holds open.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System keeps entries whose targets are not ordinary files, such as pipes and sockets,
    // in the listing.
    for (const QFileInfo& fd :
         fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        // Only the file name is matched here, so a bank in any folder counts; the caller compares
        // the full path.
        if (target.endsWith(QStringLiteral("/vexa.mdb")))
            return target;
    }
    // Returned while the bank is not open yet, which keeps the caller's poll going.
    return QString();
}

} // namespace

// The real program, started as users start it.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Tests /proc/self/fd because that is the kind of listing openBank depends on.
        if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir())
            QSKIP("needs /proc to see which files the program opens");
    }

    // Help, version and a refused command line are answered on the terminal, before any window,
    // with the exit status scripts rely on.
    void answersOnTheTerminal_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The help text is compared in full after UTF-8 decoding, so any change in wording or
        // spacing fails the rows that use it.
        const QString usage = QStringLiteral(
            "用法: orlivane [选项]\n"
            "Orlivane 理论题训练及模拟考试程序。\n"
            "\n"
            "选项:\n"
            "  --dir DIR           程序文件夹（存放题库 vexa.mdb），默认为程序所在文件夹\n"
            "  --results-dir DIR   考试结果文件夹（也可用环境变量 ORLIVANE_RESULTS_DIR）\n"
            "  --admin             先打开管理员登录窗口\n"
            "  --scale F           全屏窗口（答题、答题卡、考试窗口）的放大倍数，1 为原始大小；\n"
            "                      默认按屏幕大小放大（也可用环境变量 ORLIVANE_SCALE）\n"
            "  --server CONNINFO   考场服务器（PostgreSQL）的 libpq "
            "连接串，成绩和进度发送到它，题库从它更新\n"
            "                      （也可用环境变量 ORLIVANE_SERVER；密码放在 PGPASSFILE 中）\n"
            "  --keys-from-stdin   从标准输入读取按键（自动运行用；每行一条：type 文字、key "
            "按键、\n"
            "                      wait 毫秒）\n"
            "  --help              显示本帮助并退出\n"
            "  --version           显示版本并退出\n"
            "\n"
            "环境变量:\n"
            "  ORLIVANE_DB_PASSWORD  题库和考试结果文件的数据库密码\n"
            "  ORLIVANE_RESULTS_DIR  考试结果文件夹\n"
            "  ORLIVANE_SCALE        全屏窗口的放大倍数\n"
            "  ORLIVANE_SERVER       考场服务器的连接串\n");
        // Refusals that come from parsing end with this hint; the server-password refusal below
        // does not.
        const QString seeHelp = QStringLiteral("\n请用 --help 查看用法。\n");
        QTest::newRow("help") << QStringList{"--help"} << 0 << usage << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << "";
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("orlivane " ORLIVANE_VERSION "\n") << "";
        // Refused command lines exit with status 2; help and version exit with 0.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "未知的选项：--bogus" + seeHelp;
        QTest::newRow("scale out of range")
            << QStringList{"--scale", "0.5"} << 2 << ""
            << "选项 --scale 需要 1 到 10 之间的数（1 为原始大小）。" + seeHelp;
        // The password of the room server never goes on the command line.
        QTest::newRow("server string with a password")
            << QStringList{"--server", "host=10.0.0.5 dbname=orlivane password=hunter2"} << 2 << ""
            << "考场服务器设置：服务器连接串里不能写密码：请把密码放在 PGPASSFILE（~/.pgpass）"
               "或服务文件中。\n";
        QTest::newRow("server without its string") << QStringList{"--server"} << 2 << ""
                                                   << "选项 --server 需要一个连接串。" + seeHelp;
    }
    void answersOnTheTerminal()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Removed so that a scale set in the caller's environment cannot turn rows into refusals.
        env.remove("ORLIVANE_SCALE");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORLIVANE_PROGRAM), args);
        // Waits up to 30 seconds for the program to exit, so a program that stayed running instead
        // of answering fails here.
        QVERIFY(p.waitForFinished(30000));
        // A normal exit is checked first, so a crash is reported as a crash before the text
        // comparisons run.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        QCOMPARE(p.exitCode(), status);
    }

    // The program opens the bank in its own folder, not one in the folder it is started from.
    void opensTheBankBesideItself_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::newRow("through a symbolic link") << "link"
                                                 << "program";
        QTest::newRow("by name through PATH") << "path"
                                              << "program";
        QTest::newRow("with a Unicode --dir") << "dir"
                                              << "named";
    }
    void opensTheBankBesideItself()
    {
        QFETCH(QString, how);
        QFETCH(QString, expected);
        // Folder names with spaces and non-ASCII characters check that paths pass through
        // unchanged.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir top(root.path());
        for (const char* folder : {"程序 文件夹", "链接", "工作", "题库 乙"})
            QVERIFY(top.mkpath(QString::fromUtf8(folder)));
        const QString programDir = top.filePath("程序 文件夹");
        const QString linkDir = top.filePath("链接");
        const QString workDir = top.filePath("工作");
        const QString namedDir = top.filePath("题库 乙");

        const QString program = programDir + "/orlivane";
        // The binary is copied, so its own folder is programDir; the link in linkDir points back
        // at that copy.
        QVERIFY(QFile::copy(QStringLiteral(ORLIVANE_PROGRAM), program));
        QVERIFY(QFile::link(program, linkDir + "/orlivane"));
        BankBuilder bank;
        bank.build(programDir);
        bank.build(workDir); // a bank in the working folder must not be taken instead
        bank.build(namedDir);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ORLIVANE_RESULTS_DIR", top.filePath("结果"));
        // linkDir goes first on PATH, so the bare name "orlivane" resolves to the link.
        env.insert("PATH", linkDir + ":" + env.value("PATH"));
        // Removed so the program uses its built-in default password rather than one from the
        // caller's environment.
        env.remove("ORLIVANE_DB_PASSWORD");
        QProcess p;
        p.setProcessEnvironment(env);
        // The working folder holds a bank too, so opening a relative "vexa.mdb" would give the
        // wrong path.
        p.setWorkingDirectory(workDir);
        if (how == "link")
            p.start(linkDir + "/orlivane", {});
        else if (how == "path")
            p.start("/bin/sh", {"-c", "exec orlivane"});
        else
            p.start(linkDir + "/orlivane", {"--dir", namedDir});
        QVERIFY(p.waitForStarted());

        QString opened;
        // Polls until a bank shows up or the program ends; the assignment inside the condition
        // keeps the last path seen.
        QTRY_VERIFY_WITH_TIMEOUT(!(opened = openBank(p.processId())).isEmpty() ||
                                     p.state() == QProcess::NotRunning,
                                 30000);
        // The state is recorded before the kill, so an early exit shows up as a failure instead of
        // being hidden.
        const QString stillRunning = p.state() == QProcess::Running ? "running" : "ended";
        p.kill();
        p.waitForFinished();
        QCOMPARE(stillRunning, QString("running"));
        const QString want = expected == "program" ? programDir : namedDir;
        // canonicalFilePath resolves links and relative parts, matching the resolved target that
        // /proc reports.
        QCOMPARE(opened, QFileInfo(want + "/vexa.mdb").canonicalFilePath());
    }
};

// The test needs no GUI itself; only the child uses the offscreen platform.
QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
