#include "QuestionBankEdits.h"

#include "paper/QuestionIds.h"

#include "store/BankWriter.h"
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

// Runs a change of the whole-bank recordset in one transaction followed by a requery. A refused
// change rolls the file back and reads the recordset afresh, which drops what was pending.
template <class Change> void inTransaction(store::SharedState& s, Change&& change)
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
    s.rsSubjects.requery();
}

} // namespace

int offset(const store::SharedState& s, int type)
{
    int o = 0;
    if (type > 1)
        o += s.SCCount;
    if (type > 2)
        o += s.SMCount;
    if (type > 3)
        o += s.SJCount;
    return o;
}

int count(const store::SharedState& s, int type)
{
    switch (type) {
    case 1:
        return s.SCCount;
    case 2:
        return s.SMCount;
    case 3:
        return s.SJCount;
    default:
        return s.STCount;
    }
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
    inTransaction(s, [&] {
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
    inTransaction(s, [&] {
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
    const int id = s.rsSubjects.ordinalOf(QStringLiteral("subjectid"));
    inTransaction(s, [&] {
        s.rsSubjects.setAbsolutePosition(o + first);
        for (int i = 0; i < n; ++i) {
            s.rsSubjects.deleteCurrent();
            s.rsSubjects.moveNext();
        }
        // The questions that followed the block take the numbers from `first` on, in their order;
        // they now stand at the grid rows of those numbers.
        for (int k = 0; k < c - last; ++k) {
            s.rsSubjects.setValue(id, paper::questionIdText(type, first + k));
            s.rsSubjects.moveNext();
        }
    });
    adjustCount(s, type, -n);
}

} // namespace QuestionBankEdits
