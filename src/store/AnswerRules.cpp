/*
 * Maps a question's array index to its type from the paper's counts, turns a stored option mask or
 * fill-in text into answer text, and compares answer text with a key. The text from render is what
 * matches and isBlank take as input.
 */
#include "AnswerRules.h"

#include "SharedState.h"

namespace AnswerRules {

// The bounds are running totals: with SCNo 10, SMNo 5 and SJNo 5, index 9 is single choice, 10
// multiple choice, 15 true/false, and 20 onward fill-in. A negative index falls into single
// choice.
QuestionType typeAtIndex(int index, const PaperConfig& c)
{
    if (index < c.SCNo)
        return QuestionType::SingleChoice;
    if (index < c.SCNo + c.SMNo)
        return QuestionType::MultipleChoice;
    if (index < c.SCNo + c.SMNo + c.SJNo)
        return QuestionType::TrueFalse;
    return QuestionType::FillIn;
}

QString render(QuestionType type, int mask, const QString& fillAnswer)
{
    switch (type) {
    case QuestionType::SingleChoice:
        // Only a single set bit among A..D gives a letter; mask 0, a combination such as 3, or E
        // (16) gives a space.
        switch (mask) {
        case 1:
            return QStringLiteral("A");
        case 2:
            return QStringLiteral("B");
        case 4:
            return QStringLiteral("C");
        case 8:
            return QStringLiteral("D");
        default:
            return QStringLiteral(" ");
        }
    case QuestionType::MultipleChoice: {
        QString letters;
        // Bits 0..4 give A..E in order, so mask 5 renders as "AC" padded to "AC   "; higher bits
        // are ignored.
        for (int k = 0; k < 5; ++k)
            if (mask & (1 << k))
                letters += QChar(u'A' + k);
        return letters.leftJustified(5, QLatin1Char(' '));
    }
    case QuestionType::TrueFalse:
        return mask == 1   ? QStringLiteral("Y")
               : mask == 2 ? QStringLiteral("N")
                           : QStringLiteral(" ");
    case QuestionType::FillIn:
        return fillAnswer;
    }
    return {};
}

namespace {
// Strips only the space character, not tabs or line breaks as QString::trimmed would.
QString stripSpaces(const QString& s)
{
    int from = 0;
    int to = int(s.size());
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}
} // namespace

bool matches(const QString& answerText, const QString& key)
{
    return stripSpaces(answerText).toLower() == stripSpaces(key).toLower();
}

bool isBlank(const QString& answerText)
{
    return stripSpaces(answerText).isEmpty();
}

} // namespace AnswerRules
