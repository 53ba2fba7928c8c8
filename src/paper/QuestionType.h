#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

namespace paper {

// The four question types, the first digit of a question id.
enum class QuestionType { SingleChoice = 1, MultipleChoice = 2, TrueFalse = 3, FillIn = 4 };

// One number per question type, in the order of the paper: single choice, multiple choice,
// true/false, fill-in.
using PerType = std::array<qint32, 4>;

// The types in the order of the paper (and of PerType, the bank and the editor's tabs).
inline constexpr std::array<QuestionType, 4> kQuestionTypes{
    QuestionType::SingleChoice, QuestionType::MultipleChoice, QuestionType::TrueFalse,
    QuestionType::FillIn};

// Index of a type in that order: 0 for single choice .. 3 for fill-in. The editor's tabs 0..2
// are the first three types in the same order.
constexpr int typeIndex(QuestionType type)
{
    return int(type) - 1;
}
constexpr QuestionType typeAt(int index)
{
    return kQuestionTypes[std::size_t(index)];
}

// The type of a question id's first digit (or of a type column holding 1..4), if it is one.
constexpr std::optional<QuestionType> typeOfDigit(int digit)
{
    if (digit < 1 || digit > 4)
        return std::nullopt;
    return QuestionType(digit);
}

// The digit a question id starts with.
constexpr int typeDigit(QuestionType type)
{
    return int(type);
}

} // namespace paper
