#pragma once

#include "QuestionRows.h"
#include "base/Error.h"

#include <QString>
#include <array>
#include <functional>

namespace store {
class Connection;
}

// Moves questions between a bank and a CSV or XLSX file (told by the file's extension).
namespace QuestionTransfer {

enum class Mode { Append, Replace };

struct ImportResult
{
    std::array<int, 4> added{}; // per type, in the order of paper::kQuestionTypes
};

// Reads and checks the whole file first (an XLSX file's first visible sheet, or sheetName); a file
// that cannot be read, any bad row (the error lists the first 20 and their number), a file without
// questions or a type that would exceed paper::kMaxSequence questions is returned as the error, and
// nothing is written. Then writes all questions in one transaction, numbered on after the questions
// of their type already in the bank (Append) or from 1 (Replace), so every type stays
// numbered 1..count. A write the bank refuses (a full disk, a locked file) rolls back and is
// returned as the error too. progress(done, total) is called while writing.
[[nodiscard]] base::Result<ImportResult>
importFile(store::Connection& bank, const QString& path, Mode mode,
           const std::function<void(int, int)>& progress = {}, const QString& sheetName = {});

// One question of a bank as export writes it.
struct BankRow
{
    QString subjectid;
    QStringList cells; // type name, section, content, key, A..E
};

// Every question of the bank in id order. Throws store::StoreError (BadInput) naming the first
// question whose id starts with no type's digit.
QList<BankRow> bankRows(store::Connection& bank);

// Writes every question of the bank, in id order, with a header row. Returns the number written.
// A question whose text an XLSX cell cannot hold is refused by its id before anything is written.
int exportFile(store::Connection& bank, const QString& path);

// The rows of a question file, read by its extension; the error says why the file cannot be read
// (format, encoding, a quote left open, a damaged workbook).
[[nodiscard]] base::Result<SheetRows> readFile(const QString& path, const QString& sheetName = {});

} // namespace QuestionTransfer
