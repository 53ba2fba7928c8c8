// orlivane-simulated-pc ROOT NUMBER CONNINFO STOP: one exam PC ends its sitting and sends the row,
// printing each step reached on standard output ("recorded", "queued", "sent", "done"); at the
// step named STOP it waits to be killed instead of going on.
#include "SimulatedPc.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "server/ResultOutbox.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

void reached(const char* step, const QString& stopAt)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
    if (stopAt == QLatin1String(step))
        for (;;)
            QThread::sleep(60);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5)
        return 2;
    const SimulatedPc pc = SimulatedPc::make(a[1], a[2].toInt());
    const QString stopAt = a[4];
    if (!pc.recordLocally())
        return 1;
    reached("recorded", stopAt);
    auto outbox = server::ResultOutbox::open(
        server::ResultOutbox::pathFor(pc.settings.resultsDir, pc.result.row.studentNo,
                                      pc.result.row.studentName),
        pc.settings.dbPassword, true);
    if (!outbox || !(*outbox)->put(pc.result))
        return 1;
    reached("queued", stopAt);
    auto connection = server::PgConnection::open(a[3]);
    if (!connection || !server::ResultDelivery::send(**connection, pc.result, QDeadlineTimer(3000)))
        return 3;
    reached("sent", stopAt);
    if (!(*outbox)->acknowledge(pc.result.sittingId))
        return 1;
    outbox->reset();
    reached("done", stopAt);
    return 0;
}
