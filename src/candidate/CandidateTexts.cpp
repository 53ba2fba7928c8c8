/*
 * Builds the candidate windows' texts from PaperConfig values by plain string joining, with bare
 * carriage returns between lines. paperContents gives the question counts, marks and full marks
 * that the exam and practice texts share. The number helpers fix the width of each number in these
 * texts. durationOf splits the allowed minutes into the countdown's hour and minute pieces.
 */
#include "CandidateTexts.h"

#include "paper/QuestionIds.h"

#include "store/SharedState.h"

namespace CandidateTexts {

namespace {

const QChar CR(u'\r');

// Lines 3 to 5 of the information text: the questions of one paper and the full marks.
QString paperContents(const store::PaperConfig& p)
{
    const int total = p.SCNo + p.SMNo + p.SJNo + p.STNo;
    // Four products of 16-bit values can exceed the range of int.
    const qint64 fullMarks = qint64(p.SCfs) * p.SCNo + qint64(p.SMfs) * p.SMNo +
                             qint64(p.SJfs) * p.SJNo + qint64(p.STfs) * p.STNo;
    return QStringLiteral(" 每套含：单选题") + twoPlaceNumber(p.SCNo) + QStringLiteral("道，每道") +
           plainNumber(p.SCfs) + QStringLiteral("分；多选题") + twoPlaceNumber(p.SMNo) +
           QStringLiteral("道，每道") + plainNumber(p.SMfs) + QStringLiteral("分；") + CR +
           QStringLiteral("         是非题") + twoPlaceNumber(p.SJNo) + QStringLiteral("道，每道") +
           plainNumber(p.SJfs) + QStringLiteral("分；填空题") + twoPlaceNumber(p.STNo) +
           QStringLiteral("道，每道") + plainNumber(p.STfs) + QStringLiteral("分；") + CR +
           QStringLiteral("         总共") + spacedNumber(total) +
           QStringLiteral("道题，满分为：") + spacedNumber(fullMarks) + QStringLiteral("分。") + CR;
}

} // namespace

Duration durationOf(int minutes)
{
    int m = minutes;
    Duration d;
    // Examples: 150 gives "02" and 30, so "02:30:00"; 75 gives "01:15:00"; 45 gives "00:45:00".
    if (m >= 120) {
        d.hours = QStringLiteral("02");
        m -= 120;
    } else if (m < 60) {
        d.hours = QStringLiteral("00");
    } else {
        d.hours = QStringLiteral("01");
        m -= 60;
    }
    // Only a negative input can be below zero here, because each subtraction runs only when the
    // minutes cover it.
    if (m < 0)
        m = 0;
    // Padding to the left and keeping two characters: 5 becomes "005", then "05"; 200 minutes
    // leave 80, so "02:80:00".
    d.minutes = (QStringLiteral("00") + QString::number(m)).right(2);
    d.text = d.hours + u':' + d.minutes + QStringLiteral(":00");
    return d;
}

QString plainNumber(qint64 n)
{
    return QString::number(n);
}

QString spacedNumber(qint64 n)
{
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

QString twoPlaceNumber(qint64 n)
{
    // The spaced form is padded with "0" and cut to two characters: 5 gives "0 5", then " 5"; 12
    // gives "12"; 123 gives "23"; -3 gives "-3".
    return (u'0' + spacedNumber(n)).right(2);
}

QString examModeText(const store::PaperConfig& p, const QString& studentName)
{
    return studentName + QStringLiteral("同学，你已进入") + p.Biaoti + CR + CR +
           QStringLiteral("该考试模式含") + plainNumber(p.ZNo) +
           QStringLiteral("套固定考卷和一套随机组卷, 总共") + plainNumber(p.ZNo + 1) +
           QStringLiteral("套。") + CR + paperContents(p) +
           QStringLiteral("请按照监考教师的要求选择你的相应题号，切莫搞错！");
}

QString practiceModeText(const store::PaperConfig& p)
{
    return CR + QStringLiteral(" 欢迎你进入练习模式进行练习") + CR + CR +
           QStringLiteral("该练习模式含") + plainNumber(p.ZNo) +
           QStringLiteral("套固定练习卷和一套随机组卷, 总共") + plainNumber(p.ZNo + 1) +
           QStringLiteral("套。") + CR + paperContents(p) +
           QStringLiteral("你可以自行查看练习的成绩。");
}

QStringList paperList(int paperCount, bool examMode)
{
    QStringList entries;
    const QString kind = examMode ? QStringLiteral("套试卷") : QStringLiteral("套练习卷");
    // Numbers are zero-padded to two digits, so paper 3 reads "第03套试卷".
    for (int i = 1; i <= paperCount; ++i)
        entries << u'第' + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + kind;
    // The random paper is always the last entry, so its list position equals paperCount.
    entries << QStringLiteral("随机组卷");
    return entries;
}

QString chosenPaperText(int paperIndex, int paperCount)
{
    if (paper::isRandomPaper(paperIndex, paperCount))
        return QStringLiteral("随机组卷；");
    return u'第' + plainNumber(paperIndex) + QStringLiteral("套试卷；");
}

QString startPasswordConfirmation(const QString& studentNo, const QString& studentName,
                                  int paperIndex, int paperCount)
{
    // The first line is pushed right by 24 spaces.
    return QString(24, u' ') + QStringLiteral("请再次确认：") + CR + CR +
           QStringLiteral("你的学号是：") + studentNo + QStringLiteral("，姓名是：") + studentName +
           QStringLiteral("，你选的是") + chosenPaperText(paperIndex, paperCount) + CR + CR +
           QStringLiteral("如果正确，请等待监考教师发布开考密码，且将密码键入后") + CR + CR +
           QStringLiteral("按'开始考试'按钮，否则按'重新登录'按钮。");
}

} // namespace CandidateTexts
