#pragma once

#include <QList>
#include <QString>
#include <optional>

// The per-paper counts of single-choice, multiple-choice and true/false questions as the paper
// composition window checks them before they are stored.
namespace PaperComposition {

struct Counts
{
    int single = 0;
    int multiple = 0;
    int trueFalse = 0;
    int sum() const { return single + multiple + trueFalse; }
};

enum class Problem {
    None,
    Unreadable,  // not a whole number from 0 to 32767, or the sum leaves 16 bits
    OutOfRange,  // the sum lies outside 20..100
    TooManySlots // with the fill-in questions the paper holds more than 101 questions
};

struct Check
{
    Problem problem = Problem::None;
    Counts counts;
};

// A count box holds a whole decimal number from 0 to 32767, with an optional sign and spaces
// around it; anything else (empty, a fractional part, letters, full-width digits, a value outside
// 16 bits or below 0) reads as nothing.
std::optional<int> readCount(const QString& text);

// Reads the three boxes and checks them in order: readable, sum within 16 bits, sum 20..100, and
// with fillIn fill-in questions no more than 101 questions on a paper.
Check check(const QString& single, const QString& multiple, const QString& trueFalse, int fillIn);

// One question type of which the paper asks more than the bank holds.
struct Shortage
{
    QString typeName;
    int asked = 0;
    int held = 0;
};

QList<Shortage> shortages(const Counts& counts, int singleHeld, int multipleHeld,
                          int trueFalseHeld);

// The Yes/No question that names every type the bank cannot supply with both numbers.
QString shortageQuestion(const QList<Shortage>& shortages);

// The message for a refused check (Problem::None gives an empty text).
QString refusalText(const Check& check, int fillIn);

} // namespace PaperComposition
