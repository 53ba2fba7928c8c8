// The proctor's window over a real server: a room of 200, each tile coloured by its state and
// readable by a screen reader, the counts at the top, a change seen at the next refresh, and
// 导出成绩 writing the sheet of the rows on the server.
#include "RoomServer.h"
#include "room/RoomTile.h"
#include "room/RoomWindow.h"
#include "server/PgConnection.h"
#include "server/ServerSchema.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class TestRoomWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostgresServer> m_pg;

    QVector<RoomTile*> visibleTiles(const RoomWindow& w) const
    {
        QVector<RoomTile*> tiles;
        for (RoomTile* t : w.findChildren<RoomTile*>())
            if (!t->isHidden())
                tiles << t;
        std::sort(tiles.begin(), tiles.end(), [](RoomTile* a, RoomTile* b) {
            return a->objectName().mid(5).toInt() < b->objectName().mid(5).toInt();
        });
        return tiles;
    }

private slots:
    void initTestCase()
    {
        QString why;
        m_pg = startRoomServer(&why);
        QVERIFY2(m_pg, qPrintable(why));
        // 200 candidates: every fourth submitted (with its row), every fourth silent, the rest
        // answering or just logged in.
        QVERIFY(m_pg->psql(QStringLiteral(R"(
INSERT INTO orlivane.progress(sitting_id, host_name, student_no, student_name, paper, answered,
                              question_count, seconds_left, state, received_at)
SELECT md5('s' || i)::uuid, 'pc-' || i, (30000 + i)::text, '考生' || i, '第1套', i % 41, 40,
       1800 - i, CASE i % 4 WHEN 0 THEN 'logged_in' ELSE 'answering' END,
       now() - CASE i % 4 WHEN 3 THEN interval '90 seconds' ELSE interval '0' END
FROM generate_series(1, 200) AS i;
INSERT INTO orlivane.results(sitting_id, student_no, student_name, single, multiple, true_false,
                             fill_in, total, paper, submitted, ip_address, host_name, resumes)
SELECT md5('s' || i)::uuid, (30000 + i)::text, '考生' || i, 10, 10, 5, 5, 30, '第1套',
       '2026/12/13 10:00:00', '10.0.0.' || i, 'pc-' || i, NULLIF(i % 3, 2)
FROM generate_series(1, 200) AS i WHERE i % 4 = 2;
)")));
    }
    void cleanupTestCase() { m_pg.reset(); }

    void roomOfTwoHundred()
    {
        RoomWindow window(m_pg->connInfo(server::ServerSchema::kProctorRole));
        window.resize(1366, 768);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(visibleTiles(window).size(), 200, 30000);
        const auto* counts = window.findChild<QLabel*>(QStringLiteral("LblCounts"));
        QVERIFY(counts);
        QCOMPARE(counts->text(),
                 QStringLiteral("考生 200 人　已登录 50　答题中 50　已交卷 50　失去联系 50"));
        const QVector<RoomTile*> tiles = visibleTiles(window);
        // Tile n is candidate 30000 + n + 1 (by number); its state follows (n + 1) % 4.
        const server::RoomEntry::State byRest[4] = {
            server::RoomEntry::State::LoggedIn, server::RoomEntry::State::Answering,
            server::RoomEntry::State::Submitted, server::RoomEntry::State::Silent};
        for (int n = 0; n < 8; ++n) {
            const int i = n + 1;
            const auto state = byRest[i % 4];
            QVERIFY2(tiles[n]->styleSheet().contains(RoomTile::colourOf(state)),
                     qPrintable(tiles[n]->text()));
            QVERIFY2(tiles[n]->accessibleName().startsWith(
                         QStringLiteral("%1 考生%2，%3，已答 %4 题，共 40 题")
                             .arg(30000 + i)
                             .arg(i)
                             .arg(server::RoomEntry::label(state))
                             .arg(i % 41)),
                     qPrintable(tiles[n]->accessibleName()));
            QCOMPARE(tiles[n]->focusPolicy(), Qt::StrongFocus);
        }
        if (const QByteArray shot = qgetenv("ORLIVANE_ROOM_SHOT"); !shot.isEmpty()) {
            QTest::qWait(500); // the layout settles
            window.grab().save(QString::fromLocal8Bit(shot));
        }

        // Candidate 30001 submits: the next refresh shows it.
        QVERIFY(m_pg->psql(QStringLiteral(
            "INSERT INTO orlivane.progress(sitting_id, host_name, student_no, student_name, "
            "paper, answered, question_count, seconds_left, state) VALUES (md5('s1')::uuid, "
            "'pc-1', '30001', '考生1', '第1套', 40, 40, 100, 'submitted')")));
        QTRY_VERIFY_WITH_TIMEOUT(tiles[0]->styleSheet().contains(
                                     RoomTile::colourOf(server::RoomEntry::State::Submitted)),
                                 30000);

        QTemporaryDir dir;
        const QString sheet = dir.filePath(QStringLiteral("room.csv"));
        QCOMPARE(window.exportTo(sheet), QString());
        QFile f(sheet);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 51); // header + the 50 rows on the server
        QVERIFY2(lines[0].startsWith(QStringLiteral("学号,姓名,总分")), qPrintable(lines[0]));
        QVERIFY2(lines[0].startsWith(
                     QStringLiteral("学号,姓名,总分,单选题,多选题,是非题,填空题,试卷号,提交时间,"
                                    "IP地址,文件,续考次数")),
                 qPrintable(lines[0]));
        // 续考次数 as the server holds it; empty for a row sent without it (30002).
        QVERIFY2(lines[1].startsWith(QStringLiteral(
                     "30002,考生2,30,10,10,5,5,第1套,2026/12/13 10:00:00,10.0.0.2,pc-2,,")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral(
                     "30006,考生6,30,10,10,5,5,第1套,2026/12/13 10:00:00,10.0.0.6,pc-6,0,")),
                 qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith(QStringLiteral(
                     "30010,考生10,30,10,10,5,5,第1套,2026/12/13 10:00:00,10.0.0.10,pc-10,1,")),
                 qPrintable(lines[3]));
    }
};

QTEST_MAIN(TestRoomWindow)
#include "tst_room_window.moc"
