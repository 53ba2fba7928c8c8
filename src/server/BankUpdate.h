#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

namespace server {

class PgConnection;

// The bank of a whole room from one place: the teacher publishes the encrypted bank file on the
// server (with a version and its SHA-256), and every exam PC started with the server replaces its
// own copy with the newest published one before the configuration is loaded. The random-paper
// marks (Choosen) stay those of the PC. Which published version a PC installed is noted beside
// its bank (InstalledBank), so its own marks do not make it fetch again, while a bank changed on
// the PC in any other way is replaced at the next start.
namespace BankUpdate {

// Stores the bank file as the newest published version; returns the version. The file must open
// with the database password (a broken or foreign file is refused before it reaches any PC).
[[nodiscard]] base::Result<int> publish(PgConnection& connection, const QString& bankPath,
                                        const QString& password, QDeadlineTimer deadline);

struct Outcome
{
    enum class Kind {
        Unchanged,     // the PC has the newest published bank (or none is published)
        Replaced,      // the newest published bank is now the PC's bank
        LocalBankKept, // the server could not be reached or answered wrongly: local bank used
    };
    Kind kind = Kind::Unchanged;
    int version = 0; // the published version (Unchanged and Replaced)
    QString message; // what happened, for the start window or the log
};

// At start: compares the PC's bank with the newest published one and, when they differ,
// replaces it atomically (written beside, synced, checked with the password, renamed over the
// old one, the folder synced). Anything that fails leaves the local bank as it was.
Outcome fromServer(const QString& bankPath, const QString& password, const QString& connInfo,
                   QDeadlineTimer deadline);

QByteArray sha256Of(const QString& path); // hex; empty when the file cannot be read

} // namespace BankUpdate

} // namespace server
