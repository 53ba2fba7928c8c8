#include "server/ResultDelivery.h"

#include "server/PgConnection.h"
#include "server/ResultOutbox.h"
#include "store/ResultsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>
#include <memory>
#include <vector>

namespace server::ResultDelivery {

QString hostName()
{
    return QSysInfo::machineHostName();
}

ServerResult resultOf(const store::ResultRow& row, const store::SittingRecord& sitting)
{
    return ServerResult{row, sitting.sittingId, hostName(), sitting.resumes};
}

base::Result<> send(PgConnection& connection, const ServerResult& r, QDeadlineTimer deadline)
{
    // The sitting id is the table's only unique key, so a row sent again is skipped. The
    // conflict target is not named: naming it needs SELECT on sitting_id, which would let an
    // exam PC list the room's sittings.
    auto done = connection.exec(
        QStringLiteral("INSERT INTO orlivane.results(sitting_id, student_no, student_name, single, "
                       "multiple, true_false, fill_in, total, paper, submitted, ip_address, "
                       "host_name, resumes) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
                       "$11, $12, $13) ON CONFLICT DO NOTHING"),
        {r.sittingId, r.row.studentNo, r.row.studentName, r.row.single, r.row.multiple,
         r.row.trueFalse, r.row.fillIn, r.row.total, r.row.paper, r.row.submitted, r.row.ipAddress,
         r.hostName, r.resumes ? QVariant(*r.resumes) : QVariant()},
        deadline);
    if (!done)
        return base::fail(done.error());
    return {};
}

base::Result<Outcome> deliver(const QString& resultsDir, const QString& password,
                              const QString& connInfo, const ServerResult& result,
                              QDeadlineTimer deadline, bool sittingHeldHere)
{
    // The deadline bounds the wait for the server alone: the time the outbox took on this disk
    // (a key derivation and two syncs, slow on a busy PC) is added back before connecting.
    QElapsedTimer local;
    local.start();
    auto outbox = ResultOutbox::open(
        ResultOutbox::pathFor(resultsDir, result.row.studentNo, result.row.studentName), password,
        true, sittingHeldHere);
    if (!outbox)
        return base::fail(outbox.error());
    if (auto put = (*outbox)->put(result); !put)
        return base::fail(put.error());
    deadline += local.elapsed();
    auto connection = PgConnection::open(connInfo, deadline);
    if (!connection || !send(**connection, result, deadline))
        return Outcome::Queued;
    // Acknowledged: a failure to take it out only means one harmless resend later.
    (void)(*outbox)->acknowledge(result.sittingId);
    return Outcome::Acknowledged;
}

DrainReport drain(const QString& resultsDir, const QString& password, const QString& connInfo,
                  QDeadlineTimer connectDeadline)
{
    DrainReport report;
    std::vector<std::unique_ptr<ResultOutbox>> outboxes;
    QVector<QVector<ServerResult>> owed;
    for (const QString& path : ResultOutbox::filesIn(resultsDir)) {
        auto outbox = ResultOutbox::open(path, password, false);
        auto rows = outbox ? (*outbox)->pending()
                           : base::Result<QVector<ServerResult>>(base::fail(outbox.error()));
        if (!rows) {
            report.problems << rows.error().message;
            continue;
        }
        report.left += static_cast<int>(rows->size());
        owed << *rows;
        outboxes.push_back(std::move(*outbox));
    }
    if (report.left == 0)
        return report;
    auto connection = PgConnection::open(connInfo, connectDeadline);
    if (!connection) {
        report.unreachable = true;
        report.problems << connection.error().text();
        return report;
    }
    for (size_t i = 0; i < outboxes.size(); ++i) {
        for (const ServerResult& r : owed[static_cast<qsizetype>(i)]) {
            if (auto sent = send(**connection, r, QDeadlineTimer(PgConnection::kDefaultTimeoutMs));
                !sent) {
                report.problems << QStringLiteral("%1（%2%3）：%4")
                                       .arg(QDir::toNativeSeparators(outboxes[i]->path()),
                                            r.row.studentNo, r.row.studentName,
                                            sent.error().text());
                if (!(*connection)->isOpen())
                    return report;
                continue;
            }
            --report.left;
            ++report.sent;
            if (auto taken = outboxes[i]->acknowledge(r.sittingId); !taken)
                report.problems << taken.error().message;
        }
    }
    return report;
}

} // namespace server::ResultDelivery
