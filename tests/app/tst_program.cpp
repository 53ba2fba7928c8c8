#include "BankBuilder.h"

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
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd :
         fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.endsWith(QStringLiteral("/vexa.mdb")))
            return target;
    }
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
        if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir())
            QSKIP("needs /proc to see which files the program opens");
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
        QVERIFY(QFile::copy(QStringLiteral(ORLIVANE_PROGRAM), program));
        QVERIFY(QFile::link(program, linkDir + "/orlivane"));
        BankBuilder bank;
        bank.build(programDir);
        bank.build(workDir); // a bank in the working folder must not be taken instead
        bank.build(namedDir);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ORLIVANE_RESULTS_DIR", top.filePath("结果"));
        env.insert("PATH", linkDir + ":" + env.value("PATH"));
        env.remove("ORLIVANE_DB_PASSWORD");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workDir);
        if (how == "link")
            p.start(linkDir + "/orlivane", {});
        else if (how == "path")
            p.start("/bin/sh", {"-c", "exec orlivane"});
        else
            p.start(linkDir + "/orlivane", {"--dir", namedDir});
        QVERIFY(p.waitForStarted());

        QString opened;
        QTRY_VERIFY_WITH_TIMEOUT(!(opened = openBank(p.processId())).isEmpty() ||
                                     p.state() == QProcess::NotRunning,
                                 30000);
        const QString stillRunning = p.state() == QProcess::Running ? "running" : "ended";
        p.kill();
        p.waitForFinished();
        QCOMPARE(stillRunning, QString("running"));
        const QString want = expected == "program" ? programDir : namedDir;
        QCOMPARE(opened, QFileInfo(want + "/vexa.mdb").canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
