#pragma once

#include <QString>

// The texts of the answer sheet: the column header, the rows of the list and the practice score.
namespace AnswerSheetText {

// Column header for a paper of the given size: one group per list column of 25 rows; practice
// mode adds the key column to each group.
QString header(int total, bool examMode);
// The part of the header from the start of one group to the start of the next: the list's
// columns stand this far apart, so that each group heads its column.
QString groupPitch(bool examMode);

// The question number with at least two digits: 01 .. 99, 100.
QString number(int n);

// The 14-character answer field of a row: the answer text padded with spaces and cut to 14.
QString answerField(const QString& answerText);

// Row of a question left unanswered: two spaces, mark, three spaces, number, eighteen spaces,
// listed key.
QString unansweredRow(const QString& mark, int n, const QString& listedKey);
// Row of an answered question: two spaces, mark, three spaces, number, one space, sign, answer
// field, listed key.
QString answeredRow(const QString& mark, int n, const QString& sign, const QString& answerText,
                    const QString& listedKey);

// A number as a two-character field: right-aligned, only the last two digits of longer numbers.
QString twoCharField(int n);

// The tally under the list: "已答 N 题，未答 M 题，标记 K 题".
QString tally(int answered, int unanswered, int marked);

// One line of the score text, ending with a carriage return.
QString scoreLine(const QString& typeName, int count, int right, int points);
// The closing line: "您的总的得分是：" total "分".
QString totalLine(int totalScore);

} // namespace AnswerSheetText
