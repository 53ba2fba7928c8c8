/*
 * The constructor tries the lock once and keeps the result in m_locked. The QLockFile is owned
 * through the unique_ptr and deleted with the object, which releases the lock.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>

namespace platform {

SingleInstance::SingleInstance(const QString& lockPath) : m_lock(new QLockFile(lockPath))
{
    m_lock->setStaleLockTime(0); // a crashed copy's lock is detected through its process id
    // A timeout of 0 makes one attempt without waiting.
    m_locked = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultLockPath()
{
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME", "user"));
    // For example, a user name "a b" gives the lock file "orlivane-a_b.lock" in the temporary
    // folder.
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QDir::temp().filePath(QStringLiteral("orlivane-%1.lock").arg(user));
}

} // namespace platform
