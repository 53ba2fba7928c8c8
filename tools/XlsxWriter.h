#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;

// A workbook written with libxlsxwriter. The file is built under a temporary name beside the
// target and moved into place by save(), so a failure never leaves half a workbook behind.
class XlsxWriter
{
public:
    explicit XlsxWriter(const QString& path);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds a worksheet; the following writes go to it.
    void addSheet(const QString& name);
    // Numbers (int, double) become number cells, everything else a text cell.
    void writeRow(int row, const QList<QVariant>& cells);
    void setColumnWidth(int first, int last, double width);
    // A column chart on the current sheet at (row, column): one series per entry of seriesRows,
    // its values in that row from firstColumn to lastColumn, the categories in categoryRow.
    void addColumnChart(int row, int column, const QString& title, int categoryRow,
                        const QList<int>& seriesRows, int firstColumn, int lastColumn);

    // Writes the workbook and moves it to the path. Throws store::StoreError naming the file.
    void save();

private:
    QString m_path;
    QString m_temp;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QString m_sheetName;
};
