#pragma once

#include "store/ResultRow.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace server {

// What an exam PC sends the server for one sitting: the row of 成绩 as the results file holds
// it, the sitting's id (the key that makes a second send harmless), the PC's host name and the
// times the sitting was taken up again (续考次数, as its 考试记录 holds it). The server adds the
// time it received the row.
struct ServerResult
{
    store::ResultRow row;
    QString sittingId;
    QString hostName;
    std::optional<qint32> resumes; // none for a row queued by a program that did not send it

    bool operator==(const ServerResult&) const = default;
};

} // namespace server
