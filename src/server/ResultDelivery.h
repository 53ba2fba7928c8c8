#pragma once

#include "base/Error.h"
#include "server/ServerResult.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

namespace store {
struct SittingRecord;
}

namespace server {

class PgConnection;

// Gets each sitting's row to the server exactly once. The row goes into the candidate's outbox
// (encrypted, synced) after the results file holds it, then is sent with
// INSERT … ON CONFLICT DO NOTHING (the sitting id is the only unique key) and taken out of the
// outbox only once the server has acknowledged it. A kill or a server gone at any step leaves the
// row in the outbox, and sending it again can never make a second row.
namespace ResultDelivery {

// This PC's name as the server records it.
QString hostName();

// What the server gets for a sitting whose row is in the results file with this record.
ServerResult resultOf(const store::ResultRow& row, const store::SittingRecord& sitting);

// Sends one row on an open connection; acknowledged when this succeeds (also when the server
// held it already).
[[nodiscard]] base::Result<> send(PgConnection& connection, const ServerResult& result,
                                  QDeadlineTimer deadline);

// What became of a row given to deliver().
enum class Outcome {
    Acknowledged, // on the server
    Queued,       // in the outbox, to be sent later (server down, slow or refusing)
};

// After the row has been written to the results file: puts it in the outbox, then sends it
// before the deadline, which counts the wait for the server only (not the outbox's write). An error
// only when the outbox cannot be written (the results file still holds the row). `sittingHeldHere`:
// the caller holds the candidate's sitting lock.
[[nodiscard]] base::Result<Outcome> deliver(const QString& resultsDir, const QString& password,
                                            const QString& connInfo, const ServerResult& result,
                                            QDeadlineTimer deadline, bool sittingHeldHere = false);

// What a drain of the outboxes of a results folder did.
struct DrainReport
{
    int sent = 0;             // rows acknowledged
    int left = 0;             // rows still in the outboxes
    QStringList problems;     // one line per outbox or send that failed
    bool unreachable = false; // the server could not be reached at all
};

// Sends every row the outboxes of the folder hold, over one connection made before the deadline
// (each row then gets its own statement timeout).
DrainReport drain(const QString& resultsDir, const QString& password, const QString& connInfo,
                  QDeadlineTimer connectDeadline);

} // namespace ResultDelivery

} // namespace server
