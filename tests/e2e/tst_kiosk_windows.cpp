// The candidate's windows of the real program on an X server with a window manager (openbox), as
// on a lab PC without a task bar: read through xprop and driven by xdotool, none of them has a
// title bar (so no minimise, maximise or close button), and each comes straight back when the
// window manager minimises it.
#include "BankBuilder.h"
#include "ProgramRun.h"
#include "X11Session.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace e2e;

namespace {

QString run(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(10000))
        p.kill();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A background process (the X server, the window manager, a watcher) ended with the test.
class Background
{
public:
    enum class Output { Drop, Keep };
    Background(const QString& program, const QStringList& arguments, const QString& display = {},
               Output output = Output::Drop)
    {
        if (!display.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            m_process.setProcessEnvironment(env);
        }
        if (output == Output::Drop)
            m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
    }
    ~Background()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool started() { return m_process.waitForStarted(10000); }
    // Everything printed so far.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

class TestKioskWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_display;

    QStringList visibleWindows(qint64 pid)
    {
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(pid)},
                   m_display)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString property(const QString& window, const QString& name)
    {
        // No window: the root window.
        const QStringList which = window.isEmpty() ? QStringList{QStringLiteral("-root")}
                                                   : QStringList{QStringLiteral("-id"), window};
        return run(QStringLiteral("xprop"), which + QStringList{name}, m_display).trimmed();
    }

    // The visible window of the program with the role `role` (its object name) is bare and,
    // where `minimise` is set, cannot stay minimised. The window shown before it (the captions
    // of several windows show the countdown) has gone by then, so that a window hidden by the
    // program itself is not taken for one the window manager took away.
    void checkKioskWindow(qint64 pid, const QString& role, bool minimise)
    {
        QString window;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                const QStringList shown = visibleWindows(pid);
                for (const QString& w : shown)
                    if (property(w, QStringLiteral("WM_WINDOW_ROLE")).endsWith('"' + role + '"'))
                        window = w;
                return !window.isEmpty() && shown.size() == 1;
            }(),
            qPrintable(role + QStringLiteral(" alone on screen")), 30000);
        // Managed by openbox, with a frame of nothing: no title bar and so no buttons on it.
        QTRY_COMPARE_WITH_TIMEOUT(property(window, QStringLiteral("_NET_FRAME_EXTENTS")),
                                  QStringLiteral("_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0"),
                                  30000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            property(window, QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal")),
            qPrintable(window + QLatin1Char(' ') + property(window, QStringLiteral("WM_STATE"))),
            30000);
        if (!minimise)
            return;

        // Minimised by xdotool (as a key binding of the window manager does it) and by wmctrl
        // (as a pager or task list asks for it). xprop watches meanwhile and prints the state at
        // its start and at every change: the state must have changed twice (iconic, and back,
        // which may come too fast for xprop to read the iconic state itself), so that a minimise
        // that never happened does not pass.
        const QList<QStringList> minimisers = {
            {QStringLiteral("xdotool"), QStringLiteral("windowminimize"), window},
            {QStringLiteral("wmctrl"), QStringLiteral("-i"), QStringLiteral("-r"), window,
             QStringLiteral("-b"), QStringLiteral("add,hidden")},
        };
        for (const QStringList& minimiser : minimisers) {
            Background watch(
                QStringLiteral("xprop"),
                {QStringLiteral("-spy"), QStringLiteral("-id"), window, QStringLiteral("WM_STATE")},
                m_display, Background::Output::Keep);
            QVERIFY(watch.started());
            QTest::qWait(300); // xprop has printed the state before the minimise
            run(minimiser[0], minimiser.mid(1), m_display);
            QTRY_VERIFY2_WITH_TIMEOUT(watch.output().count(QStringLiteral("window state:")) >= 3,
                                      qPrintable(role + QLatin1Char(' ') + minimiser[0] +
                                                 QStringLiteral(": never minimised ") +
                                                 watch.output().simplified()),
                                      30000);
            QTRY_VERIFY2_WITH_TIMEOUT(
                property(window, QStringLiteral("WM_STATE")).contains(QStringLiteral("Normal")),
                qPrintable(role + QLatin1Char(' ') + minimiser[0] + QLatin1Char(' ') +
                           property(window, QStringLiteral("WM_STATE"))),
                30000);
            QVERIFY(!property(window, QStringLiteral("_NET_WM_STATE"))
                         .contains(QStringLiteral("_NET_WM_STATE_HIDDEN")));
            QVERIFY(visibleWindows(pid).contains(window));
        }
    }

private slots:
    void candidateWindowsStayBareAndOnScreen()
    {
        for (const char* tool : {"Xvfb", "openbox", "xprop", "xdotool", "wmctrl"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is needed (scripts/deps)").arg(tool)));
        // The X server picks a free display itself, so parallel runs never race for one.
        X11Session x;
        QVERIFY2(x.ready(), "Xvfb with openbox did not come up");
        m_display = x.environment().value(QStringLiteral("DISPLAY"));
        QTRY_VERIFY_WITH_TIMEOUT(
            property(QString(), QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains("window id"),
            30000);

        const QString programDir = m_dir.filePath("program");
        const QString tempDir = m_dir.filePath("temp");
        QVERIFY(QDir().mkpath(programDir) && QDir().mkpath(tempDir));
        BankBuilder bank;
        bank.questions(1, 4).questions(2, 4).questions(3, 4).questions(4, 4);
        bank.build(programDir);

        ProgramRun program(programDir, m_dir.filePath("results"), tempDir, onDisplay(m_display));
        QVERIFY(program.started());
        const qint64 pid = program.processId();
        checkKioskWindow(pid, QStringLiteral("Frm_Start"), true);
        if (QTest::currentTestFailed())
            return;
        program.keys(kLogin);
        program.keys(kStartRandomExam);
        checkKioskWindow(pid, QStringLiteral("Frm_Exam"), true);
        if (QTest::currentTestFailed())
            return;
        program.keys(kEnterQuestions);
        checkKioskWindow(pid, QStringLiteral("Frm_Basic"), true);
        if (QTest::currentTestFailed())
            return;
        program.keys({"key Alt+K", "waitfor Frm_Answer"});
        checkKioskWindow(pid, QStringLiteral("Frm_Answer"), true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(program.running());
    }
};

QTEST_GUILESS_MAIN(TestKioskWindows)
#include "tst_kiosk_windows.moc"
