#include "QuestionBankEdits.h"

#include "QuestionGridLayout.h"
#include "paper/AnswerKeys.h"
#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
#include "paper/TextLimits.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <array>
#include <utility>

namespace QuestionBankEdits {

namespace {

// Why the editor cannot change questions of a type (those it shows no tab for); empty when it can.
QString typeProblem(paper::QuestionType type)
{
    if (paper::typeIndex(type) < QuestionGridLayout::kTabCount)
        return {};
    return QStringLiteral("%1不能在题库编辑中修改。").arg(paper::typeTitle(type));
}

void requireType(paper::QuestionType type)
{
    if (const QString problem = typeProblem(type); !problem.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput, problem);
}

void adjustCount(store::SharedState& s, paper::QuestionType type, int delta)
{
    switch (type) {
    case paper::QuestionType::SingleChoice:
        s.SCCount += delta;
        break;
    case paper::QuestionType::MultipleChoice:
        s.SMCount += delta;
        break;
    case paper::QuestionType::TrueFalse:
        s.SJCount = static_cast<qint16>(s.SJCount + delta);
        break;
    case paper::QuestionType::FillIn:
        s.STCount = static_cast<qint16>(s.STCount + delta);
        break;
    }
}

// A change based on records that another program has changed since is refused before it starts,
// and the records are read afresh.
void refuseIfChangedElsewhere(store::SharedState& s)
{
    if (!changedElsewhere(s))
        return;
    reread(s);
    throw store::StoreError(base::Error::Kind::Conflict, kChangedElsewhere);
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
        // The write lock is held from here on: what the recordset lists stays what the file
        // holds until the commit.
        if (s.rsSubjects.isStale())
            throw store::StoreError(base::Error::Kind::Conflict, kChangedElsewhere);
        change();
        s.rsSubjects.update();
        transaction.commit();
    } catch (const store::StoreError&) {
        reread(s);
        throw;
    }
    if (positions == Positions::Moved)
        s.rsSubjects.requery();
}

// Shifts the numbers last + 1 .. c of a type down to first .. in one statement. The engine may
// meet a number that is still taken on its way (it chooses the order of the rows); the statement
// is then undone on its own and false returned. Any other failure (a full disk, a locked file) is
// no collision and goes to the caller as it is.
bool shiftInOneStatement(store::SharedState& s, paper::QuestionType type, int first, int last,
                         int c)
{
    int changed = 0;
    try {
        changed = s.cnBank->execute(
            QStringLiteral("UPDATE subjects SET subjectid = ?1 || substr('0000' || "
                           "(CAST(substr(subjectid, 2) AS INTEGER) - ?2), -4) "
                           "WHERE subjectid BETWEEN ?3 AND ?4"),
            {QString::number(paper::typeDigit(type)), last - first + 1,
             paper::questionIdText(type, last + 1), paper::questionIdText(type, c)});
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
void renumberFollowing(store::SharedState& s, paper::QuestionType type, int position, int first,
                       int last, int c)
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

bool changedElsewhere(const store::SharedState& s)
{
    return s.rsSubjects.isOpen() && s.rsSubjects.isStale();
}

void reread(store::SharedState& s)
{
    if (!s.cnBank)
        return;
    store::Recordset& rs = s.rsSubjects;
    rs.close();
    rs.open(*s.cnBank, s.queries.subjects);
    // The counts come from the records just read, so the blocks of the types match them.
    std::array<int, 4> counts{};
    const int id = rs.ordinalOf(QStringLiteral("subjectid"));
    for (int p = 1; p <= rs.recordCount(); ++p) {
        if (const auto type = paper::typeOfId(rs.valueAt(p, id).toString()))
            ++counts[size_t(paper::typeIndex(*type))];
    }
    s.SCCount = counts[0];
    s.SMCount = counts[1];
    s.SJCount = static_cast<qint16>(counts[2]);
    s.STCount = static_cast<qint16>(counts[3]);
}

// The type's block of the bank as the shared state's counts give it.
static paper::TypeBlock blockOf(const store::SharedState& s, paper::QuestionType type)
{
    return paper::typeBlocks({}, s.held())[size_t(paper::typeIndex(type))];
}

int offset(const store::SharedState& s, paper::QuestionType type)
{
    return blockOf(s, type).offset;
}

int count(const store::SharedState& s, paper::QuestionType type)
{
    return blockOf(s, type).held;
}

namespace {

// The last field a type's questions use: the grid's last column.
int lastFieldOf(paper::QuestionType type)
{
    return QuestionGridLayout::columnCount(type) - 1;
}

// A question's key and options as they will be once the cells are stored.
struct KeyFields
{
    QString key;
    QStringList options;
};

KeyFields storedKeyFields(const store::Recordset& rs, int position, paper::QuestionType type)
{
    KeyFields f;
    f.key = rs.valueAt(position, kKeyColumn).toString();
    for (int col = kKeyColumn + 1; col <= lastFieldOf(type); ++col)
        f.options << rs.valueAt(position, col).toString();
    return f;
}

} // namespace

QString cellsProblem(const store::SharedState& s, paper::QuestionType type,
                     const QList<Cell>& cells)
{
    if (const QString problem = typeProblem(type); !problem.isEmpty())
        return problem;
    const store::Recordset& rs = s.rsSubjects;
    const int o = offset(s, type);
    const int c = count(s, type);
    const int lastField = lastFieldOf(type);
    // The rows whose key or options change, in the order of the cells.
    QList<int> keyRows;
    for (const Cell& cell : cells) {
        if (cell.row < 1 || cell.row > c || cell.col < 1 || cell.col > lastField)
            return QStringLiteral("第 %1 行第 %2 列不是可以修改的单元格。")
                .arg(cell.row)
                .arg(cell.col);
        const QString id = rs.valueAt(o + cell.row, 0).toString();
        if (cell.text == rs.valueAt(o + cell.row, cell.col).toString())
            continue;
        if (cell.text.size() > paper::kMaxTextLength)
            return QStringLiteral("题号 %1：内容有 %2 个字符，一个字段最多 %3 个字符。")
                .arg(id)
                .arg(cell.text.size())
                .arg(paper::kMaxTextLength);
        if (cell.col >= kKeyColumn && !keyRows.contains(cell.row))
            keyRows.append(cell.row);
    }
    for (const int row : keyRows) {
        const int position = o + row;
        const KeyFields before = storedKeyFields(rs, position, type);
        KeyFields after = before;
        bool keyWritten = false;
        for (const Cell& cell : cells) {
            if (cell.row != row)
                continue;
            if (cell.col == kKeyColumn) {
                after.key = cell.text;
                keyWritten = after.key != before.key;
            } else if (cell.col > kKeyColumn) {
                after.options[cell.col - kKeyColumn - 1] = cell.text;
            }
        }
        // A new key must be one the check accepts; new options must not spoil a key that was
        // good (a question being filled in, whose key is still empty, takes its options first).
        const bool wasGood = paper::storedKeyProblem(type, before.key, before.options).isEmpty();
        if (!keyWritten && !wasGood)
            continue;
        const QString problem = paper::storedKeyProblem(type, after.key, after.options);
        if (!problem.isEmpty())
            return QStringLiteral("题号 %1：%2").arg(rs.valueAt(position, 0).toString(), problem);
    }
    return {};
}

void writeCells(store::SharedState& s, paper::QuestionType type, const QList<Cell>& cells)
{
    requireType(type);
    refuseIfChangedElsewhere(s);
    const QString problem = cellsProblem(s, type, cells);
    if (!problem.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput, problem);
    const int o = offset(s, type);
    inTransaction(s, Positions::Kept, [&] {
        for (const Cell& cell : cells) {
            s.rsSubjects.setAbsolutePosition(o + cell.row);
            s.rsSubjects.setValue(cell.col, cell.text);
            s.rsSubjects.update();
        }
    });
}

bool addQuestion(store::SharedState& s, paper::QuestionType type)
{
    requireType(type);
    refuseIfChangedElsewhere(s);
    const int c = count(s, type);
    if (c >= paper::kMaxSequence)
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

void deleteRows(store::SharedState& s, paper::QuestionType type, int first, int last)
{
    requireType(type);
    refuseIfChangedElsewhere(s);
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
