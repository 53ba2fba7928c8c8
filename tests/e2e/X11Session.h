#pragma once

// A private X display for runs of the real program under a real window manager: Xvfb on a display
// number the server picks itself, openbox on it, and the X tools (wmctrl, xdotool, xprop) run
// against it. Windows are named by their X window id.
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <optional>

class X11Session
{
public:
    struct Window
    {
        quint64 id = 0;
        qint64 pid = 0;
        QString title;
    };

    X11Session()
    {
        // -displayfd: the server takes the first free display and writes its number on stdout.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_server.waitForStarted(10000))
            return;
        QElapsedTimer timer;
        timer.start();
        while (!m_server.canReadLine() && timer.elapsed() < 20000)
            m_server.waitForReadyRead(200);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        m_display = QLatin1Char(':') + QString::fromLatin1(number);
        m_manager.setProcessEnvironment(environment());
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_manager.waitForStarted(10000))
            return;
        // The window manager is up once it has announced itself on the root window.
        m_ready =
            waitUntil([this] { return run(QStringLiteral("wmctrl"), {"-m"}).has_value(); }, 20000);
    }
    ~X11Session()
    {
        for (QProcess* p : {&m_manager, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool ready() const { return m_ready; }

    // What a program needs to show its windows on this display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Runs one X tool; its standard output, or nothing when it failed.
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(environment());
        p.setProcessEnvironment(env);
        p.start(tool, arguments);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The managed windows of one process.
    QList<Window> windowsOf(qint64 pid) const
    {
        QList<Window> windows;
        const auto listing = run(QStringLiteral("wmctrl"), {QStringLiteral("-lp")});
        for (const QString& line : listing.value_or(QString()).split(QLatin1Char('\n'))) {
            // id desktop pid host title…
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (f.size() < 4 || f[2].toLongLong() != pid)
                continue;
            Window w{f[0].toULongLong(nullptr, 16), pid, f.mid(4).join(QLatin1Char(' '))};
            windows << w;
        }
        return windows;
    }
    std::optional<Window> window(qint64 pid, const QString& title) const
    {
        for (const Window& w : windowsOf(pid))
            if (w.title == title)
                return w;
        return std::nullopt;
    }
    std::optional<Window> waitForWindow(qint64 pid, const QString& title, int ms = 30000) const
    {
        std::optional<Window> found;
        waitUntil([&] { return (found = window(pid, title)).has_value(); }, ms);
        return found;
    }

    quint64 activeWindow() const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
            .value_or(QString())
            .trimmed()
            .toULongLong();
    }
    // The managed windows from the bottom of the stack to the top.
    QList<quint64> stacking() const
    {
        return idsOf(run(QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    }
    // The window that `id` is transient for (its owner), 0 for none.
    quint64 owner(quint64 id) const
    {
        const QList<quint64> ids =
            idsOf(run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id),
                                                QStringLiteral("WM_TRANSIENT_FOR")}));
        return ids.isEmpty() ? 0 : ids.first();
    }
    // Where the window's own area (inside the frame) is on the screen.
    QRect geometry(quint64 id) const
    {
        QRect r;
        const auto shell =
            run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                            QStringLiteral("--shell"), QString::number(id)});
        for (const QString& line : shell.value_or(QString()).split(QLatin1Char('\n'))) {
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("X=")))
                r.moveLeft(value.toInt());
            else if (line.startsWith(QLatin1String("Y=")))
                r.moveTop(value.toInt());
            else if (line.startsWith(QLatin1String("WIDTH=")))
                r.setWidth(value.toInt());
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                r.setHeight(value.toInt());
        }
        return r;
    }
    // Focuses a window through the window manager and waits until it has the focus.
    bool activate(quint64 id) const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                               QStringLiteral("--sync"), QString::number(id)})
            .has_value();
    }
    bool keys(const QStringList& keys) const
    {
        return run(QStringLiteral("xdotool"),
                   QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                               QStringLiteral("150")} +
                       keys)
            .has_value();
    }
    bool click(int x, int y) const
    {
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                    QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }

    template <class Done> static bool waitUntil(Done done, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(100); // events go on: a program's standard input is written meanwhile
        }
        return true;
    }

private:
    static QList<quint64> idsOf(const std::optional<QString>& xpropLine)
    {
        // "NAME(WINDOW): window id # 0x400014, 0x400028"
        QList<quint64> ids;
        const QString text = xpropLine.value_or(QString());
        const int hash = text.indexOf(QLatin1Char('#'));
        if (hash < 0)
            return ids;
        for (const QString& part : text.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toULongLong(nullptr, 16);
        return ids;
    }

    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    bool m_ready = false;
};
