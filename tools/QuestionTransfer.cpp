/*
 * Moves questions between the bank's subjects table and CSV or XLSX files. For an import, readFile
 * picks a reader by file suffix and questionsOf rejects the file if any row is bad. importFile
 * then checks the bank's existing numbering and the per-type limits before write adds every
 * question in one transaction. For an export, bankRows reads the table ordered by id, and
 * exportFile refuses any XLSX cell that is too long once escaped, then writes the rows through
 * QSaveFile or XlsxWriter. Import failures come back as base::Result errors, while export failures
 * are thrown as store::StoreError.
 */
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

base::Result<Format> formatOf(const QString& path)
{
    // The suffix is compared in lower case, so "Q.CSV" counts as CSV. A .txt file is also read as
    // CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return Format::Csv;
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    return base::fail(
        base::Error::Kind::BadInput,
        QStringLiteral("不认识文件“%1”的格式：文件名应以 .csv 或 .xlsx 结尾。").arg(path));
}

constexpr int kMaxProblemLines = 20; // more would bury the first ones

QString problemReport(const QString& path, const QList<QuestionRows::Problem>& problems)
{
    // The first line gives the total. The loop below lists at most kMaxProblemLines problems.
    QStringList lines{QStringLiteral("试题文件“%1”中有 %2 行不对，没有导入任何试题：")
                          .arg(path)
                          .arg(problems.size())};
    for (qsizetype i = 0; i < problems.size() && i < kMaxProblemLines; ++i)
        lines << QStringLiteral("第 %1 行：%2").arg(problems[i].line).arg(problems[i].reason);
    // Example: with 35 problems the report has the opening line, 20 problem lines, then a line
    // giving the total of 35.
    if (problems.size() > kMaxProblemLines)
        lines << QStringLiteral("…共 %1 处问题").arg(problems.size());
    return lines.join(QLatin1Char('\n'));
}

// The questions of each type already in the bank that an import numbers on from, checked to run
// 1..count; nothing is written.
base::Result<std::array<int, 4>> existingCounts(store::Connection& bank)
{
    std::array<int, 4> counts{};
    for (const paper::QuestionType type : paper::kQuestionTypes) {
        const QString digit = QString::number(paper::typeDigit(type));
        // Questions are grouped by the first character of subjectid, which is the type digit.
        const int count = bank.scalar(QStringLiteral("SELECT count(*) FROM subjects WHERE "
                                                     "substr(subjectid,1,1)=?1"),
                                      {digit})
                              .toInt();
        const QString last = bank.scalar(QStringLiteral("SELECT max(subjectid) FROM subjects "
                                                        "WHERE substr(subjectid,1,1)=?1"),
                                         {digit})
                                 .toString();
        // Example: ids 10001..10003 give count 3 and maximum 10003, which matches. If 10002 were
        // deleted, count 2 would not match maximum 10003. Appending would then number from 10003
        // and collide with the existing question, so the import is refused first.
        if (count > 0 && last != paper::questionIdText(type, count))
            return base::fail(base::Error::Kind::BadInput,
                              QStringLiteral("题库中%1的题号不是从 1 到 %2 连续编排的，"
                                             "没有导入任何试题；请先用 orlivane-bank check "
                                             "查看题库。")
                                  .arg(paper::typeTitle(type))
                                  .arg(count));
        counts[size_t(paper::typeIndex(type))] = count;
    }
    return counts;
}

// The questions of a file, every row checked; nothing is written.
base::Result<QList<QuestionRows::Question>> questionsOf(const QString& path,
                                                        const QString& sheetName)
{
    // A read error is returned unchanged.
    const auto rows = readFile(path, sheetName);
    if (!rows)
        return base::fail(rows.error());
    QList<QuestionRows::Problem> problems;
    QList<QuestionRows::Question> questions = QuestionRows::convert(*rows, problems);
    // Any bad row rejects the whole file, so a partial import never happens.
    if (!problems.isEmpty())
        return base::fail(base::Error::Kind::BadInput, problemReport(path, problems));
    if (questions.isEmpty())
        return base::fail(base::Error::Kind::BadInput,
                          QStringLiteral("试题文件“%1”中没有试题，没有做任何改动。").arg(path));
    return questions;
}

// Writes the questions in one transaction, each type numbered on from next; throws
// store::StoreError when the bank refuses a write, after rolling back.
ImportResult write(store::Connection& bank, const QList<QuestionRows::Question>& questions,
                   Mode mode, std::array<int, 4> next,
                   const std::function<void(int, int)>& progress)
{
    store::Transaction transaction(bank);
    // The deletion runs inside the same transaction as the additions, so it is committed together
    // with them.
    if (mode == Mode::Replace)
        bank.execute(QStringLiteral("DELETE FROM subjects"));
    ImportResult result;
    int done = 0;
    for (const auto& q : questions) {
        const size_t index = size_t(paper::typeIndex(q.type));
        // Pre-increment: with next at 3 for single choice, the first new single-choice question
        // gets sequence 4.
        const int sequence = ++next[index];
        store::BankWriter::addQuestion(bank, {paper::questionIdText(q.type, sequence), q.section,
                                              q.content, q.key, q.options});
        ++result.added[index];
        // Reports every 500 questions and once at the end: for 1200 questions the calls come at
        // 500, 1000 and 1200.
        if (progress && (++done % 500 == 0 || done == questions.size()))
            progress(done, int(questions.size()));
    }
    // Reached only when every addQuestion call returned without throwing.
    transaction.commit();
    return result;
}

