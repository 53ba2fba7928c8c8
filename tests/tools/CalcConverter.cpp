#include "CalcConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
// Comma, double quote, UTF-8, from line 1; as shown (token 9); the sheet comes last (token 12).
const QString kCsvOptions = QStringLiteral("44,34,76,1,,1033,false,true,true,false,false,%1");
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
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        m_error = QStringLiteral("soffice did not finish");
        return {};
    }
    const QString extension = target.section(QLatin1Char(':'), 0, 0);
    const QString output =
        QDir(outDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
    if (p.exitCode() != 0 || !QFileInfo::exists(output)) {
        m_error = QString::fromUtf8(p.readAll());
        return {};
    }
    return output;
}

QString CalcConverter::csvOfSheet(const QString& workbook, int sheet, const QString& outDir)
{
    return convert(workbook,
                   QStringLiteral("csv:Text - txt - csv (StarCalc):") + kCsvOptions.arg(sheet),
                   outDir);
}

QString CalcConverter::workbookOfCsv(const QString& csv, const QString& outDir)
{
    return convert(csv, QStringLiteral("xlsx"), outDir,
                   QStringLiteral("Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true"));
}
