/*
 * Describes how the question editor's grid looks for each question type. A per-type table of width
 * fractions drives everything: its length is the column count, and headers() adds to the four
 * fixed headers as many option headers as that count leaves. columnWidths() scales each fraction
 * by the grid width with round-half-even, and sequenceText() turns a question id into the number
 * shown in the fixed column.
 */
#include "QuestionGridLayout.h"

#include "paper/PaperSupply.h"

#include <utility>

namespace QuestionGridLayout {

namespace {

// Fractions of the grid width (numerator, denominator) per column.
QVector<std::pair<int, int>> fractions(paper::QuestionType type)
{
    switch (type) {
    case paper::QuestionType::SingleChoice:
        // The eight fractions add up to 15/15, so the single-choice widths fill the whole grid.
        return {{1, 15}, {1, 15}, {4, 15}, {1, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}};
    case paper::QuestionType::MultipleChoice:
        return {{1, 15}, {1, 15}, {1, 5}, {1, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}};
    case paper::QuestionType::TrueFalse:
    case paper::QuestionType::FillIn:
        break;
    }
    return {{1, 15}, {1, 10}, {7, 10}, {1, 10}};
}

// value × num / den to the nearest integer, halves to the even neighbour.
int roundHalfEven(qint64 value, int num, int den)
{
    // Integer arithmetic throughout. On a 9975-twip grid, 1/10 gives 99750 / 10: quotient 997,
    // doubled remainder 10 equals the denominator and 997 is odd, so the result is 998. 7/10 gives
    // 6982 remainder 5, and 6982 is even, so it stays 6982.
    const qint64 product = value * num;
    qint64 q = product / den;
    const qint64 r2 = 2 * (product % den);
    if (r2 > den || (r2 == den && (q % 2) != 0))
        ++q;
    return int(q);
}

} // namespace

QString tabCaption(paper::QuestionType type)
{
    return paper::typeTitle(type) + QStringLiteral("编辑");
}

int columnCount(paper::QuestionType type)
{
    return int(fractions(type).size());
}

QStringList headers(paper::QuestionType type)
{
    QStringList h{QStringLiteral("序号"), QStringLiteral("章节"), QStringLiteral("题目"),
                  QStringLiteral("答案")};
    const QStringList options{QStringLiteral("选项A"), QStringLiteral("选项B"),
                              QStringLiteral("选项C"), QStringLiteral("选项D"),
                              QStringLiteral("选项E")};
    // Eight columns leave four option headers (A to D), nine leave five (A to E), and four leave
    // none.
    h << options.mid(0, columnCount(type) - 4);
    return h;
}

QVector<int> columnWidths(paper::QuestionType type, int gridWidthTwips)
{
    QVector<int> widths;
    for (const auto& [num, den] : fractions(type))
        widths << roundHalfEven(gridWidthTwips, num, den);
    return widths;
}

QString sequenceText(const QString& subjectid)
{
    // A slice that is not a number gives 0 from toInt().
    return QString::number(subjectid.mid(1, 4).toInt());
}

} // namespace QuestionGridLayout
