/*
 * Finds a text in cell strings and walks the data cells of a grid that it reads only through the
 * grid's text callback. occurrences gives the non-overlapping match starts, and both matches and
 * replaced are built on it. find lays the data cells out as one row-by-row index through Cells and
 * scans that index down, up or all the way round from a start cell. replaceAll runs replaced over
 * every data cell and returns only the cells that changed, so writing the new texts back is left
 * to the caller.
 */
#include "GridSearch.h"

namespace GridSearch {

namespace {

// Letters and digits of scripts written with spaces between words. Chinese has no spaces between
// words, so a Han character never joins a word.
bool isWordCharacter(QChar c)
{
    return c == u'_' || (c.isLetterOrNumber() && c.script() != QChar::Script_Han);
}

// A match is refused only when a word character at one of its edges continues a word character
// outside it. For example, "cat" at 0 in "cats" gives end 3; text[2] 't' and text[3] 's' are both
// word characters, so it is refused. A match whose first or last character is a space always
// passes that edge.
bool isWholeWord(const QString& text, qsizetype at, qsizetype length)
{
    const qsizetype end = at + length;
    // The at > 0 test keeps text.at(at - 1) inside the string.
    if (at > 0 && isWordCharacter(text.at(at)) && isWordCharacter(text.at(at - 1)))
        return false;
    // A match that ends at the end of the text has nothing after it to join, so that edge passes.
    if (end < text.size() && isWordCharacter(text.at(end - 1)) && isWordCharacter(text.at(end)))
        return false;
    return true;
}

// Data cells counted row by row from 0.
struct Cells
{
    int rows = 0; // data rows
    int cols = 0; // data columns
    // The count is 0 when either size is 0 or below, so a grid of only the fixed row and column
    // has no cells. find returns before at() is ever reached, so at() never divides by a zero
    // cols.
    int count() const { return rows > 0 && cols > 0 ? rows * cols : 0; }
    // For example, with cols 3, index 4 gives row 4/3+1 = 2 and column 4%3+1 = 2.
    Cell at(int index) const { return {index / cols + 1, index % cols + 1}; }
    std::optional<int> indexOf(Cell c) const
    {
        if (c.row < 1 || c.row > rows || c.col < 1 || c.col > cols)
            return std::nullopt;
        // This is the inverse of at(): row 2, column 2 with cols 3 gives 1*3+1 = 4.
        return (c.row - 1) * cols + (c.col - 1);
    }
};

} // namespace

QList<qsizetype> occurrences(const QString& text, const Options& options)
{
    QList<qsizetype> found;
    const qsizetype length = options.text.size();
    if (length == 0)
        return found;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = text.indexOf(options.text, 0, cs);
    while (at >= 0) {
        // After an accepted match the search goes on past its end, so matches never overlap: "aa"
        // in "aaaa" gives 0 and 2. A candidate refused as no whole word moves on by one only, so
        // an overlapping later candidate can still pass.
        if (!options.wholeWord || isWholeWord(text, at, length)) {
            found.append(at);
            at = text.indexOf(options.text, at + length, cs);
        } else {
            at = text.indexOf(options.text, at + 1, cs);
        }
    }
    return found;
}

bool matches(const QString& text, const Options& options)
{
    // With an empty find text, occurrences gives nothing, so this case is handled here.
    if (options.text.isEmpty())
        return !text.isEmpty();
    return !occurrences(text, options).isEmpty();
}

QString replaced(const QString& text, const Options& options, const QString& replacement,
                 int* count)
{
    const QList<qsizetype> at = occurrences(text, options);
    if (count)
        *count = int(at.size());
    QString result = text;
    // Replacing from the last match back to the first keeps the earlier start positions valid when
    // the replacement has another length. For example, "ab ab" with "xyz" replaces at 3 first,
    // then at 0.
    for (qsizetype i = at.size() - 1; i >= 0; --i)
        result.replace(at[i], options.text.size(), replacement);
    return result;
}

std::optional<Cell> find(const Grid& grid, const Options& options, Cell from, bool includeFrom)
{
    // One is taken from each size so that the fixed header row and sequence column are left out.
    const Cells cells{grid.rows - 1, grid.cols - 1};
    const int n = cells.count();
    if (n == 0)
        return std::nullopt;
    const auto hit = [&](int index) {
        const Cell c = cells.at(index);
        return c.col != options.skippedColumn && matches(grid.text(c.row, c.col), options);
    };

    const std::optional<int> k = cells.indexOf(from);
    if (options.direction == Direction::Up) {
        // Going up, a from outside the cells starts at the last cell. A from at index 0 without
        // includeFrom gives -1, so the loop does not run.
        const int start = !k ? n - 1 : (includeFrom ? *k : *k - 1);
        for (int i = start; i >= 0; --i)
            if (hit(i))
                return cells.at(i);
        return std::nullopt;
    }
    // k+1 may equal n. Down then finds nothing, while All wraps by the modulo: with n 6 and k 5,
    // the scan runs from 0 to 5, so from itself is visited last.
    const int start = !k ? 0 : (includeFrom ? *k : *k + 1);
    if (options.direction == Direction::Down) {
        for (int i = start; i < n; ++i)
            if (hit(i))
                return cells.at(i);
        return std::nullopt;
    }
    for (int step = 0; step < n; ++step) {
        const int i = (start + step) % n;
        if (hit(i))
            return cells.at(i);
    }
    return std::nullopt;
}

QList<Replacement> replaceAll(const Grid& grid, const Options& options, const QString& replacement,
                              int* total)
{
    QList<Replacement> result;
    int sum = 0;
    // The loops start at 1 to skip the fixed row and column, in the same row-by-row order as find.
    for (int row = 1; row < grid.rows; ++row)
        for (int col = 1; col < grid.cols; ++col) {
            if (col == options.skippedColumn)
                continue;
            int count = 0;
            const QString text = replaced(grid.text(row, col), options, replacement, &count);
            // Cells without a match are left out, so the result lists only texts that change.
            if (count > 0) {
                result.append({{row, col}, text});
                sum += count;
            }
        }
    if (total)
        *total = sum;
    return result;
}

} // namespace GridSearch
