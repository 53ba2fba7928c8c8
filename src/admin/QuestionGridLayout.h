#pragma once

#include "paper/QuestionType.h"

#include <QString>
#include <QStringList>
#include <QVector>

// How the editor lays out one question type in its grid: the tab captions, the columns with their
// headers and widths, and the sequence number shown in the fixed column. The editor's tabs are
// the first kTabCount types in the order of the paper: tab t shows paper::typeAt(t).
namespace QuestionGridLayout {

constexpr int kTabCount = 3;
constexpr int kDesignWidthTwips = 9975;

// The type's title and "编辑": "单选题编辑", "多选题编辑", "判断题编辑".
QString tabCaption(paper::QuestionType type);

// Grid columns of a type, the fixed number column included: 8, 9 or 4. The fields a type's
// questions use are the columns after the number column: 1 .. columnCount(type) - 1.
int columnCount(paper::QuestionType type);
// Headers of row 0, one per grid column, starting with "序号".
QStringList headers(paper::QuestionType type);
// Width of each grid column in twips for a grid W twips wide, each the fraction of W the type
// gives it, rounded to the nearest twip with halves going to the even neighbour.
QVector<int> columnWidths(paper::QuestionType type, int gridWidthTwips);

// The number shown for a question: characters 2 to 5 of its id as an integer ("10012" → "12").
QString sequenceText(const QString& subjectid);

} // namespace QuestionGridLayout
