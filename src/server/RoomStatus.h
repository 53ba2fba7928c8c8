#pragma once

#include "base/Error.h"
#include "server/ProgressEvent.h"

#include <QDeadlineTimer>
#include <QString>
#include <QVector>

namespace server {

class PgConnection;

// One candidate of the room as the proctor sees it: the latest progress event of each PC and
// candidate, and how long ago it came. The event's state is Submitted when the server holds the
// sitting's result.
struct RoomEntry
{
    enum class State { LoggedIn, Answering, Submitted, Silent };

    // A PC heard from longer ago than this, and not submitted, is silent.
    static constexpr int kSilentAfterSeconds = 45;

    ProgressEvent event;
    int secondsSinceHeard = 0;

    // The state shown: the event's, or Silent for a candidate not submitted whose PC has not
    // been heard from for more than kSilentAfterSeconds.
    State state() const;

    static QString label(State state); // 已登录, 答题中, 已交卷, 失去联系
    // "mm:ss" of the time left.
    QString timeLeftText() const;
    // One line for scripts: number, name, state, answered/total, time left, PC, paper (tabs).
    QString line() const;
};

// The room, ordered by candidate number and name.
[[nodiscard]] base::Result<QVector<RoomEntry>> readRoom(PgConnection& connection,
                                                        QDeadlineTimer deadline);

} // namespace server
