/*
 * Splits CSV text into rows of cells, remembering the line on which each row starts, and writes
 * rows back as CSV. parse() makes one pass over the characters, driven by a quoted flag. read()
 * opens and decodes a file before handing the text to parse(), and a failure in either step
 * becomes a store::StoreError.
 */
#include "CsvFile.h"

#include "TextDecoding.h"
#include "store/StoreError.h"

#include <QFile>

namespace CsvFile {

SheetRows parse(const QString& text, const QString& sourceName)
{
    SheetRows rows;
    SheetRow row;
    QString field;
    // line counts physical lines, including breaks inside quoted fields, so row.line and quoteLine
    // point at the text as an editor shows it.
    int line = 1;
    row.line = 1;
    bool quoted = false;
    bool fieldStarted = false;
    int quoteLine = 0;
    const qsizetype n = text.size();
    auto endRow = [&] {
        row.cells << field;
        field.clear();
        fieldStarted = false;
        rows << row;
        row = SheetRow();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as the field's first character; anywhere else it is
        // kept as text. Text after a closing quote joins the same field.
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == QLatin1Char(',')) {
            row.cells << field;
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one break, so files with CR LF line ends do not gain an empty row
            // per line.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
            ++line;
            row.line = line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("文件“%1”第 %2 行：引号开始的字段没有结束。")
                                    .arg(sourceName)
                                    .arg(quoteLine));
    // A final line break leaves nothing started, so it adds no empty last row. An empty line in
    // the middle of the text still becomes a row with one empty cell.
    if (fieldStarted || !row.cells.isEmpty() || !field.isEmpty())
        endRow();
    return rows;
}

SheetRows read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    return parse(TextDecoding::decode(file.readAll(), path), path);
}

QByteArray format(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row) {
            if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
                QString q = cell;
                q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                fields << QLatin1Char('"') + q + QLatin1Char('"');
            } else {
                fields << cell;
            }
        }
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace CsvFile
