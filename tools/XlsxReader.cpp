#include "XlsxReader.h"

#include "CellAddress.h"
#include "NumberFormat.h"
#include "XmlProblem.h"
#include "ZipArchive.h"
#include "store/StoreError.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cctype>
#include <map>

namespace XlsxReader {

namespace {

constexpr int kMaxColumns = 16384; // XFD, the last column of a worksheet
constexpr int kMaxRows = 1048576;  // the last row of a worksheet
constexpr qint64 kMaxMergedCells = 10'000'000;

struct SheetEntry
{
    QString name;
    QString relId;
    bool hidden = false;
};

// The workbook's parts that every sheet needs: sheets, shared strings, cell formats.
class Workbook
{
public:
    explicit Workbook(const QString& path) : m_path(path), m_zip(path)
    {
        readSheets();
        readSharedStrings();
        readStyles();
    }

    SheetRows sheet(const SheetEntry& entry);
    const QList<SheetEntry>& sheets() const { return m_sheets; }
    const QString& path() const { return m_path; }

private:
    void readSheets();
    void readSharedStrings();
    void readStyles();
    QString partOf(const SheetEntry& entry);
    QString shownNumber(const QString& value, int style) const;

    QString m_path;
    ZipArchive m_zip;
    QList<SheetEntry> m_sheets;
    QStringList m_strings;
    QList<QString> m_styleCodes; // format code of each cell format (cellXfs), by index
    bool m_date1904 = false;
};

void checkXml(const QXmlStreamReader& xml, const QString& path, const QString& part)
{
    if (xml.hasError())
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中的“%2”不是有效的 XML：%3。")
                                    .arg(path, part, XmlProblem::describe(xml)));
}

// The text of an <si> or <is> element: every <t> but those of phonetic runs.
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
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
    return decodeEscapes(text);
}

void Workbook::readSheets()
{
    const QString part = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader xml(m_zip.part(part));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            SheetEntry e;
            e.name = a.value(QLatin1String("name")).toString();
            const auto state = a.value(QLatin1String("state"));
            e.hidden = state == QLatin1String("hidden") || state == QLatin1String("veryHidden");
            for (const auto& attribute : a)
                if (attribute.name() == QLatin1String("id"))
                    e.relId = attribute.value().toString();
            m_sheets << e;
        }
    }
    checkXml(xml, m_path, part);
    if (m_sheets.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中没有工作表。").arg(m_path));
}

void Workbook::readSharedStrings()
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!m_zip.has(part))
        return;
    QXmlStreamReader xml(m_zip.part(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            m_strings << stringItem(xml);
    }
    checkXml(xml, m_path, part);
}

void Workbook::readStyles()
{
    const QString part = QStringLiteral("xl/styles.xml");
    if (!m_zip.has(part))
        return;
    QXmlStreamReader xml(m_zip.part(part));
    QHash<int, QString> codes;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                         a.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            m_styleCodes << codes.value(id, NumberFormat::builtInCode(id));
        }
    }
    checkXml(xml, m_path, part);
}

