// Every sitting's row reaches the room server exactly once: 200 PCs at once, the server stopped
// in the middle and started again, a PC killed between its local write and the acknowledgement.
#include "BankToolRun.h"
#include "RoomServer.h"
#include "SimulatedPc.h"
#include "server/ConnInfo.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "server/ResultOutbox.h"
#include "server/ServerSchema.h"
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/ResultsFile.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <latch>
#include <thread>

namespace {

// The rows on the server by sitting id, each with the number of times it is there.
struct ServerRows
{
    QHash<QString, server::ServerResult> bySitting;
    int total = 0;
};

ServerRows rowsOn(const PostgresServer& pg)
{
    ServerRows found;
    for (const server::ServerResult& s : serverRows(pg)) {
        found.bySitting.insert(s.sittingId, s);
        ++found.total;
    }
    return found;
}

// Each PC's row is on the server once, exactly as its results file holds it.
void verifyEachOnce(const PostgresServer& pg, const QVector<SimulatedPc>& pcs)
{
    const ServerRows rows = rowsOn(pg);
    QCOMPARE(rows.total, static_cast<int>(pcs.size()));
    for (const SimulatedPc& pc : pcs) {
        QVERIFY2(rows.bySitting.contains(pc.result.sittingId), qPrintable(pc.result.row.studentNo));
        QCOMPARE(rows.bySitting.value(pc.result.sittingId), pc.result);
        QVERIFY(store::ResultsFile::holdsRow(store::ResultsFile::pathFor(pc.settings.resultsDir,
                                                                         pc.result.row.studentNo,
                                                                         pc.result.row.studentName),
                                             pc.settings.dbPassword, pc.result.row));
        QVERIFY2(server::ResultOutbox::filesIn(pc.settings.resultsDir).isEmpty(),
                 qPrintable(pc.settings.resultsDir));
    }
}

// All PCs end their sittings at the same moment, each on a thread of its own, as the exam
// window does: the results file, then the server within 3 s.
QVector<SimulatedPc> submitAtOnce(const QString& root, int count, const QString& connInfo,
                                  std::atomic<int>* queued)
{
    QVector<SimulatedPc> pcs;
    for (int i = 0; i < count; ++i)
        pcs << SimulatedPc::make(root, i);
    std::latch ready(count);
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (const SimulatedPc& pc : pcs)
        threads.emplace_back([&, pc] {
            ready.arrive_and_wait();
            if (!pc.recordLocally()) {
                ++failures;
                return;
            }
            auto outcome = server::ResultDelivery::deliver(
                pc.settings.resultsDir, pc.settings.dbPassword, connInfo, pc.result,
                QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs));
            if (!outcome)
                ++failures;
            else if (*outcome == server::ResultDelivery::Outcome::Queued)
                ++*queued;
        });
    for (std::thread& t : threads)
        t.join();
    if (failures != 0)
        qWarning("%d PCs could not record their row locally", failures.load());
    return failures == 0 ? pcs : QVector<SimulatedPc>();
}

// What the next program start (or results push) on each PC does: send what its outbox holds.
int drainAll(const QVector<SimulatedPc>& pcs, const QString& connInfo)
{
    int sent = 0;
    for (const SimulatedPc& pc : pcs) {
        const auto report = server::ResultDelivery::drain(
            pc.settings.resultsDir, pc.settings.dbPassword, connInfo, QDeadlineTimer(10000));
        sent += report.sent;
    }
    return sent;
}

// The PC's candidate ended the exam and the program went before the row was recorded: the
// answer journal holds the row being recorded.
bool leaveSubmittingJournal(const SimulatedPc& pc)
{
    store::JournalState s;
    s.sittingId = pc.result.sittingId;
    s.studentNo = pc.result.row.studentNo;
    s.studentName = pc.result.row.studentName;
    s.paperIndex = 1;
    s.paperLabel = pc.result.row.paper;
    s.typeCounts = {2, 0, 0, 0};
    s.questions = {{10001, "A", 1, {}, false}, {10002, "B", 0, {}, false}};
    s.countdownStarted = true;
    s.startTime = QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0));
    s.resumes = pc.result.resumes.value_or(0);
    s.submission = pc.result.row;
    store::AnswerJournal journal(
        store::ResultsFile::journalPathFor(pc.settings.resultsDir, s.studentNo, s.studentName),
        pc.settings.dbPassword);
    return journal.begin(s);
}

