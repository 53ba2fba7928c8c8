/*
 * Grades a paper laid out type by type and turns the counts into points: GradeAnswers walks the
 * slots in type order, and ExamScores::of multiplies each count by its type's points.
 */
#include "Grading.h"

#include "store/AnswerRules.h"
#include "store/SharedState.h"

#include <algorithm>

CorrectCounts GradeAnswers(SharedState& state)
{
    const PaperConfig& c = state.paperConfig;
    const std::array<int, 4> asked{c.SCNo, c.SMNo, c.SJNo, c.STNo};
    CorrectCounts correct{};
    int index = 0;
    for (int t = 0; t < 4; ++t) {
        const auto type = QuestionType(t + 1);
        // Slots follow the types in order: with SCNo 3 and SMNo 2, slots 0–2 are single choice and
        // 3–4 multiple choice; the index stops at kQuestionSlots.
        for (int k = 0; k < asked[t] && index < kQuestionSlots; ++k, ++index) {
            const QString answer =
                AnswerRules::render(type, state.ChoiceMasks[index], state.FillAnswers[index]);
            state.AnswerLetters[index] = answer;
            if (AnswerRules::matches(answer, state.AnswerKeys[index]))
                ++correct[t];
        }
    }
    return correct;
}

ExamScores ExamScores::of(const CorrectCounts& correct, const PaperConfig& config)
{
    const std::array<qint32, 4> points{config.SCfs, config.SMfs, config.SJfs, config.STfs};
    ExamScores scores;
    for (int t = 0; t < 4; ++t) {
        scores.perType[t] = correct[t] * points[t];
        scores.total += scores.perType[t];
    }
    return scores;
}
