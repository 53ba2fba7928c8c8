/*
 * Builds question ids from a type and a sequence, reads them back, and lays the bank's types out
 * as consecutive blocks whose offsets locate a question among the bank's records.
 */
#include "QuestionIds.h"

#include <algorithm>

namespace paper {

QString questionIdText(QuestionType type, int sequence)
{
    // Type 2 with sequence 37 gives "20037"; a sequence above 9999 widens the text rather than
    // being cut.
    return QString::number(typeDigit(type)) +
           QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

qint32 questionId(QuestionType type, int sequence)
{
    return questionIdText(type, sequence).toInt();
}

std::optional<QuestionType> typeOfId(const QString& questionId)
{
    // Only an ASCII digit: QChar::digitValue would also take a full-width or Arabic-Indic one.
    const char16_t first = questionId.isEmpty() ? u'\0' : questionId.at(0).unicode();
    if (first < u'0' || first > u'9')
        return std::nullopt;
    return typeOfDigit(first - u'0');
}

int sequenceOf(qint32 questionId)
{
    return QString::number(questionId).mid(1, 4).toInt();
}

std::array<TypeBlock, 4> typeBlocks(const PerType& asked, const PerType& held)
{
    std::array<TypeBlock, 4> blocks;
    int offset = 0;
    int slot = 0;
    for (int i = 0; i < 4; ++i) {
        blocks[i] = {typeAt(i), asked[i], held[i], offset, slot};
        offset += held[i];
        // A negative asked count takes no slots, while offsets add held as it stands.
        slot += std::max(0, asked[i]);
    }
    return blocks;
}

int recordPosition(QuestionType type, const PerType& held, qint32 questionId)
{
    // Offsets depend only on held, so asked is left empty: with held {10,5,8,2}, true/false id
    // 30003 gives 15 + 3 = 18.
    return typeBlocks({}, held)[typeIndex(type)].offset + sequenceOf(questionId);
}

bool isRandomPaper(qint32 paperIndex, qint32 paperCount)
{
    return paperIndex == paperCount + 1;
}

} // namespace paper
