#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// Detects another running copy of the program through a lock file per user in the temporary
// folder. The lock is taken when the object is created and held for its lifetime.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    ~SingleInstance();

    bool anotherRunning() const { return !m_locked; }
    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};

} // namespace platform
