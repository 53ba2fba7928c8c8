/*
 * Converts spreadsheet rows in the teacher's column layout into questions, and questions back into
 * rows. convert finds the header row, then checks each non-blank row's column count, cell lengths,
 * type, content and key. It records one Problem per bad row instead of stopping, and stores good
 * keys in their normalised form. rowOf produces the export row. typeName and typeOf convert
 * between a type and the text of a type cell.
 */
#include "QuestionRows.h"

#include "CellAddress.h"
#include "paper/AnswerKeys.h"
#include "paper/PaperSupply.h"
#include "paper/TextLimits.h"

namespace QuestionRows {

const QStringList& header()
{
    static const QStringList h{
        QStringLiteral("题型"), QStringLiteral("章节"), QStringLiteral("题目"),
        QStringLiteral("答案"), QStringLiteral("A"),    QStringLiteral("B"),
        QStringLiteral("C"),    QStringLiteral("D"),    QStringLiteral("E")};
    return h;
}

QString typeName(paper::QuestionType type)
{
    // chopped(1) drops the title's last character, for example 单选题 becomes 单选.
    return paper::typeTitle(type).chopped(1);
}

namespace {

// The short names of all types as a message lists them: "单选、多选、判断、填空".
QString typeNames()
{
    QStringList names;
    for (const paper::QuestionType type : paper::kQuestionTypes)
        names << typeName(type);
    return names.join(QStringLiteral("、"));
}

} // namespace

std::optional<paper::QuestionType> typeOf(const QString& cell)
{
    const QString t = cell.trimmed();
    for (const paper::QuestionType type : paper::kQuestionTypes) {
        // Matching is exact after trimming, so the digit "1", "单选" and "单选题" all match, but "单 选"
        // matches nothing.
        if (t == QString::number(paper::typeDigit(type)) || t == typeName(type) ||
            t == paper::typeTitle(type))
            return type;
    }
    if (t == QStringLiteral("是非") || t == QStringLiteral("是非题"))
        return paper::QuestionType::TrueFalse;
    return std::nullopt;
}

namespace {

bool isHeader(const QStringList& cells)
{
    // Only the first cell is compared, so a header row with other column titles is still taken as
    // the header.
    return !cells.isEmpty() && cells[0].trimmed() == header()[0];
}

QStringList trailingBlanksRemoved(QStringList cells)
{
    // Spreadsheets often pad rows with empty cells. Dropping them stops padding from counting as
    // extra columns, and turns a row of blanks into an empty list.
    while (!cells.isEmpty() && cells.back().trimmed().isEmpty())
        cells.removeLast();
    return cells;
}

// Why a cell's text is too long for a question; empty when it fits.
QString lengthProblem(const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        // Length is measured in UTF-16 units, so a character outside the Basic Multilingual Plane
        // counts as two.
        if (cells[c].size() > paper::kMaxTextLength)
            return QStringLiteral("%1 列（%2）有 %3 个字符，最多 %4 个")
                .arg(CellAddress::columnName(c), header().value(c))
                .arg(cells[c].size())
                .arg(paper::kMaxTextLength);
    }
    return {};
}

} // namespace

QList<Question> convert(const SheetRows& rows, QList<Problem>& problems)
{
    // Rows above the header (a title, notes) are not questions; without a header every row is.
    qsizetype first = 0;
    // Uses the first matching row. If no row matches, first stays 0 and every row is read as a
    // question, so a title row then fails as a bad type.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (isHeader(trailingBlanksRemoved(rows[i].cells))) {
            first = i + 1;
            break;
        }
    }
    QList<Question> questions;
    for (qsizetype i = first; i < rows.size(); ++i) {
        const SheetRow& row = rows[i];
        QStringList cells = trailingBlanksRemoved(row.cells);
        if (cells.isEmpty())
            continue;
        // fail only records the problem. Every failing branch then continues, so each row yields
        // at most one problem.
        auto fail = [&](const QString& why) { problems.append({row.line, why}); };
        // The count is taken after trailing blanks are removed: a tenth empty cell passes, but a
        // tenth non-empty cell fails.
        if (cells.size() > header().size()) {
            fail(QStringLiteral("有 %1 列，最多应有 %2 列（%3）")
                     .arg(cells.size())
                     .arg(header().size())
                     .arg(header().join(QLatin1Char(','))));
            continue;
        }
        if (const QString tooLong = lengthProblem(cells); !tooLong.isEmpty()) {
            fail(tooLong);
            continue;
        }
        // Padding to nine cells makes cells[3] and the five options exist even in short rows, so
        // the options list always holds five entries.
        while (cells.size() < header().size())
            cells << QString();
        const auto type = typeOf(cells[0]);
        if (!type) {
            fail(QStringLiteral("题型“%1”不对，应为 %2 或 1 到 4").arg(cells[0], typeNames()));
            continue;
        }
        Question q;
        q.type = *type;
        q.section = cells[1];
        q.content = cells[2];
        q.options = cells.mid(4, 5);
        if (q.content.trimmed().isEmpty()) {
            fail(QStringLiteral("题目为空"));
            continue;
        }
        // The key is judged on the raw cell. normalKey is dereferenced only after keyProblem has
        // reported nothing.
        const QString problem = paper::keyProblem(q.type, cells[3], q.options);
        if (!problem.isEmpty()) {
            fail(problem);
            continue;
        }
        q.key = *paper::normalKey(q.type, cells[3]);
        questions << q;
    }
    return questions;
}

QStringList rowOf(const Question& q)
{
    // The short type name written here is one that typeOf accepts, so an exported file imports
    // back with the same types. value(i) pads missing options, so each row has nine cells.
    QStringList row{typeName(q.type), q.section, q.content, q.key};
    for (int i = 0; i < 5; ++i)
        row << q.options.value(i);
    return row;
}

} // namespace QuestionRows
