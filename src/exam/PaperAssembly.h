#pragma once

#include "base/Error.h"

#include <QString>
#include <QtGlobal>

namespace store {
struct SharedState;
}

// Turns the chosen paper (PaperIndex) into the paper: QuestionIds and AnswerKeys of every slot.
//
// A fixed paper (any PaperIndex other than ZNo + 1) takes, per type, a run of SCNo/SMNo/SJNo/STNo
// consecutive questions that steps cyclically through the type's block; nothing is written.
// The random paper (PaperIndex = ZNo + 1) clears the Choosen mark of every question, then draws
// each slot uniformly from its type's block, marking what it takes; single and multiple choice
// never repeat, a true/false or fill-in question drawn again loses its mark instead. The marks
// are written in one transaction on the question bank. `seed` seeds the random draw (the exam
// window passes one taken from the clock).
//
// Before anything is assembled the counts are checked: the bank must hold a single-choice
// question and every type must hold at least as many questions as the paper asks of it. When
// they do not, or the bank cannot be read, nothing is assembled or written and the error's message
// says why.
[[nodiscard]] base::Result<> AssemblePaper(store::SharedState& state, quint64 seed);
