#pragma once

#include "base/Error.h"

#include <QString>

namespace server {

class PgConnection;

// The room's tables on the server, in the schema "orlivane", and the two roles that use them:
//   orlivane_exam_pc  – what every exam PC logs in as: may INSERT results and progress events
//                       (never the server's received time) and read the published bank;
//                       nothing else, so a candidate who finds the PC's connection string cannot
//                       read, change or delete anyone's row;
//   orlivane_proctor  – the proctor's window and the tool's reports: reads everything.
// Both are created without a password; the school sets one (psql's \password) and gives it to
// the PCs through their PGPASSFILE.
namespace ServerSchema {

inline const QString kExamPcRole = QStringLiteral("orlivane_exam_pc");
inline const QString kProctorRole = QStringLiteral("orlivane_proctor");

// The version this program's schema steps reach.
int latestVersion();

// Brings the schema to the latest version: each missing step runs in its own transaction with the
// version noted in orlivane.schema_version, so a failure leaves the last good version and a
// re-run does nothing. Two runs at once wait for each other. Returns the version before the run.
[[nodiscard]] base::Result<int> upgrade(PgConnection& connection);

} // namespace ServerSchema

} // namespace server
