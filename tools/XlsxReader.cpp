/*
 * Reads one worksheet of an XLSX file into SheetRows by opening it as a zip archive and streaming
 * its XML parts. Shared strings are loaded first, the workbook and its relationships then name the
 * sheet's part, and each cell is placed by its column reference, with shared-string indices
 * replaced by their text. Every structural problem becomes a StoreError naming the file.
 */
#include "XlsxReader.h"

#include "store/StoreError.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <unzip.h>

namespace XlsxReader {

namespace {

constexpr int kMaxColumns = 16384; // XFD, the last column of a worksheet

// Owns the minizip handle and closes it once on destruction; copying is deleted so no second close
// can happen.
class Archive
{
public:
    explicit Archive(const QString& path) : m_path(path)
    {
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        if (!m_zip)
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("文件“%1”不是 XLSX 工作簿（无法作为 zip 文件打开）。").arg(path));
    }
    ~Archive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool has(const QString& part)
    {
        // A successful lookup also makes that entry the current one, which part() opens next.
        return unzLocateFile(m_zip, part.toUtf8().constData(), 0) == UNZ_OK;
    }

    QByteArray part(const QString& name)
    {
        if (!has(name))
            throw store::StoreError(base::Error::Kind::BadInput,
                                    QStringLiteral("XLSX 文件“%1”中缺少“%2”。").arg(m_path, name));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw store::StoreError(
                base::Error::Kind::Io,
                QStringLiteral("无法读取 XLSX 文件“%1”中的“%2”。").arg(m_path, name));
        QByteArray data;
        char buffer[65536];
        int n = 0;
        // Reads 64 KiB at a time until 0 marks the end or a negative code marks a damaged entry;
        // the entry is closed before n is checked.
        while ((n = unzReadCurrentFile(m_zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        unzCloseCurrentFile(m_zip);
        if (n < 0)
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("XLSX 文件“%1”中的“%2”已损坏。").arg(m_path, name));
        return data;
    }

private:
    QString m_path;
    unzFile m_zip = nullptr;
};

// Called after a reader loop, so a parse error anywhere in the part surfaces with Qt's message.
void checkXml(const QXmlStreamReader& xml, const QString& path, const QString& part)
{
    if (xml.hasError())
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中的“%2”不是有效的 XML：%3")
                                    .arg(path, part, xml.errorString()));
}

// The part of a sheet (0 = the first), from the workbook and its relationships.
QString sheetPart(Archive& zip, const QString& path, int index)
{
    QString relId;
    {
        QXmlStreamReader xml(zip.part(QStringLiteral("xl/workbook.xml")));
        int seen = 0;
        // seen counts <sheet> elements in document order, so index 1 is the second listed; the id
        // attribute is matched by local name, whatever its prefix.
        while (!xml.atEnd() && relId.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("sheet") && seen++ == index) {
                for (const auto& a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        relId = a.value().toString();
            }
        }
        checkXml(xml, path, QStringLiteral("xl/workbook.xml"));
    }
    // An index past the last sheet also leaves relId empty and lands here.
    if (relId.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中没有工作表。").arg(path));
    QXmlStreamReader xml(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Id")) == relId) {
            QString target = xml.attributes().value(QLatin1String("Target")).toString();
            // Targets are relative to xl/ unless rooted: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" loses its slash.
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    checkXml(xml, path, QStringLiteral("xl/_rels/workbook.xml.rels"));
    throw store::StoreError(
        base::Error::Kind::BadInput,
        QStringLiteral("XLSX 文件“%1”中找不到第 %2 个工作表。").arg(path).arg(index + 1));
}

// The text of an <si> or <is> element: every <t> but those of phonetic runs.
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
    // The reader stands on the opening <si> or <is>, whose name marks the end; nested rPh runs are
    // counted so their <t> text is skipped.
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(Archive& zip, const QString& path)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    QStringList strings;
    // The part is optional; without it any t="s" cell fails the index check in readSheet.
    if (!zip.has(part))
        return strings;
    QXmlStreamReader xml(zip.part(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings << stringItem(xml);
    }
    checkXml(xml, path, part);
    return strings;
}

// Column index (0-based) of a cell reference such as "C12"; -1 when there is none.
int columnOf(QStringView ref)
{
    // Leading capitals read as base 26 with A = 1: "C12" gives 3 and "AB7" gives 1·26 + 2 = 28,
    // returned as 2 and 27; a lowercase or digit first character gives -1.
    int column = 0;
    int letters = 0;
    for (const QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            column = column * 26 + (c.unicode() - 'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    return letters ? column - 1 : -1;
}

} // namespace

SheetRows readFirstSheet(const QString& path)
{
    return readSheet(path, 0);
}

SheetRows readSheet(const QString& path, int index)
{
    // Checked first so that a missing file is an Io error, not a BadInput "not a zip".
    if (!QFile::exists(path))
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("找不到文件“%1”。").arg(path));
    Archive zip(path);
    const QStringList strings = sharedStrings(zip, path);
    const QString part = sheetPart(zip, path, index);
    QXmlStreamReader xml(zip.part(part));

    SheetRows rows;
    SheetRow row;
    int nextRow = 1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row")) {
            row = SheetRow();
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // Without a usable r attribute the row takes the number after the previous row, so
            // later messages still point at the right line.
            row.line = ok ? r : nextRow;
            nextRow = row.line + 1;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
            // A row is stored at its end tag; an empty <row/> still adds a row with no cells.
            rows << row;
        } else if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1String("c")) {
            const auto attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("t")).toString();
            int column = columnOf(attributes.value(QLatin1String("r")));
            // A cell whose reference yields no column goes after the cells already in the row.
            if (column < 0)
                column = int(row.cells.size());
            if (column >= kMaxColumns)
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("XLSX 文件“%1”第 %2 行的列超出了工作表的范围。")
                        .arg(path)
                        .arg(row.line));
            QString value;
            while (!xml.atEnd()) {
                // Scans to </c>: <v> holds the raw value or shared-string index, and <is> holds an
                // inline string; a cell with neither stays empty.
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                } else if (t == QXmlStreamReader::StartElement &&
                           xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            // Only t="s" is looked up; other types keep the raw <v> text.
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= strings.size())
                    throw store::StoreError(
                        base::Error::Kind::BadInput,
                        QStringLiteral("XLSX 文件“%1”第 %2 行引用了不存在的共享字符串。")
                            .arg(path)
                            .arg(row.line));
                value = strings[index];
            }
            // Pads with empty strings up to the column so that cells[column] matches the sheet
            // column; kMaxColumns bounds this padding.
            while (row.cells.size() <= column)
                row.cells << QString();
            row.cells[column] = value;
        }
    }
    // Any XML error throws here, discarding the rows already read.
    checkXml(xml, path, part);
    return rows;
}

} // namespace XlsxReader
