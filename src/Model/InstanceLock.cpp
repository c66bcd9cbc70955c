#include "InstanceLock.h"

#include "OwnerOnly.h"

namespace tessarin {

InstanceLock::InstanceLock(const QString& path)
    : m_lock(path)
{
    // Stale by age would hand the folder to a second copy once the first had run for a
    // while; only a holder that no longer runs makes the lock stale.
    m_lock.setStaleLockTime(0);
}

InstanceLock::Outcome InstanceLock::acquire()
{
    if (m_lock.isLocked())
        return Outcome::Held;
    if (m_lock.tryLock(0)) {
        // Like every file of the data folder, the owner's only (QLockFile makes it 0666 less
        // the umask).
        setExactMode(m_lock.fileName(), kOwnerOnlyFileMode);
        return Outcome::Held;
    }
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::HeldByAnother : Outcome::Failed;
}

std::optional<qint64> InstanceLock::holderProcess() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.isLocked() || !m_lock.getLockInfo(&pid, &host, &application))
        return std::nullopt;
    return pid;
}

} // namespace tessarin
