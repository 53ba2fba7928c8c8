/*
 * Drives the real program from a script on standard input. A socket notifier reads the raw bytes
 * and cuts them into lines. A single-shot timer then calls next() for the line at the head of the
 * queue. next() asks step() whether a waiting command has come true: Done removes the line, Again
 * polls the same line again after kPollMs, and GaveUp drops all input. Commands that do not wait
 * are carried out at once by perform(), either as key events posted to the focused widget or as
 * accessibility calls.
 */
#include "KeyboardFeed.h"

#include "AccessibleAction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

namespace {

// kPauseMs is the pause between lines, and also the delay before the first line after a read.
// kPollMs is the interval at which an unmet wait is tried again. kMaxTabs is the most Tab presses
// one tabto line may make.
constexpr int kPauseMs = 150;
constexpr int kPollMs = 50;
constexpr int kMaxTabs = 64;

QWidget* activeWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// A window matches by either name, so "waitfor MessageBox" works whatever the box's title is.
bool activeWindowIs(const QString& name)
{
    const QWidget* w = activeWindow();
    return w && (w->windowTitle() == name || w->objectName() == name);
}

bool focusIs(const QString& name)
{
    const QWidget* w = QApplication::focusWidget();
    return w && (w->objectName() == name || w->accessibleName() == name);
}

// The object name of a widget (its class when it has none), for a report; "-" for none.
QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("-");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Qt makes an exclusive option group one tab stop, entered at whichever option it picks. Once Tab
// has brought the focus into the group of the option named, the focus moves to that option, as
// the arrow keys move it inside a group (without selecting it: that is the script's Space).
bool focusIntoGroup(const QString& name)
{
    auto* focus = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    QWidget* window = activeWindow();
    if (!focus || !window)
        return false;
    auto* target = window->findChild<QAbstractButton*>(name);
    if (!target || target == focus || !target->isVisible() || !target->isEnabled())
        return false;
    // Two buttons count as one exclusive group in either of two ways: they share an exclusive
    // QButtonGroup, or, when they have no group, both are auto-exclusive and have the same parent.
    const bool sameGroup = focus->group()
                               ? focus->group() == target->group() && focus->group()->exclusive()
                               : focus->autoExclusive() && target->autoExclusive() &&
                                     focus->parent() == target->parent();
    if (!sameGroup)
        return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

// The target is the focused widget first, then the active modal widget, then the active window.
// With none of these, postKey() drops the key.
QWidget* keyboardTarget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void postKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* target = keyboardTarget();
    if (!target)
        return;
    // Both events are queued rather than sent, so they are handled by the event loop after this
    // call returns, the press before the release.
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

} // namespace

KeyboardFeed::KeyboardFeed(QObject* parent) : QObject(parent)
{
    m_pace = new QTimer(this);
    m_pace->setSingleShot(true);
    connect(m_pace, &QTimer::timeout, this, &KeyboardFeed::next);
}

KeyboardFeed::~KeyboardFeed() = default;

bool KeyboardFeed::start()
{
#ifdef Q_OS_UNIX
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KeyboardFeed::readInput);
    return true;
#else
    return false;
#endif
}

void KeyboardFeed::readInput()
{
#ifdef Q_OS_UNIX
    char chunk[4096];
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // Zero means end of input and a negative count means a read error. Either one, or an earlier
    // give-up, stops the watching for good.
    if (got <= 0 || m_stopped) {
        m_notifier->setEnabled(false); // end of input
        return;
    }
    // An unfinished last line stays in m_buffer until its newline arrives. For example, the chunk
    // "key Tab\nty" queues "key Tab" and leaves "ty" waiting.
    m_buffer.append(chunk, got);
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
        // Carriage returns are removed, so lines that end in CRLF match the commands just as
        // LF-only lines do.
        m_lines << QString::fromUtf8(m_buffer.left(end)).remove(QLatin1Char('\r'));
        m_buffer.remove(0, end + 1);
    }
    // The timer is started only when it is idle, so input that arrives during a pause or a poll
    // does not shorten or restart it.
    if (!m_pace->isActive())
        m_pace->start(kPauseMs);
#endif
}

