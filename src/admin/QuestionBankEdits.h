#pragma once

#include "paper/QuestionType.h"

#include <QList>
#include <QString>
#include <tuple>

namespace store {
struct SharedState;
}

// The changes the editor makes to the question bank, on the standing whole-bank recordset and
// the counts of the shared state. Grid row r of a type is the question at record position
// offset(type) + r; grid column c is the field with ordinal c. Only the types the editor shows
// (single choice, multiple choice, true/false) can be changed.
//
// Every change runs in one transaction, after which the recordset lists the bank as the whole-bank
// query reads it. A change is refused when another program changed the bank since the recordset
// was read (the message is kChangedElsewhere). When the bank refuses a change, it throws
// store::StoreError and leaves the file as it was; the recordset and the counts are then read
// afresh, so they show what the file holds.
namespace QuestionBankEdits {

constexpr int kKeyColumn = 3; // grid column and field ordinal of 答案

// What a change says when another program changed the bank since the editor read it.
inline const QString kChangedElsewhere = QStringLiteral("题库已被其他程序修改，已重新读取。");

// Whether another program changed the bank since the whole-bank recordset was read.
bool changedElsewhere(const store::SharedState& s);
// Reads the whole-bank recordset afresh, dropping anything pending, and counts the questions of
// each type again from it.
void reread(store::SharedState& s);

int offset(const store::SharedState& s, paper::QuestionType type);
int count(const store::SharedState& s, paper::QuestionType type);

struct Cell
{
    int row;
    int col;
    QString text;
};

// Stores texts into fields of questions of one type (as text, columns 1 to the last option).
// Cells whose text is the stored one are left alone. A text longer than paper::kMaxTextLength, a
// key that the bank check would report, or an option emptied under the key that names it is refused
// with the question named, and nothing is stored.
void writeCells(store::SharedState& s, paper::QuestionType type, const QList<Cell>& cells);

// Why the cells cannot be stored as they are, naming the first question concerned; empty when
// they can.
QString cellsProblem(const store::SharedState& s, paper::QuestionType type,
                     const QList<Cell>& cells);

// Appends a blank question after the last of its type: next sequence number, Section "第章",
// Content " ". Returns false, adding nothing, when the type holds paper::kMaxSequence questions
// already.
bool addQuestion(store::SharedState& s, paper::QuestionType type);

// Deletes the questions of grid rows first..last (either order) of a type and renumbers the ones
// that followed, so the type's numbers run 1..count again.
void deleteRows(store::SharedState& s, paper::QuestionType type, int first, int last);

} // namespace QuestionBankEdits
