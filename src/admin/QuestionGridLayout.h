#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// How the editor lays out one question type in its grid: the tab captions, the columns with their
// headers and widths, and the sequence number shown in the fixed column.
namespace QuestionGridLayout {

constexpr int kTabCount = 3;
constexpr int kDesignWidthTwips = 9975;

// Tab 0 "单选题编辑", 1 "多选题编辑", 2 "判断题编辑".
QString tabCaption(int tab);
// The question type a tab caption stands for: 1 and 2 for the first two captions, 3 for any other.
int typeOfCaption(const QString& caption);
int typeOfTab(int tab);  // 1, 2, 3
int tabOfType(int type); // 0, 1, 2

// Grid columns of a type, the fixed number column included: 8, 9 or 4.
int columnCount(int type);
// Headers of row 0, one per grid column, starting with "序号".
QStringList headers(int type);
// Width of each grid column in twips for a grid W twips wide, each the fraction of W the type
// gives it, rounded to the nearest twip with halves going to the even neighbour.
QVector<int> columnWidths(int type, int gridWidthTwips);

// The number shown for a question: characters 2 to 5 of its id as an integer ("10012" → "12").
QString sequenceText(const QString& subjectid);

} // namespace QuestionGridLayout
