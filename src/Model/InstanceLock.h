#pragma once
// One running copy per data folder: the lock file Documents/Tessarin/tessarin.lock, held
// from start-up until the process ends. Two copies on one folder would write the same
// database and sample files at once; the second start finds the lock and stops.
//
// The lock of a live copy never goes stale, however long that copy runs; a lock left by a
// process that is gone (a crash, kill -9, a power cut) is taken over by the next start. So is
// a lock file that names no process (empty or unreadable, as a power cut between its making
// and its writing leaves it) once it is a second old or more: younger, it may be that of a
// copy starting just now, which has made its file and not yet written it.
#include <QLockFile>
#include <QString>

#include <optional>

namespace tessarin {

class InstanceLock {
public:
    enum class Outcome {
        Held,            // this process holds the folder now
        HeldByAnother,   // a running copy holds it
        Failed,          // no lock could be made (a read-only or missing folder)
    };

    explicit InstanceLock(const QString& path);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting.
    Outcome acquire();
    bool isHeld() const { return m_lock.isLocked(); }
    // The process number of the copy that holds the lock, when another one does.
    std::optional<qint64> holderProcess() const;
    QString path() const { return m_lock.fileName(); }

private:
    // After a failed attempt: takes over a lock that names no process and is too old to be a
    // starting copy's.
    bool takeOverUnnamedLock();

    QLockFile m_lock;
};

} // namespace tessarin
