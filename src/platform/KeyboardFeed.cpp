#include "KeyboardFeed.h"

#include "AccessibleAction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr int kPauseMs = 150;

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
    if (got <= 0) {
        m_notifier->setEnabled(false); // end of input
        return;
    }
    m_buffer.append(chunk, got);
    for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
        m_lines << QString::fromUtf8(m_buffer.left(end)).remove(QLatin1Char('\r'));
        m_buffer.remove(0, end + 1);
    }
    if (!m_pace->isActive())
        m_pace->start(kPauseMs);
#endif
}

void KeyboardFeed::next()
{
    if (m_lines.isEmpty())
        return;
    const QString line = m_lines.takeFirst();
    int pause = kPauseMs;
    if (line.startsWith(QStringLiteral("wait ")))
        pause = qMax(0, line.mid(5).trimmed().toInt());
    else
        perform(line);
    if (!m_lines.isEmpty())
        m_pace->start(pause);
}

void KeyboardFeed::perform(const QString& line)
{
    if (line.startsWith(QStringLiteral("type "))) {
        for (const QChar ch : line.mid(5)) {
            const int key = ch.isDigit() || (ch.unicode() >= 'a' && ch.unicode() <= 'z')
                                ? ch.toUpper().unicode()
                                : 0;
            postKey(key, Qt::NoModifier, QString(ch));
        }
    } else if (line.startsWith(QStringLiteral("action "))) {
        const QStringList words = line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            performAccessibleAction(accessibleTarget(words.value(1)), words[0]);
    } else if (line.startsWith(QStringLiteral("settext "))) {
        const QString rest = line.mid(8);
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        const QString name = space < 0 ? rest : rest.left(space);
        replaceAccessibleText(accessibleTarget(name), space < 0 ? QString() : rest.mid(space + 1));
    } else if (line.startsWith(QStringLiteral("key "))) {
        const QKeySequence sequence = QKeySequence::fromString(line.mid(4).trimmed());
        if (sequence.isEmpty())
            return;
        const QKeyCombination combination = sequence[0];
        const Qt::Key key = combination.key();
        QString text;
        if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        postKey(key, combination.keyboardModifiers(), text);
    }
}

} // namespace platform
