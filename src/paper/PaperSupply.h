#pragma once

#include "QuestionType.h"

#include <QString>
#include <optional>

namespace paper {

// Name of a question type as messages use it: 单选题, 多选题, 判断题, 填空题.
QString typeTitle(QuestionType type);

// Why a bank holding `held` questions per type cannot supply a paper asking `asked` per type,
// fixed or random alike: the bank must hold a single-choice question and at least as many
// questions of every type as the paper asks. Nothing when it can.
std::optional<QString> supplyProblem(const PerType& asked, const PerType& held);

} // namespace paper
