/*
 * Builds one results-table row from the run's shared state and its scores. The paper label and the
 * submission time are turned into the texts that the results file stores.
 */
#include "ResultRow.h"

#include "paper/Grading.h"
#include "paper/QuestionIds.h"
#include "store/SharedState.h"

ResultRow ResultRow::of(const store::SharedState& state, const paper::ExamScores& scores,
                        const QDateTime& submitted, const QString& ipAddress)
{
    ResultRow row;
    row.studentNo = state.candidate.StudentNo;
    row.studentName = state.candidate.StudentName;
    // The scores are read by index: 0 single choice, 1 multiple choice, 2 true/false, 3 fill-in.
    row.single = scores.perType[0];
    row.multiple = scores.perType[1];
    row.trueFalse = scores.perType[2];
    row.fillIn = scores.perType[3];
    row.total = scores.total;
    row.paper = paperLabel(state.PaperIndex, state.paperConfig.ZNo);
    row.submitted = submitted.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    row.ipAddress = ipAddress;
    return row;
}

QString ResultRow::paperLabel(qint32 paperIndex, qint16 paperCount)
{
    // For a fixed paper with index 3, the label reads "第3套试卷".
    if (paper::isRandomPaper(paperIndex, paperCount))
        return QStringLiteral("随机组卷");
    return QStringLiteral("第") + QString::number(paperIndex) + QStringLiteral("套试卷");
}