// The same, in the layout of the journals written before sittings had ids (no sitting id, time
// used or resumes).
void leaveFirstLayoutJournal(const SimulatedPc& pc)
{
    const store::ResultRow& r = pc.result.row;
    store::Connection db(
        store::ResultsFile::journalPathFor(pc.settings.resultsDir, r.studentNo, r.studentName),
        pc.settings.dbPassword, store::Connection::Mode::CreateIfMissing);
    db.execute(QStringLiteral(
        "DROP TABLE IF EXISTS sitting; DROP TABLE IF EXISTS questions; DROP TABLE IF EXISTS "
        "submission;"
        "CREATE TABLE sitting(id INTEGER PRIMARY KEY, format INTEGER, studentNo TEXT, "
        "studentName TEXT, paperIndex INTEGER, paperLabel TEXT, scNo INTEGER, smNo INTEGER, sjNo "
        "INTEGER, stNo INTEGER, countdownStarted INTEGER, startTime INTEGER, currentQuestion "
        "INTEGER);"
        "CREATE TABLE questions(slot INTEGER PRIMARY KEY, questionId INTEGER, answerKey TEXT, "
        "choiceMask INTEGER, fillAnswer TEXT, marked INTEGER);"
        "CREATE TABLE submission(id INTEGER PRIMARY KEY, 学号 TEXT, 姓名 TEXT, 总分 INTEGER, "
        "单选题 INTEGER, 多选题 INTEGER, 是非题 INTEGER, 填空题 INTEGER, 试卷号 TEXT, 提交时间 "
        "TEXT, IP地址 TEXT);"
        "INSERT INTO questions VALUES(0, 10001, 'A', 1, '', 0);"));
    db.execute(
        QStringLiteral("INSERT INTO sitting VALUES(1, 1, ?, ?, 1, ?, 1, 0, 0, 0, 0, NULL, 1)"),
        {r.studentNo, r.studentName, r.paper});
    db.execute(QStringLiteral("INSERT INTO submission VALUES(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {r.studentNo, r.studentName, r.total, r.single, r.multiple, r.trueFalse, r.fillIn,
                r.paper, r.submitted, r.ipAddress});
}

// The sitting id the results file's 考试记录 gives its one sitting.
QString recordedSittingId(const SimulatedPc& pc)
{
    store::Connection db(store::ResultsFile::pathFor(pc.settings.resultsDir,
                                                     pc.result.row.studentNo,
                                                     pc.result.row.studentName),
                         pc.settings.dbPassword);
    return db.scalar(QStringLiteral("SELECT group_concat(考试编号) FROM 考试记录")).toString();
}

} // namespace

class TestResultDelivery : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostgresServer> m_pg;
    QString m_examPc;

