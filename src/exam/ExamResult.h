#pragma once

#include "store/ResultRow.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace paper {
struct ExamScores;
}
namespace store {
struct SharedState;
}

// The result of an exam run as the results table records it.
namespace ExamResult {

// The row of this run: candidate, scores, paper label, submission time "yyyy/MM/dd HH:mm:ss"
// and the machine's address.
store::ResultRow rowOf(const store::SharedState& state, const paper::ExamScores& scores,
                       const QDateTime& submitted, const QString& ipAddress);

// "随机组卷" for the random paper (ZNo + 1), otherwise "第" + the paper number + "套试卷".
QString paperLabel(qint32 paperIndex, qint16 paperCount);

} // namespace ExamResult
