#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QSocketNotifier;
class QTimer;

namespace platform {

// Keystrokes read from standard input, for automated runs of the real program: each line is one
// command, carried out on the widget that has the keyboard focus (or the active window), one line
// at a time with a short pause between lines so that every window and message box a key opens is
// up before the next line:
//   type TEXT    the characters of TEXT, as an input method delivers them
//   key KEYS     one key combination in Qt's portable text form: Return, Escape, Space, Tab,
//                Alt+N, Down, ...
//   wait MS      a pause of MS milliseconds
//   waitfor NAME wait until the active window (or modal box) has the title or object name NAME;
//                the program's message boxes are named MessageBox, its input boxes InputBox
//   waitfocus NAME  wait until the widget with the keyboard focus has the object name or
//                accessible name NAME
//   tabto NAME   press Tab, one key at a time, until that widget has the focus; an option of an
//                exclusive group, which Qt makes one tab stop, once Tab is in its group
//   action NAME [CONTROL]   the accessibility action NAME (Toggle, Press, SetFocus) on the
//                control of that object name, or on the focused one, as a screen reader does it
//   settext CONTROL TEXT    the whole text of an edit box replaced through its accessibility
//                interface
//   say TEXT     TEXT on a line of standard output once every line before it was carried out
//                (and the keys they posted were handled), for a script that must know that
// A wait or tabto that does not come true within kWaitLimitMs (or 64 Tab presses) is reported on
// standard error and the rest of the input is dropped, so a script never types into the wrong
// window. Unknown lines are ignored. End of input ends nothing: the program goes on as it stands.
class KeyboardFeed : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardFeed(QObject* parent = nullptr);
    ~KeyboardFeed() override;

    // Starts reading; false when standard input cannot be watched on this system.
    bool start();

    // Carries out one command line at once (used by start(), open to tests).
    static void perform(const QString& line);

    static constexpr int kWaitLimitMs = 60000;

private:
    enum class Step { Done, Again, GaveUp };
    Step step(const QString& line);
    void readInput();
    void next();

    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_pace = nullptr;
    QByteArray m_buffer;
    QStringList m_lines;
    QElapsedTimer m_waiting; // since the current waitfor, waitfocus or tabto line began
    int m_tabs = 0;          // Tab presses of the current tabto line
    bool m_stopped = false;  // a wait gave up: the rest of the input is dropped
};

} // namespace platform
