#include "QuestionGridLayout.h"

#include <array>
#include <utility>

namespace QuestionGridLayout {

namespace {

const std::array<QString, kTabCount>& captions()
{
    static const std::array<QString, kTabCount> c{
        QStringLiteral("单选题编辑"), QStringLiteral("多选题编辑"), QStringLiteral("判断题编辑")};
    return c;
}

// Fractions of the grid width (numerator, denominator) per column.
QVector<std::pair<int, int>> fractions(int type)
{
    switch (type) {
    case 1:
        return {{1, 15}, {1, 15}, {4, 15}, {1, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}};
    case 2:
        return {{1, 15}, {1, 15}, {1, 5}, {1, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}, {2, 15}};
    default:
        return {{1, 15}, {1, 10}, {7, 10}, {1, 10}};
    }
}

// value × num / den to the nearest integer, halves to the even neighbour.
int roundHalfEven(qint64 value, int num, int den)
{
    const qint64 product = value * num;
    qint64 q = product / den;
    const qint64 r2 = 2 * (product % den);
    if (r2 > den || (r2 == den && (q % 2) != 0))
        ++q;
    return int(q);
}

} // namespace

QString tabCaption(int tab)
{
    return tab >= 0 && tab < kTabCount ? captions()[size_t(tab)] : QString();
}

int typeOfCaption(const QString& caption)
{
    if (caption == captions()[0])
        return 1;
    if (caption == captions()[1])
        return 2;
    return 3;
}

int typeOfTab(int tab)
{
    return typeOfCaption(tabCaption(tab));
}

int tabOfType(int type)
{
    return type == 1 ? 0 : type == 2 ? 1 : 2;
}

int columnCount(int type)
{
    return int(fractions(type).size());
}

QStringList headers(int type)
{
    QStringList h{QStringLiteral("序号"), QStringLiteral("章节"), QStringLiteral("题目"),
                  QStringLiteral("答案")};
    const QStringList options{QStringLiteral("选项A"), QStringLiteral("选项B"),
                              QStringLiteral("选项C"), QStringLiteral("选项D"),
                              QStringLiteral("选项E")};
    h << options.mid(0, columnCount(type) - 4);
    return h;
}

QVector<int> columnWidths(int type, int gridWidthTwips)
{
    QVector<int> widths;
    for (const auto& [num, den] : fractions(type))
        widths << roundHalfEven(gridWidthTwips, num, den);
    return widths;
}

QString sequenceText(const QString& subjectid)
{
    return QString::number(subjectid.mid(1, 4).toInt());
}

} // namespace QuestionGridLayout
