#pragma once

#include <QtGlobal>
#include <array>

struct PaperConfig;
struct SharedState;

// Correct answers per type: [0] single choice, [1] multiple choice, [2] true/false, [3] fill-in.
using CorrectCounts = std::array<qint32, 4>;

// Renders the candidate's answer of every question of the paper into AnswerLetters and counts,
// per type, the answers that match their keys.
CorrectCounts GradeAnswers(SharedState& state);

// Scores per type (correct answers × the type's points) and their total.
struct ExamScores
{
    std::array<qint32, 4> perType{};
    qint32 total = 0;

    static ExamScores of(const CorrectCounts& correct, const PaperConfig& config);
};
