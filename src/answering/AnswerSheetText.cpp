/*
 * Builds the answer sheet's lines as plain strings whose columns line up only by counting
 * characters, so they need a fixed-pitch font. header() joins one to three groups of column
 * titles. groupPitch() is the stride from one group to the next, which the list also uses as its
 * column spacing. The row builders pad each field with spaces to a fixed width.
 */
#include "AnswerSheetText.h"

namespace AnswerSheetText {

namespace {
QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}
const QString kGroup = QStringLiteral("标记 题号 选择");
} // namespace

QString groupPitch(bool examMode)
{
    // An exam group is eight characters of titles plus fifteen spaces, 23 in all. A practice group
    // adds the key title: 8 + 5 + 2 + 6 = 21.
    return examMode ? kGroup + spaces(15) : kGroup + spaces(5) + QStringLiteral("答案") + spaces(6);
}

QString header(int total, bool examMode)
{
    // Up to 25 questions give one group, 26 to 50 give two, and every larger paper gives three.
    const int groups = total <= 25 ? 1 : total <= 50 ? 2 : 3;
    if (examMode) {
        switch (groups) {
        case 1:
            return kGroup + spaces(5);
        case 2:
            return groupPitch(true) + kGroup + spaces(1);
        default:
            return groupPitch(true).repeated(2) + kGroup;
        }
    }
    // Every group but the last takes a full pitch, then the last group closes with its key title.
    // Two groups give one pitch plus the closing group.
    return groupPitch(false).repeated(groups - 1) + kGroup + spaces(5) + QStringLiteral("答案");
}

QString number(int n)
{
    // Field width 2 with '0' as fill: 7 becomes "07", and 100 stays "100".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString answerField(const QString& answerText)
{
    // One letter (single choice, true/false) gets thirteen spaces, the five-character
    // multiple-choice text nine, a fill-in text is cut to fourteen characters.
    return (answerText + spaces(13)).left(14);
}

QString unansweredRow(const QString& mark, int n, const QString& listedKey)
{
    return spaces(2) + mark + spaces(3) + number(n) + spaces(18) + listedKey;
}

QString answeredRow(const QString& mark, int n, const QString& sign, const QString& answerText,
                    const QString& listedKey)
{
    return spaces(2) + mark + spaces(3) + number(n) + spaces(1) + sign + answerField(answerText) +
           listedKey;
}

QString twoCharField(int n)
{
    const QString digits = QString::number(n);
    // 7 becomes " 7", and 123 becomes "23".
    return digits.size() == 1 ? QLatin1Char(' ') + digits : digits.right(2);
}

QString scoreLine(const QString& typeName, int count, int right, int points)
{
    // The score shown is right × points: 8 right at 2 points each gives 16.
    return typeName + QStringLiteral("一共 ") + twoCharField(count) + QStringLiteral(" 题，") +
           typeName + QStringLiteral("答对 ") + twoCharField(right) + QStringLiteral("题,每题") +
           QString::number(points) + QStringLiteral("分") + QStringLiteral("    得分是：") +
           QString::number(right * points) + QStringLiteral("分") + QLatin1Char('\r');
}

QString totalLine(int totalScore)
{
    return QStringLiteral("您的总的得分是：") + QString::number(totalScore) + QStringLiteral("分");
}

QString tally(int answered, int unanswered, int marked)
{
    return QStringLiteral("已答 %1 题，未答 %2 题，标记 %3 题")
        .arg(answered)
        .arg(unanswered)
        .arg(marked);
}

} // namespace AnswerSheetText
