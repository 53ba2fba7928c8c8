// The bank from one place: published by the tool, taken by a PC at start (its own random-paper
// marks kept), never taken when broken, and the local bank used when the server is away.
#include "BankBuilder.h"
#include "BankToolRun.h"
#include "RoomServer.h"
#include "server/BankUpdate.h"
#include "server/PgConnection.h"
#include "server/ServerSchema.h"
#include "store/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kPassword = QStringLiteral("718264");

// Subject id → content and mark of every question of a bank.
QMap<QString, QPair<QString, qint64>> questionsOf(const QString& bank)
{
    QMap<QString, QPair<QString, qint64>> all;
    store::Connection db(bank, kPassword);
    store::Statement st(db, QStringLiteral("SELECT subjectid, Content, Choosen FROM subjects"));
    while (st.step())
        all.insert(st.column(0).toString(), {st.column(1).toString(), st.column(2).toLongLong()});
    return all;
}

} // namespace

class TestBankPublish : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostgresServer> m_pg;
    QTemporaryDir m_dir;

    server::BankUpdate::Outcome startPc(const QString& bank)
    {
        return server::BankUpdate::fromServer(bank, kPassword,
                                              m_pg->connInfo(server::ServerSchema::kExamPcRole),
                                              QDeadlineTimer(3000));
    }

