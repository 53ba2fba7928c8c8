#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Finding and replacing a text in the cells of a question grid. Row 0 (headers) and column 0
// (sequence numbers) are fixed and never searched; the data cells are visited row by row, each
// row from left to right.
namespace GridSearch {

// The entries of the direction list, in its order.
enum class Direction { All = 0, Down = 1, Up = 2 };

struct Options
{
    QString text;
    Direction direction = Direction::All;
    bool wholeWord = false; // no letter, digit or '_' of a spaced script joins the match
    bool matchCase = false; // letter case counts; full-width and half-width forms always count
    int skippedColumn = 0;  // a data column that is neither searched nor replaced in; 0 = none
};

struct Cell
{
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

// The grid as the search reads it; rows and cols include the fixed row and column.
struct Grid
{
    int rows = 0;
    int cols = 0;
    std::function<QString(int row, int col)> text;
};

// Start positions of the matches in a text, left to right, not overlapping. An empty find text
// has no occurrences.
QList<qsizetype> occurrences(const QString& text, const Options& options);

// Whether a cell text holds a match. An empty find text matches every cell that holds any text.
bool matches(const QString& text, const Options& options);

// The text with every match replaced; `count` receives the number of matches replaced.
QString replaced(const QString& text, const Options& options, const QString& replacement,
                 int* count = nullptr);

// The next data cell holding a match, starting at `from` (visited first when includeFrom) and
// going in the options' direction: down to the last cell, up to the first, or all the way round
// back to `from`. A `from` outside the data cells starts at the first cell (the last going up).
std::optional<Cell> find(const Grid& grid, const Options& options, Cell from, bool includeFrom);

struct Replacement
{
    Cell cell;
    QString text; // the new cell text
};
// The new texts of every data cell that holds a match; `total` receives the number of matches
// replaced over all of them.
QList<Replacement> replaceAll(const Grid& grid, const Options& options, const QString& replacement,
                              int* total = nullptr);

} // namespace GridSearch
