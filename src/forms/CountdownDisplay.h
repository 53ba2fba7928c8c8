#pragma once

#include <QDateTime>
#include <QWidget>

class QLabel;
namespace store {
struct SharedState;
}

// The clock of a run on the screen itself, beside the caption that carries it too (a lab PC
// without a window manager shows no caption at all): the time left in large digits, or the time
// used where the clock counts up, turning red in the last five minutes; past the time allowed, the
// time over and the over-time notice as a red banner.
class CountdownDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit CountdownDisplay(QWidget* parent);

    static constexpr qint64 kWarningSeconds = 5 * 60;

    // Sets the fonts for a window's scale: digits of `points` points, the rest smaller.
    void setPointSize(double points);

    // Shows the clock of the run in `state` at `now`. `notice` is the caption's over-time notice
    // (blank while it blinks off); the banner keeps the last one shown.
    void showTime(const store::SharedState& state, const QDateTime& now, const QString& notice);

    bool isWarning() const { return m_warning; }
    bool isOverTime() const { return m_overTime; }

private:
    QLabel* m_label;  // "剩余时间" or "已用时间" or "已超时"
    QLabel* m_digits; // hh:mm:ss
    QLabel* m_banner; // the over-time notice
    bool m_warning = false;
    bool m_overTime = false;
};
