// One real exam through the real program's windows with a room server set: the row the server
// receives is the row of the results file, keyed by the sitting of its 考试记录, and the proctor
// sees the candidate as submitted. A bank published on the server replaces an older one at the
// program's start (the PC's random-paper marks kept), and with the server away the program
// starts on its own bank.
#include "ProgramRun.h"
#include "RoomServer.h"
#include "server/BankUpdate.h"
#include "server/InstalledBank.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "server/ResultOutbox.h"
#include "server/ServerSchema.h"
#include "store/Connection.h"
#include "store/ResultsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

const QString kPassword = e2e::kPassword;
const QString kNumber = e2e::kNumber;
const QString kName = e2e::kName;
constexpr int kRunTimeoutMs = 120000;

// The results file's one row as the server keeps it: the ten columns of 成绩, and the sitting id
// and 续考次数 of its 考试记录.
std::optional<server::ServerResult> localRow(const QString& path)
{
    store::Connection db(path, kPassword);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM 成绩")).toInt() != 1)
        return std::nullopt;
    store::Statement st(db, QStringLiteral("SELECT 学号, 姓名, 单选题, 多选题, 是非题, 填空题, "
                                           "总分, 试卷号, 提交时间, IP地址 FROM 成绩"));
    if (!st.step())
        return std::nullopt;
    server::ServerResult r;
    r.row = {st.column(0).toString(), st.column(1).toString(), st.column(2).toInt(),
             st.column(3).toInt(),    st.column(4).toInt(),    st.column(5).toInt(),
             st.column(6).toInt(),    st.column(7).toString(), st.column(8).toString(),
             st.column(9).toString()};
    store::Statement sitting(db, QStringLiteral("SELECT 考试编号, 续考次数 FROM 考试记录"));
    if (!sitting.step())
        return std::nullopt;
    r.sittingId = sitting.column(0).toString();
    r.resumes = sitting.column(1).toInt();
    r.hostName = server::ResultDelivery::hostName();
    return r;
}

// Every row of every table of a bank, by table, with the random-paper mark of each question
// left out (it is the PC's own); `marks` gets those, by subject id.
QMap<QString, QList<QStringList>> contentsOf(const QString& bank, QMap<QString, qint64>* marks)
{
    QMap<QString, QList<QStringList>> tables;
    store::Connection db(bank, kPassword);
    QStringList names;
    {
        store::Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                               "'table' ORDER BY name"));
        while (st.step())
            names << st.column(0).toString();
    }
    for (const QString& name : names) {
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        store::Statement st(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted));
        QList<QStringList>& rows = tables[name];
        while (st.step()) {
            QStringList row;
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.column(c).toString();
            rows << row;
        }
    }
    store::Statement st(db, QStringLiteral("SELECT subjectid, Choosen FROM subjects"));
    while (st.step())
        marks->insert(st.column(0).toString(), st.column(1).toLongLong());
    // The mark column itself compares as the PC's marks above.
    const qsizetype markColumn =
        db.columnNames(QStringLiteral("subjects")).indexOf(QStringLiteral("Choosen"));
    for (QStringList& row : tables[QStringLiteral("subjects")])
        if (markColumn >= 0)
            row[markColumn].clear();
    return tables;
}

// The newest bank version published on the server; 0 when none.
int newestVersion(const PostgresServer& pg)
{
    auto proctor = server::PgConnection::open(pg.connInfo(server::ServerSchema::kProctorRole));
    if (!proctor)
        return 0;
    auto rows = (*proctor)->exec(QStringLiteral("SELECT max(version) FROM orlivane.bank"));
    return rows ? rows->rows.value(0).value(0).toInt() : 0;
}

} // namespace

class TestE2eServer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<PostgresServer> m_pg;

