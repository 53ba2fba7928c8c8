#pragma once

#include "SheetRows.h"
#include "paper/QuestionType.h"
#include "store/BankWriter.h"

#include <QList>
#include <QString>
#include <optional>

// Questions in the columns a teacher keeps them in a spreadsheet: type (单选/多选/判断/填空 or
// 1-4), section, content, key, options A to E. The key forms are those the program grades
// against; import writes them in the bank's own form (letters upper case, multiple-choice letters
// sorted, 正确/对/√/T/TRUE as Y and 错误/错/×/F/FALSE as N).
namespace QuestionRows {

struct Question
{
    paper::QuestionType type = paper::QuestionType::SingleChoice;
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
// The short name a type cell holds: 单选 .. 填空 (paper::typeTitle without 题).
QString typeName(paper::QuestionType type);

// The type a cell names (its short name, its title, 是非 or 是非题, or its digit 1-4); nothing when
// it names none.
std::optional<paper::QuestionType> typeOf(const QString& cell);

// Checks every row and converts the good ones. The header row (the first whose first cell is
// 题型) and every row above it are skipped, blank rows are ignored; every bad row gives one problem
// with its row number. A cell longer than paper::kMaxTextLength is a problem. Keys are judged
// and converted by paper::keyProblem and paper::normalKey.
QList<Question> convert(const SheetRows& rows, QList<Problem>& problems);

// The row of a question as export writes it (type name, section, content, key, A..E).
QStringList rowOf(const Question& question);

} // namespace QuestionRows
