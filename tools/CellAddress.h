#pragma once

#include <QString>
#include <QStringView>

// Column letters as spreadsheet programs show them: A .. Z, AA .. XFD.
namespace CellAddress {

// Letters of a 0-based column index (0 is "A").
QString columnName(int column);
// 0-based column of a cell reference such as "C12"; -1 when it starts with no letter.
int columnOf(QStringView reference);

} // namespace CellAddress
