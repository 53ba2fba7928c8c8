#pragma once

#include <QString>

// A number cell of a workbook as a spreadsheet program shows it under the cell's number format:
// General, integers and fixed decimals (with or without thousands separators), percent, dates and
// times, text (@), literal text in quotes, and up to three sections (positive;negative;zero).
// Formats outside these (fractions, scientific) show as General.
class NumberFormat
{
public:
    // The format code of a built-in format number (0 General .. 49 @); empty for unknown ones.
    static QString builtInCode(int id);

    // code: the format code; date1904: the workbook counts days from 1904-01-01.
    static QString shown(double value, const QString& code, bool date1904 = false);
    // The General form: up to 15 significant digits, no trailing zeros.
    static QString general(double value);
};
