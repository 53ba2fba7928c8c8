#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Gathers the results files of a folder (every *.mdb, opened with the database password) into one
// sheet: every column of 成绩 plus the file name, one row per result, sorted by candidate number
// then submission time. An XLSX output gets a second sheet with statistics per paper (count,
// mean, lowest, highest, results per 10-point band) and a column chart of the bands; a CSV output
// holds the rows only.
namespace ResultsCollect {

struct Failure
{
    QString file;
    QString reason;
};

struct Collected
{
    QStringList columns;         // columns of 成绩, then 文件
    QList<QList<QVariant>> rows; // sorted
    QList<Failure> failures;     // files that could not be read
    int files = 0;               // results files found
};

Collected collect(const QString& resultsDir, const QString& dbPassword);
// Writes the output file by its extension (.xlsx or .csv). Throws store::StoreError.
void write(const Collected& collected, const QString& path);

} // namespace ResultsCollect