private slots:
    void initTestCase()
    {
        QString why;
        m_pg = startRoomServer(&why);
        QVERIFY2(m_pg, qPrintable(why));
    }
    void cleanupTestCase() { m_pg.reset(); }

    void examRowReachesTheServerAsWritten()
    {
        const QString programDir = m_dir.filePath("program");
        const QString resultsDir = m_dir.filePath("results");
        const QString tempDir = m_dir.filePath("temp");
        QVERIFY(QDir().mkpath(programDir) && QDir().mkpath(tempDir));
        e2e::buildSameKeyBank(programDir);

        QProcessEnvironment env;
        env.insert(QStringLiteral("ORLIVANE_SERVER"),
                   m_pg->connInfo(server::ServerSchema::kExamPcRole));
        // The program is killed after the first answer and the sitting is taken up again.
        const QString journal = store::ResultsFile::journalPathFor(resultsDir, kNumber, kName);
        {
            e2e::ProgramRun run(programDir, resultsDir, tempDir, env);
            QVERIFY(run.started());
            run.keys(e2e::kLogin + e2e::kStartRandomExam + e2e::kEnterQuestions);
            run.keys({"tabto OptA_1", "key Space"}); // question 1: B
            QVERIFY(e2e::waitUntil(
                [&] {
                    const auto j = e2e::journalNow(journal);
                    return j && !j->questions.isEmpty() && j->questions[0].choiceMask != 0;
                },
                kRunTimeoutMs));
            run.killHard();
        }
        e2e::ProgramRun run(programDir, resultsDir, tempDir, env);
        QVERIFY(run.started());
        run.keys(e2e::kLogin + e2e::kResumeSitting + e2e::kEnterQuestions + e2e::kEndExam);
        QVERIFY(run.ended(kRunTimeoutMs));
        QCOMPARE(run.exitCode(), 0);

        const auto local = localRow(store::ResultsFile::pathFor(resultsDir, kNumber, kName));
        QVERIFY(local);
        QCOMPARE(local->resumes, 1);
        QCOMPARE(serverRows(*m_pg), QVector<server::ServerResult>{*local});
        QVERIFY(server::ResultOutbox::filesIn(resultsDir).isEmpty());
        auto proctor =
            server::PgConnection::open(m_pg->connInfo(server::ServerSchema::kProctorRole));
        QVERIFY(proctor);

        // The proctor heard of the login, the clock and the submission of this sitting.
        auto states = (*proctor)->exec(
            QStringLiteral("SELECT DISTINCT state FROM orlivane.progress WHERE student_no = $1 "
                           "AND (sitting_id IS NULL OR sitting_id = $2) ORDER BY state"),
            {kNumber, local->sittingId});
        QVERIFY(states);
        QCOMPARE(states->rows, (QVector<QStringList>{{"answering"}, {"logged_in"}, {"submitted"}}));
    }

    // The program is started on a PC with an older bank (two questions drawn for random papers):
    // the start window's title says the published bank was taken, and the PC's bank is the
    // published one, apart from its own marks. With the server stopped, a newer version is not
    // taken: the title says the local bank is used, and the file is the same byte for byte.
    void publishedBankReplacesTheLocalOne()
    {
        const QString teacherDir = m_dir.filePath("teacher");
        const QString pcDir = m_dir.filePath("pc");
        const QString resultsDir = m_dir.filePath("pc-results");
        const QString tempDir = m_dir.filePath("pc-temp");
        QVERIFY(QDir().mkpath(tempDir));
        const QString published = buildBank(teacherDir, QStringLiteral("新版题目"), 6);
        const QString local = buildBank(pcDir, QStringLiteral("旧版题目"), 6);
        QMap<QString, qint64> pcMarks;
        {
            store::Connection db(local, kPassword);
            db.execute(
                QStringLiteral("UPDATE subjects SET Choosen = 1 WHERE subjectid IN "
                               "(SELECT subjectid FROM subjects ORDER BY subjectid LIMIT 2)"));
        }
        contentsOf(local, &pcMarks);
        QCOMPARE(std::count(pcMarks.cbegin(), pcMarks.cend(), 1), 2);

        const auto publish = [&] {
            QProcess tool;
            tool.start(QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("orlivane-bank")),
                       {QStringLiteral("server"), QStringLiteral("publish"), teacherDir,
                        m_pg->connInfo()});
            return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit &&
                   tool.exitCode() == 0;
        };
        // Starts the program with the server and leaves by 退出 once the start window has the
        // title; false when the title never came.
        const auto startWithTitle = [&](const QString& title) {
            QProcessEnvironment env;
            env.insert(QStringLiteral("ORLIVANE_SERVER"),
                       m_pg->connInfo(server::ServerSchema::kExamPcRole));
            e2e::ProgramRun run(pcDir, resultsDir, tempDir, env);
            if (!run.started())
                return false;
            run.keys({"waitfor " + title, "tabto Command1", "key Space"});
            return run.ended(kRunTimeoutMs) && run.exitStatus() == QProcess::NormalExit &&
                   run.exitCode() == 0;
        };

        QVERIFY(publish());
        const int version = newestVersion(*m_pg);
        QVERIFY(version > 0);
        QVERIFY(startWithTitle(
            QStringLiteral("Orlivane — 题库已从考场服务器更新为第 %1 版。").arg(version)));
        QMap<QString, qint64> publishedMarks;
        QMap<QString, qint64> installedMarks;
        const auto installed = contentsOf(local, &installedMarks);
        QCOMPARE(installed, contentsOf(published, &publishedMarks));
        QCOMPARE(installedMarks, pcMarks);
        QVERIFY(publishedMarks != pcMarks);
        const auto note = server::InstalledBank::read(local);
        QVERIFY(note);
        QCOMPARE(note->publishedSha, server::BankUpdate::sha256Of(published));
        QCOMPARE(note->contents, server::InstalledBank::contentsOf(local, kPassword));
        QVERIFY(!QFile::exists(local + QStringLiteral(".new")));

        // A newer version waits on a server that is away.
        buildBank(teacherDir, QStringLiteral("第三版题目"), 6);
        QVERIFY(publish());
        const QByteArray before = server::BankUpdate::sha256Of(local);
        QVERIFY(m_pg->stop());
        const bool startedLocal = startWithTitle(QStringLiteral(
            "Orlivane — 没有从考场服务器更新题库（连接不上服务器），使用本机题库。"));
        QVERIFY(m_pg->startAgain());
        QVERIFY(startedLocal);
        QCOMPARE(server::BankUpdate::sha256Of(local), before);
    }
};

QTEST_GUILESS_MAIN(TestE2eServer)
#include "tst_e2e_server.moc"
