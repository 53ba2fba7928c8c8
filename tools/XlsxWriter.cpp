/*
 * Builds an XLSX workbook with libxlsxwriter in a hidden temporary file beside the target, then
 * renames it onto the target in save(). The constructor opens the workbook. addSheet() selects the
 * sheet that writeRow(), setColumnWidth() and addColumnChart() then act on, so it must be called
 * before any of them. save() closes the workbook and nulls m_book. The destructor checks m_book,
 * so a writer destroyed before save() closes the workbook and deletes the temporary file. Every
 * failure throws store::StoreError naming the target path.
 */
#include "XlsxWriter.h"

#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>
#include <xlsxwriter.h>

namespace {
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// Turns a 0-based column index into spreadsheet letters, one letter per base-26 digit with A
// standing for 1. For example, 27 gives c = 28, then 'B' from 27 % 26, then c = 1 and 'A', so the
// result is "AB"; 25 gives "Z".
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}
} // namespace

XlsxWriter::XlsxWriter(const QString& path) : m_path(path)
{
    const QFileInfo target(path);
    // The temporary name is a dot, the target's base name, 8 hex digits of a random UUID and
    // ".xlsx", in the target's folder. The final rename therefore stays within one folder, and two
    // writers for the same target do not share a file.
    m_temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.xlsx")
            .arg(target.completeBaseName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
    lxw_workbook_options options{};
    // Constant-memory mode is off, so libxlsxwriter keeps the whole sheet in memory and cells can
    // be written in any row order.
    options.constant_memory = LXW_FALSE;
    m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    if (!m_book)
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法创建文件“%1”。").arg(path));
}

XlsxWriter::~XlsxWriter()
{
    if (m_book) {
        // Not saved: the temporary file is dropped.
        workbook_close(m_book);
        QFile::remove(m_temp);
    }
}

void XlsxWriter::addSheet(const QString& name)
{
    // Kept for the sheet-qualified cell references that addColumnChart() builds.
    m_sheetName = name;
    m_sheet = workbook_add_worksheet(m_book, utf8(name).constData());
    if (!m_sheet)
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法在“%1”中添加工作表“%2”。").arg(m_path, name));
}

void XlsxWriter::writeRow(int row, const QList<QVariant>& cells)
{
    // Each list index becomes the column. Only Int, LongLong and Double are written as numbers;
    // any other type, including an invalid QVariant, is written as the text from toString().
    for (int c = 0; c < cells.size(); ++c) {
        const QVariant& v = cells[c];
        const auto type = v.typeId();
        lxw_error error = LXW_NO_ERROR;
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
            error = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(c), v.toDouble(),
                                           nullptr);
        else
            error = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(c),
                                           utf8(v.toString()).constData(), nullptr);
        // A cell that cannot be written (a text beyond the sheet's 32,767 characters) stops the
        // export rather than leaving a gap in the file.
        if (error != LXW_NO_ERROR)
            throw store::StoreError(base::Error::Kind::Io,
                                    QStringLiteral("无法把第 %1 行第 %2 列写入“%3”：%4")
                                        .arg(row + 1)
                                        .arg(c + 1)
                                        .arg(m_path, QString::fromUtf8(lxw_strerror(error))));
    }
}

void XlsxWriter::setColumnWidth(int first, int last, double width)
{
    // Both column indexes are 0-based and inclusive.
    worksheet_set_column(m_sheet, lxw_col_t(first), lxw_col_t(last), width, nullptr);
}

void XlsxWriter::addColumnChart(int row, int column, const QString& title, int categoryRow,
                                const QList<int>& seriesRows, int firstColumn, int lastColumn)
{
    lxw_chart* chart = workbook_add_chart(m_book, LXW_CHART_COLUMN);
    // The sheet name is quoted because names with spaces or other punctuation need quotes in a
    // formula.
    const QString sheet = QStringLiteral("'%1'!").arg(m_sheetName);
    // Builds an absolute reference to row r across the column span. For example, sheet "Sum",
    // columns 1 to 3 and r = 0 give "='Sum'!$B$1:$D$1"; the .arg(r + 1) fills both %2 places.
    auto range = [&](int r) {
        return QLatin1Char('=') + sheet +
               QStringLiteral("$%1$%2:$%3$%2")
                   .arg(columnName(firstColumn))
                   .arg(r + 1)
                   .arg(columnName(lastColumn));
    };
    for (int r : seriesRows) {
        // Each series takes its categories from categoryRow and its values from row r. Its name
        // comes from column A of row r, so that cell should hold the series label.
        lxw_chart_series* series = chart_add_series(chart, utf8(range(categoryRow)).constData(),
                                                    utf8(range(r)).constData());
        chart_series_set_name(
            series,
            utf8(QLatin1Char('=') + sheet + QStringLiteral("$A$%1").arg(r + 1)).constData());
    }
    chart_title_set_name(chart, utf8(title).constData());
    worksheet_insert_chart(m_sheet, lxw_row_t(row), lxw_col_t(column), chart);
}

void XlsxWriter::save()
{
    const lxw_error error = workbook_close(m_book);
    // Cleared whatever the result, so the destructor never closes the workbook a second time.
    m_book = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_temp);
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法写入文件“%1”：%2")
                                    .arg(m_path, QString::fromUtf8(lxw_strerror(error))));
    }
    std::error_code moved;
    // Paths go through UTF-16 so that non-ASCII names survive on every platform. The error_code
    // form reports failure instead of throwing, and a file already at the target path is replaced.
    std::filesystem::rename(std::filesystem::path(m_temp.toStdU16String()),
                            std::filesystem::path(m_path.toStdU16String()), moved);
    // The temporary file is removed so that a failed move leaves nothing behind.
    if (moved) {
        QFile::remove(m_temp);
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法保存文件“%1”：%2")
                                    .arg(m_path, QString::fromLocal8Bit(moved.message().c_str())));
    }
}
