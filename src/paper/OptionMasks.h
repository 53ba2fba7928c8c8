#pragma once

#include "QuestionType.h"

#include <QtGlobal>
#include <array>
#include <optional>

// How the answer of a choice question is kept: a mask with bit k for option k (0 = A).
// True/false keeps 1 for true and 2 for false. 0 is no answer.
namespace paper {

// Single choice: the option a mask stands for exactly, or -1.
int exactSingleOption(int mask);
// Single choice: the option of the power of two nearest to the mask, or -1 where that is none of
// the four options (also for 0).
int nearestSingleOption(int mask);
quint8 singleChoiceMask(int option);

// Multiple choice: the ticked options, the bits taken from E down to A.
std::array<bool, 5> multipleChoiceTicks(int mask);
quint8 multipleChoiceMask(const std::array<bool, 5>& ticked);

// True/false: option 0 (true) for 1; option 1 (false) for 2 and, unless strict, for any other
// answer; -1 for no answer.
int trueFalseOption(int mask, bool strict);
quint8 trueFalseMask(int option);

// What the question window shows of a question: the checked option of the single-choice or
// true/false group (-1 for none), or the ticked boxes of a multiple-choice question.
struct ShownChoice
{
    int checked = -1;
    std::array<bool, 5> ticked{};
};

// The mask to keep for the answer shown; nothing where the kept answer stays as it is: a
// single-choice or true/false group with nothing checked, and every fill-in question (its answer
// is the text, no mask).
std::optional<quint8> shownAnswerMask(QuestionType type, const ShownChoice& shown);

} // namespace paper
