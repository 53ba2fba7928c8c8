#include "CsvFile.h"

#include "CellAddress.h"
#include "FileProblem.h"
#include "QuestionRows.h"
#include "TextDecoding.h"
#include "store/StoreError.h"

#include <QFile>
#include <QRegularExpression>

namespace CsvFile {

namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// A cell written as the formula ="text" shows the text in a spreadsheet program; it is read as
// that text (export writes such cells, see format()).
QString shownText(const QString& cell)
{
    static const QRegularExpression textFormula(QStringLiteral("^=\"((?:[^\"]|\"\")*)\"$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    if (!cell.startsWith(QLatin1String("=\"")))
        return cell;
    const auto match = textFormula.match(cell);
    if (!match.hasMatch())
        return cell;
    return match.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// A file that a spreadsheet program saved with another separator reads as rows of one cell; when
// the first holds the header or a question, the user is told to save it comma-separated instead
// of getting one message per row.
void checkSeparator(const SheetRows& rows, const QString& sourceName)
{
    for (const SheetRow& row : rows) {
        if (row.cells.size() == 1 && row.cells[0].trimmed().isEmpty())
            continue;
        if (row.cells.size() != 1)
            return;
        const QString cell = row.cells[0];
        for (const auto& [separator, name] :
             {std::pair{QLatin1Char(';'), QStringLiteral("分号")},
              std::pair{QLatin1Char('\t'), QStringLiteral("制表符")}}) {
            const QString first = cell.section(separator, 0, 0).trimmed();
            if (cell.count(separator) >= 3 &&
                (first == QuestionRows::header()[0] || QuestionRows::typeOf(first)))
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("文件“%1”第 %2 行的各列用%3分隔；分隔符应为逗号，请在电子表格"
                                   "程序中另存为“CSV（逗号分隔）”后再导入。")
                        .arg(sourceName)
                        .arg(row.line)
                        .arg(name));
        }
        return;
    }
}

} // namespace

SheetRows parse(const QString& text, const QString& sourceName)
{
    SheetRows rows;
    SheetRow row;
    row.line = 1;
    const qsizetype n = text.size();
    auto fail = [&](const QString& why) {
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("文件“%1”第 %2 行 %3 列：%4")
                                    .arg(sourceName)
                                    .arg(row.line)
                                    .arg(CellAddress::columnName(int(row.cells.size())), why));
    };
    qsizetype i = 0;
    while (i < n) {
        // One field; i is at its first character.
        QString field;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text[i++];
                if (c != QLatin1Char('"')) {
                    field += c;
                } else if (i < n && text[i] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                fail(
                    QStringLiteral("以引号开始的字段没有结束引号（字段中的引号应写成两个引号）。"));
            if (i < n && text[i] != QLatin1Char(',') && !isLineEnd(text[i]))
                fail(QStringLiteral("以引号开始的字段没有正确结束：后面的引号之后紧跟着“%1”，而不是"
                                    "逗号或行尾（字段中的引号应写成两个引号）。")
                         .arg(text.mid(i, 10).section(QLatin1Char('\n'), 0, 0)));
        } else {
            while (i < n && text[i] != QLatin1Char(',') && !isLineEnd(text[i]))
                field += text[i++];
        }
        row.cells << shownText(field);
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
            if (i == n)
                row.cells << QString();
            continue;
        }
        // Line end or end of text: the row is complete.
        if (i < n) {
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
        }
        rows << row;
        row = SheetRow();
        row.line = int(rows.size()) + 1;
    }
    checkSeparator(rows, sourceName);
    return rows;
}

SheetRows read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法读取文件“%1”：%2。").arg(path, FileProblem::whyNotReadable(path)));
    return parse(TextDecoding::decode(file.readAll(), path), path);
}

QByteArray format(const QList<QStringList>& rows)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row) {
            QString q = cell;
            if (!q.isEmpty() && formulaStarts.contains(q[0]))
                q = QStringLiteral("=\"") + q.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                    QLatin1Char('"');
            if (q.contains(QLatin1Char(',')) || q.contains(QLatin1Char('"')) ||
                q.contains(QLatin1Char('\n')) || q.contains(QLatin1Char('\r'))) {
                q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                q = QLatin1Char('"') + q + QLatin1Char('"');
            }
            fields << q;
        }
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace CsvFile
