#pragma once

#include "base/Error.h"
#include "server/ServerResult.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace store {
class Connection;
}

namespace server {

// The rows a PC still owes the server, kept in an encrypted file beside the candidate's answer
// journal ("<number><name>.outbox", keyed with the database password) from the moment the row is
// in the results file until the server has acknowledged it. A row is keyed by its sitting id, so
// putting it twice keeps one. Rows are put only by the program that holds the candidate's sitting
// (store::SittingLock), so an outbox left empty is deleted when closed by that program or when
// no program holds the sitting.
class ResultOutbox
{
public:
    ~ResultOutbox();
    ResultOutbox(const ResultOutbox&) = delete;
    ResultOutbox& operator=(const ResultOutbox&) = delete;

    static QString pathFor(const QString& resultsDir, const QString& studentNo,
                           const QString& studentName);
    // The outbox files in a results folder.
    static QStringList filesIn(const QString& resultsDir);

    // Opens the outbox, creating it when missing (and `create` is set; else a missing file is
    // an outbox with nothing in it). `sittingHeldHere`: the caller holds the candidate's sitting.
    static base::Result<std::unique_ptr<ResultOutbox>>
    open(const QString& path, const QString& password, bool create, bool sittingHeldHere = false);

    // Adds the row; it is on the disk (file and folder synced) when this succeeds.
    [[nodiscard]] base::Result<> put(const ServerResult& result);
    // The rows not yet acknowledged, oldest first.
    [[nodiscard]] base::Result<QVector<ServerResult>> pending();
    // Takes an acknowledged row out.
    [[nodiscard]] base::Result<> acknowledge(const QString& sittingId);

    const QString& path() const { return m_path; }

private:
    ResultOutbox(QString path, std::unique_ptr<store::Connection> db, bool sittingHeldHere);

    QString m_path;
    std::unique_ptr<store::Connection> m_db; // null: no file and none wanted
    bool m_sittingHeldHere = false;
};

} // namespace server
