/*
 * Finds who holds flock()s by parsing the kernel's lock list, one line per lock, and matching each
 * lock's inode number. processRuns then checks a process number with signal 0, which sends
 * nothing.
 */
#include "FileLocks.h"

#include <QByteArrayList>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <limits>

namespace tessarin {

std::optional<std::vector<qint64>> processesHoldingFlock(ino_t inode)
{
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 4321 fe:00:10952769 0 EOF"; a waiting request is listed
    // with "->" before its type, and holds nothing.
    std::vector<qint64> holders;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QByteArrayList fields = line.simplified().split(' ');
        // A waiting request has "->" as its second field, so it is skipped here.
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        // The sixth field is major:minor:inode; only its third part is compared.
        const QByteArrayList file = fields[5].split(':');
        bool pidRead = false;
        bool inodeRead = false;
        const qint64 pid = fields[4].toLongLong(&pidRead);
        const qulonglong listed = file.size() == 3 ? file[2].toULongLong(&inodeRead) : 0;
        if (pidRead && inodeRead && listed == qulonglong(inode) && pid > 0)
            holders.push_back(pid);
    }
    return holders;
}

bool processRuns(qint64 pid)
{
    // The range check keeps the cast to pid_t from wrapping and 0 or a negative number from
    // reaching a process group. EPERM means the process exists under another account.
    return pid > 0 && pid <= qint64(std::numeric_limits<pid_t>::max())
        && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace tessarin
