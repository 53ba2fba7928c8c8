#pragma once

#include <QString>
#include <optional>

struct ResultRow;
namespace store {
struct Settings;
}

// The candidate's own results file in the results folder: an encrypted database keyed with the
// database password, holding the table 成绩.
namespace ResultsFile {

// Candidate number + name + ".mdb", with every character that a file name may not hold on
// Windows or Linux (\ / : * ? " < > |, control characters) and any leading dot replaced by '_',
// so that nothing typed can place the file outside the results folder.
QString fileNameFor(const QString& studentNo, const QString& studentName);
QString pathFor(const QString& resultsDir, const QString& studentNo, const QString& studentName);

// The statement that creates the table when the file does not hold it yet.
QString createTableStatement();

} // namespace ResultsFile

// Appends the row to the candidate's results file in settings.resultsDir, creating the folder,
// the file and the table 成绩 as needed; an existing file keeps its rows. The row is on the disk
// (full sync) when this returns nothing; otherwise the returned text names the file and the
// reason, and nothing is half-written.
std::optional<QString> RecordResult(const ResultRow& row, const store::Settings& settings);
