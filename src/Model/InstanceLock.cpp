#include "InstanceLock.h"

#include "OwnerOnly.h"

#include <chrono>

namespace tessarin {
namespace {

// QLockFile makes its file empty and writes the process line into it a moment later; a lock
// that names no process and is younger than this may be a copy that is starting just now.
constexpr std::chrono::milliseconds kStartingCopyLockAge = std::chrono::seconds(1);

} // namespace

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
    if (m_lock.tryLock(0) || takeOverUnnamedLock()) {
        // Like every file of the data folder, the owner's only (QLockFile makes it 0666 less
        // the umask).
        setExactMode(m_lock.fileName(), kOwnerOnlyFileMode);
        return Outcome::Held;
    }
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::HeldByAnother : Outcome::Failed;
}

bool InstanceLock::takeOverUnnamedLock()
{
    // A lock that names a process has been judged by it. One that names none (empty, as a
    // power cut between its making and its writing leaves it, or unreadable) QLockFile can
    // judge only by its age, which the stale time of 0 turns off. For this one attempt the
    // age decides: QLockFile then removes the file under its own guards (the ".rmlock" file
    // against a second remover, the holder's flock() against removing a live copy's lock)
    // and looks at the file's time again just before, so that a copy that made the lock
    // meanwhile keeps it.
    if (m_lock.error() != QLockFile::LockFailedError || m_lock.getLockInfo(nullptr, nullptr, nullptr))
        return false;
    m_lock.setStaleLockTime(kStartingCopyLockAge);
    const bool taken = m_lock.tryLock(0);
    m_lock.setStaleLockTime(0);
    return taken;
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
