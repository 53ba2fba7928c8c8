#pragma once

#include "SheetRows.h"
#include "store/BankWriter.h"

#include <QList>
#include <QString>
#include <optional>

// Questions in the columns a teacher keeps them in a spreadsheet: type (单选/多选/判断/填空 or
// 1-4), section, content, key, options A to E. The key forms are those the program grades
// against; import writes them in the bank's own form (letters upper case, multiple-choice letters
// sorted, 正确/错误 and T/F as Y/N).
namespace QuestionRows {

struct Question
{
    int type = 0; // 1 single choice, 2 multiple choice, 3 true/false, 4 fill-in
    QString section;
    QString content;
    QString key;
    QStringList options; // A .. E, always five
};

struct Problem
{
    int line = 0;
    QString reason;
};

const QStringList& header(); // 题型,章节,题目,答案,A,B,C,D,E
QString typeName(int type);  // 单选 .. 填空

// The type a cell names; nothing when it names none.
std::optional<int> typeOf(const QString& cell);
// The bank's form of a key for a type; nothing when the key has no such form.
std::optional<QString> normalKey(int type, const QString& key);
// What is wrong with a key of a type given its options; empty when nothing.
QString keyProblem(int type, const QString& key, const QStringList& options);

// Checks every row and converts the good ones. A first row that is the header is skipped, blank
// rows are ignored; every bad row gives one problem with its line number.
QList<Question> convert(const SheetRows& rows, QList<Problem>& problems);

// The row of a question as export writes it (type name, section, content, key, A..E).
QStringList rowOf(const Question& question);

} // namespace QuestionRows
