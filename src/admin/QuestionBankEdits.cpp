#include "QuestionBankEdits.h"

#include "paper/QuestionIds.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <utility>

namespace QuestionBankEdits {

namespace {

void requireType(int type)
{
    if (type < 1 || type > 3)
        throw store::StoreError(QStringLiteral("题型 %1 不能在题库编辑中修改。").arg(type));
}

void adjustCount(store::SharedState& s, int type, int delta)
{
    switch (type) {
    case 1:
        s.SCCount += delta;
        break;
    case 2:
        s.SMCount += delta;
        break;
    case 3:
        s.SJCount = static_cast<qint16>(s.SJCount + delta);
        break;
    default:
        break;
    }
}

enum class Positions { Kept, Moved };

// Runs a change of the whole-bank recordset in one transaction. A change that adds a question
// puts it after the last record, so the query runs again to bring it to its place; a change that
// writes fields or deletes and renumbers in order leaves the recordset as the query would read
// it, which spares reading the whole bank again. A refused change rolls the file back and reads
// the recordset afresh, which drops what was pending.
template <class Change>
void inTransaction(store::SharedState& s, Positions positions, Change&& change)
{
    if (!s.cnBank || !s.rsSubjects.isOpen())
        throw store::StoreError(QStringLiteral("题库没有打开。"));
    try {
        store::Transaction transaction(*s.cnBank);
        change();
        s.rsSubjects.update();
        transaction.commit();
    } catch (const store::StoreError&) {
        s.rsSubjects.close();
        s.rsSubjects.open(*s.cnBank, s.queries.subjects);
        throw;
    }
    if (positions == Positions::Moved)
        s.rsSubjects.requery();
}

// Shifts the numbers last + 1 .. c of a type down to first .. in one statement. The engine may
// meet a number that is still taken on its way (it chooses the order of the rows); the statement
// is then undone on its own and false returned. Any other failure (a full disk, a locked file) is
// no collision and goes to the caller as it is.
bool shiftInOneStatement(store::SharedState& s, int type, int first, int last, int c)
{
    int changed = 0;
    try {
        changed = s.cnBank->execute(
            QStringLiteral("UPDATE subjects SET subjectid = ?1 || substr('0000' || "
                           "(CAST(substr(subjectid, 2) AS INTEGER) - ?2), -4) "
                           "WHERE subjectid BETWEEN ?3 AND ?4"),
            {QString::number(type), last - first + 1, paper::questionIdText(type, last + 1),
             paper::questionIdText(type, c)});
    } catch (const store::StoreError& e) {
        if (e.kind() != base::Error::Kind::Conflict)
            throw;
        return false;
    }
    if (changed != c - last)
        throw store::StoreError(
            QStringLiteral("重新编号时改动了 %1 道题，应为 %2 道。").arg(changed).arg(c - last));
    return true;
}

// After rows first..last of a type with c questions were deleted, the c - last questions that
// followed stand at record positions from `position` on; they take the numbers first, first + 1 ...
// in their order. While their numbers are intact (each holds last + 1 + k) one statement shifts
// them all and the recordset reads them back; otherwise each is renumbered through the recordset
// in order, which never meets a number still taken.
void renumberFollowing(store::SharedState& s, int type, int position, int first, int last, int c)
{
    const int following = c - last;
    if (following <= 0)
        return;
    store::Recordset& rs = s.rsSubjects;
    const int id = rs.ordinalOf(QStringLiteral("subjectid"));
    bool intact = true;
    for (int k = 0; k < following && intact; ++k)
        intact =
            rs.valueAt(position + k, id).toString() == paper::questionIdText(type, last + 1 + k);
    if (intact && shiftInOneStatement(s, type, first, last, c)) {
        rs.resync(position, position + following - 1);
        return;
    }
    rs.setAbsolutePosition(position);
    for (int k = 0; k < following; ++k) {
        rs.setValue(id, paper::questionIdText(type, first + k));
        rs.moveNext();
    }
}

} // namespace

// The type's block of the bank as the shared state's counts give it; an empty block for a digit
// that is no type.
static paper::TypeBlock blockOf(const store::SharedState& s, int type)
{
    const auto t = paper::typeOfDigit(type);
    return t ? paper::typeBlocks({}, s.held())[paper::typeIndex(*t)] : paper::TypeBlock{};
}

int offset(const store::SharedState& s, int type)
{
    return blockOf(s, type).offset;
}

int count(const store::SharedState& s, int type)
{
    return blockOf(s, type).held;
}

void writeCells(store::SharedState& s, int type, const QList<Cell>& cells)
{
    requireType(type);
    const int o = offset(s, type);
    const int c = count(s, type);
    const int lastField = type == 1 ? 7 : type == 2 ? 8 : 3;
    for (const Cell& cell : cells) {
        if (cell.row < 1 || cell.row > c || cell.col < 1 || cell.col > lastField)
            throw store::StoreError(QStringLiteral("第 %1 行第 %2 列不是可以修改的单元格。")
                                        .arg(cell.row)
                                        .arg(cell.col));
    }
    inTransaction(s, Positions::Kept, [&] {
        for (const Cell& cell : cells) {
            s.rsSubjects.setAbsolutePosition(o + cell.row);
            s.rsSubjects.setValue(cell.col, cell.text);
            s.rsSubjects.update();
        }
    });
}

bool addQuestion(store::SharedState& s, int type)
{
    requireType(type);
    const int c = count(s, type);
    if (c >= kMaxSequence)
        return false;
    inTransaction(s, Positions::Moved, [&] {
        s.rsSubjects.addNew();
        s.rsSubjects.setValue(QStringLiteral("subjectid"), paper::questionIdText(type, c + 1));
        s.rsSubjects.setValue(QStringLiteral("Content"), QStringLiteral(" "));
        s.rsSubjects.setValue(QStringLiteral("Section"), QStringLiteral("第章"));
    });
    adjustCount(s, type, 1);
    return true;
}

void deleteRows(store::SharedState& s, int type, int first, int last)
{
    requireType(type);
    if (last < first)
        std::swap(first, last);
    const int o = offset(s, type);
    const int c = count(s, type);
    if (first < 1 || last > c)
        throw store::StoreError(QStringLiteral("要删除的第 %1 到 %2 行不在本题型的 %3 道题之内。")
                                    .arg(first)
                                    .arg(last)
                                    .arg(c));
    const int n = last - first + 1;
    inTransaction(s, Positions::Kept, [&] {
        s.rsSubjects.setAbsolutePosition(o + first);
        for (int i = 0; i < n; ++i) {
            s.rsSubjects.deleteCurrent();
            s.rsSubjects.moveNext();
        }
        renumberFollowing(s, type, o + first, first, last, c);
    });
    adjustCount(s, type, -n);
}

} // namespace QuestionBankEdits