private slots:
    void initTestCase()
    {
        QString why;
        m_pg = startRoomServer(&why);
        QVERIFY2(m_pg, qPrintable(why));
    }
    void cleanupTestCase() { m_pg.reset(); }

    void publishRefusesWhatIsNoBank()
    {
        const QString folder = m_dir.filePath(QStringLiteral("junk"));
        QDir().mkpath(folder);
        QFile junk(QDir(folder).filePath(QStringLiteral("vexa.mdb")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        const ToolRun refused = runBankTool({"server", "publish", folder, m_pg->connInfo()});
        QVERIFY(refused.status != 0);
        QVERIFY2(!refused.err.isEmpty(), "no reason given");
        QString out;
        QVERIFY(m_pg->psql(QStringLiteral("SELECT count(*) FROM orlivane.bank"), &out));
        QCOMPARE(out.split('\n', Qt::SkipEmptyParts).value(2).trimmed(), QStringLiteral("0"));
    }

    void pcTakesTheNewestBankAndKeepsItsMarks()
    {
        const QString teacher = m_dir.filePath(QStringLiteral("teacher"));
        const QString pc = m_dir.filePath(QStringLiteral("pc"));
        const QString published = buildBank(teacher, QStringLiteral("新题"));
        const QString local = buildBank(pc, QStringLiteral("旧题"));
        // Two questions this PC has drawn for random papers.
        QStringList marked;
        {
            store::Connection db(local, kPassword);
            store::Statement st(db, QStringLiteral("SELECT subjectid FROM subjects ORDER BY "
                                                   "subjectid LIMIT 2"));
            while (st.step())
                marked << st.column(0).toString();
            for (const QString& id : marked)
                db.execute(QStringLiteral("UPDATE subjects SET Choosen = 1 WHERE subjectid = ?"),
                           {id});
        }
        QCOMPARE(runBankTool({"server", "publish", teacher, m_pg->connInfo()}).status, 0);

        auto outcome = startPc(local);
        QCOMPARE(outcome.kind, server::BankUpdate::Outcome::Kind::Replaced);
        QCOMPARE(outcome.version, 1);
        const auto now = questionsOf(local);
        QCOMPARE(now.keys(), questionsOf(published).keys());
        for (auto it = now.begin(); it != now.end(); ++it) {
            QCOMPARE(it->first, QStringLiteral("新题"));
            QCOMPARE(it->second, marked.contains(it.key()) ? 1 : 0);
        }
        QVERIFY(!QFile::exists(local + QStringLiteral(".new")));

        // Its own marks make the file differ from the published one: no second fetch.
        const QByteArray installed = server::BankUpdate::sha256Of(local);
        QCOMPARE(startPc(local).kind, server::BankUpdate::Outcome::Kind::Unchanged);
        QCOMPARE(server::BankUpdate::sha256Of(local), installed);

        // A random paper marks a third question: still no fetch, and the marks stay.
        const QString third = now.keys().value(2);
        {
            store::Connection db(local, kPassword);
            db.execute(QStringLiteral("UPDATE subjects SET Choosen = 1 WHERE subjectid = ?"),
                       {third});
        }
        const QByteArray marked3 = server::BankUpdate::sha256Of(local);
        QCOMPARE(startPc(local).kind, server::BankUpdate::Outcome::Kind::Unchanged);
        QCOMPARE(server::BankUpdate::sha256Of(local), marked3);
        QCOMPARE(startPc(local).kind, server::BankUpdate::Outcome::Kind::Unchanged);
        marked << third;

        // Anything else that changes the bank on the PC makes it differ from the published one:
        // another program changing an answer key, or an older bank file copied over this one.
        // The next start puts the published bank back, with the PC's marks.
        const auto publishedBackWithMarks = [&] {
            const auto back = startPc(local);
            QCOMPARE(back.kind, server::BankUpdate::Outcome::Kind::Replaced);
            QCOMPARE(back.version, 1);
            const auto restored = questionsOf(local);
            QCOMPARE(restored.keys(), questionsOf(published).keys());
            for (auto it = restored.begin(); it != restored.end(); ++it) {
                QCOMPARE(it->first, QStringLiteral("新题"));
                QCOMPARE(it->second, marked.contains(it.key()) ? 1 : 0);
            }
            store::Connection db(local, kPassword);
            QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(SubjectKey, '') FROM "
                                              "(SELECT SubjectKey FROM subjects ORDER BY rowid)"))
                         .toString(),
                     store::Connection(published, kPassword)
                         .scalar(QStringLiteral("SELECT group_concat(SubjectKey, '') FROM "
                                                "(SELECT SubjectKey FROM subjects ORDER BY rowid)"))
                         .toString());
        };
        {
            store::Connection db(local, kPassword);
            db.execute(QStringLiteral("UPDATE subjects SET SubjectKey = 'D' WHERE subjectid = ?"),
                       {now.firstKey()});
        }
        publishedBackWithMarks();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(startPc(local).kind, server::BankUpdate::Outcome::Kind::Unchanged);
        const QString older =
            buildBank(m_dir.filePath(QStringLiteral("older")), QStringLiteral("新题"));
        {
            store::Connection db(older, kPassword);
            db.execute(QStringLiteral("UPDATE subjects SET SubjectKey = 'D'"), {});
        }
        QFile::remove(local);
        QVERIFY(QFile::copy(older, local));
        marked.clear(); // the marks are the copied file's: none
        publishedBackWithMarks();
        if (QTest::currentTestFailed())
            return;

        // A newer version is taken at the next start.
        buildBank(teacher, QStringLiteral("第二版"));
        QCOMPARE(runBankTool({"server", "publish", teacher, m_pg->connInfo()}).status, 0);
        outcome = startPc(local);
        QCOMPARE(outcome.kind, server::BankUpdate::Outcome::Kind::Replaced);
        QCOMPARE(outcome.version, 2);
        QCOMPARE(questionsOf(local).first().first, QStringLiteral("第二版"));
    }

    // A bank changed on the server after publishing, or a server that is away: the PC starts on
    // its own bank, byte for byte.
    void localBankKeptWhenTheServerCannotGiveAGoodOne()
    {
        const QString teacher = m_dir.filePath(QStringLiteral("teacher3"));
        const QString pc = m_dir.filePath(QStringLiteral("pc3"));
        buildBank(teacher, QStringLiteral("第三版"));
        const QString local = buildBank(pc, QStringLiteral("本机"));
        QCOMPARE(runBankTool({"server", "publish", teacher, m_pg->connInfo()}).status, 0);
        QVERIFY(m_pg->psql(QStringLiteral(
            "UPDATE orlivane.bank SET content = overlay(content placing '\\x00'::bytea from 100) "
            "WHERE version = (SELECT max(version) FROM orlivane.bank)")));
        const QByteArray before = server::BankUpdate::sha256Of(local);
        QCOMPARE(startPc(local).kind, server::BankUpdate::Outcome::Kind::LocalBankKept);
        QCOMPARE(server::BankUpdate::sha256Of(local), before);

        QVERIFY(m_pg->stop());
        const auto away = startPc(local);
        QVERIFY(m_pg->startAgain());
        QCOMPARE(away.kind, server::BankUpdate::Outcome::Kind::LocalBankKept);
        QVERIFY2(away.message.contains(QStringLiteral("使用本机题库")), qPrintable(away.message));
        QCOMPARE(server::BankUpdate::sha256Of(local), before);
        QCOMPARE(questionsOf(local).first().first, QStringLiteral("本机"));
    }
};

QTEST_GUILESS_MAIN(TestBankPublish)
#include "tst_bank_publish.moc"
