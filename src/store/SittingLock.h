#pragma once

#include "base/Error.h"

#include <QString>
#include <memory>

namespace store {

// Holds one candidate's sitting for one program: an exclusive lock on a small file beside the
// answer journal ("<journal>.lock"), taken at login and kept until the sitting's row is recorded
// or the program ends. A second program (another PC on a shared results folder, another copy on
// this one) cannot take it, so two programs never answer and record the same sitting. The lock is
// the kernel's: a killed program or a lost PC gives it up by itself, no stale file blocks anyone.
class SittingLock
{
public:
    ~SittingLock();
    SittingLock(const SittingLock&) = delete;
    SittingLock& operator=(const SittingLock&) = delete;

    static QString pathFor(const QString& journalPath);

    // Takes the lock of the journal's sitting. Error kind Busy when another program holds it, Io
    // when the lock file cannot be made. With `waitMs`, a holder that lets go within that time
    // (the room server's send queue or the proctor's tool, which hold a sitting for a moment)
    // is waited for rather than taken for a program running the sitting.
    static base::Result<std::unique_ptr<SittingLock>> take(const QString& journalPath,
                                                           int waitMs = 0);

    // How long a login waits for a holder that is only passing.
    static constexpr int kLoginWaitMs = 2000;

    // Gives the lock up and deletes the lock file (used when the sitting is over).
    void releaseAndRemove();

private:
    static base::Result<std::unique_ptr<SittingLock>> takeNow(const QString& journalPath);
    SittingLock(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    QString m_path;
    int m_fd = -1;
};

} // namespace store
