#pragma once

#include <QString>
#include <QTemporaryDir>

// LibreOffice Calc run headless, with a profile folder of its own, to convert files as a teacher's
// spreadsheet program would open and save them. What Calc writes as CSV (cells as shown) is the
// reference for what a file "shows".
class CalcConverter
{
public:
    CalcConverter();

    // Converts a file to the given filter ("xlsx", or "csv:..." with options) into the folder
    // and returns the new file's path; empty when Calc failed (error() says why).
    QString convert(const QString& input, const QString& target, const QString& outDir,
                    const QString& inputFilter = {});
    // The cells of a workbook's sheet (1-based) as shown, in UTF-8 CSV.
    QString csvOfSheet(const QString& workbook, int sheet, const QString& outDir);
    // Opens a CSV file as Calc opens it (comma, UTF-8, numbers and dates recognised) and saves it
    // as a workbook.
    QString workbookOfCsv(const QString& csv, const QString& outDir);
    // Opens a CSV file as workbookOfCsv() does and writes what it shows as CSV again.
    QString csvAsShown(const QString& csv, const QString& outDir);

    const QString& error() const { return m_error; }

private:
    QTemporaryDir m_profile;
    QString m_error;
};
