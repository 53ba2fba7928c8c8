// The room server on loopback (a PostgreSQL of the benchmark's own, as the tests start it):
// one submission's round trip, and a room of 200 PCs submitting at once (the time until all are
// acknowledged, with the 99th percentile of one PC's wait). Skipped when PostgreSQL 15 is missing.
#include "PostgresServer.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "server/ServerSchema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

const QString kExamPcPassword = QStringLiteral("bench-room-password");

// One server for every benchmark of the run, stopped at exit. The exam PC's role logs in over
// TCP on loopback with its password in a PGPASSFILE, as in a room.
PostgresServer* benchServer(QString* why)
{
    static QString reason;
    static QTemporaryDir passDir;
    static std::unique_ptr<PostgresServer> server = [] {
        auto started = PostgresServer::start(&reason);
        if (!started)
            return started;
        const QString role = server::ServerSchema::kExamPcRole;
        auto admin = server::PgConnection::open(started->connInfo());
        QFile pass(passDir.filePath(QStringLiteral("pgpass")));
        if (!admin || !server::ServerSchema::upgrade(**admin) ||
            !started->psql(
                QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, kExamPcPassword)) ||
            !pass.open(QIODevice::WriteOnly)) {
            reason = QStringLiteral("cannot prepare the server");
            started.reset();
            return started;
        }
        pass.write(QStringLiteral("127.0.0.1:%1:orlivane:%2:%3\n")
                       .arg(started->port())
                       .arg(role, kExamPcPassword)
                       .toUtf8());
        pass.close();
        pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", pass.fileName().toLocal8Bit());
        return started;
    }();
    *why = reason;
    return server.get();
}

server::ServerResult submission(int i)
{
    server::ServerResult r;
    r.row = {QString::number(20260000 + i),
             QStringLiteral("考生"),
             10,
             10,
             5,
             5,
             30,
             QStringLiteral("第1套"),
             QStringLiteral("2026/12/13 10:00:00"),
             QStringLiteral("10.0.0.1")};
    r.sittingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.hostName = QStringLiteral("bench-pc");
    return r;
}

// One row sent and acknowledged on an open connection, as the exam PC's role.
void BM_ServerSubmitRoundTrip(benchmark::State& st)
{
    QString why;
    PostgresServer* pg = benchServer(&why);
    if (!pg) {
        st.SkipWithError(("no server: " + why).toUtf8().constData());
        return;
    }
    auto c = server::PgConnection::open(pg->tcpConnInfo(server::ServerSchema::kExamPcRole));
    if (!c) {
        st.SkipWithError(c.error().text().toUtf8().constData());
        return;
    }
    int i = 0;
    for (auto _ : st) {
        if (!server::ResultDelivery::send(**c, submission(++i), QDeadlineTimer(3000))) {
            st.SkipWithError("send failed");
            return;
        }
    }
}
BENCHMARK(BM_ServerSubmitRoundTrip)->Unit(benchmark::kMillisecond);

// 200 PCs connect and send at the same moment; the iteration's time is until the last one is
// acknowledged, p99_ms the 99th percentile of one PC's connect-and-send.
void BM_ServerRoomOf200(benchmark::State& st)
{
    QString why;
    PostgresServer* pg = benchServer(&why);
    if (!pg) {
        st.SkipWithError(("no server: " + why).toUtf8().constData());
        return;
    }
    const QString connInfo = pg->tcpConnInfo(server::ServerSchema::kExamPcRole);
    constexpr int kPcs = 200;
    std::vector<double> waits;
    int failed = 0;
    for (auto _ : st) {
        std::vector<double> ms(kPcs, 0);
        std::atomic<int> failures = 0;
        std::latch ready(kPcs + 1);
        std::vector<std::thread> pcs;
        for (int i = 0; i < kPcs; ++i)
            pcs.emplace_back([&, i] {
                const server::ServerResult r = submission(i);
                ready.arrive_and_wait();
                QElapsedTimer t;
                t.start();
                auto c = server::PgConnection::open(connInfo);
                if (!c || !server::ResultDelivery::send(**c, r, QDeadlineTimer(3000)))
                    ++failures;
                ms[i] = t.nsecsElapsed() / 1e6;
            });
        QElapsedTimer all;
        ready.arrive_and_wait();
        all.start();
        for (std::thread& t : pcs)
            t.join();
        st.SetIterationTime(all.nsecsElapsed() / 1e9);
        waits.insert(waits.end(), ms.begin(), ms.end());
        failed += failures;
    }
    std::sort(waits.begin(), waits.end());
    st.counters["p99_ms"] = waits.empty() ? 0 : waits[size_t(waits.size() * 0.99)];
    st.counters["failed"] = failed;
}
BENCHMARK(BM_ServerRoomOf200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
