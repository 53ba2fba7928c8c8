/*
 * Shows a run's clock as a caption, large digits and an over-time banner stacked in one column.
 * setPointSize scales the three labels together. showTime is called with the shared state and the
 * current time. It decides the warning and over-time phases, picks the caption and the seconds to
 * show, and colours the labels. isWarning and isOverTime report the phases of the last call.
 */
#include "CountdownDisplay.h"

#include "paper/CountdownCaption.h"
#include "store/SharedState.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kRed(0xC0, 0x00, 0x00);

void setColors(QLabel* label, const QColor& text, const QColor& background)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    // An invalid colour leaves the background alone and turns auto-fill off, so the label shows
    // its parent's background.
    if (background.isValid())
        p.setColor(QPalette::Window, background);
    label->setPalette(p);
    label->setAutoFillBackground(background.isValid());
}

QDateTime wholeSeconds(const QDateTime& t)
{
    // Milliseconds are dropped so that elapsed counts whole clock seconds. A start at 10:00:00.900
    // and now at 10:00:01.100 give 1 second, not 0.
    return t.addMSecs(-t.time().msec());
}

} // namespace

CountdownDisplay::CountdownDisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CountdownDisplay"));
    m_label = new QLabel(this);
    m_digits = new QLabel(this);
    m_banner = new QLabel(this);
    m_label->setObjectName(QStringLiteral("CountdownLabel"));
    m_digits->setObjectName(QStringLiteral("CountdownDigits"));
    m_banner->setObjectName(QStringLiteral("OverTimeBanner"));
    for (QLabel* l : {m_label, m_digits, m_banner})
        l->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(true);
    m_banner->setMargin(4);
    m_banner->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_digits);
    layout->addWidget(m_banner);
    layout->addStretch();
    setPointSize(20);
}

void CountdownDisplay::setPointSize(double points)
{
    QFont digits = font();
    digits.setPointSizeF(points);
    digits.setBold(true);
    digits.setStyleHint(QFont::Monospace);
    m_digits->setFont(digits);
    QFont small = font();
    small.setPointSizeF(points * 0.5);
    m_label->setFont(small);
    small.setBold(true);
    m_banner->setFont(small);
}

void CountdownDisplay::showTime(const store::SharedState& s, const QDateTime& now,
                                const QString& notice)
{
    const qint64 allowed = paper::CountdownCaption::secondsOf(s.DurationText);
    const bool started = s.CountdownStarted && s.StartTime.isValid();
    // Elapsed is 0 before the start. A clock that reads earlier than the start time also gives 0,
    // never a negative count.
    const qint64 elapsed =
        started ? qMax<qint64>(0, wholeSeconds(s.StartTime).secsTo(wholeSeconds(now))) : 0;
    const bool countsUp = s.paperConfig.ZFjs;
    // A countdown is over time once elapsed reaches allowed; a count-up clock only once elapsed
    // passes it. With allowed 3600 and elapsed 3600, the countdown shows over time 00:00:00, while
    // the count-up still shows 01:00:00 used.
    m_overTime = started && elapsed >= allowed && (!countsUp || elapsed > allowed);
    // The warning uses the time left for both clock directions. With allowed 3600 and elapsed
    // 3300, 300 seconds remain, which is not above 300, so the digits turn red.
    m_warning = !m_overTime && started && allowed - elapsed <= kWarningSeconds;

    QString label;
    qint64 shown = 0;
    if (m_overTime) {
        label = QStringLiteral("已超时");
        shown = elapsed - allowed;
    } else if (countsUp) {
        label = QStringLiteral("已用时间");
        shown = elapsed;
    } else {
        label = QStringLiteral("剩余时间");
        shown = allowed - elapsed;
    }
    m_label->setText(label);
    m_digits->setText(paper::CountdownCaption::clockText(shown));
    // The normal ink is taken from the widget's palette, not the labels' own. The labels' palettes
    // were recoloured by earlier calls, so this lets the red go back to normal.
    const QColor ink = m_overTime || m_warning ? kRed : palette().color(QPalette::WindowText);
    setColors(m_label, ink, QColor());
    setColors(m_digits, ink, QColor());

    // A blank notice, which happens while the caption blinks off, leaves the banner's last text in
    // place.
    if (const QString text = notice.trimmed(); !text.isEmpty())
        m_banner->setText(text);
    // Until the first notice arrives, the banner holds a default text.
    if (m_banner->text().isEmpty())
        m_banner->setText(QStringLiteral("时间已经超过！"));
    setColors(m_banner, Qt::white, kRed);
    m_banner->setVisible(m_overTime);
}
