#pragma once

#include "ResultsCollect.h"

#include <QDeadlineTimer>

namespace server {
class PgConnection;
}

// The room sheet from the rows on the room server, in the columns of `results collect`: the ten
// columns of 成绩, 文件 (here the exam PC's host name), 续考次数 (not kept on the server: empty)
// and 考试次数. Throws store::StoreError when the server cannot give them.
namespace ServerResults {

ResultsCollect::Collected collect(server::PgConnection& connection, QDeadlineTimer deadline);

} // namespace ServerResults
