#include "InstanceLock.h"

#include "AccountName.h"
#include "AtomicFile.h"
#include "FileLocks.h"
#include "OwnerOnly.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tessarin {
namespace {

using namespace std::chrono_literals;

// A copy makes its file, locks it and writes its lines a moment apart; an empty file that
// nobody holds and that is younger than this may be one being made just now.
constexpr std::chrono::milliseconds kStartingCopyLockAge = 1s;
// One attempt, waits included, whatever the file does meanwhile.
constexpr std::chrono::milliseconds kAttemptTime = 1800ms;
constexpr std::chrono::milliseconds kRetryPause = 20ms;
constexpr int kRoundsAtMost = 400;
// The holder's lines are a few dozen bytes; a longer file is read no further.
constexpr qsizetype kLinesReadAtMost = 4096;

constexpr int kLookFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Starting copies take turns through an flock() of the folder: a copy's look at what stands
// at the lock's name, its removal and the making of the new file are one step for the
// others. A turn not had within the attempt's time is gone without (the looks stay safe;
// only two copies removing one leftover at once could then race).
class FolderTurn {
public:
    FolderTurn(const QString& lockPath, const QDeadlineTimer& deadline)
        : folder_(::open(QFile::encodeName(QFileInfo(lockPath).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (folder_.get() >= 0 && ::flock(folder_.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || deadline.hasExpired())
                break;
            std::this_thread::sleep_for(kRetryPause);
        }
    }

private:
    FileDescriptor folder_;   // its flock() goes with it
};

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Either way from now: a clock that was set back leaves files dated ahead.
bool isYoung(const struct stat& info)
{
    const qint64 modified = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return std::llabs(QDateTime::currentMSecsSinceEpoch() - modified) < kStartingCopyLockAge.count();
}

const char* kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

// The process number on the first line of an open lock file.
std::optional<qint64> namedProcess(int fd)
{
    QByteArray lines(kLinesReadAtMost, '\0');
    const ssize_t got = ::pread(fd, lines.data(), std::size_t(lines.size()), 0);
    if (got <= 0)
        return std::nullopt;
    lines.truncate(got);
    bool read = false;
    const qint64 pid = lines.left(lines.indexOf('\n')).toLongLong(&read);
    return read && pid > 0 ? std::optional(pid) : std::nullopt;
}

// The running holder of `file`, from the kernel's list of flock()s; the process the file
// names where the list cannot be read.
std::optional<qint64> holderOf(const struct stat& file, std::optional<qint64> named)
{
    const auto holders = processesHoldingFlock(file.st_ino);
    if (!holders)
        return named && processRuns(*named) ? named : std::nullopt;
    if (named && std::find(holders->begin(), holders->end(), *named) != holders->end())
        return named;
    if (!holders->empty())
        return holders->front();
    return std::nullopt;
}

QByteArray holderLines()
{
    const QString application = QCoreApplication::applicationName();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + (application.isEmpty() ? QByteArray("tessarin") : application.toUtf8()) + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

InstanceLock::InstanceLock(const QString& path)
    : m_path(path)
    , m_name(QFile::encodeName(path))
{
}

InstanceLock::~InstanceLock()
{
    if (m_fd < 0)
        return;
    removeOwnFile(m_fd);
    ::close(m_fd);
}

void InstanceLock::removeOwnFile(int fd) const
{
    // Only the file this process made: what stands at the name now may be another's.
    struct stat made {};
    struct stat named {};
    if (::fstat(fd, &made) == 0 && ::lstat(m_name.constData(), &named) == 0 && sameEntry(made, named))
        ::unlink(m_name.constData());
}

InstanceLock::Outcome InstanceLock::acquire()
{
    if (isHeld())
        return Outcome::Held;
    m_problem = {};
    const QDeadlineTimer deadline(kAttemptTime);
    const FolderTurn turn(m_path, deadline);
    for (int round = 0; round < kRoundsAtMost; ++round) {
        const int fd = ::open(m_name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              kOwnerOnlyFileMode);
        if (fd >= 0)
            return lockNewFile(fd) ? Outcome::Held : Outcome::Failed;
        if (errno != EEXIST) {
            fail(errno);
            return Outcome::Failed;
        }
        switch (lookAtExistingLock(!deadline.hasExpired())) {
        case Look::Gone:
        case Look::Removed:
            break;
        case Look::Wait:
            std::this_thread::sleep_for(kRetryPause);
            break;
        case Look::HeldByAnother:
            return Outcome::HeldByAnother;
        case Look::Refused:
            return Outcome::Refused;
        case Look::Failed:
            return Outcome::Failed;
        }
    }
    fail(EBUSY);   // something kept changing at the lock's name
    return Outcome::Failed;
}

bool InstanceLock::lockNewFile(int fd)
{
    FileDescriptor file(fd);
    // The file is new; only a look of another start can hold it, and only for a moment.
    for (int tries = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; ++tries) {
        if (errno != EWOULDBLOCK)
            break;   // no flock() on this file system: the lines name the holder
        if (tries == 50) {
            removeOwnFile(fd);
            fail(EWOULDBLOCK);
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    // The umask can only have taken bits away; a strange one (0200) would leave it unreadable.
    setExactMode(fd, m_path, kOwnerOnlyFileMode);
    if (const int error = writeAllBytes(fd, holderLines()))
        std::fprintf(stderr, "tessarin: could not write the lock %s: %s\n", m_name.constData(), std::strerror(error));
    m_fd = file.release();
    return true;
}

InstanceLock::Look InstanceLock::lookAtExistingLock(bool patient)
{
    struct stat entry {};
    if (::lstat(m_name.constData(), &entry) != 0)
        return errno == ENOENT ? Look::Gone : fail(errno);
    if (!S_ISREG(entry.st_mode))
        return removeOddEntry(entry);

    const FileDescriptor file(::open(m_name.constData(), kLookFlags));
    if (file.get() < 0) {
        if (errno != EACCES && errno != EPERM)
            return errno == ENOENT || errno == ELOOP || errno == ENXIO ? Look::Gone : fail(errno);
        // Another account's file that this one cannot read: the kernel's list of locks tells
        // whether a copy holds it.
        if (holderOf(entry, std::nullopt))
            return Look::HeldByAnother;
        if (patient && isYoung(entry))
            return Look::Wait;
        return removeLeftover(entry);
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || !sameEntry(opened, entry))
        return Look::Gone;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            if (holderOf(opened, namedProcess(file.get())))
                return Look::HeldByAnother;
            // Held by nobody the list names: most likely a start removing a leftover, which
            // holds the old file for a moment.
            return patient ? Look::Wait : Look::HeldByAnother;
        }
        // No flock() on this file system: the process the file names is its holder's only sign.
        if (const auto named = namedProcess(file.get()); named && processRuns(*named))
            return Look::HeldByAnother;
    }
    if (patient && opened.st_size == 0 && isYoung(opened))
        return Look::Wait;
    // Still locked by this look, so that no other start takes the leftover for a live lock.
    return removeLeftover(opened);
}

InstanceLock::Look InstanceLock::removeOddEntry(const struct stat& entry)
{
    // The entry itself, never what a link points at.
    const int removed = S_ISDIR(entry.st_mode) ? ::rmdir(m_name.constData()) : ::unlink(m_name.constData());
    if (removed != 0)
        return errno == ENOENT ? Look::Gone : refuse(entry, errno);
    std::fprintf(stderr, "tessarin: %s was %s, not a lock file; it was removed\n", m_name.constData(),
                 kindOf(entry.st_mode));
    return Look::Removed;
}

InstanceLock::Look InstanceLock::removeLeftover(const struct stat& judged)
{
    struct stat now {};
    if (::lstat(m_name.constData(), &now) != 0 || !sameEntry(now, judged))
        return Look::Gone;
    if (::unlink(m_name.constData()) != 0)
        return errno == ENOENT ? Look::Gone : refuse(judged, errno);
    return Look::Removed;
}

InstanceLock::Look InstanceLock::refuse(const struct stat& entry, int error)
{
    // An entry is kept by a mark on itself or on the folder it would be removed from.
    QString marked;
    for (const QString& path : {m_path, QFileInfo(m_path).path()}) {
        if (isMarkedAgainstChanges(path)) {
            marked = path;
            break;
        }
    }
    const RefusalCause cause = refusalCause(error, entry.st_uid, ::geteuid(), !marked.isEmpty());
    m_problem = {systemErrorText(error), accountName(entry.st_uid), cause, marked};
    return Look::Refused;
}

InstanceLock::Look InstanceLock::fail(int error)
{
    m_problem = {systemErrorText(error), {}, RefusalCause::Other, {}};
    return Look::Failed;
}

std::optional<qint64> InstanceLock::holderProcess() const
{
    if (isHeld())
        return std::nullopt;
    struct stat entry {};
    if (::lstat(m_name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return std::nullopt;
    std::optional<qint64> named;
    const FileDescriptor file(::open(m_name.constData(), kLookFlags));
    struct stat opened {};
    if (file.get() >= 0 && ::fstat(file.get(), &opened) == 0 && sameEntry(opened, entry))
        named = namedProcess(file.get());
    return holderOf(entry, named);
}

} // namespace tessarin
