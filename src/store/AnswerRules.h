#pragma once

#include <QString>

struct PaperConfig;

// The four question types, the first digit of a question id.
enum class QuestionType { SingleChoice = 1, MultipleChoice = 2, TrueFalse = 3, FillIn = 4 };

namespace AnswerRules {

// Type of the question at array index i (question number i + 1) of a paper with the given counts:
// single-choice first, then multiple-choice, true/false and fill-in.
QuestionType typeAtIndex(int index, const PaperConfig& config);

// The candidate's answer rendered as text: "A".."D" or " " for single choice; the ticked letters
// A..E padded with spaces to five characters for multiple choice; "Y", "N" or " " for true/false;
// the fill-in text unchanged.
QString render(QuestionType type, int mask, const QString& fillAnswer);

// An answer is right when it and the key are equal after both are lower-cased and stripped of
// leading and trailing spaces.
bool matches(const QString& answerText, const QString& key);

// Blank: nothing left once leading and trailing spaces are stripped.
bool isBlank(const QString& answerText);

} // namespace AnswerRules
