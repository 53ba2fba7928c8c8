/*
 * Gathers the 成绩 rows of every .mdb file in a folder, sorts them and writes them as CSV or XLSX.
 * collect reads files in name order, matches each file's columns by name to those of the first
 * file with the table, adds the file name and resume count, and records a failure instead of
 * stopping on a bad file. finish sorts and appends sitting counts; write adds, for XLSX, a
 * per-paper statistics sheet and a band chart.
 */
#include "ResultsCollect.h"

#include "CsvFile.h"
#include "FileProblem.h"
#include "XlsxWriter.h"
#include "store/Connection.h"
#include "store/LoadConfiguration.h"
#include "store/ResultsFile.h"
#include "store/SharedState.h"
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
const QString kResumesColumn = QStringLiteral("续考次数");

// The resumes of a row's sitting, found in 考试记录 by candidate, paper and end time.
const QString kResumesOfRow = QStringLiteral(
    "(SELECT k.续考次数 FROM 考试记录 k WHERE k.学号 IS 成绩.学号 AND k.姓名 IS 成绩.姓名 AND "
    "k.试卷号 IS 成绩.试卷号 AND k.结束时间 IS 成绩.提交时间 LIMIT 1)");
const QString kSittingsColumn = QStringLiteral("考试次数");

// True only if every row's cell is 1 to 18 digits, which keeps toLongLong below 2^63; one empty
// cell makes the column non-numeric, and no rows at all give true.
bool allDigits(const QList<QList<QVariant>>& rows, int column)
{
    for (const auto& row : rows) {
        const QString text = row[column].toString();
        if (text.isEmpty() || text.size() > 18 ||
            !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    return true;
}

// The 10-point bands of a paper's scores: 0-9, 10-19, ... and a last band that closes at the full
// marks ("90-100" for 100, "80-90" for 90).
struct Bands
{
    int count = 0;
    int fullMarks = 0;

    // With 10 bands, 100 and 95.5 fall in band 9 and a negative score in band 0.
    int of(double score) const { return std::clamp(int(std::floor(score / 10)), 0, count - 1); }
    QString label(int band) const
    {
        const int upper = band == count - 1 ? fullMarks : band * 10 + 9;
        return QStringLiteral("%1-%2").arg(band * 10).arg(upper);
    }
};

Bands bandsFor(int fullMarks, double highest)
{
    Bands b;
    // Full marks rises to the highest total rounded up, and is at least 1: fullMarks 0 and highest
    // 87.5 give 88, so (88+9)/10 = 9 bands, the last labelled 80-88.
    b.fullMarks = std::max({fullMarks, int(std::ceil(highest)), 1});
    b.count = (b.fullMarks + 9) / 10;
    return b;
}

// A text a spreadsheet program would take for a formula is kept as text.
QString csvSafe(const QVariant& value)
{
    const QString text = value.toString();
    const auto type = value.typeId();
    if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double)
        return text;
    // Text starting with = + - @, tab or carriage return gets an apostrophe; numbers return before
    // this, so -5 stays -5.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text[0]))
        return QLatin1Char('\'') + text;
    return text;
}

} // namespace

void finish(Collected& c)
{
    const int number = int(c.columns.indexOf(QStringLiteral("学号")));
    const int time = int(c.columns.indexOf(QStringLiteral("提交时间")));
    // Numbers compare as integers only when all are digit-only; otherwise they compare as strings,
    // where "10" sorts before "9".
    const bool numeric = number >= 0 && allDigits(c.rows, number);
    // stable_sort keeps file order for rows with equal number and time; without a 学号 column only
    // the submission time, compared as text, orders rows.
    std::stable_sort(c.rows.begin(), c.rows.end(), [&](const auto& a, const auto& b) {
        const QString na = number >= 0 ? a[number].toString() : QString();
        const QString nb = number >= 0 ? b[number].toString() : QString();
        if (na != nb) {
            if (numeric && na.toLongLong() != nb.toLongLong())
                return na.toLongLong() < nb.toLongLong();
            return na < nb;
        }
        return time >= 0 && a[time].toString() < b[time].toString();
    });
    // A re-take is a row of its own; each row says how many sittings its candidate has.
    if (!c.columns.isEmpty()) {
        QHash<QString, int> sittings;
        for (const auto& row : c.rows)
            ++sittings[number >= 0 ? row[number].toString() : QString()];
        c.columns << kSittingsColumn;
        for (auto& row : c.rows)
            row << sittings.value(number >= 0 ? row[number].toString() : QString());
    }
}

Collected collect(const QString& resultsDir, const QString& dbPassword)
{
    const QDir dir(resultsDir);
    if (!dir.exists())
        throw store::StoreError(base::Error::Kind::Io,
                                QStringLiteral("成绩文件夹“%1”不存在。").arg(resultsDir));
    Collected c;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    // files counts every .mdb, including ones that fail below; journals are only counted.
    c.files = int(files.size());
    c.journals = int(dir.entryList({QStringLiteral("*.journal")}, QDir::Files).size());
    for (const QFileInfo& info : files) {
        try {
            // A StoreError from opening or reading a file, or a missing 成绩 table, becomes a
            // failure for that file and the loop goes on.
            store::Connection results(info.filePath(), dbPassword);
            if (!results.tableExists(kTable))
                throw store::StoreError(base::Error::Kind::BadInput,
                                        QStringLiteral("文件中没有数据表“成绩”"));
            const QStringList columns = results.columnNames(kTable);
            if (c.columns.isEmpty())
                c.columns = columns + QStringList{kFileColumn, kResumesColumn};
            const bool sittings = results.tableExists(store::ResultsFile::kSittingTable);
            store::Statement st(results,
                                QStringLiteral("SELECT *, %1 FROM 成绩")
                                    .arg(sittings ? kResumesOfRow : QStringLiteral("NULL")));
            while (st.step()) {
                QList<QVariant> row;
                for (int i = 0; i + 2 < c.columns.size(); ++i) {
                    // Matching by name fills the right cells when a file orders its columns
                    // differently, leaves a missing column empty and drops columns only that file
                    // has.
                    const int at = int(columns.indexOf(c.columns[i]));
                    row << (at >= 0 ? st.column(at) : QVariant());
                }
                row << info.fileName() << st.column(int(columns.size()));
                c.rows << row;
            }
        } catch (const store::StoreError& e) {
            c.failures.append({info.fileName(), e.message()});
        }
    }
    finish(c);
    return c;
}

