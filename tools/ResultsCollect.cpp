#include "ResultsCollect.h"

#include "CsvFile.h"
#include "XlsxWriter.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace ResultsCollect {

namespace {

const QString kTable = QStringLiteral("成绩");
const QString kFileColumn = QStringLiteral("文件");

// A text a spreadsheet program would take for a formula is kept as text.
QString csvSafe(const QVariant& value)
{
    const QString text = value.toString();
    const auto type = value.typeId();
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double)
        return text;
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text[0]))
        return QLatin1Char('\'') + text;
    return text;
}

} // namespace

Collected collect(const QString& resultsDir, const QString& dbPassword)
{
    const QDir dir(resultsDir);
    if (!dir.exists())
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("成绩文件夹“%1”不存在。").arg(resultsDir));
    Collected c;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    c.files = int(files.size());
    for (const QFileInfo& info : files) {
        try {
            store::Connection results(info.filePath(), dbPassword);
            if (!results.tableExists(kTable))
                throw store::StoreError(base::Error::Kind::BadInput,
                                        QStringLiteral("文件中没有数据表“成绩”"));
            const QStringList columns = results.columnNames(kTable);
            if (c.columns.isEmpty())
                c.columns = columns + QStringList{kFileColumn};
            store::Statement st(results, QStringLiteral("SELECT * FROM 成绩"));
            while (st.step()) {
                QList<QVariant> row;
                for (int i = 0; i + 1 < c.columns.size(); ++i) {
                    const int at = int(columns.indexOf(c.columns[i]));
                    row << (at >= 0 ? st.column(at) : QVariant());
                }
                row << info.fileName();
                c.rows << row;
            }
        } catch (const store::StoreError& e) {
            c.failures.append({info.fileName(), e.message()});
        }
    }
    const int number = int(c.columns.indexOf(QStringLiteral("学号")));
    const int time = int(c.columns.indexOf(QStringLiteral("提交时间")));
    std::stable_sort(c.rows.begin(), c.rows.end(), [&](const auto& a, const auto& b) {
        const QString na = number >= 0 ? a[number].toString() : QString();
        const QString nb = number >= 0 ? b[number].toString() : QString();
        if (na != nb)
            return na < nb;
        return time >= 0 && a[time].toString() < b[time].toString();
    });
    return c;
}

void write(const Collected& c, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) {
        QList<QStringList> rows{c.columns};
        for (const auto& row : c.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << csvSafe(v);
            rows << cells;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(CsvFile::format(rows)) < 0 ||
            !file.commit())
            throw store::StoreError(
                base::Error::Kind::Io,
                QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString()));
        return;
    }
    if (suffix != QLatin1String("xlsx"))
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("不认识文件“%1”的格式：文件名应以 .xlsx 或 .csv 结尾。").arg(path));

    XlsxWriter book(path);
    book.addSheet(kTable);
    QList<QVariant> header;
    for (const QString& column : c.columns)
        header << column;
    book.writeRow(0, header);
    for (int r = 0; r < c.rows.size(); ++r)
        book.writeRow(r + 1, c.rows[r]);

    // Statistics per paper, over the totals.
    const int paperColumn = int(c.columns.indexOf(QStringLiteral("试卷号")));
    const int totalColumn = int(c.columns.indexOf(QStringLiteral("总分")));
    std::map<QString, QList<double>> byPaper;
    double lowest = 0;
    double highest = 0;
    bool any = false;
    for (const auto& row : c.rows) {
        if (totalColumn < 0)
            break;
        const double total = row[totalColumn].toDouble();
        byPaper[paperColumn >= 0 ? row[paperColumn].toString() : QString()] << total;
        lowest = any ? std::min(lowest, total) : total;
        highest = any ? std::max(highest, total) : total;
        any = true;
    }
    // Bands of ten points from the lowest to the highest result, at least 0-9 to 90-99 and 100.
    const int firstBand = any ? std::min(0, int(std::floor(lowest / 10))) : 0;
    const int lastBand = any ? std::max(10, int(std::floor(highest / 10))) : 10;
    book.addSheet(QStringLiteral("统计"));
    QList<QVariant> statsHeader{QStringLiteral("试卷号"), QStringLiteral("人数"),
                                QStringLiteral("平均分"), QStringLiteral("最低分"),
                                QStringLiteral("最高分")};
    const int firstBandColumn = int(statsHeader.size());
    for (int b = firstBand; b <= lastBand; ++b)
        statsHeader << QStringLiteral("%1-%2").arg(b * 10).arg(b * 10 + 9);
    book.writeRow(0, statsHeader);
    int r = 1;
    QList<int> seriesRows;
    for (const auto& [paper, totals] : byPaper) {
        double sum = 0;
        for (double t : totals)
            sum += t;
        QList<QVariant> row{paper, int(totals.size()),
                            std::round(sum / double(totals.size()) * 100) / 100,
                            *std::min_element(totals.begin(), totals.end()),
                            *std::max_element(totals.begin(), totals.end())};
        for (int b = firstBand; b <= lastBand; ++b) {
            int n = 0;
            for (double t : totals)
                n += int(std::floor(t / 10)) == b ? 1 : 0;
            row << n;
        }
        book.writeRow(r, row);
        seriesRows << r;
        ++r;
    }
    book.setColumnWidth(0, 0, 12);
    if (!seriesRows.isEmpty())
        book.addColumnChart(r + 1, 0, QStringLiteral("各分数段人数"), 0, seriesRows,
                            firstBandColumn, firstBandColumn + lastBand - firstBand);
    book.save();
}

} // namespace ResultsCollect
