#include "XlsxWriter.h"

#include "CellAddress.h"
#include "FileProblem.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <xlsxwriter.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QString reason(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("磁盘已满或无法写入");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("文字超过了单元格的 32767 个字符");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("超出了工作表的范围");
    default:
        return QStringLiteral("写入工作簿时出错（代码 %1）").arg(int(error));
    }
}

// The library reports its own failures on standard error in English, on a line of their own;
// the tool says it once, in Chinese. Standard error is closed for the library's call.
class QuietStandardError
{
public:
    QuietStandardError()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
#endif
    }
    ~QuietStandardError()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved = -1;
};

int displayWidth(const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        int width = 0;
        for (const QChar c : line)
            width += c.unicode() >= 0x2E80 ? 2 : 1;
        widest = std::max(widest, width);
    }
    return widest;
}

} // namespace

XlsxWriter::XlsxWriter(const QString& path) : m_path(path)
{
    FileProblem::checkWritable(path);
    const QFileInfo target(path);
    m_temp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.xlsx")
            .arg(target.completeBaseName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    {
        QuietStandardError quiet;
        m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    }
    if (!m_book)
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法创建文件“%1”：%2。").arg(path, FileProblem::whyNotWritable(path)));
}

XlsxWriter::~XlsxWriter()
{
    if (m_book) {
        // Not saved: the temporary file is dropped.
        {
            QuietStandardError quiet;
            workbook_close(m_book);
        }
        QFile::remove(m_temp);
    }
}

void XlsxWriter::addSheet(const QString& name)
{
    m_sheetName = name;
    m_widths.clear();
    m_sheet = workbook_add_worksheet(m_book, utf8(name).constData());
    if (!m_sheet)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("无法在“%1”中添加工作表“%2”。").arg(m_path, name));
}

lxw_format* XlsxWriter::format(Align align)
{
    if (align == Align::Default)
        return nullptr;
    if (!m_right) {
        m_right = workbook_add_format(m_book);
        format_set_align(m_right, LXW_ALIGN_RIGHT);
    }
    return m_right;
}

void XlsxWriter::writeCell(int row, int column, const QVariant& value, Align align)
{
    const auto type = value.typeId();
    lxw_error error = LXW_NO_ERROR;
    QString shown;
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double) {
        error = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(),
                                       format(align));
        shown = QString::number(value.toDouble(), 'g', 10);
    } else {
        shown = value.toString();
        error = worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                       utf8(shown).constData(), format(align));
    }
    // A cell that cannot be written stops the export rather than leaving a gap in the file.
    if (error != LXW_NO_ERROR)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("无法把工作表“%1”的 %2%3 单元格写入“%4”：%5。")
                                    .arg(m_sheetName, CellAddress::columnName(column))
                                    .arg(row + 1)
                                    .arg(m_path, reason(error)));
    m_widths[column] = std::max(m_widths.value(column), displayWidth(shown));
}

void XlsxWriter::writeRow(int row, const QList<QVariant>& cells, Align align)
{
    for (int c = 0; c < cells.size(); ++c)
        writeCell(row, c, cells[c], align);
}

void XlsxWriter::setColumnWidth(int first, int last, double width)
{
    worksheet_set_column(m_sheet, lxw_col_t(first), lxw_col_t(last), width, nullptr);
}

void XlsxWriter::fitColumns()
{
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
        setColumnWidth(it.key(), it.key(), std::clamp(it.value() + 2, 6, 60));
}

void XlsxWriter::printOnePageWide()
{
    worksheet_set_landscape(m_sheet);
    worksheet_fit_to_pages(m_sheet, 1, 0);
}

void XlsxWriter::addColumnChart(int row, int column, const Chart& spec, int categoryRow,
                                const QList<int>& seriesRows, int firstColumn, int lastColumn)
{
    lxw_chart* chart = workbook_add_chart(m_book, LXW_CHART_COLUMN);
    const QString sheet = QStringLiteral("'%1'!").arg(m_sheetName);
    auto range = [&](int r) {
        return QLatin1Char('=') + sheet +
               QStringLiteral("$%1$%2:$%3$%2")
                   .arg(CellAddress::columnName(firstColumn))
                   .arg(r + 1)
                   .arg(CellAddress::columnName(lastColumn));
    };
    for (int r : seriesRows) {
        lxw_chart_series* series = chart_add_series(chart, utf8(range(categoryRow)).constData(),
                                                    utf8(range(r)).constData());
        chart_series_set_name(
            series,
            utf8(QLatin1Char('=') + sheet + QStringLiteral("$A$%1").arg(r + 1)).constData());
    }
    chart_title_set_name(chart, utf8(spec.title).constData());
    chart_axis_set_name(chart->x_axis, utf8(spec.categoryAxis).constData());
    chart_axis_set_name(chart->y_axis, utf8(spec.valueAxis).constData());
    // Whole people: steps of 1, or of a whole number that keeps about ten steps.
    const double step = std::max(1.0, std::ceil(spec.largestValue / 10.0));
    chart_axis_set_min(chart->y_axis, 0);
    chart_axis_set_max(chart->y_axis, std::max(1.0, std::ceil(spec.largestValue / step)) * step);
    chart_axis_set_major_unit(chart->y_axis, step);
    chart_axis_set_num_format(chart->y_axis, "0");
    worksheet_insert_chart(m_sheet, lxw_row_t(row), lxw_col_t(column), chart);
}

void XlsxWriter::save()
{
    lxw_error error = LXW_NO_ERROR;
    {
        QuietStandardError quiet;
        error = workbook_close(m_book);
    }
    m_book = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_temp);
        throw store::StoreError(
            base::Error::Kind::Io,
            QStringLiteral("无法写入文件“%1”：%2。").arg(m_path, reason(error)));
    }
    std::error_code moved;
    std::filesystem::rename(std::filesystem::path(m_temp.toStdU16String()),
                            std::filesystem::path(m_path.toStdU16String()), moved);
    if (moved) {
        QFile::remove(m_temp);
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("无法保存文件“%1”：%2。")
                                    .arg(m_path, FileProblem::whyNotWritable(m_path)));
    }
}
