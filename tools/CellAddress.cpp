/*
 * Converts between 0-based column indexes and spreadsheet column letters, counting A..Z as digits
 * 1..26 with no zero digit.
 */
#include "CellAddress.h"

namespace CellAddress {

QString columnName(int column)
{
    QString name;
    // Example: column 27 gives c = 28, which yields 'B' and then c = 1, which yields 'A', so the
    // result is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z') || letters == 3)
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters ? column - 1 : -1;
}

} // namespace CellAddress