QString Workbook::partOf(const SheetEntry& entry)
{
    const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
    QXmlStreamReader xml(m_zip.part(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Id")) == entry.relId) {
            QString target = xml.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    checkXml(xml, m_path, part);
    throw store::StoreError(
        base::Error::Kind::BadInput,
        QStringLiteral("XLSX 文件“%1”中找不到工作表“%2”的内容。").arg(m_path, entry.name));
}

QString Workbook::shownNumber(const QString& value, int style) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    return NumberFormat::shown(number, m_styleCodes.value(style), m_date1904);
}

struct Range
{
    int firstRow, firstColumn, lastRow, lastColumn;
};

std::optional<Range> rangeOf(QStringView ref)
{
    static const QRegularExpression form(
        QStringLiteral("^([A-Z]{1,3})(\\d{1,7}):([A-Z]{1,3})(\\d{1,7})$"));
    const auto m = form.match(ref);
    if (!m.hasMatch())
        return std::nullopt;
    Range r{m.captured(2).toInt(), CellAddress::columnOf(m.captured(1)), m.captured(4).toInt(),
            CellAddress::columnOf(m.captured(3))};
    if (r.firstRow < 1 || r.lastRow > kMaxRows || r.firstRow > r.lastRow ||
        r.firstColumn > r.lastColumn || r.lastColumn >= kMaxColumns)
        return std::nullopt;
    return r;
}

SheetRows Workbook::sheet(const SheetEntry& entry)
{
    const QString part = partOf(entry);
    QXmlStreamReader xml(m_zip.part(part));
    std::map<int, QStringList> cells; // by row number
    QList<Range> merged;
    int row = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok ? r : row + 1;
            if (row < 1 || row > kMaxRows)
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("XLSX 文件“%1”中有超出工作表范围的行号。").arg(m_path));
            cells[row];
        } else if (xml.name() == QLatin1String("mergeCell")) {
            if (const auto r = rangeOf(xml.attributes().value(QLatin1String("ref"))))
                merged << *r;
        } else if (xml.name() == QLatin1String("c")) {
            const auto attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            QStringList& rowCells = cells[std::max(row, 1)];
            int column = CellAddress::columnOf(attributes.value(QLatin1String("r")));
            if (column < 0)
                column = int(rowCells.size());
            if (column >= kMaxColumns)
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("XLSX 文件“%1”第 %2 行的列超出了工作表的范围。")
                        .arg(m_path)
                        .arg(row));
            QString value;
            bool inline_ = false;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                } else if (t == QXmlStreamReader::StartElement &&
                           xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                    inline_ = true;
                } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= m_strings.size())
                    throw store::StoreError(
                        base::Error::Kind::BadInput,
                        QStringLiteral("XLSX 文件“%1”第 %2 行引用了不存在的共享字符串。")
                            .arg(m_path)
                            .arg(row));
                value = m_strings[index];
            } else if (type == QLatin1String("b")) {
                value = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                              : QStringLiteral("FALSE");
            } else if (type == QLatin1String("str")) {
                value = decodeEscapes(value);
            } else if (!inline_ && (type.isEmpty() || type == QLatin1String("n"))) {
                value = shownNumber(value, style);
            }
            while (rowCells.size() <= column)
                rowCells << QString();
            rowCells[column] = value;
        }
    }
    checkXml(xml, m_path, part);

    // A merged range shows its first cell's value; every cell of it holds that value here, so that
    // a type written once over several rows applies to each of them.
    qint64 filled = 0;
    for (const Range& r : merged) {
        filled += qint64(r.lastRow - r.firstRow + 1) * (r.lastColumn - r.firstColumn + 1);
        if (filled > kMaxMergedCells)
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("XLSX 文件“%1”中合并的单元格过多，没有读取。").arg(m_path));
        const auto first = cells.find(r.firstRow);
        const QString value = first == cells.end() ? QString() : first->second.value(r.firstColumn);
        for (int rowNo = r.firstRow; rowNo <= r.lastRow; ++rowNo) {
            QStringList& rowCells = cells[rowNo];
            while (rowCells.size() <= r.lastColumn)
                rowCells << QString();
            for (int c = r.firstColumn; c <= r.lastColumn; ++c)
                rowCells[c] = value;
        }
    }

    SheetRows rows;
    for (auto& [number, rowCells] : cells)
        rows.append({number, rowCells});
    return rows;
}

} // namespace

QString decodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    return out;
}

QString encodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    // Every underscore that starts "_xHHHH_" becomes the escaped underscore, also where two such
    // patterns share it ("_x005F_x0041_"): the decoder then gives back exactly this text.
    auto isHex = [](QChar c) { return std::isxdigit(c.unicode() < 128 ? int(c.unicode()) : 0); };
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pattern = text[i] == QLatin1Char('_') && i + 6 < text.size() &&
                             text[i + 1] == QLatin1Char('x') && isHex(text[i + 2]) &&
                             isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) &&
                             text[i + 6] == QLatin1Char('_');
        out += pattern ? QStringLiteral("_x005F_") : QString(text[i]);
    }
    return out;
}

SheetRows read(const QString& path, const QString& sheetName)
{
    Workbook book(path);
    QStringList names;
    for (const SheetEntry& e : book.sheets()) {
        if (sheetName.isEmpty() ? !e.hidden : e.name == sheetName)
            return book.sheet(e);
        names << e.name;
    }
    if (sheetName.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("XLSX 文件“%1”中的工作表都是隐藏的。").arg(path));
    throw store::StoreError(base::Error::Kind::BadInput,
                            QStringLiteral("XLSX 文件“%1”中没有名为“%2”的工作表；有: %3。")
                                .arg(path, sheetName, names.join(QStringLiteral("、"))));
}

SheetRows readFirstSheet(const QString& path)
{
    return read(path);
}

SheetRows readSheet(const QString& path, int index)
{
    Workbook book(path);
    if (index < 0 || index >= book.sheets().size())
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("XLSX 文件“%1”中找不到第 %2 个工作表。").arg(path).arg(index + 1));
    return book.sheet(book.sheets()[index]);
}

} // namespace XlsxReader
