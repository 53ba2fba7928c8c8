#include "QuestionIds.h"

#include <algorithm>

namespace paper {

QString questionIdText(int type, int sequence)
{
    return QString::number(type) + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

qint32 questionId(int type, int sequence)
{
    return questionIdText(type, sequence).toInt();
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
        slot += std::max(0, asked[i]);
    }
    return blocks;
}

int recordPosition(QuestionType type, const PerType& held, qint32 questionId)
{
    return typeBlocks({}, held)[typeIndex(type)].offset + sequenceOf(questionId);
}

bool isRandomPaper(qint32 paperIndex, qint32 paperCount)
{
    return paperIndex == paperCount + 1;
}

} // namespace paper
