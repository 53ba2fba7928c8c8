#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

// Outcome of running a command line and waiting for its program to end.
struct ProcessRun
{
    bool started = false;
    qint64 pid = 0;
    QString error; // why the program could not be started
};

// Starts a command line as a new process with a normal window and waits until it ends, in a local
// event loop: window events and timers keep running while it waits, and it wakes only when the
// process finishes. As the system does for an unquoted program path, a line holding ".exe "
// runs the program up to ".exe" with the rest of the line as its one argument.
// `onStarted` runs once the process is running, before the wait.
ProcessRun runAndWait(const QString& commandLine,
                      const std::function<void(qint64 pid)>& onStarted = {});

// True while a process with this id exists and can be opened for querying; an id that does not
// fit a positive 32-bit integer names no process.
bool IsProcessAlive(qint64 pid);

} // namespace platform
