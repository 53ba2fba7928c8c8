// Live progress and the proctor's text view on a real PostgreSQL: events from the worker
// thread, the room read back one line per candidate, and a server that never answers holding
// nobody.
#include "BankToolRun.h"
#include "RoomServer.h"
#include "SimulatedPc.h"
#include "server/PgConnection.h"
#include "server/ProgressReporter.h"
#include "server/ResultDelivery.h"
#include "server/ResultOutbox.h"
#include "server/RoomStatus.h"
#include "server/ServerSchema.h"
#include "store/AnswerJournal.h"
#include "store/SharedState.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A candidate logged in on an exam of 30 minutes with five questions, before the paper.
void logIn(store::SharedState& s, const QString& number, const QString& name)
{
    s.paperConfig.LxKs = true;
    s.paperConfig.JSsj = 30;
    s.paperConfig.SCNo = 5;
    s.candidate = {number, name};
}

// The same candidate's journalled paper of five questions, the first `answered` answered.
std::unique_ptr<store::AnswerJournal> paperOf(const QString& dir, const store::SharedState& s,
                                              int answered, bool clockStarted)
{
    auto journal = std::make_unique<store::AnswerJournal>(
        QDir(dir).filePath(s.candidate.StudentNo + QStringLiteral(".journal")),
        s.settings.dbPassword);
    store::JournalState j;
    j.sittingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    j.studentNo = s.candidate.StudentNo;
    j.studentName = s.candidate.StudentName;
    j.paperLabel = QStringLiteral("第2套");
    j.typeCounts = {5, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        j.questions.push_back(
            {10001 + i, QStringLiteral("A"), quint8(i < answered ? 1 : 0), {}, false});
    if (!journal->begin(j))
        return nullptr;
    if (clockStarted && !journal->setCountdownStarted(QDateTime::currentDateTime()))
        return nullptr;
    return journal;
}

QStringList roomLines(const QString& connInfo, int* status)
{
    const ToolRun run = runBankTool({QStringLiteral("room"), QStringLiteral("status"), connInfo});
    *status = run.status;
    return run.out.split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestRoomStatus : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostgresServer> m_pg;

private slots:
    void initTestCase()
    {
        QString why;
        m_pg = startRoomServer(&why);
        QVERIFY2(m_pg, qPrintable(why));
    }
    void cleanupTestCase() { m_pg.reset(); }

    // The state a proctor is shown follows the latest event, unless the PC has gone quiet for
    // longer than the limit before submitting.
    void shownStateOfAnEntry_data()
    {
        using Event = server::ProgressEvent::State;
        using Shown = server::RoomEntry::State;
        QTest::addColumn<Event>("event");
        QTest::addColumn<int>("secondsSinceHeard");
        QTest::addColumn<Shown>("shown");
        constexpr int limit = server::RoomEntry::kSilentAfterSeconds;
        QTest::newRow("logged in") << Event::LoggedIn << 0 << Shown::LoggedIn;
        QTest::newRow("answering at the limit") << Event::Answering << limit << Shown::Answering;
        QTest::newRow("answering past it") << Event::Answering << limit + 1 << Shown::Silent;
        QTest::newRow("logged in past it") << Event::LoggedIn << limit + 1 << Shown::Silent;
        QTest::newRow("submitted long ago") << Event::Submitted << 3600 << Shown::Submitted;
    }
    void shownStateOfAnEntry()
    {
        QFETCH(server::ProgressEvent::State, event);
        QFETCH(int, secondsSinceHeard);
        QFETCH(server::RoomEntry::State, shown);
        server::RoomEntry entry;
        entry.event.state = event;
        entry.secondsSinceHeard = secondsSinceHeard;
        QCOMPARE(entry.state(), shown);
    }

    void roomShowsEveryCandidateOnce()
    {
        QTemporaryDir dir;
        const QString examPc = m_pg->connInfo(server::ServerSchema::kExamPcRole);
        // 1002's clock runs from its paper to its report: its time left is 30:00 less that.
        QElapsedTimer clockOfB;
        qint64 secondsBeforeReport = 0;
        {
            server::ProgressReporter reporter(examPc);
            // 1001 has logged in; 1002 answers 3 of 5; 1003 answered 5 and submitted.
            store::SharedState a, b, c;
            logIn(a, QStringLiteral("1001"), QStringLiteral("甲"));
            logIn(b, QStringLiteral("1002"), QStringLiteral("乙"));
            logIn(c, QStringLiteral("1003"), QStringLiteral("丙"));
            clockOfB.start();
            b.journal = paperOf(dir.path(), b, 3, true);
            c.journal = paperOf(dir.path(), c, 5, true);
            QVERIFY(b.journal && c.journal);
            QVERIFY(!server::ProgressEvent::of(store::SharedState{})); // no one logged in
            for (const store::SharedState* s : {&a, &b, &c})
                reporter.report(*server::ProgressEvent::of(*s));
            secondsBeforeReport = clockOfB.elapsed() / 1000 + 1;
            reporter.report(*server::ProgressEvent::of(c, true));
            // Practice mode reports nothing.
            store::SharedState practice;
            logIn(practice, QStringLiteral("1009"), QStringLiteral("练"));
            practice.paperConfig.LxKs = false;
            QVERIFY(!server::ProgressEvent::of(practice));
        }
        // 1004 was answering but has not been heard of for a minute; 1005's row came by push.
        QVERIFY(m_pg->psql(QStringLiteral(
            "INSERT INTO orlivane.progress(sitting_id, host_name, student_no, student_name, "
            "paper, answered, question_count, seconds_left, state, received_at) VALUES "
            "(gen_random_uuid(), 'pc-4', '1004', '丁', '第1套', 2, 5, 900, 'answering', "
            "now() - interval '60 seconds')")));
        SimulatedPc pushed = SimulatedPc::make(dir.path(), 5);
        pushed.result.row.studentNo = QStringLiteral("1005");
        pushed.result.row.studentName = QStringLiteral("戊");
        QVERIFY(pushed.recordLocally());
        QCOMPARE(server::ResultDelivery::deliver(pushed.settings.resultsDir,
                                                 pushed.settings.dbPassword, examPc, pushed.result,
                                                 QDeadlineTimer(10000))
                     .value_or(server::ResultDelivery::Outcome::Queued),
                 server::ResultDelivery::Outcome::Acknowledged);

        int status = -1;
        const QStringList lines =
            roomLines(m_pg->connInfo(server::ServerSchema::kProctorRole), &status);
        QCOMPARE(status, 0);
        QCOMPARE(lines.size(), 5);
        const QString host = server::ResultDelivery::hostName();
        QCOMPARE(lines[0], QStringLiteral("1001\t甲\t已登录\t0/5\t30:00\t%1\t").arg(host));
        const QStringList answering = lines[1].split('\t');
        QCOMPARE(answering.mid(0, 4), (QStringList{"1002", "乙", "答题中", "3/5"}));
        const QStringList left = answering[4].split(':');
        const int secondsLeft = left.value(0).toInt() * 60 + left.value(1).toInt();
        QVERIFY2(left.size() == 2 && secondsLeft <= 1800 &&
                     secondsLeft >= 1800 - secondsBeforeReport,
                 qPrintable(answering[4]));
        QCOMPARE(answering.mid(5), (QStringList{host, "第2套"}));
        QCOMPARE(lines[2].split('\t').mid(0, 4), (QStringList{"1003", "丙", "已交卷", "5/5"}));
        QCOMPARE(lines[3], QStringLiteral("1004\t丁\t失去联系\t2/5\t15:00\tpc-4\t第1套"));
        QCOMPARE(lines[4].split('\t').mid(0, 3), (QStringList{"1005", "戊", "已交卷"}));

        // The exam PC's own role may not look at the room.
        roomLines(examPc, &status);
        QCOMPARE(status, 1);
    }

    // A server that takes the connection and never answers: progress is dropped and the row
    // waits in the outbox; neither holds the caller past its deadline.
    void serverThatNeverAnswersHoldsNobody()
    {
        QTcpServer silent; // listens, never accepts nor answers
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        const QString connInfo =
            QStringLiteral("host=127.0.0.1 port=%1 dbname=orlivane user=orlivane_exam_pc "
                           "sslmode=disable")
                .arg(silent.serverPort());
        int sent = -1, dropped = -1;
        {
            server::ProgressReporter reporter(connInfo);
            store::SharedState s;
            logIn(s, QStringLiteral("2001"), QStringLiteral("庚"));
            for (int i = 0; i < 5; ++i)
                reporter.report(*server::ProgressEvent::of(s));
            QTRY_VERIFY_WITH_TIMEOUT(reporter.dropped() >= 1, 30000);
            sent = reporter.sent();
            dropped = reporter.dropped();
        }
        QCOMPARE(sent, 0);
        QVERIFY(dropped >= 1);

        QTemporaryDir dir;
        const SimulatedPc pc = SimulatedPc::make(dir.path(), 1);
        QVERIFY(pc.recordLocally());
        const auto outcome =
            server::ResultDelivery::deliver(pc.settings.resultsDir, pc.settings.dbPassword,
                                            connInfo, pc.result, QDeadlineTimer(1500));
        QVERIFY(outcome);
        QCOMPARE(*outcome, server::ResultDelivery::Outcome::Queued);
        const QStringList outboxes = server::ResultOutbox::filesIn(pc.settings.resultsDir);
        QCOMPARE(outboxes.size(), 1);
        auto outbox = server::ResultOutbox::open(outboxes[0], pc.settings.dbPassword, false);
        QVERIFY(outbox);
        QCOMPARE((*outbox)->pending().value_or(QVector<server::ServerResult>()),
                 QVector<server::ServerResult>{pc.result});
    }
};

QTEST_GUILESS_MAIN(TestRoomStatus)
#include "tst_room_status.moc"
