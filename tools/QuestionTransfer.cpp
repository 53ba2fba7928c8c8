#include "QuestionTransfer.h"

#include "CsvFile.h"
#include "FileProblem.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"
#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
#include "paper/TextLimits.h"
#include "store/BankWriter.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace QuestionTransfer {

namespace {

enum class Format { Csv, Xlsx };

Format formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return Format::Csv;
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    throw store::StoreError(
        base::Error::Kind::BadInput,
        QStringLiteral("不认识文件“%1”的格式：文件名应以 .csv 或 .xlsx 结尾。").arg(path));
}

constexpr int kMaxPerType = 9999;    // four digits of sequence number
constexpr int kMaxProblemLines = 20; // more would bury the first ones

QString problemReport(const QString& path, const QList<QuestionRows::Problem>& problems)
{
    QStringList lines{QStringLiteral("试题文件“%1”中有 %2 行不对，没有导入任何试题：")
                          .arg(path)
                          .arg(problems.size())};
    for (qsizetype i = 0; i < problems.size() && i < kMaxProblemLines; ++i)
        lines << QStringLiteral("第 %1 行：%2").arg(problems[i].line).arg(problems[i].reason);
    if (problems.size() > kMaxProblemLines)
        lines << QStringLiteral("…共 %1 处问题").arg(problems.size());
    return lines.join(QLatin1Char('\n'));
}

// The questions of each type already in the bank that an import numbers on from, checked to run
// 1..count; nothing is written.
std::array<int, 4> existingCounts(store::Connection& bank)
{
    std::array<int, 4> counts{};
    for (int type = 1; type <= 4; ++type) {
        const int count = bank.scalar(QStringLiteral("SELECT count(*) FROM subjects WHERE "
                                                     "substr(subjectid,1,1)=?1"),
                                      {QString::number(type)})
                              .toInt();
        const QString last = bank.scalar(QStringLiteral("SELECT max(subjectid) FROM subjects "
                                                        "WHERE substr(subjectid,1,1)=?1"),
                                         {QString::number(type)})
                                 .toString();
        if (count > 0 && last != paper::questionIdText(type, count))
            throw store::StoreError(base::Error::Kind::BadInput,
                                    QStringLiteral("题库中%1的题号不是从 1 到 %2 连续编排的，"
                                                   "没有导入任何试题；请先用 orlivane-bank check "
                                                   "查看题库。")
                                        .arg(paper::typeTitle(paper::typeAt(type - 1)))
                                        .arg(count));
        counts[type - 1] = count;
    }
    return counts;
}

// Why a question cannot be written to a workbook cell; empty when it can.
QString exportProblem(const QString& id, const QStringList& row)
{
    for (int c = 0; c < row.size(); ++c) {
        const QString escaped = XlsxReader::encodeEscapes(row[c]);
        if (escaped.size() > paper::kMaxTextLength)
            return QStringLiteral("试题 %1 的%2有 %3 个字符（含转义），超过了 XLSX 单元格的 %4 "
                                  "个字符，没有导出；请在题库中缩短它，或导出为 CSV。")
                .arg(id, QuestionRows::header().value(c))
                .arg(escaped.size())
                .arg(paper::kMaxTextLength);
    }
    return {};
}

} // namespace

SheetRows readFile(const QString& path, const QString& sheetName)
{
    if (formatOf(path) == Format::Csv) {
        if (!sheetName.isEmpty())
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("CSV 文件没有工作表，--sheet 只用于 XLSX 文件。"));
        return CsvFile::read(path);
    }
    return XlsxReader::read(path, sheetName);
}

ImportResult importFile(store::Connection& bank, const QString& path, Mode mode,
                        const std::function<void(int, int)>& progress, const QString& sheetName)
{
    QList<QuestionRows::Problem> problems;
    const QList<QuestionRows::Question> questions =
        QuestionRows::convert(readFile(path, sheetName), problems);
    if (!problems.isEmpty())
        throw store::StoreError(base::Error::Kind::BadInput, problemReport(path, problems));
    if (questions.isEmpty())
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("试题文件“%1”中没有试题，没有做任何改动。").arg(path));

    // Every limit is checked before the first write: a refused import leaves the bank's file as
    // it was, byte for byte (a rolled-back write would still rewrite its pages).
    std::array<int, 4> next{};
    if (mode == Mode::Append)
        next = existingCounts(bank);
    const std::array<int, 4> added = [&] {
        std::array<int, 4> a{};
        for (const auto& q : questions)
            ++a[q.type - 1];
        return a;
    }();
    for (int type = 1; type <= 4; ++type) {
        if (next[type - 1] + added[type - 1] > kMaxPerType)
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("导入后%1会有 %2 道，超过了 %3 道，没有导入任何试题。")
                    .arg(paper::typeTitle(paper::typeAt(type - 1)))
                    .arg(next[type - 1] + added[type - 1])
                    .arg(kMaxPerType));
    }

    store::Transaction transaction(bank);
    if (mode == Mode::Replace)
        bank.execute(QStringLiteral("DELETE FROM subjects"));
    ImportResult result;
    int done = 0;
    for (const auto& q : questions) {
        const int sequence = ++next[q.type - 1];
        store::BankWriter::addQuestion(bank, {paper::questionIdText(q.type, sequence), q.section,
                                              q.content, q.key, q.options});
        ++result.added[q.type - 1];
        if (progress && (++done % 500 == 0 || done == questions.size()))
            progress(done, int(questions.size()));
    }
    transaction.commit();
    return result;
}

int exportFile(store::Connection& bank, const QString& path)
{
    const Format format = formatOf(path);
    FileProblem::checkWritable(path);
    QList<QStringList> rows{QuestionRows::header()};
    store::Statement st(bank, QStringLiteral("SELECT subjectid,Section,Content,SubjectKey,selectA,"
                                             "selectB,selectC,selectD,selectE FROM subjects "
                                             "ORDER BY subjectid"));
    while (st.step()) {
        QuestionRows::Question q;
        q.type = st.column(0).toString().left(1).toInt();
        q.section = st.column(1).toString();
        q.content = st.column(2).toString();
        q.key = st.column(3).toString();
        for (int i = 4; i < 9; ++i)
            q.options << st.column(i).toString();
        rows << QuestionRows::rowOf(q);
        if (format == Format::Xlsx) {
            if (const QString problem = exportProblem(st.column(0).toString(), rows.back());
                !problem.isEmpty())
                throw store::StoreError(base::Error::Kind::BadInput, problem);
        }
    }
    if (format == Format::Csv) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(CsvFile::format(rows)) < 0 ||
            !file.commit())
            throw store::StoreError(base::Error::Kind::Io,
                                    QStringLiteral("无法写入文件“%1”：%2。")
                                        .arg(path, FileProblem::whyNotWritable(path)));
    } else {
        XlsxWriter book(path);
        book.addSheet(QStringLiteral("试题"));
        for (int r = 0; r < rows.size(); ++r) {
            QList<QVariant> cells;
            for (const QString& cell : rows[r])
                cells << XlsxReader::encodeEscapes(cell);
            book.writeRow(r, cells);
        }
        book.setColumnWidth(2, 2, 60);
        book.save();
    }
    return int(rows.size()) - 1;
}

} // namespace QuestionTransfer
