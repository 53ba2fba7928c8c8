#include "ProcessWait.h"

#include <QEventLoop>
#include <QProcess>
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

ProcessRun runAndWait(const QString& commandLine, const std::function<void(qint64 pid)>& onStarted)
{
    ProcessRun run;
    QString program;
    QStringList arguments;
    splitCommandLine(commandLine, program, arguments);
    if (program.isEmpty()) {
        run.error = QStringLiteral("命令行是空的。");
        return run;
    }

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted()) {
        run.error = process.errorString();
        return run;
    }
    run.started = true;
    run.pid = process.processId();

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (onStarted)
        onStarted(run.pid);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return run;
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
