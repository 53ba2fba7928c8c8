#pragma once

#include "ResultsCollect.h"

#include <QDeadlineTimer>

namespace server {
class PgConnection;
}

// The room sheet from the rows on the room server, in the columns of `results collect`: the ten
// columns of 成绩, 文件 (here the exam PC's host name), 续考次数 (empty for a row sent by a
// program that did not send it) and 考试次数. Throws store::StoreError when the server cannot give
// them.
namespace ServerResults {

ResultsCollect::Collected collect(server::PgConnection& connection, QDeadlineTimer deadline);

} // namespace ServerResults
