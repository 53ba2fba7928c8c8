#pragma once

#include "QuestionType.h"
#include "base/Error.h"

namespace paper {

// Questions a paper can hold: the per-question arrays have this many entries, question number n
// at index n - 1.
constexpr int kMaxQuestions = 101;

// The paper's questions of all four types together must fit the per-question arrays. The one
// check the configuration record, paper assembly, the paper composition window, the answer
// journal and the bank tool make, with the one message that names the four counts; the message
// reads on after "…的试卷设置记录中" and carries no full stop.
[[nodiscard]] base::Result<void> checkPaperTotal(const PerType& counts);

} // namespace paper
