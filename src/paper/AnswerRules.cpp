/*
 * Maps a question's array index to its type, renders a stored answer mask or fill-in text as the
 * text graded against a key, and compares texts once spaces are trimmed and case is lowered.
 * Grading calls typeAtIndex, then renderAnswer, then matches for each slot.
 */
#include "AnswerRules.h"

namespace paper {

QuestionType typeAtIndex(int index, const PerType& asked)
{
    // The counts act as running boundaries: with asked {3,2,1,4}, indexes 0–2 are single choice,
    // 3–4 multiple choice, 5 true/false, and 6 on are fill-in, including any index past the sum.
    if (index < asked[0])
        return QuestionType::SingleChoice;
    if (index < asked[0] + asked[1])
        return QuestionType::MultipleChoice;
    if (index < asked[0] + asked[1] + asked[2])
        return QuestionType::TrueFalse;
    return QuestionType::FillIn;
}

QString renderAnswer(QuestionType type, int mask, const QString& fillAnswer)
{
    switch (type) {
    case QuestionType::SingleChoice:
        // Only a mask with exactly one of the four lowest bits gives a letter; 0, several bits or
        // the fifth bit give one space, which after trimming matches only an empty or all-space
        // key.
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
        for (int k = 0; k < 5; ++k)
            if (mask & (1 << k))
                letters += QChar(u'A' + k);
        // Mask 5 gives "AC   "; bits above the fifth are ignored, and matches trims the padding
        // again.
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

QString stripSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only U+0020 is stripped; tabs and other white space stay.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

bool matches(const QString& answerText, const QString& key)
{
    return stripSpaces(answerText).toLower() == stripSpaces(key).toLower();
}

bool isBlank(const QString& answerText)
{
    return stripSpaces(answerText).isEmpty();
}

} // namespace paper
