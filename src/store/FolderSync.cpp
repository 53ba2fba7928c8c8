/*
 * Holds small POSIX helpers for durable writes: fsync of a folder's entries, and of a whole file's
 * contents.
 */
#include "FolderSync.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace store {

bool syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeSynced(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write, a failed flush to the descriptor or a failed fsync each make the result
    // false.
    const bool written = f.write(bytes) == bytes.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    return written;
}

} // namespace store
