#include "SecretInput.h"

#include "store/StoreError.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <signal.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace SecretInput {

namespace {

// One line of standard input without its line end; nothing when the input has ended.
bool readLine(QString& line)
{
    std::string bytes;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        bytes.push_back(char(c));
    }
    if (!any)
        return false;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
    return true;
}

// The terminal settings to put back when a signal ends the process while echo is off. Only
// async-signal-safe calls (tcsetattr, sigaction, raise) touch them from the handler.
termios g_saved{};
volatile std::sig_atomic_t g_echoOff = 0;
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Ctrl-C (or another ending signal) while the password is typed: echo comes back on, then the
// signal takes its usual course with the handler that was there before.
void restoreEchoAndReraise(int signal)
{
    if (g_echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    g_echoOff = 0;
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Echo is switched off while the guard lives and restored when it goes, by an exception as well,
// and by a signal that ends the process meanwhile.
class NoEcho
{
public:
    NoEcho()
    {
        if (tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        struct sigaction handler
        {
        };
        handler.sa_handler = restoreEchoAndReraise;
        sigemptyset(&handler.sa_mask);
        for (size_t i = 0; i < kEndingSignals.size(); ++i)
            sigaction(kEndingSignals[i], &handler, &m_previous[i]);
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        g_echoOff = 1;
        m_active = true;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~NoEcho()
    {
        if (!m_active)
            return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        g_echoOff = 0;
        for (size_t i = 0; i < kEndingSignals.size(); ++i)
            sigaction(kEndingSignals[i], &m_previous[i], nullptr);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    std::array<struct sigaction, kEndingSignals.size()> m_previous{};
    bool m_active = false;
};

} // namespace

QString read(const QString& what, QTextStream& err)
{
    QString first;
    if (!isatty(STDIN_FILENO)) {
        if (!readLine(first))
            throw store::StoreError(base::Error::Kind::BadInput,
                                    QStringLiteral("标准输入中没有%1。").arg(what));
        return first;
    }
    QString second;
    bool gotFirst = false;
    bool gotSecond = false;
    {
        NoEcho quiet;
        err << QStringLiteral("请输入%1：").arg(what) << Qt::flush;
        gotFirst = readLine(first);
        err << '\n' << QStringLiteral("请再次输入%1：").arg(what) << Qt::flush;
        gotSecond = gotFirst && readLine(second);
        err << '\n' << Qt::flush;
    }
    if (!gotFirst || !gotSecond)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("没有输入%1，没有做任何改动。").arg(what));
    if (first != second)
        throw store::StoreError(base::Error::Kind::BadInput,
                                QStringLiteral("两次输入的%1不同，没有做任何改动。").arg(what));
    return first;
}

} // namespace SecretInput
