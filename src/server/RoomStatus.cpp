/*
 * Reads the room from the server in one query and turns each returned row into a RoomEntry, which
 * then decides the state shown, its label, the time left and a tab-separated line. The query
 * yields ten columns in a fixed order that readRoom reads by index, so the SELECT lists and the
 * indexes must change together. A candidate's state comes from the latest event unless the server
 * holds the result, and state() overrides it with Silent for a PC long unheard.
 */
#include "server/RoomStatus.h"

#include "server/PgConnection.h"

namespace server {

namespace {

// The latest event of each PC and candidate, with the sitting's result when the server has it;
// results that came without any progress event (pushed later) count as submitted. Columns:
// host, number, name, paper, answered, question count, seconds left, state key, seconds since
// heard, sitting.
const QString kRoomQuery = QStringLiteral(R"(
WITH latest AS (
  SELECT DISTINCT ON (host_name, student_no, student_name)
         sitting_id, host_name, student_no, student_name, paper, answered, question_count,
         seconds_left, state, received_at
  FROM orlivane.progress
  ORDER BY host_name, student_no, student_name, id DESC)
SELECT l.host_name, l.student_no, l.student_name, l.paper, l.answered, l.question_count,
       l.seconds_left, CASE WHEN r.sitting_id IS NOT NULL THEN 'submitted' ELSE l.state END,
       floor(extract(epoch FROM now() - l.received_at))::int, l.sitting_id
FROM latest l LEFT JOIN orlivane.results r ON r.sitting_id = l.sitting_id
UNION ALL
SELECT r.host_name, r.student_no, r.student_name, r.paper, 0, 0, 0, 'submitted',
       floor(extract(epoch FROM now() - r.received_at))::int, r.sitting_id
FROM orlivane.results r
WHERE NOT EXISTS (SELECT 1 FROM orlivane.progress p WHERE p.host_name = r.host_name
                  AND p.student_no = r.student_no AND p.student_name = r.student_name)
ORDER BY 2, 3, 1
)");

} // namespace

RoomEntry::State RoomEntry::state() const
{
    // Checked before the switch, so the last event's state does not matter once a PC is quiet:
    // answering and heard 46 seconds ago gives Silent, at 45 seconds still Answering. A submitted
    // entry never turns silent.
    if (event.state != ProgressEvent::State::Submitted && secondsSinceHeard > kSilentAfterSeconds)
        return State::Silent;
    switch (event.state) {
    case ProgressEvent::State::LoggedIn:
        return State::LoggedIn;
    case ProgressEvent::State::Answering:
        return State::Answering;
    case ProgressEvent::State::Submitted:
        return State::Submitted;
    }
    // Reached only for a value outside the listed states.
    return State::LoggedIn;
}

QString RoomEntry::label(State state)
{
    switch (state) {
    case State::LoggedIn:
        return QStringLiteral("已登录");
    case State::Answering:
        return QStringLiteral("答题中");
    case State::Submitted:
        return QStringLiteral("已交卷");
    case State::Silent:
        return QStringLiteral("失去联系");
    }
    // Empty for a value outside the four states.
    return {};
}

QString RoomEntry::timeLeftText() const
{
    // Minutes are not capped at two digits: 125 seconds gives "02:05" and 6000 gives "100:00".
    return QStringLiteral("%1:%2")
        .arg(event.secondsLeft / 60, 2, 10, QLatin1Char('0'))
        .arg(event.secondsLeft % 60, 2, 10, QLatin1Char('0'));
}

QString RoomEntry::line() const
{
    // The state goes through state(), so a silent PC reads 失去联系 here too.
    return QStringList{
        event.studentNo, event.studentName,
        label(state()),  QStringLiteral("%1/%2").arg(event.answered).arg(event.questionCount),
        timeLeftText(),  event.hostName,
        event.paper}
        .join(QLatin1Char('\t'));
}

// Runs the query once under the caller's deadline and passes its error on. A row from a result
// with no progress events has answered, question count and seconds left all 0, so its line shows
// "0/0" and "00:00". Text that is not a number becomes 0 through toInt.
base::Result<QVector<RoomEntry>> readRoom(PgConnection& connection, QDeadlineTimer deadline)
{
    auto rows = connection.exec(kRoomQuery, {}, deadline);
    if (!rows)
        return base::fail(rows.error());
    QVector<RoomEntry> room;
    for (const QStringList& r : rows->rows) {
        RoomEntry e;
        e.event.hostName = r[0];
        e.event.studentNo = r[1];
        e.event.studentName = r[2];
        e.event.paper = r[3];
        e.event.answered = r[4].toInt();
        e.event.questionCount = r[5].toInt();
        e.event.secondsLeft = r[6].toInt();
        // The query has already replaced the event's key with 'submitted' when the result exists.
        e.event.state = ProgressEvent::stateOfKey(r[7]);
        // Whole seconds, floored on the server, since the event (or the result) was received.
        e.secondsSinceHeard = r[8].toInt();
        e.event.sittingId = r[9];
        room << e;
    }
    return room;
}

} // namespace server
