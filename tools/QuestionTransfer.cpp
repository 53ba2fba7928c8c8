#include "QuestionTransfer.h"

#include "CsvFile.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"
#include "paper/PaperSupply.h"
#include "paper/QuestionIds.h"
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

constexpr int kMaxPerType = 9999; // four digits of sequence number

} // namespace

SheetRows readFile(const QString& path)
{
    return formatOf(path) == Format::Csv ? CsvFile::read(path) : XlsxReader::readFirstSheet(path);
}

ImportResult importFile(store::Connection& bank, const QString& path, Mode mode,
                        const std::function<void(int, int)>& progress)
{
    QList<QuestionRows::Problem> problems;
    const QList<QuestionRows::Question> questions = QuestionRows::convert(readFile(path), problems);
    if (!problems.isEmpty()) {
        QStringList lines;
        for (const auto& p : problems)
            lines << QStringLiteral("第 %1 行：%2").arg(p.line).arg(p.reason);
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("试题文件“%1”中有 %2 行不对，没有导入任何试题：\n")
                                        .arg(path)
                                        .arg(problems.size()) +
                                    lines.join(QLatin1Char('\n')));
    }
    if (questions.isEmpty())
        throw store::StoreError(
            base::Error::Kind::BadInput,
            QStringLiteral("试题文件“%1”中没有试题，没有做任何改动。").arg(path));

    store::Transaction transaction(bank);
    std::array<int, 4> next{};
    if (mode == Mode::Replace) {
        bank.execute(QStringLiteral("DELETE FROM subjects"));
    } else {
        // Numbering goes on after the type's last question; a type with gaps would collide.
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
                throw store::StoreError(
                    base::Error::Kind::BadInput,
                    QStringLiteral("题库中%1的题号不是从 1 到 %2 连续编排的，"
                                   "没有导入任何试题；请先用 orlivane-bank check "
                                   "查看题库。")
                        .arg(paper::typeTitle(paper::typeAt(type - 1)))
                        .arg(count));
            next[type - 1] = count;
        }
    }
    ImportResult result;
    int done = 0;
    for (const auto& q : questions) {
        const int sequence = ++next[q.type - 1];
        if (sequence > kMaxPerType)
            throw store::StoreError(base::Error::Kind::BadInput,
                                    QStringLiteral("导入后%1会超过 %2 道，没有导入任何试题。")
                                        .arg(paper::typeTitle(paper::typeAt(q.type - 1)))
                                        .arg(kMaxPerType));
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
    }
    if (format == Format::Csv) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(CsvFile::format(rows)) < 0 ||
            !file.commit())
            throw store::StoreError(
                base::Error::Kind::Io,
                QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString()));
    } else {
        XlsxWriter book(path);
        book.addSheet(QStringLiteral("试题"));
        for (int r = 0; r < rows.size(); ++r) {
            QList<QVariant> cells;
            for (const QString& cell : rows[r])
                cells << cell;
            book.writeRow(r, cells);
        }
        book.setColumnWidth(2, 2, 60);
        book.save();
    }
    return int(rows.size()) - 1;
}

} // namespace QuestionTransfer
