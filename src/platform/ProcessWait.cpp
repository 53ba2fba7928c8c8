#include "ProcessWait.h"

#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <signal.h>
#endif

namespace platform {

namespace {

void splitCommandLine(const QString& commandLine, QString& program, QStringList& arguments)
{
    const QString marker = QStringLiteral(".exe ");
    const int at = int(commandLine.indexOf(marker, 0, Qt::CaseInsensitive));
    if (at >= 0) {
        program = commandLine.left(at + 4);
        arguments = QStringList{commandLine.mid(at + marker.size()).trimmed()};
        return;
    }
    arguments = QProcess::splitCommand(commandLine);
    program = arguments.isEmpty() ? QString() : arguments.takeFirst();
}

} // namespace

TaskProcess::TaskProcess(QObject* parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, &TaskProcess::finished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that ran and then crashed also reports finished; only a start that failed
        // is told apart.
        if (error == QProcess::FailedToStart)
            emit failedToStart(m_process.errorString());
    });
}

void TaskProcess::start(const QString& commandLine)
{
    QString program;
    QStringList arguments;
    splitCommandLine(commandLine, program, arguments);
    if (program.isEmpty()) {
        emit failedToStart(QStringLiteral("命令行是空的。"));
        return;
    }
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.start();
}

bool IsProcessAlive(qint64 pid)
{
    // Process ids are 32-bit: a larger number names no process. Cut down to 32 bits it could
    // name another one, or (as -1 on POSIX) every process there is.
    if (pid <= 0 || pid > std::numeric_limits<qint32>::max())
        return false;
#ifdef Q_OS_WIN
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, DWORD(pid));
    if (handle)
        CloseHandle(handle);
    return handle != nullptr;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

} // namespace platform
