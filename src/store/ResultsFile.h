#pragma once

#include "base/Error.h"

#include <QString>

namespace store {

struct JournalState;
struct ResultRow;
struct Settings;

// The candidate's own results file in the results folder: an encrypted database keyed with the
// database password, holding the table 成绩.
namespace ResultsFile {

// Candidate number + name + ".mdb", with every character that a file name may not hold on
// Windows or Linux (\ / : * ? " < > |, control characters) and any leading dot replaced by '_',
// so that nothing typed can place the file outside the results folder.
QString fileNameFor(const QString& studentNo, const QString& studentName);
QString pathFor(const QString& resultsDir, const QString& studentNo, const QString& studentName);

// The answer journal of a sitting stands beside the results file: the same name with the
// extension ".journal".
QString journalPathFor(const QString& resultsDir, const QString& studentNo,
                       const QString& studentName);

// The statement that creates the table when the file does not hold it yet.
QString createTableStatement();

// True when the results file holds a row equal to this one in every column; false when the file
// or its table is missing. Throws StoreError when the file cannot be read.
bool holdsRow(const QString& path, const QString& password, const ResultRow& row);

} // namespace ResultsFile

// Appends the row to the candidate's results file in settings.resultsDir, creating the folder,
// the file and the table 成绩 as needed; an existing file keeps its rows. The row is on the disk
// (full sync) when this succeeds; otherwise the error's message names the file and the reason (its
// kind tells a locked file from a full disk), and nothing is half-written.
[[nodiscard]] base::Result<> RecordResult(const ResultRow& row, const Settings& settings);

// Finishes a recording that a journal was left in (it holds the row being recorded): the row is
// appended to the results file unless the file holds it already, then the journal is removed, so
// the row is there exactly once. On failure the error names the file and the reason, and the
// journal stays for the next try.
[[nodiscard]] base::Result<> completeRecording(const QString& journalPath,
                                               const JournalState& journal,
                                               const Settings& settings);

} // namespace store
