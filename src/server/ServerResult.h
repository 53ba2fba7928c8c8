#pragma once

#include "store/ResultRow.h"

#include <QString>

namespace server {

// What an exam PC sends the server for one sitting: the row of 成绩 as the results file holds
// it, the sitting's id (the key that makes a second send harmless) and the PC's host name. The
// server adds the time it received the row.
struct ServerResult
{
    store::ResultRow row;
    QString sittingId;
    QString hostName;

    bool operator==(const ServerResult&) const = default;
};

} // namespace server