void KeyboardFeed::next()
{
    if (m_lines.isEmpty() || m_stopped)
        return;
    // The line stays at the head of the queue until step() returns Done, which is how an Again
    // retries the same line.
    const QString line = m_lines.first();
    int pause = kPauseMs;
    switch (step(line)) {
    case Step::Again:
        m_pace->start(kPollMs);
        return;
    case Step::GaveUp:
        qWarning(
            "键盘输入：“%s”未能做到（等了 %d 毫秒；活动窗口 %s，焦点在 %s），其后的输入不再执行",
            qPrintable(line), int(m_waiting.elapsed()), qPrintable(describe(activeWindow())),
            qPrintable(describe(QApplication::focusWidget())));
        m_stopped = true;
        m_lines.clear();
        if (m_notifier)
            m_notifier->setEnabled(false);
        return;
    case Step::Done:
        break;
    }
    // The wait clock and the Tab count belong to one line and are reset before the next line
    // starts.
    m_lines.removeFirst();
    m_waiting.invalidate();
    m_tabs = 0;
    // "wait 500" makes the next line come 500 ms later. Text that is not a number reads as 0, and
    // a negative number is raised to 0.
    if (line.startsWith(QStringLiteral("wait ")))
        pause = qMax(0, line.mid(5).trimmed().toInt());
    // With the queue empty, the timer stays stopped until readInput() queues more lines and
    // restarts it.
    if (!m_lines.isEmpty())
        m_pace->start(pause);
}

KeyboardFeed::Step KeyboardFeed::step(const QString& line)
{
    // A line without a space is all command: left(-1) returns the whole line and the name is left
    // empty.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString command = line.left(space);
    const QString name = space < 0 ? QString() : line.mid(space + 1).trimmed();
    const bool waits = command == QStringLiteral("waitfor") ||
                       command == QStringLiteral("waitfocus") || command == QStringLiteral("tabto");
    // A "wait" line does nothing here; next() applies its pause once the line is Done.
    if (!waits) {
        if (command != QStringLiteral("wait"))
            perform(line);
        return Step::Done;
    }
    // The clock starts on the first try and keeps running across Again retries, so the limit
    // covers the whole wait.
    if (!m_waiting.isValid())
        m_waiting.start();
    // tabto first checks the focus. On a miss it tries moving inside an exclusive group, then
    // checks the focus again after the move.
    const bool reached = command == QStringLiteral("waitfor")
                             ? activeWindowIs(name)
                             : focusIs(name) || (command == QStringLiteral("tabto") &&
                                                 focusIntoGroup(name) && focusIs(name));
    if (reached)
        return Step::Done;
    // The limits are checked only after a miss, so a wait that comes true on its last poll still
    // counts as Done.
    if (m_waiting.elapsed() > kWaitLimitMs || m_tabs >= kMaxTabs)
        return Step::GaveUp;
    // Each poll presses Tab once, and the next poll sees the result. For example, a target three
    // stops away takes three missed polls (three Tabs), and the fourth poll finds it.
    if (command == QStringLiteral("tabto")) {
        postKey(Qt::Key_Tab, Qt::NoModifier, QString());
        ++m_tabs;
    }
    return Step::Again;
}

void KeyboardFeed::perform(const QString& line)
{
    if (line.startsWith(QStringLiteral("type "))) {
        // One key event a character, by code point: a character outside the Basic Multilingual
        // Plane (𠮷) is two UTF-16 units and must reach the widget as one text, not two halves.
        for (const char32_t code : line.mid(5).toUcs4()) {
            // Only ASCII digits and lowercase letters get a key code, which for Qt is the
            // uppercase character. For example, 'b' posts Qt::Key_B with the text "b", while '中'
            // posts key 0 with the text "中".
            const bool plainKey = (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z');
            const int key = plainKey ? int(QChar::toUpper(code)) : 0;
            postKey(key, Qt::NoModifier, QString::fromUcs4(&code, 1));
        }
    } else if (line.startsWith(QStringLiteral("action "))) {
        // words[0] is the action name. words.value(1) is the control's name, or an empty string
        // when none is given.
        const QStringList words = line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            performAccessibleAction(accessibleTarget(words.value(1)), words[0]);
    } else if (line.startsWith(QStringLiteral("settext "))) {
        const QString rest = line.mid(8);
        // Only the first space splits the name from the text, so the text may itself hold spaces.
        // "settext Name" with nothing after it sets an empty text.
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        const QString name = space < 0 ? rest : rest.left(space);
        replaceAccessibleText(accessibleTarget(name), space < 0 ? QString() : rest.mid(space + 1));
    } else if (line.startsWith(QStringLiteral("say "))) {
        // The line is flushed at once, so a script reading the pipe sees it without waiting for
        // the buffer to fill.
        const QByteArray said = line.mid(4).toUtf8() + '\n';
        std::fwrite(said.constData(), 1, size_t(said.size()), stdout);
        std::fflush(stdout);
    } else if (line.startsWith(QStringLiteral("key "))) {
        // Text that Qt cannot parse gives an empty sequence and posts nothing. Of a sequence such
        // as "Ctrl+A, B", only Ctrl+A is posted.
        const QKeySequence sequence = QKeySequence::fromString(line.mid(4).trimmed());
        if (sequence.isEmpty())
            return;
        const QKeyCombination combination = sequence[0];
        const Qt::Key key = combination.key();
        QString text;
        // Only Space and Return or Enter carry text with the key; every other key is posted
        // without text.
        if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        postKey(key, combination.keyboardModifiers(), text);
    }
}

} // namespace platform
