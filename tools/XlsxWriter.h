#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A workbook written with libxlsxwriter. The file is built under a temporary name beside the
// target and moved into place by save(), so a failure never leaves half a workbook behind. The
// target's folder is checked before the library runs, and every failure is one Chinese line.
class XlsxWriter
{
public:
    enum class Align { Default, Right };

    // Throws store::StoreError (Io) when no file can be written at the path.
    explicit XlsxWriter(const QString& path);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds a worksheet; the following writes go to it.
    void addSheet(const QString& name);
    // Numbers (int, double) become number cells, everything else a text cell.
    void writeRow(int row, const QList<QVariant>& cells, Align align = Align::Default);
    void writeCell(int row, int column, const QVariant& value, Align align = Align::Default);
    void setColumnWidth(int first, int last, double width);
    // Sets every column of the current sheet as wide as its widest cell so far (a CJK character
    // counts two), within a sensible range.
    void fitColumns();
    // Prints the current sheet landscape, all its columns on the width of one page.
    void printOnePageWide();
    // A column chart on the current sheet at (row, column): one series per entry of seriesRows,
    // its values in that row from firstColumn to lastColumn, the categories in categoryRow. The
    // axes carry the titles given; the value axis steps by whole numbers.
    struct Chart
    {
        QString title;
        QString categoryAxis;
        QString valueAxis;
        double largestValue = 0;
    };
    void addColumnChart(int row, int column, const Chart& chart, int categoryRow,
                        const QList<int>& seriesRows, int firstColumn, int lastColumn);

    // Writes the workbook and moves it to the path. Throws store::StoreError naming the file.
    void save();

private:
    lxw_format* format(Align align);

    QString m_path;
    QString m_temp;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QString m_sheetName;
    lxw_format* m_right = nullptr;
    QHash<int, int> m_widths; // widest cell per column of the current sheet, in character widths
};
