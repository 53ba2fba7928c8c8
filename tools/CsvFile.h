#pragma once

#include "SheetRows.h"

#include <QByteArray>
#include <QString>

// Comma-separated values read by the rules spreadsheet programs follow: a field that opens with a
// double quote runs to the next lone quote (a doubled quote is one quote character) and may hold
// commas and line breaks; that closing quote must be followed by a comma or the line end. A quote
// inside a field that did not open with one is text. Lines end in CR LF, LF or CR.
namespace CsvFile {

// Splits decoded text into rows. Rows are counted as a spreadsheet counts them: a cell with line
// breaks is one row, a blank line is a row. Throws store::StoreError naming the row and column
// where a quoted field opens that is never closed or is closed in the middle of the field, and when
// the first row (the header or a question) is separated by semicolons or tabs instead of commas.
SheetRows parse(const QString& text, const QString& sourceName);
// Reads and decodes a file (see TextDecoding) and parses it.
SheetRows read(const QString& path);

// UTF-8 with a byte-order mark (so spreadsheet programs take it as UTF-8), CR LF line ends;
// fields are quoted when they hold a comma, quote or line break. A field a spreadsheet program
// would take for a formula (starting with = + - @) is written as a quoted formula that yields the
// text itself, so that the file opens showing what it holds.
QByteArray format(const QList<QStringList>& rows);

} // namespace CsvFile
