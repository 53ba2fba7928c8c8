#pragma once

#include "QuestionType.h"

#include <QList>
#include <QString>
#include <span>

namespace paper {

// Right answers per type.
using CorrectCounts = PerType;

// The candidate's answers of a paper and the keys they are graded against, one entry per
// question slot.
struct AnswerSheet
{
    std::span<const quint8> choiceMasks;
    std::span<const QString> fillAnswers;
    std::span<const QString> keys;
};

// A graded paper: every answer rendered as text, whether it matches its key, and the answers
// that match, per type.
struct Grade
{
    QStringList answers;
    QList<bool> right;
    CorrectCounts correct{};
};

// Grades the questions of a paper asking the given counts per type, as far as the sheet has
// slots for them.
Grade grade(const PerType& asked, const AnswerSheet& sheet);

// Scores per type (right answers × the type's points) and their total.
struct ExamScores
{
    PerType perType{};
    qint32 total = 0;

    static ExamScores of(const CorrectCounts& correct, const PerType& points);
};

} // namespace paper
