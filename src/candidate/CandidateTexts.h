#pragma once

#include <QString>
#include <QStringList>

namespace store {
struct PaperConfig;
}

// The texts of the candidate-entry windows, built from the shared values. Line breaks are bare
// carriage returns, as everywhere in the program's own texts.
namespace CandidateTexts {

// The time allowed as the countdown shows it: hours "00", "01" or "02", two minute digits and
// "hh:mm:00". Values outside 0..179 minutes never fail: a negative count is taken as 0, and
// from 180 on the minutes keep their last two digits.
struct Duration
{
    QString hours;
    QString minutes;
    QString text;
};
Duration durationOf(int minutes);

// Number forms of the information texts.
QString plainNumber(qint64 n);    // decimal digits
QString spacedNumber(qint64 n);   // one leading space when not negative
QString twoPlaceNumber(qint64 n); // last two characters of "0" + the spaced form

// Information text of the paper-selection window in exam mode and in practice mode.
QString examModeText(const store::PaperConfig& paper, const QString& studentName);
QString practiceModeText(const store::PaperConfig& paper);

// Entries of the paper list: fixed papers 1..paperCount, then the random paper.
QStringList paperList(int paperCount, bool examMode);

// The chosen paper as the start-password window names it, and that window's confirmation text.
QString chosenPaperText(int paperIndex, int paperCount);
QString startPasswordConfirmation(const QString& studentNo, const QString& studentName,
                                  int paperIndex, int paperCount);

} // namespace CandidateTexts
