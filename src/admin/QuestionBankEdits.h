#pragma once

#include <QList>
#include <QString>
#include <tuple>

namespace store {
struct SharedState;
}

// The changes the editor makes to the question bank, on the standing whole-bank recordset and
// the counts of the shared state. Grid row r of a type is the question at record position
// offset(type) + r; grid column c is the field with ordinal c.
//
// Every change runs in one transaction, after which the recordset lists the bank as the whole-bank
// query reads it. When the bank refuses a change, it throws store::StoreError and leaves the file,
// the recordset and the counts as they were.
namespace QuestionBankEdits {

constexpr int kMaxSequence = 9999; // sequence numbers have four digits

int offset(const store::SharedState& s, int type); // type 1..4
int count(const store::SharedState& s, int type);

struct Cell
{
    int row;
    int col;
    QString text;
};

// Stores texts into fields of questions of one type (as text, columns 1 to the last option).
void writeCells(store::SharedState& s, int type, const QList<Cell>& cells);

// Appends a blank question after the last of its type: next sequence number, Section "第章",
// Content " ". Returns false, adding nothing, when the type holds kMaxSequence questions already.
bool addQuestion(store::SharedState& s, int type);

// Deletes the questions of grid rows first..last (either order) of a type and renumbers the ones
// that followed, so the type's numbers run 1..count again.
void deleteRows(store::SharedState& s, int type, int first, int last);

} // namespace QuestionBankEdits
