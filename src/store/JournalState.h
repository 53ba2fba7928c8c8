#pragma once

#include "ResultRow.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <optional>

namespace store {

// One question of a journalled paper: what the paper holds and what the candidate gave.
struct JournalQuestion
{
    qint32 questionId = 0; // type × 10000 + sequence number
    QString answerKey;
    quint8 choiceMask = 0; // option bits, or 1/2 for true/false; 0 = not answered
    QString fillAnswer;    // fill-in text as typed; empty = not answered
    bool marked = false;

    bool operator==(const JournalQuestion&) const = default;
};

// Everything an exam sitting needs to go on after the process is gone: who sits, which paper
// (its questions in order, so a random paper comes back the same), the clock, every answer and
// mark, the question on screen, and the result row once the exam is being submitted.
struct JournalState
{
    QString sittingId; // UUID made when the sitting starts; names it in the results file
    QString studentNo;
    QString studentName;
    qint32 paperIndex = 0;
    QString paperLabel;
    std::array<qint16, 4> typeCounts{}; // single, multiple, true/false, fill-in questions
    QVector<JournalQuestion> questions; // question number n at index n - 1
    bool countdownStarted = false;
    QDateTime startTime; // valid once the countdown has started
    // Exam time used so far in milliseconds, counted by a monotonic clock while a program runs the
    // sitting, so that a system clock set back or forward cannot give or take time.
    qint64 usedMs = 0;
    qint32 resumes = 0; // times the sitting was taken up again after its program was gone
    qint32 currentQuestion = 1;
    std::optional<ResultRow> submission; // the row being recorded

    bool submitting() const { return submission.has_value(); }

    // The exam time gone at `now` for a sitting taken up again: the time used as counted, or the
    // time since the start when more (the program was gone meanwhile), never less than nothing.
    // A clock set back cannot give time, one set forward takes no more than the start shows.
    qint64 timeGoneAt(const QDateTime& now) const
    {
        const qint64 sinceStart = startTime.isValid() ? startTime.msecsTo(now) : 0;
        return std::max<qint64>({usedMs, sinceStart, 0});
    }

    // Questions with an answer: a choice made, or fill-in text typed.
    int answeredCount() const
    {
        int answered = 0;
        for (const JournalQuestion& q : questions)
            answered += (q.choiceMask != 0 || !q.fillAnswer.isEmpty()) ? 1 : 0;
        return answered;
    }

    bool operator==(const JournalState&) const = default;
};

} // namespace store
