#pragma once
// One running copy per data folder: the lock file Documents/Tessarin/tessarin.lock, held
// from start-up until the process ends. Two copies on one folder would write the same
// database and sample files at once; the second start finds the lock and stops.
//
// The holder keeps an flock() on its file for as long as it runs, and the kernel drops it
// when the process ends, however it ends. So a lock file nobody holds locked is a leftover
// (a crash, kill -9, a power cut, another account's copy that has ended) and is taken over,
// whatever it says, even when this account cannot read it: only a file this account cannot
// remove keeps the start out. The file names its holder (process number, application and
// host, a line each) for the messages. An empty file younger than a second is waited for
// first: it may be that of a copy that is just making it.
//
// The name is looked at with lstat() before anything else, and every open is O_NOFOLLOW and
// O_NONBLOCK: a pipe, a socket, a device, a folder or a symbolic link standing there is
// never opened, never read and never followed; its entry is removed (a link's target stays
// as it was) and a lock file made in its place. Nothing here blocks: an attempt ends within
// two seconds. Starting copies take turns through an flock() on the folder, so that no copy
// removes a file that another one has just made.
#include "RefusalCause.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace tessarin {

class InstanceLock {
public:
    enum class Outcome {
        Held,            // this process holds the folder now
        HeldByAnother,   // a running copy holds it
        Refused,         // something stands at the lock's name that this account cannot remove
        Failed,          // no lock could be made (a read-only or missing folder)
    };

    // Why the last attempt was Refused or Failed.
    struct Problem {
        QString reason;   // the system's words ("Operation not permitted")
        QString owner;    // the account that owns what stands there
        RefusalCause cause = RefusalCause::Other;
        QString marked;   // what is immutable or append-only, the entry or its folder, if either
    };

    explicit InstanceLock(const QString& path);
    ~InstanceLock();   // a held lock is released and its file removed
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting for a running holder.
    Outcome acquire();
    bool isHeld() const { return m_fd >= 0; }
    // The running process that holds the lock now, when another one does and it can be named
    // (the kernel's list of file locks, or the process the file names when that list cannot
    // be read). Looks without taking anything.
    std::optional<qint64> holderProcess() const;
    QString path() const { return m_path; }
    const Problem& problem() const { return m_problem; }

private:
    enum class Look { Gone, Removed, HeldByAnother, Wait, Refused, Failed };
    Look lookAtExistingLock(bool patient);
    Look removeOddEntry(const struct stat& entry);
    Look removeLeftover(const struct stat& judged);
    Look refuse(const struct stat& entry, int error);
    Look fail(int error);
    bool lockNewFile(int fd);
    void removeOwnFile(int fd) const;

    QString m_path;
    QByteArray m_name;   // m_path as the file system spells it
    int m_fd = -1;
    Problem m_problem;
};

} // namespace tessarin
