#include "server/RoomStatus.h"

#include "server/PgConnection.h"

namespace server {

namespace {

// The latest event of each PC and candidate, with the sitting's result when the server has it;
// results that came without any progress event (pushed later) count as submitted.
const QString kRoomQuery = QStringLiteral(R"(
WITH latest AS (
  SELECT DISTINCT ON (host_name, student_no, student_name)
         sitting_id, host_name, student_no, student_name, paper, answered, question_count,
         seconds_left, state, received_at
  FROM orlivane.progress
  ORDER BY host_name, student_no, student_name, id DESC)
SELECT l.host_name, l.student_no, l.student_name, l.paper, l.answered, l.question_count,
       l.seconds_left, CASE WHEN r.sitting_id IS NOT NULL THEN 'submitted' ELSE l.state END,
       floor(extract(epoch FROM now() - l.received_at))::int
FROM latest l LEFT JOIN orlivane.results r ON r.sitting_id = l.sitting_id
UNION ALL
SELECT r.host_name, r.student_no, r.student_name, r.paper, 0, 0, 0, 'submitted',
       floor(extract(epoch FROM now() - r.received_at))::int
FROM orlivane.results r
WHERE NOT EXISTS (SELECT 1 FROM orlivane.progress p WHERE p.host_name = r.host_name
                  AND p.student_no = r.student_no AND p.student_name = r.student_name)
ORDER BY 2, 3, 1
)");

} // namespace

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
    return {};
}

QString RoomEntry::timeLeftText() const
{
    return QStringLiteral("%1:%2")
        .arg(secondsLeft / 60, 2, 10, QLatin1Char('0'))
        .arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
}

QString RoomEntry::line() const
{
    return QStringList{studentNo,      studentName,
                       label(state),   QStringLiteral("%1/%2").arg(answered).arg(questionCount),
                       timeLeftText(), hostName,
                       paper}
        .join(QLatin1Char('\t'));
}

base::Result<QVector<RoomEntry>> readRoom(PgConnection& connection, QDeadlineTimer deadline)
{
    auto rows = connection.exec(kRoomQuery, {}, deadline);
    if (!rows)
        return base::fail(rows.error());
    QVector<RoomEntry> room;
    for (const QStringList& r : rows->rows) {
        RoomEntry e;
        e.hostName = r[0];
        e.studentNo = r[1];
        e.studentName = r[2];
        e.paper = r[3];
        e.answered = r[4].toInt();
        e.questionCount = r[5].toInt();
        e.secondsLeft = r[6].toInt();
        e.secondsSinceHeard = r[8].toInt();
        const QString state = r[7];
        e.state = state == QLatin1String("submitted") ? RoomEntry::State::Submitted
                  : e.secondsSinceHeard > RoomEntry::kSilentAfterSeconds ? RoomEntry::State::Silent
                  : state == QLatin1String("answering") ? RoomEntry::State::Answering
                                                        : RoomEntry::State::LoggedIn;
        room << e;
    }
    return room;
}

} // namespace server