private slots:
    void initTestCase()
    {
        QString why;
        m_pg = startRoomServer(&why);
        QVERIFY2(m_pg, qPrintable(why));
        m_examPc = m_pg->connInfo(server::ServerSchema::kExamPcRole);
    }
    void cleanupTestCase() { m_pg.reset(); }
    void init() { QVERIFY(m_pg->psql(QStringLiteral("TRUNCATE orlivane.results"))); }

    void twoHundredPcsAtOnce()
    {
        QTemporaryDir root;
        std::atomic<int> queued = 0;
        const QVector<SimulatedPc> pcs = submitAtOnce(root.path(), 200, m_examPc, &queued);
        QCOMPARE(pcs.size(), 200);
        // Any PC the server was too busy for sends at its next start.
        QCOMPARE(drainAll(pcs, m_examPc), queued.load());
        verifyEachOnce(*m_pg, pcs);
    }

    void serverStoppedInTheMiddle()
    {
        QTemporaryDir root;
        std::atomic<int> queued = 0;
        QVector<SimulatedPc> pcs;
        constexpr int kRoom = 40;
        std::thread room([&] { pcs = submitAtOnce(root.path(), kRoom, m_examPc, &queued); });
        // The room is joined however this function ends.
        const auto joinRoom = qScopeGuard([&room] {
            if (room.joinable())
                room.join();
        });
        // Stopped once the first row is in, with the others on their way (each PC writes its
        // encrypted results file and outbox first, which takes a while on a loaded machine).
        QTRY_VERIFY_WITH_TIMEOUT(rowsOn(*m_pg).total >= 1, 600000);
        const bool stopped = m_pg->stop();
        room.join();
        QVERIFY(stopped);
        QCOMPARE(pcs.size(), kRoom);
        QVERIFY2(queued > 0, "the stop came after every PC had sent");
        // While it is down the rows wait in the outboxes.
        QCOMPARE(drainAll(pcs, m_examPc), 0);
        QVERIFY(m_pg->startAgain());
        const int before = rowsOn(*m_pg).total;
        QCOMPARE(drainAll(pcs, m_examPc), kRoom - before);
        verifyEachOnce(*m_pg, pcs);
    }

    // A PC killed after its row is in the outbox (and, the second time, after the server took
    // it but before the outbox knew): results push gives exactly one row, and a second push none.
    void killedBeforeTheAcknowledgement_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::newRow("in the outbox, not sent") << QStringLiteral("queued");
        QTest::newRow("on the server, not acknowledged") << QStringLiteral("sent");
    }
    void killedBeforeTheAcknowledgement()
    {
        QFETCH(QString, stopAt);
        QTemporaryDir root;
        QProcess pc;
        pc.start(QStringLiteral(ORLIVANE_SIMULATED_PC),
                 {root.path(), QStringLiteral("7"), m_examPc, stopAt});
        QString steps;
        QTRY_VERIFY_WITH_TIMEOUT((steps += QString::fromUtf8(pc.readAllStandardOutput()),
                                  steps.contains(stopAt) || pc.state() == QProcess::NotRunning),
                                 60000);
        QCOMPARE(pc.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(pc.processId()), SIGKILL);
        QVERIFY(pc.waitForFinished(10000));
        const SimulatedPc expected = SimulatedPc::make(root.path(), 7);
        QCOMPARE(server::ResultOutbox::filesIn(expected.settings.resultsDir).size(), 1);

        for (const char* sent : {"已发送 1 条", "已发送 0 条"}) {
            const ToolRun push = runBankTool(
                {QStringLiteral("results"), QStringLiteral("push"), QStringLiteral("--results-dir"),
                 expected.settings.resultsDir, QStringLiteral("--server"), m_examPc});
            QVERIFY2(push.status == 0, qPrintable(push.err));
            QVERIFY2(push.out.contains(QString::fromUtf8(sent)), qPrintable(push.out));
        }
        const ServerRows rows = rowsOn(*m_pg);
        QCOMPARE(rows.total, 1);
        const server::ServerResult onServer = rows.bySitting.values().value(0);
        QCOMPARE(onServer.row, expected.result.row);
        QVERIFY(server::ResultOutbox::filesIn(expected.settings.resultsDir).isEmpty());
    }

    // A journal left while its row was being recorded, completed by the proctor's tool: with a
    // server the row goes to it as the program sends it (the outbox, then the server); with the
    // server down it waits in the outbox until results push sends it, once; with no server set
    // only the results file gets it.
    void journalCompletedByTheTool_data()
    {
        QTest::addColumn<bool>("serverSet");
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("server up") << true << true;
        QTest::newRow("server down") << true << false;
        QTest::newRow("no server") << false << false;
    }
    void journalCompletedByTheTool()
    {
        QFETCH(bool, serverSet);
        QFETCH(bool, serverUp);
        QTemporaryDir root;
        const SimulatedPc pc = SimulatedPc::make(root.path(), 31);
        const QString dir = pc.settings.resultsDir;
        QVERIFY(leaveSubmittingJournal(pc));
        QStringList arguments = {QStringLiteral("results"), QStringLiteral("journals"),
                                 QStringLiteral("--results-dir"), dir,
                                 QStringLiteral("--complete")};
        if (serverSet)
            arguments << QStringLiteral("--server") << m_examPc;
        if (!serverUp)
            QVERIFY(m_pg->stop());
        const ToolRun run = runBankTool(arguments);
        if (!serverUp)
            QVERIFY(m_pg->startAgain());
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QStringLiteral("已保存 %1").arg(pc.result.row.studentNo)),
                 qPrintable(run.out));
        QVERIFY(store::ResultsFile::holdsRow(
            store::ResultsFile::pathFor(dir, pc.result.row.studentNo, pc.result.row.studentName),
            pc.settings.dbPassword, pc.result.row));
        QVERIFY(!QFile::exists(store::ResultsFile::journalPathFor(dir, pc.result.row.studentNo,
                                                                  pc.result.row.studentName)));

        if (serverSet && !serverUp) {
            QVERIFY2(run.out.contains(QStringLiteral("results push")), qPrintable(run.out));
            QCOMPARE(rowsOn(*m_pg).total, 0);
            QCOMPARE(server::ResultOutbox::filesIn(dir).size(), 1);
            for (const char* sent : {"已发送 1 条", "已发送 0 条"}) {
                const ToolRun push = runBankTool({QStringLiteral("results"), QStringLiteral("push"),
                                                  QStringLiteral("--results-dir"), dir,
                                                  QStringLiteral("--server"), m_examPc});
                QVERIFY2(push.status == 0, qPrintable(push.err));
                QVERIFY2(push.out.contains(QString::fromUtf8(sent)), qPrintable(push.out));
            }
        }
        QVERIFY(server::ResultOutbox::filesIn(dir).isEmpty());
        const ServerRows rows = rowsOn(*m_pg);
        QCOMPARE(rows.total, serverSet ? 1 : 0);
        if (serverSet) {
            server::ServerResult expected = pc.result;
            expected.hostName = server::ResultDelivery::hostName();
            QCOMPARE(rows.bySitting.value(pc.result.sittingId), expected);
        }
    }

    // Journals written before sittings had ids, completed by the proctor's tool while the server
    // is down: each row gets an id of its own, made from the row, so a journal completed again
    // after a kill queues the same row, and the server ends with one row per sitting, under the
    // id the results file's 考试记录 names.
    void firstLayoutJournalsGetIdsOfTheirOwn()
    {
        QTemporaryDir root;
        SimulatedPc a = SimulatedPc::make(root.path(), 41);
        SimulatedPc b = SimulatedPc::make(root.path(), 42);
        b.settings.resultsDir = a.settings.resultsDir;
        const QString dir = a.settings.resultsDir;
        const QStringList complete = {QStringLiteral("results"),
                                      QStringLiteral("journals"),
                                      QStringLiteral("--results-dir"),
                                      dir,
                                      QStringLiteral("--complete"),
                                      QStringLiteral("--server"),
                                      m_examPc};
        leaveFirstLayoutJournal(a);
        leaveFirstLayoutJournal(b);
        QVERIFY(m_pg->stop());
        auto restart = qScopeGuard([&] { (void)m_pg->startAgain(); });
        const ToolRun first = runBankTool(complete);
        QVERIFY2(first.status == 0, qPrintable(first.out + first.err));
        QCOMPARE(first.out.count(QStringLiteral("成绩留在发送队列中")), 2);
        // A's journal again, as a kill before its removal leaves it.
        leaveFirstLayoutJournal(a);
        const ToolRun again = runBankTool(complete);
        QVERIFY2(again.status == 0, qPrintable(again.out + again.err));
        restart.dismiss();
        QVERIFY(m_pg->startAgain());

        QCOMPARE(server::ResultOutbox::filesIn(dir).size(), 2);
        const ToolRun push = runBankTool({QStringLiteral("results"), QStringLiteral("push"),
                                          QStringLiteral("--results-dir"), dir,
                                          QStringLiteral("--server"), m_examPc});
        QVERIFY2(push.status == 0, qPrintable(push.out + push.err));
        QVERIFY2(push.out.contains(QStringLiteral("已发送 2 条")), qPrintable(push.out));
        const QVector<server::ServerResult> rows = serverRows(*m_pg);
        QCOMPARE(rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const SimulatedPc& pc = i == 0 ? a : b;
            server::ServerResult expected = pc.result;
            expected.sittingId = recordedSittingId(pc);
            QVERIFY(!QUuid::fromString(expected.sittingId).isNull());
            expected.hostName = server::ResultDelivery::hostName();
            expected.resumes = 0;
            QCOMPARE(rows[i], expected);
        }
        QVERIFY(rows[0].sittingId != rows[1].sittingId);
    }

    // An outbox queued by the version before the server kept resumes still drains: its row
    // reaches the server with none.
    void outboxOfAnEarlierVersionStillDrains()
    {
        QTemporaryDir root;
        const SimulatedPc pc = SimulatedPc::make(root.path(), 51);
        const store::ResultRow& r = pc.result.row;
        {
            store::Connection db(
                server::ResultOutbox::pathFor(pc.settings.resultsDir, r.studentNo, r.studentName),
                pc.settings.dbPassword, store::Connection::Mode::CreateIfMissing);
            db.execute(QStringLiteral(
                "CREATE TABLE outbox(sittingId TEXT PRIMARY KEY, studentNo TEXT NOT NULL, "
                "studentName TEXT NOT NULL, single INTEGER NOT NULL, multiple INTEGER NOT NULL, "
                "trueFalse INTEGER NOT NULL, fillIn INTEGER NOT NULL, total INTEGER NOT NULL, "
                "paper TEXT NOT NULL, submitted TEXT NOT NULL, ipAddress TEXT NOT NULL, hostName "
                "TEXT NOT NULL, queued INTEGER NOT NULL)"));
            db.execute(QStringLiteral("INSERT INTO outbox VALUES(?,?,?,?,?,?,?,?,?,?,?,?,1)"),
                       {pc.result.sittingId, r.studentNo, r.studentName, r.single, r.multiple,
                        r.trueFalse, r.fillIn, r.total, r.paper, r.submitted, r.ipAddress,
                        pc.result.hostName});
        }
        const auto report = server::ResultDelivery::drain(
            pc.settings.resultsDir, pc.settings.dbPassword, m_examPc, QDeadlineTimer(10000));
        QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
        QCOMPARE(report.sent, 1);
        server::ServerResult expected = pc.result;
        expected.resumes.reset();
        QCOMPARE(serverRows(*m_pg), QVector<server::ServerResult>{expected});
        QVERIFY(server::ResultOutbox::filesIn(pc.settings.resultsDir).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResultDelivery)
#include "tst_result_delivery.moc"
