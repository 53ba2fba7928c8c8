#pragma once

#include <QDateTime>
#include <QString>

namespace paper {

// What a tick of the countdown reads: the start, the time allowed, the mode and the candidate.
struct CountdownFacts
{
    QDateTime startTime;
    QString durationText; // the time allowed as "hh:mm:ss"
    qint16 minutes = 0;   // the time allowed in minutes, as the caption shows it
    bool countsUp = false;
    bool examMode = false;
    QString studentNo;
    QString studentName;
};

// The one-second countdown caption shared by the exam window, the question window and the
// answer sheet. The three differ only in their texts, which they pass in as a style.
struct CountdownStyle
{
    QString upLead;       // before the candidate number in the time-used display
    QString upGap;        // after the name in the time-used display
    QString downGap;      // after the name in the time-left display
    QString usedLabel;    // " 现已用时：" or " 现在已用时："
    QString upExamNotice; // over-time notices by display (up / down) and mode
    QString upPracticeNotice;
    QString downExamNotice;
    QString downPracticeNotice;

    static CountdownStyle examWindow();
    static CountdownStyle questionWindow();
    static CountdownStyle answerSheet();
};

class CountdownCaption
{
public:
    explicit CountdownCaption(CountdownStyle style) : m_style(std::move(style)) {}

    // One tick: computes the caption from the start and clockNow, the stamp of the latest earlier
    // tick, then stamps clockNow with now.
    QString tick(const CountdownFacts& facts, QDateTime& clockNow, const QDateTime& now);

    const QString& notice() const { return m_notice; }

    // "hh:mm:ss" of a number of seconds, as a time of day.
    static QString clockText(qint64 seconds);
    // Seconds of a "hh:mm:ss" text.
    static qint64 secondsOf(const QString& text);

private:
    CountdownStyle m_style;
    QString m_notice; // the over-time notice or one space; empty at first
};

} // namespace paper
