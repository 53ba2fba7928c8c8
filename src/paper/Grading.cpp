/*
 * Grades a paper slot by slot and turns the right-answer counts per type into scores; grade fills
 * the counts that ExamScores::of multiplies by each type's points.
 */
#include "Grading.h"

#include "AnswerRules.h"

#include <algorithm>
#include <numeric>

namespace paper {

Grade grade(const PerType& asked, const AnswerSheet& sheet)
{
    // The three spans may differ in length; only slots all three have are graded, so a paper
    // asking 20 questions with 15 keys grades 15.
    const qsizetype slotCount =
        std::min({sheet.choiceMasks.size(), sheet.fillAnswers.size(), sheet.keys.size()});
    const qsizetype total =
        std::min<qsizetype>(std::accumulate(asked.begin(), asked.end(), qsizetype(0)), slotCount);
    Grade g;
    g.answers.reserve(std::max<qsizetype>(total, 0));
    g.right.reserve(std::max<qsizetype>(total, 0));
    for (qsizetype i = 0; i < total; ++i) {
        const QuestionType type = typeAtIndex(int(i), asked);
        const QString answer = renderAnswer(type, sheet.choiceMasks[i], sheet.fillAnswers[i]);
        const bool right = matches(answer, sheet.keys[i]);
        if (right)
            ++g.correct[int(type) - 1];
        g.answers << answer;
        g.right << right;
    }
    return g;
}

ExamScores ExamScores::of(const CorrectCounts& correct, const PerType& points)
{
    ExamScores scores;
    for (int t = 0; t < 4; ++t) {
        scores.perType[t] = correct[t] * points[t];
        scores.total += scores.perType[t];
    }
    return scores;
}

} // namespace paper
