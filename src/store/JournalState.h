#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>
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

// The result row being written to the results table 成绩 while the journal is submitting.
struct JournalSubmission
{
    QString studentNo;    // 学号
    QString studentName;  // 姓名
    qint32 total = 0;     // 总分
    qint32 single = 0;    // 单选题
    qint32 multiple = 0;  // 多选题
    qint32 trueFalse = 0; // 是非题
    qint32 fillIn = 0;    // 填空题
    QString paper;        // 试卷号
    QString submitted;    // 提交时间
    QString ipAddress;    // IP地址

    bool operator==(const JournalSubmission&) const = default;
};

// Everything an exam sitting needs to go on after the process is gone: who sits, which paper
// (its questions in order, so a random paper comes back the same), the clock, every answer and
// mark, the question on screen, and the result row once the exam is being submitted.
struct JournalState
{
    QString studentNo;
    QString studentName;
    qint32 paperIndex = 0;
    QString paperLabel;
    std::array<qint16, 4> typeCounts{}; // single, multiple, true/false, fill-in questions
    QVector<JournalQuestion> questions; // question number n at index n - 1
    bool countdownStarted = false;
    QDateTime startTime; // valid once the countdown has started
    qint32 currentQuestion = 1;
    std::optional<JournalSubmission> submission;

    bool submitting() const { return submission.has_value(); }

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
