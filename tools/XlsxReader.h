#pragma once

#include "SheetRows.h"

#include <QString>

// Reads a worksheet of an XLSX workbook (a zip archive of XML parts) as a spreadsheet program
// shows it: shared and inline strings (rich text joined, phonetic runs left out, _xHHHH_ escapes
// decoded), numbers under their cell's number format (see NumberFormat), booleans as TRUE and
// FALSE, cached formula results, and a merged cell's value in every cell of its range. Row numbers
// are the sheet's own, cells missing from a row are empty. Throws store::StoreError naming the file
// when it is no workbook that can be read.
namespace XlsxReader {

// The first sheet that is not hidden, or the sheet of that name.
SheetRows read(const QString& path, const QString& sheetName = {});
SheetRows readFirstSheet(const QString& path);
// The sheet at a 0-based position in the workbook, hidden or not.
SheetRows readSheet(const QString& path, int index);

// Text of a workbook string with its _xHHHH_ escapes decoded (_x005F_ is the underscore that
// keeps a literal "_xHHHH_").
QString decodeEscapes(const QString& text);
// Text that reads back unchanged through decodeEscapes: a literal "_xHHHH_" gets the escaped
// underscore. Control characters are left to the workbook writer, which escapes them itself.
QString encodeEscapes(const QString& text);

} // namespace XlsxReader
