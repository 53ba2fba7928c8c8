#include "CalcConverter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Comma, double quote, UTF-8, from line 1; as shown (token 9); the sheet comes last (token 12).
const QString kCsvOptions = QStringLiteral("44,34,76,1,,1033,false,true,true,false,false,%1");
// Comma, double quote, UTF-8, from line 1, English (US) numbers and dates, special numbers
// (dates, percent) recognised as a user's Calc does when it opens a CSV file.
const QString kCsvInput = QStringLiteral("Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true");
} // namespace

CalcConverter::CalcConverter() = default;

QString CalcConverter::convert(const QString& input, const QString& target, const QString& outDir,
                               const QString& inputFilter)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        m_error = QStringLiteral("soffice not found: install libreoffice-calc-nogui");
        return {};
    }
    QStringList args{QStringLiteral("-env:UserInstallation=") +
                         QUrl::fromLocalFile(m_profile.path()).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("--nolockcheck")};
    if (!inputFilter.isEmpty())
        args << QStringLiteral("--infilter=") + inputFilter;
    args << QStringLiteral("--convert-to") << target << QStringLiteral("--outdir") << outDir
         << input;
    const QStringList before = QDir(outDir).entryList(QDir::Files);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        m_error = QStringLiteral("soffice did not finish");
        return {};
    }
    // Calc names the file after the input, and after the sheet when one sheet is exported.
    QStringList made = QDir(outDir).entryList(QDir::Files);
    for (const QString& old : before)
        made.removeAll(old);
    if (p.exitCode() != 0 || made.size() != 1) {
        m_error = QString::fromUtf8(p.readAll());
        return {};
    }
    return QDir(outDir).filePath(made.first());
}

QString CalcConverter::csvOfSheet(const QString& workbook, int sheet, const QString& outDir)
{
    return convert(workbook,
                   QStringLiteral("csv:Text - txt - csv (StarCalc):") + kCsvOptions.arg(sheet),
                   outDir);
}

QString CalcConverter::workbookOfCsv(const QString& csv, const QString& outDir)
{
    return convert(csv, QStringLiteral("xlsx"), outDir, kCsvInput);
}

QString CalcConverter::csvAsShown(const QString& csv, const QString& outDir)
{
    return convert(csv, QStringLiteral("csv:Text - txt - csv (StarCalc):") + kCsvOptions.arg(1),
                   outDir, kCsvInput);
}