int fullMarks(const QString& programDir, const QString& dbPassword)
{
    // A SharedState exists here only to load the bank's configuration and read its paper record.
    store::SharedState s;
    s.settings.programDir = programDir;
    s.settings.dbPassword = dbPassword;
    store::LoadConfiguration(s);
    const store::PaperConfig& p = s.paperConfig;
    // Sum of four paired products from the paper record: with 20·2, 10·3, 10·1 and 5·4 it returns
    // 100.
    return p.SCNo * p.SCfs + p.SMNo * p.SMfs + p.SJNo * p.SJfs + p.STNo * p.STfs;
}

void write(const Collected& c, const QString& path, int fullMarks)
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
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(CsvFile::format(rows)) < 0 ||
            !file.commit())
            throw store::StoreError(base::Error::Kind::Io,
                                    QStringLiteral("无法写入文件“%1”：%2。")
                                        .arg(path, FileProblem::whyNotWritable(path)));
        return;
    }
    if (suffix != QLatin1String("xlsx"))
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("不认识文件“%1”的格式：文件名应以 .xlsx 或 .csv 结尾。").arg(path));

    XlsxWriter book(path);
    book.addSheet(kTable);
    // A header over a column of numbers stands right, as the numbers do.
    for (int col = 0; col < c.columns.size(); ++col) {
        const auto type = c.rows.isEmpty() ? QMetaType::QString : c.rows[0][col].typeId();
        const bool number =
            type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
        book.writeCell(0, col, c.columns[col],
                       number ? XlsxWriter::Align::Right : XlsxWriter::Align::Default);
    }
    for (int r = 0; r < c.rows.size(); ++r)
        book.writeRow(r + 1, c.rows[r]);
    book.fitColumns();
    book.printOnePageWide();

    // Statistics per paper, over the totals.
    const int paperColumn = int(c.columns.indexOf(QStringLiteral("试卷号")));
    const int totalColumn = int(c.columns.indexOf(QStringLiteral("总分")));
    std::map<QString, QList<double>> byPaper;
    double highest = 0;
    // Without a 总分 column nothing is gathered, so the statistics sheet keeps only its header and
    // note, without a chart.
    for (const auto& row : c.rows) {
        if (totalColumn < 0)
            break;
        const double total = row[totalColumn].toDouble();
        // std::map orders papers by their number as text; without a 试卷号 column all rows form one
        // paper with an empty name.
        byPaper[paperColumn >= 0 ? row[paperColumn].toString() : QString()] << total;
        highest = std::max(highest, total);
    }
    const Bands bands = bandsFor(fullMarks, highest);
    book.addSheet(QStringLiteral("统计"));
    QList<QVariant> statsHeader{QStringLiteral("试卷号"), QStringLiteral("人数"),
                                QStringLiteral("平均分"), QStringLiteral("最低分"),
                                QStringLiteral("最高分")};
    const int firstBandColumn = int(statsHeader.size());
    for (int b = 0; b < bands.count; ++b)
        statsHeader << bands.label(b);
    // Headers over numbers stand where the numbers stand.
    book.writeCell(0, 0, statsHeader[0]);
    for (int col = 1; col < statsHeader.size(); ++col)
        book.writeCell(0, col, statsHeader[col], XlsxWriter::Align::Right);
    int r = 1;
    QList<int> seriesRows;
    int largestBand = 0;
    for (const auto& [paper, totals] : byPaper) {
        double sum = 0;
        for (double t : totals)
            sum += t;
        QList<QVariant> row{paper, int(totals.size()),
                            std::round(sum / double(totals.size()) * 100) / 100,
                            *std::min_element(totals.begin(), totals.end()),
                            *std::max_element(totals.begin(), totals.end())};
        QList<int> counts(bands.count, 0);
        for (double t : totals)
            ++counts[bands.of(t)];
        for (int n : counts) {
            row << n;
            largestBand = std::max(largestBand, n);
        }
        book.writeRow(r, row);
        seriesRows << r;
        ++r;
    }
    book.fitColumns();
    book.printOnePageWide();
    // Row r stays blank before the note, and the chart starts two rows below the note.
    book.writeCell(r + 1, 0,
                   QStringLiteral("人数按成绩条数计：重考的考生每考一次计一次（见“成绩”表的"
                                  "“考试次数”列）。"));
    if (!seriesRows.isEmpty())
        book.addColumnChart(r + 3, 0,
                            {QStringLiteral("各分数段人数"), QStringLiteral("分数段"),
                             QStringLiteral("人数"), double(largestBand)},
                            0, seriesRows, firstBandColumn, firstBandColumn + bands.count - 1);
    book.save();
}

} // namespace ResultsCollect
