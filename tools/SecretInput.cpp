#include "SecretInput.h"

#include "ToolError.h"

#include <cstdio>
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

// Echo is switched off while the guard lives and restored afterwards.
class NoEcho
{
public:
    NoEcho()
    {
        m_active = tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (m_active) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    ~NoEcho()
    {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

} // namespace

QString read(const QString& what, QTextStream& err)
{
    QString first;
    if (!isatty(STDIN_FILENO)) {
        if (!readLine(first))
            throw ToolError(QStringLiteral("标准输入中没有%1。").arg(what));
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
        throw ToolError(QStringLiteral("没有输入%1，没有做任何改动。").arg(what));
    if (first != second)
        throw ToolError(QStringLiteral("两次输入的%1不同，没有做任何改动。").arg(what));
    return first;
}

} // namespace SecretInput
