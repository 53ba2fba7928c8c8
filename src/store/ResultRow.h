#pragma once

#include <QString>
#include <QtGlobal>

namespace store {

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

    bool operator==(const ResultRow&) const = default;
};

} // namespace store
