#pragma once

#include "store/AnswerRules.h"

#include <QString>

struct PaperConfig;
struct SharedState;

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
QString heading(QuestionType type);
// Caption of true/false choice k (0 = true, 1 = false); the answer sheet's jump spaces the two
// characters apart.
QString trueFalseOption(int k, bool spaced);
// The paper statistics: total and the count of each type.
QString statistics(const PaperConfig& config);

// Sequence number of a question within its type: characters 2 to 5 of the id's decimal text.
int sequenceOf(qint32 questionId);
// Absolute position in rsSubjects of a question of the given type: offset(type) + sequence.
int recordPosition(const SharedState& state, QuestionType type, qint32 questionId);

} // namespace QuestionTexts
