#include "SittingLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// How often a waiting take tries again.
constexpr qint64 kRetryMs = 25;

// True when the descriptor is still the file at the path: a holder that removed the lock file
// between our open and our lock leaves us locking a file nobody else will ever see.
bool stillAtPath(int fd, const QByteArray& path)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return fstat(fd, &held) == 0 && stat(path.constData(), &named) == 0 &&
           held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

} // namespace

QString SittingLock::pathFor(const QString& journalPath)
{
    return journalPath + QStringLiteral(".lock");
}

base::Result<std::unique_ptr<SittingLock>> SittingLock::take(const QString& journalPath, int waitMs)
{
    const QDeadlineTimer deadline(std::max(0, waitMs));
    for (;;) {
        auto taken = takeNow(journalPath);
        if (taken || taken.error().kind != base::Error::Kind::Busy || deadline.hasExpired())
            return taken;
        QThread::msleep(
            static_cast<unsigned long>(std::min<qint64>(kRetryMs, deadline.remainingTime())));
    }
}

base::Result<std::unique_ptr<SittingLock>> SittingLock::takeNow(const QString& journalPath)
{
    const QString path = pathFor(journalPath);
    const QByteArray native = QFile::encodeName(path);
    const QString shown = QDir::toNativeSeparators(path);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return base::fail(base::Error::Kind::Io,
                              QStringLiteral("无法建立考试锁定文件“%1”。").arg(shown),
                              QString::fromLocal8Bit(std::strerror(errno)));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return base::fail(base::Error::Kind::Busy,
                                  QStringLiteral("这名考生的考试正在另一台计算机上进行。"), shown);
            return base::fail(base::Error::Kind::Io,
                              QStringLiteral("无法锁定考试锁定文件“%1”。").arg(shown),
                              QString::fromLocal8Bit(std::strerror(error)));
        }
        if (stillAtPath(fd, native))
            return std::unique_ptr<SittingLock>(new SittingLock(path, fd));
        ::close(fd); // the file was removed by the holder that just finished: try the new one
    }
    return base::fail(base::Error::Kind::Busy,
                      QStringLiteral("这名考生的考试正在另一台计算机上进行。"), shown);
}

void SittingLock::releaseAndRemove()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no other program can lock the file being removed and think
    // it holds the sitting.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

SittingLock::~SittingLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace store
