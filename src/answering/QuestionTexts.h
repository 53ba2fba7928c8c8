#pragma once

#include "paper/AnswerRules.h"

#include <QString>

namespace store {
struct PaperConfig;
}

// The texts the question window puts on its labels and answer controls. Line breaks are bare
// carriage returns.
namespace QuestionTexts {

// How the correct answer follows the two line breaks of its label.
enum class KeyIndent {
    Seven, // choice and true/false questions
    None,  // fill-in questions reached by the navigation buttons
    One    // fill-in questions reached from the answer sheet
};

// "第n题：" CR CR content.
QString subject(int number, const QString& content);
// Option k (0 = A .. 4 = E): "A.  " followed by the option text.
QString option(int k, const QString& text);
// "正确答案：" CR CR, the indent, then the key.
QString key(const QString& key, KeyIndent indent);
// The heading inside the grey answer box.
QString heading(paper::QuestionType type);
// Caption of true/false choice k (0 = true, 1 = false); the answer sheet's jump spaces the two
// characters apart.
QString trueFalseOption(int k, bool spaced);
// The text with a zero-width space between the characters of every run longer than a line may
// hold without a break (long numbers, URLs, formulas), so that word wrapping breaks it anywhere
// when no word boundary is left; runs that can break, Chinese text among them, stay as they are.
QString wrappable(const QString& text);
// The paper statistics: total and the count of each type.
QString statistics(const store::PaperConfig& config);

} // namespace QuestionTexts
