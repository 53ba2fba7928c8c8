#pragma once

#include "QuestionRows.h"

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
    std::array<int, 4> added{}; // per type
};

// Reads and checks the whole file first; any bad row throws store::StoreError listing every bad
// line, and nothing is written. Then writes all questions in one transaction, numbered on after the
// questions of their type already in the bank (Append) or from 1 (Replace), so every type stays
// numbered 1..count. progress(done, total) is called while writing.
ImportResult importFile(store::Connection& bank, const QString& path, Mode mode,
                        const std::function<void(int, int)>& progress = {});

// Writes every question of the bank, in id order, with a header row. Returns the number written.
int exportFile(store::Connection& bank, const QString& path);

// The rows of a question file, read by its extension.
SheetRows readFile(const QString& path);

} // namespace QuestionTransfer
