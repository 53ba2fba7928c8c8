// The room's schema and roles on a real PostgreSQL: created and upgraded by the tool, a re-run
// changes nothing, and the exam-PC role can only add rows.
#include "BankToolRun.h"
#include "PostgresServer.h"
#include "server/PgConnection.h"
#include "server/ServerSchema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

std::unique_ptr<server::PgConnection> connectAs(const PostgresServer& pg, const QString& role)
{
    auto c = server::PgConnection::open(pg.connInfo(role));
    if (!c)
        qWarning() << c.error().text();
    return c ? std::move(*c) : nullptr;
}

} // namespace

class TestServerSchema : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostgresServer> m_pg;

private slots:
    void initTestCase()
    {
        QString why;
        m_pg = PostgresServer::start(&why);
        QVERIFY2(m_pg, qPrintable(why));
    }
    void cleanupTestCase() { m_pg.reset(); }

    void refusesBadConnectionStrings_data()
    {
        QTest::addColumn<QString>("connInfo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("password keyword")
            << m_pg->connInfo() + QStringLiteral(" password=secret") << 1 << "不能写密码";
        QTest::newRow("password in a URL")
            << QStringLiteral("postgresql://orlivane_admin:secret@127.0.0.1:%1/orlivane")
                   .arg(m_pg->port())
            << 1 << "不能写密码";
        QTest::newRow("unreadable") << QStringLiteral("host=") + "'unclosed" << 1 << "无法识别";
        QTest::newRow("nothing listens")
            << QStringLiteral("host=127.0.0.1 port=1 dbname=orlivane user=x") << 4
            << "连接不上考场服务器";
    }
    void refusesBadConnectionStrings()
    {
        QFETCH(QString, connInfo);
        QFETCH(int, status);
        QFETCH(QString, message);
        const ToolRun run =
            runBankTool({QStringLiteral("server"), QStringLiteral("init"), connInfo});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("secret")), qPrintable(run.err));
    }

    // Runs before any init reached the server: the refused strings above changed nothing.
    void initCreatesThenReRunChangesNothing()
    {
        QString out;
        QVERIFY(m_pg->psql(QStringLiteral("SELECT to_regnamespace('orlivane') IS NULL"), &out));
        ToolRun run =
            runBankTool({QStringLiteral("server"), QStringLiteral("init"), m_pg->connInfo()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("从第 0 版升级到第 %1 版")
                                      .arg(server::ServerSchema::latestVersion())),
                 qPrintable(run.out));

        auto admin = connectAs(*m_pg, {});
        QVERIFY(admin);
        const QString versions =
            QStringLiteral("SELECT string_agg(version || '@' || applied_at, ',' ORDER BY version) "
                           "FROM orlivane.schema_version");
        auto before = admin->exec(versions);
        QVERIFY(before);

        // From the environment this time.
        QProcessEnvironment env;
        env.insert(QStringLiteral("ORLIVANE_SERVER"), m_pg->connInfo());
        const ToolRun fromEnvironment =
            runBankTool({QStringLiteral("server"), QStringLiteral("init")}, env);
        QCOMPARE(fromEnvironment.status, 0);
        QVERIFY(fromEnvironment.out.contains(QStringLiteral("没有改动")));
        auto after = admin->exec(versions);
        QVERIFY(after);
        QCOMPARE(after->rows, before->rows);
        QCOMPARE(before->rows.value(0).value(0).count(QLatin1Char(',')),
                 server::ServerSchema::latestVersion() - 1);
    }

    // What the roles may do, statement by statement.
    void rolesMayDoOnlyTheirPart_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        const QString exam = server::ServerSchema::kExamPcRole;
        const QString proctor = server::ServerSchema::kProctorRole;
        const QString insertResult = QStringLiteral(
            "INSERT INTO orlivane.results(sitting_id, student_no, student_name, single, multiple, "
            "true_false, fill_in, total, paper, submitted, ip_address, host_name) VALUES "
            "(gen_random_uuid(), '1', '张三', 1, 2, 3, 4, 10, '第1套', '2026/12/13 10:00:00', "
            "'10.0.0.1', 'pc-1') ON CONFLICT DO NOTHING");
        QTest::newRow("exam pc inserts a result") << exam << insertResult << true;
        QTest::newRow("exam pc inserts progress")
            << exam
            << QStringLiteral("INSERT INTO orlivane.progress(sitting_id, host_name, student_no, "
                              "student_name, paper, answered, question_count, seconds_left, "
                              "state) VALUES (gen_random_uuid(), 'pc-1', '1', '张三', '第1套', 0, "
                              "10, 600, 'logged_in')")
            << true;
        QTest::newRow("exam pc reads the bank")
            << exam << QStringLiteral("SELECT version FROM orlivane.bank") << true;
        QTest::newRow("exam pc cannot read results")
            << exam << QStringLiteral("SELECT * FROM orlivane.results") << false;
        QTest::newRow("exam pc cannot count results")
            << exam << QStringLiteral("SELECT count(*) FROM orlivane.results") << false;
        QTest::newRow("exam pc cannot change results")
            << exam << QStringLiteral("UPDATE orlivane.results SET total = 100") << false;
        QTest::newRow("exam pc cannot delete results")
            << exam << QStringLiteral("DELETE FROM orlivane.results") << false;
        QTest::newRow("exam pc cannot empty results")
            << exam << QStringLiteral("TRUNCATE orlivane.results") << false;
        QTest::newRow("exam pc cannot overwrite on conflict")
            << exam
            << QString(insertResult)
                   .replace(QStringLiteral("ON CONFLICT DO NOTHING"),
                            QStringLiteral("ON CONFLICT (sitting_id) DO UPDATE SET total = 100"))
            << false;
        QTest::newRow("exam pc cannot set the received time")
            << exam
            << QStringLiteral("INSERT INTO orlivane.results(sitting_id, student_no, "
                              "student_name, single, multiple, true_false, fill_in, total, "
                              "paper, submitted, ip_address, host_name, received_at) VALUES "
                              "(gen_random_uuid(), '1', 'x', 0, 0, 0, 0, 0, 'p', 's', 'i', 'h', "
                              "'2000-01-01')")
            << false;
        QTest::newRow("exam pc cannot list sitting ids through a conflict target")
            << exam
            << QString(insertResult)
                   .replace(QStringLiteral("ON CONFLICT DO NOTHING"),
                            QStringLiteral("ON CONFLICT (sitting_id) DO NOTHING"))
            << false;
        QTest::newRow("exam pc cannot read progress")
            << exam << QStringLiteral("SELECT * FROM orlivane.progress") << false;
        QTest::newRow("exam pc cannot publish a bank")
            << exam
            << QStringLiteral("INSERT INTO orlivane.bank(sha256, content) VALUES ('x', 'y')")
            << false;
        QTest::newRow("exam pc cannot make a table")
            << exam << QStringLiteral("CREATE TABLE orlivane.mine(x int)") << false;
        QTest::newRow("proctor reads results")
            << proctor << QStringLiteral("SELECT * FROM orlivane.results") << true;
        QTest::newRow("proctor reads progress")
            << proctor << QStringLiteral("SELECT * FROM orlivane.progress") << true;
        QTest::newRow("proctor cannot change results")
            << proctor << QStringLiteral("UPDATE orlivane.results SET total = 100") << false;
        QTest::newRow("proctor cannot delete results")
            << proctor << QStringLiteral("DELETE FROM orlivane.results") << false;
    }
    void rolesMayDoOnlyTheirPart()
    {
        QFETCH(QString, role);
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        auto c = connectAs(*m_pg, role);
        QVERIFY(c);
        auto done = c->exec(sql);
        QVERIFY2(done.has_value() == allowed,
                 qPrintable(done ? QStringLiteral("allowed") : done.error().text()));
        if (!allowed)
            QCOMPARE(done.error().kind, base::Error::Kind::BadInput); // refused: no privilege
        // Whatever was refused left the rows as they were.
        QString out;
        QVERIFY(m_pg->psql(QStringLiteral("SELECT count(*) FILTER (WHERE total <> 10) FROM "
                                          "orlivane.results"),
                           &out));
        QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(2).trimmed(),
                 QStringLiteral("0"));
    }

    // Over TCP the exam PC's password comes from its PGPASSFILE, never from the string.
    void passwordComesFromThePassFile()
    {
        const QString role = server::ServerSchema::kExamPcRole;
        QVERIFY(m_pg->psql(QStringLiteral("ALTER ROLE %1 PASSWORD 'room-101-secret'").arg(role)));
        QTemporaryDir dir;
        const QString passFile = dir.filePath(QStringLiteral("pgpass"));
        QFile f(passFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("127.0.0.1:%1:orlivane:%2:room-101-secret\n")
                    .arg(m_pg->port())
                    .arg(role)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        qputenv("PGPASSFILE", dir.filePath(QStringLiteral("none")).toUtf8());
        auto without = server::PgConnection::open(m_pg->tcpConnInfo(role));
        QVERIFY(!without);
        QCOMPARE(without.error().kind, base::Error::Kind::Io);
        qputenv("PGPASSFILE", passFile.toUtf8());
        auto with = server::PgConnection::open(m_pg->tcpConnInfo(role));
        qunsetenv("PGPASSFILE");
        QVERIFY2(with, qPrintable(with ? QString() : with.error().text()));
        QVERIFY((*with)->exec(QStringLiteral("SELECT 1")));
    }

    // A statement that runs past its deadline gives up in time and says so.
    void slowStatementGivesUpAtTheDeadline()
    {
        auto c = connectAs(*m_pg, {});
        QVERIFY(c);
        auto slow = c->exec(QStringLiteral("SELECT pg_sleep(30)"), {}, QDeadlineTimer(500));
        QVERIFY(!slow);
        QCOMPARE(slow.error().kind, base::Error::Kind::Io);
        QVERIFY(!c->isOpen()); // left mid-statement: not used again
    }
};

QTEST_GUILESS_MAIN(TestServerSchema)
#include "tst_server_schema.moc"
