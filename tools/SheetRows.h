#pragma once

#include <QList>
#include <QStringList>

// One row of a spreadsheet or CSV file with the line (CSV) or row number (XLSX) it starts on, so
// that a message can point the user at it.
struct SheetRow
{
    int line = 0;
    QStringList cells;
};

using SheetRows = QList<SheetRow>;