// Why a question cannot be written to a workbook cell; empty when it can.
QString exportProblem(const QString& id, const QStringList& row)
{
    for (int c = 0; c < row.size(); ++c) {
        // The limit is checked on the escaped text, because that is what exportFile writes into
        // the cell, and escaping can lengthen a value.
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

base::Result<SheetRows> readFile(const QString& path, const QString& sheetName)
{
    const auto format = formatOf(path);
    if (!format)
        return base::fail(format.error());
    if (*format == Format::Csv && !sheetName.isEmpty())
        return base::fail(base::Error::Kind::BadInput,
                          QStringLiteral("CSV 文件没有工作表，--sheet 只用于 XLSX 文件。"));
    // The readers throw from deep inside their parsing; what they refuse is returned here.
    try {
        // The readers report refusals by throwing. Catching here turns them into the Result that
        // callers expect.
        return *format == Format::Csv ? CsvFile::read(path) : XlsxReader::read(path, sheetName);
    } catch (const store::StoreError& e) {
        return base::fail(e.error());
    }
}

base::Result<ImportResult> importFile(store::Connection& bank, const QString& path, Mode mode,
                                      const std::function<void(int, int)>& progress,
                                      const QString& sheetName)
{
    const auto questions = questionsOf(path, sheetName);
    if (!questions)
        return base::fail(questions.error());
    try {
        // Every limit is checked before the first write: a refused import leaves the bank's file
        // as it was, byte for byte (a rolled-back write would still rewrite its pages).
        std::array<int, 4> next{};
        // Replace starts every type at zero because all existing rows are deleted. Append
        // continues each type from its checked count.
        if (mode == Mode::Append) {
            const auto counts = existingCounts(bank);
            if (!counts)
                return base::fail(counts.error());
            next = *counts;
        }
        std::array<int, 4> added{};
        for (const auto& q : *questions)
            ++added[size_t(paper::typeIndex(q.type))];
        for (const paper::QuestionType type : paper::kQuestionTypes) {
            const size_t i = size_t(paper::typeIndex(type));
            // Adds the bank's existing count to the file's count for each type, so a limit that
            // only the combined total breaks is still caught before any write.
            if (next[i] + added[i] > paper::kMaxSequence)
                return base::fail(
                    base::Error::Kind::BadInput,
                    QStringLiteral("导入后%1会有 %2 道，超过了 %3 道，没有导入任何试题。")
                        .arg(paper::typeTitle(type))
                        .arg(next[i] + added[i])
                        .arg(paper::kMaxSequence));
        }
        return write(bank, *questions, mode, next, progress);
    } catch (const store::StoreError& e) {
        return base::fail(e.error());
    }
}

QList<BankRow> bankRows(store::Connection& bank)
{
    // Ordering by subjectid groups the export by type digit, then by sequence.
    store::Statement st(bank, QStringLiteral("SELECT subjectid,Section,Content,SubjectKey,selectA,"
                                             "selectB,selectC,selectD,selectE FROM subjects "
                                             "ORDER BY subjectid"));
    QList<BankRow> rows;
    while (st.step()) {
        const QString id = st.column(0).toString();
        const auto type = paper::typeOfId(id);
        // Throws part-way through reading. Rows are gathered before exportFile writes anything, so
        // a bad id leaves no output file.
        if (!type)
            throw store::StoreError(
                base::Error::Kind::BadInput,
                QStringLiteral("题库中的题号“%1”不以题型数字 1 到 4 开头，"
                               "没有导出；请先用 orlivane-bank check 查看题库。")
                    .arg(id));
        QuestionRows::Question q;
        q.type = *type;
        q.section = st.column(1).toString();
        q.content = st.column(2).toString();
        q.key = st.column(3).toString();
        for (int i = 4; i < 9; ++i)
            q.options << st.column(i).toString();
        rows.append({id, QuestionRows::rowOf(q)});
    }
    return rows;
}

int exportFile(store::Connection& bank, const QString& path)
{
    const auto knownFormat = formatOf(path);
    if (!knownFormat)
        throw store::StoreError(knownFormat.error());
    const Format format = *knownFormat;
    FileProblem::checkWritable(path);
    // The header is the first row, which is why the return value subtracts one.
    QList<QStringList> rows{QuestionRows::header()};
    for (const BankRow& row : bankRows(bank)) {
        if (format == Format::Xlsx) {
            if (const QString problem = exportProblem(row.subjectid, row.cells); !problem.isEmpty())
                throw store::StoreError(base::Error::Kind::BadInput, problem);
        }
        rows << row.cells;
    }
    if (format == Format::Csv) {
        QSaveFile file(path);
        // QSaveFile replaces the target only on a successful commit, so a failed write leaves any
        // existing file as it was.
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
        // Column index 2 is the 题目 (question text) column, which is the one given extra width.
        book.setColumnWidth(2, 2, 60);
        book.save();
    }
    // The number of questions exported, not counting the header row.
    return int(rows.size()) - 1;
}

} // namespace QuestionTransfer
