#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Gathers the results files of a folder (every *.mdb, opened with the database password) into one
// sheet: every column of 成绩 plus the file name, the sitting's resumes (续考次数, from the side
// table 考试记录; empty for a row without it) and 考试次数 (the candidate's sittings), one row per
// result, sorted by candidate number (as numbers when every number is digits only) then
// submission time. An XLSX output gets a second sheet with statistics per paper (results, mean,
// lowest, highest, results per 10-point band up to the full marks) and a column chart of the
// bands with titled axes; a CSV output holds the rows only.
namespace ResultsCollect {

struct Failure
{
    QString file;
    QString reason;
};

struct Collected
{
    QStringList columns;         // columns of 成绩, then 文件, 续考次数 and 考试次数
    QList<QList<QVariant>> rows; // sorted
    QList<Failure> failures;     // files that could not be read
    int files = 0;               // results files found
    int journals = 0;            // answer journals in the folder: sittings without their row
};

Collected collect(const QString& resultsDir, const QString& dbPassword);
// Sorts gathered rows (number, then submission time) and adds 考试次数 to each.
void finish(Collected& collected);
// Writes the output file by its extension (.xlsx or .csv). fullMarks: the paper's full marks for
// the bands (from the bank's paper record); 0 takes the highest score. Throws store::StoreError.
void write(const Collected& collected, const QString& path, int fullMarks = 0);
// The full marks of the bank's paper record in a program folder. Throws on an unreadable bank.
int fullMarks(const QString& programDir, const QString& dbPassword);

} // namespace ResultsCollect
