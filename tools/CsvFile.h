#pragma once

#include "SheetRows.h"

#include <QByteArray>
#include <QString>

// Comma-separated values as spreadsheet programs write them: fields in double quotes may hold
// commas, line breaks and doubled quotes; lines end in CR LF or LF.
namespace CsvFile {

// Splits decoded text into rows, each with the line it starts on. Throws store::StoreError naming
// the source and line for a quoted field that is never closed.
SheetRows parse(const QString& text, const QString& sourceName);
// Reads and decodes a file (see TextDecoding) and parses it.
SheetRows read(const QString& path);

// UTF-8 with a byte-order mark (so spreadsheet programs take it as UTF-8), CR LF line ends;
// fields are quoted when they hold a comma, quote or line break.
QByteArray format(const QList<QStringList>& rows);

} // namespace CsvFile
