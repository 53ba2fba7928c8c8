#pragma once

#include "QuestionType.h"

#include <QString>
#include <array>
#include <optional>

namespace paper {

// A question id is the type digit followed by the four-digit sequence number within the type:
// "10001" is the first single-choice question.
inline constexpr int kMaxSequence = 9999; // a type holds at most this many questions
QString questionIdText(QuestionType type, int sequence);
qint32 questionId(QuestionType type, int sequence);
// The type of a question by its id's first digit, as the bank stores it; nothing when the id
// starts with no type's digit.
std::optional<QuestionType> typeOfId(const QString& questionId);
// Sequence number of a question within its type: characters 2 to 5 of the id's decimal text.
int sequenceOf(qint32 questionId);

// One question type as a paper asks for it and the bank holds it. The bank holds the questions
// type after type, so a type's questions follow those of the types before it.
struct TypeBlock
{
    QuestionType type = QuestionType::SingleChoice;
    int asked = 0;     // questions of the type on the paper
    int held = 0;      // questions of the type in the bank
    int offset = 0;    // questions of the bank before the type's first one
    int firstSlot = 0; // first array index of the type's part of the paper
};

std::array<TypeBlock, 4> typeBlocks(const PerType& asked, const PerType& held);

// Position (1-based) among the bank's questions of a question of the given type.
int recordPosition(QuestionType type, const PerType& held, qint32 questionId);

// Papers 1 to paperCount are fixed; paper paperCount + 1 is drawn at random.
bool isRandomPaper(qint32 paperIndex, qint32 paperCount);

} // namespace paper
