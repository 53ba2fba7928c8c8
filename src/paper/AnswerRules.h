#pragma once

#include "QuestionType.h"

#include <QString>

namespace paper {

// Type of the question at array index i (question number i + 1) of a paper asking the given
// counts: single-choice first, then multiple-choice, true/false and fill-in.
QuestionType typeAtIndex(int index, const PerType& asked);

// The candidate's answer rendered as text: "A".."D" or " " for single choice; the ticked letters
// A..E padded with spaces to five characters for multiple choice; "Y", "N" or " " for true/false;
// the fill-in text unchanged.
QString renderAnswer(QuestionType type, int mask, const QString& fillAnswer);

// An answer is right when it and the key are equal after both are lower-cased and stripped of
// leading and trailing spaces.
bool matches(const QString& answerText, const QString& key);

// Blank: nothing left once leading and trailing spaces are stripped.
bool isBlank(const QString& answerText);

// The text without its leading and trailing spaces (other white space stays).
QString stripSpaces(const QString& text);

} // namespace paper
