#pragma once

#include "base/Error.h"

#include <QProcessEnvironment>
#include <QString>

namespace server {

// The room server setting: a libpq connection string ("host=… port=… dbname=… user=…
// sslmode=verify-full"), from --server or ORLIVANE_SERVER. The password never travels in it: it
// comes from the standard PGPASSFILE (~/.pgpass) or a service file, so a string that holds one is
// refused, as is one libpq cannot read.
namespace ConnInfo {

inline const QString kEnvironmentName = QStringLiteral("ORLIVANE_SERVER");

// The option's value when given, else the environment's; empty = no server.
QString fromSetting(const QString& optionValue, const QProcessEnvironment& environment);

// Checks a connection string: readable by libpq and holding no password.
[[nodiscard]] base::Result<> check(const QString& connInfo);

// The string with what is safe to show (host, port, dbname, user), for messages and logs.
QString describe(const QString& connInfo);

} // namespace ConnInfo

} // namespace server
