#pragma once

#include "SheetRows.h"

#include <QString>

// Reads the first worksheet of an XLSX workbook (a zip archive of XML parts): shared strings,
// inline strings and numbers, all as text. Row numbers are the sheet's own, cells missing from a
// row are empty. Throws store::StoreError naming the file when it is no workbook that can be read.
namespace XlsxReader {

SheetRows readFirstSheet(const QString& path);
// The sheet at a 0-based position in the workbook.
SheetRows readSheet(const QString& path, int index);

} // namespace XlsxReader
