#pragma once

#include <QtGlobal>
#include <array>

namespace paper {

// The four question types, the first digit of a question id.
enum class QuestionType { SingleChoice = 1, MultipleChoice = 2, TrueFalse = 3, FillIn = 4 };

// One number per question type, in the order of the paper: single choice, multiple choice,
// true/false, fill-in.
using PerType = std::array<qint32, 4>;

} // namespace paper
