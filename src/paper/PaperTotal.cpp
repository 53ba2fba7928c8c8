/*
 * Rejects a paper whose four counts together exceed kMaxQuestions; the sum is kept in qint64 so
 * that four large counts cannot overflow.
 */
#include "PaperTotal.h"

namespace paper {

base::Result<void> checkPaperTotal(const PerType& counts)
{
    qint64 total = 0;
    for (const qint32 n : counts)
        total += n;
    if (total > kMaxQuestions)
        return base::fail(
            base::Error::Kind::BadInput,
            QStringLiteral("每卷的试题数 SCNo + SMNo + SJNo + STNo 共 %1 题，超过了 %2 题")
                .arg(total)
                .arg(kMaxQuestions));
    return {};
}

} // namespace paper
