#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QtGlobal>

namespace platform {

// A program started on a command line, without waiting for it: the caller goes on at once and
// hears `finished` when the program has ended, or `failedToStart` (with the reason) when it could
// not be started. As the system does for an unquoted program path, a line holding ".exe " runs
// the program up to ".exe" with the rest of the line as its one argument.
class TaskProcess : public QObject
{
    Q_OBJECT
public:
    explicit TaskProcess(QObject* parent = nullptr);

    // Starts the command line; `failedToStart` may come before this returns.
    void start(const QString& commandLine);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

signals:
    void finished();
    void failedToStart(const QString& reason);

private:
    QProcess m_process;
};

// True while a process with this id exists and can be opened for querying; an id that does not
// fit a positive 32-bit integer names no process.
bool IsProcessAlive(qint64 pid);

} // namespace platform
