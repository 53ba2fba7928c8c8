#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace paper {
struct ExamScores;
}
namespace store {
struct SharedState;
}

// One row of the results table 成绩, with the exact texts of the run.
struct ResultRow
{
    QString studentNo;    // 学号
    QString studentName;  // 姓名
    qint32 single = 0;    // 单选题
    qint32 multiple = 0;  // 多选题
    qint32 trueFalse = 0; // 是非题
    qint32 fillIn = 0;    // 填空题
    qint32 total = 0;     // 总分
    QString paper;        // 试卷号
    QString submitted;    // 提交时间
    QString ipAddress;    // IP地址

    // The row of this run: candidate, scores, paper label, submission time "yyyy/MM/dd HH:mm:ss"
    // and the machine's address.
    static ResultRow of(const store::SharedState& state, const paper::ExamScores& scores,
                        const QDateTime& submitted, const QString& ipAddress);

    // "随机组卷" for the random paper (ZNo + 1), otherwise "第" + the paper number + "套试卷".
    static QString paperLabel(qint32 paperIndex, qint16 paperCount);
};
