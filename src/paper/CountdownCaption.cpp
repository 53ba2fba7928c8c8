/*
 * Builds the one-second countdown caption: the three styles supply the texts that differ between
 * windows, and tick turns the start, the allowed time and the previous tick's stamp into a caption
 * of time used, time left or time over. The caller owns clockNow and passes it back on every tick;
 * tick reads it before overwriting it with now. The over-time notice is kept in m_notice from one
 * tick to the next.
 */
#include "CountdownCaption.h"

#include <algorithm>

namespace paper {

namespace {
const QString kExamNotice = QStringLiteral("  时间已经超过，请立刻结束考试！");
}

CountdownStyle CountdownStyle::examWindow()
{
    const QString exam = QStringLiteral("  时间超过，请结束考试！");
    const QString practice = QStringLiteral("  时间已经超过，请结束练习！");
    // One notice text per mode serves both the up and the down display, and the lead is empty,
    // unlike in questionWindow.
    return {QString(),
            QStringLiteral("   "),
            QStringLiteral("   "),
            QStringLiteral(" 现已用时："),
            exam,
            practice,
            exam,
            practice};
}

CountdownStyle CountdownStyle::questionWindow()
{
    return {QStringLiteral("   "),
            QStringLiteral("      "),
            QStringLiteral("    "),
            QStringLiteral(" 现在已用时："),
            kExamNotice,
            QStringLiteral("  时间已经超过，要结束练习！"),
            kExamNotice,
            QStringLiteral("  时间已经超过，请结束练习！")};
}

CountdownStyle CountdownStyle::answerSheet()
{
    CountdownStyle s = questionWindow();
    // Only the practice notices differ from questionWindow.
    s.upPracticeNotice = s.downPracticeNotice = QStringLiteral("  时间已经超过，要抓紧时间哦！");
    return s;
}

QString CountdownCaption::clockText(qint64 seconds)
{
    // Wraps into one day, negative input included: -1 gives 86399, "23:59:59", and 90061 gives
    // "01:01:01".
    seconds = ((seconds % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 CountdownCaption::secondsOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    qint64 seconds = 0;
    for (const QString& p : parts)
        seconds = seconds * 60 + p.toLongLong();
    return seconds;
}

namespace {

QDateTime wholeSeconds(const QDateTime& t)
{
    const QTime time = t.time();
    return t.addMSecs(-time.msec());
}

} // namespace

QString CountdownCaption::tick(const CountdownFacts& f, QDateTime& clockNow, const QDateTime& now)
{
    // The clock reads whole seconds, as the caption shows them: the time used is the difference
    // of the two stamps' seconds, whatever milliseconds the system clock carries.
    // A clock set back before the start shows no time used, never a day's worth of over time.
    const qint64 elapsed =
        std::max<qint64>(0, wholeSeconds(f.startTime).secsTo(wholeSeconds(clockNow)));
    const QString e = clockText(elapsed);
    const qint64 allowed = secondsOf(f.durationText);
    // The notice blinks when the seconds of the previous tick's stamp are odd.
    const bool blink = clockNow.time().second() % 2 == 1;
    const QString& no = f.studentNo;
    const QString& name = f.studentName;
    const QString minutes = QString::number(f.minutes);

    QString caption;
    if (f.countsUp) {
        // The times are compared as text, which follows their order only when durationText is
        // zero-padded "hh:mm:ss" like e; until time runs over, m_notice keeps its earlier value,
        // empty at first.
        if (e > f.durationText)
            m_notice = f.examMode ? m_style.upExamNotice : m_style.upPracticeNotice;
        if (blink)
            m_notice = QStringLiteral(" ");
        caption = m_style.upLead + no + ' ' + name + m_style.upGap +
                  QStringLiteral("总共时间为：") + minutes + QStringLiteral("分钟") +
                  m_style.usedLabel + e + m_notice;
    } else if (e >= f.durationText) {
        // Counting down, reaching the allowed time exactly already counts as over time and shows
        // "00:00:00" over, whereas counting up must pass it.
        m_notice = f.examMode ? m_style.downExamNotice : m_style.downPracticeNotice;
        if (blink)
            m_notice = QStringLiteral(" ");
        caption = no + ' ' + name + m_style.downGap + QStringLiteral(" 现在已超时：") +
                  clockText(elapsed - allowed) + m_notice;
    } else {
        caption = no + ' ' + name + m_style.downGap + QStringLiteral("总共时间为：") + minutes +
                  QStringLiteral("分钟") + QStringLiteral(" 现在还剩时：") +
                  clockText(allowed - elapsed);
    }
    // The stamp is set only after the caption is built, so the next tick measures up to this
    // call's now.
    clockNow = now;
    return caption;
}

} // namespace paper
