#pragma once
// One running copy per data folder: the lock file Documents/Tessarin/tessarin.lock, held
// from start-up until the process ends. Two copies on one folder would write the same
// database and sample files at once; the second start finds the lock and stops.
//
// The lock of a live copy never goes stale, however long that copy runs; a lock left by a
// process that is gone (a crash, kill -9, a power cut) is taken over by the next start.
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
    QLockFile m_lock;
};

} // namespace tessarin
