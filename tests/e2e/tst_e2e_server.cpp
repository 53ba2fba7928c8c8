// One real exam through the real program's windows with a room server set: the row the server
// receives is the row of the results file, keyed by the sitting of its 考试记录, and the proctor
// sees the candidate as submitted.
#include "ProgramRun.h"
#include "RoomServer.h"
#include "server/PgConnection.h"
#include "server/ResultOutbox.h"
#include "server/ServerSchema.h"
#include "store/Connection.h"
#include "store/ResultsFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("718264");
const QString kNumber = QStringLiteral("20260042");
const QString kName = QStringLiteral("学生乙");
constexpr int kRunTimeoutMs = 120000;

// The results file's row (the ten columns of 成绩) and the sitting id of its 考试记录.
QStringList localRow(const QString& path)
{
    store::Connection db(path, kPassword);
    store::Statement st(db, QStringLiteral("SELECT 学号, 姓名, 单选题, 多选题, 是非题, 填空题, "
                                           "总分, 试卷号, 提交时间, IP地址 FROM 成绩"));
    QStringList row;
    while (st.step())
        for (int c = 0; c < 10; ++c)
            row << st.column(c).toString();
    row << db.scalar(QStringLiteral("SELECT 考试编号 FROM 考试记录")).toString();
    return row;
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
        e2e::ProgramRun run(programDir, resultsDir, tempDir, env);
        QVERIFY(run.started());
        run.keys({
            "waitfor Frm_Start",  "waitfocus Text1",  "type " + kNumber,
            "tabto Text2",        "type " + kName,    "key Return",
            "waitfor MessageBox", "key Return", // 是
            "waitfor Frm_Index",  "tabto CboChoose",  "key Down",
            "key Down",           "key Down",         "key Return",
            "waitfor MessageBox", "key Return", // 随机组卷, 是
            "waitfor Frm_mima",   "waitfocus Text1",  "type kaishi",
            "key Return",         "waitfor Frm_Exam", "key Return", // 进入考试
            "waitfor Frm_Basic",  "tabto OptA_1",     "key Space",  // question 1: B
            "tabto CmdOver",      "key Space",        "waitfor Frm_Answer",
            "tabto CmdEsc",       "key Space",        "waitfor Frm_Exam",
            "tabto CmdEsc",       "key Space",  // 结束考试
            "waitfor MessageBox", "key Alt+Y",  // 是 (否 is the default)
            "waitfor 交卷",       "key Return", // the box that says the row is stored
        });
        QVERIFY(run.ended(kRunTimeoutMs));
        QCOMPARE(run.exitCode(), 0);

        const QStringList local = localRow(store::ResultsFile::pathFor(resultsDir, kNumber, kName));
        QCOMPARE(local.size(), 11);
        auto proctor =
            server::PgConnection::open(m_pg->connInfo(server::ServerSchema::kProctorRole));
        QVERIFY(proctor);
        auto rows = (*proctor)->exec(QStringLiteral(
            "SELECT student_no, student_name, single, multiple, true_false, fill_in, total, "
            "paper, submitted, ip_address, sitting_id, host_name FROM orlivane.results"));
        QVERIFY(rows);
        QCOMPARE(rows->rows.size(), 1);
        QCOMPARE(rows->rows[0].mid(0, 11), local);
        QVERIFY(!rows->rows[0][11].isEmpty());
        QVERIFY(server::ResultOutbox::filesIn(resultsDir).isEmpty());

        // The proctor heard of the login, the clock and the submission of this sitting.
        auto states = (*proctor)->exec(
            QStringLiteral("SELECT DISTINCT state FROM orlivane.progress WHERE student_no = $1 "
                           "AND (sitting_id IS NULL OR sitting_id = $2) ORDER BY state"),
            {kNumber, local[10]});
        QVERIFY(states);
        QCOMPARE(states->rows, (QVector<QStringList>{{"answering"}, {"logged_in"}, {"submitted"}}));
    }
};

QTEST_GUILESS_MAIN(TestE2eServer)
#include "tst_e2e_server.moc"
