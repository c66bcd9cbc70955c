#pragma once
// A full disk for one test: a small tmpfs mounted over a folder, seen by the calling thread
// only. The thread first leaves the process's mount namespace for a private copy of its own,
// so no other process, and no other thread, sees the mount, and nothing stays mounted should
// the test die; the destructor unmounts and returns the thread to the namespace it came from.
// Mounting needs CAP_SYS_ADMIN (root, as the test machines run); without it mounted() is
// false and whyNot() says why. While mounted it can grow and turn read-only, keeping what
// it holds.
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tessarin::measuretest {

class SmallTmpfs {
public:
    SmallTmpfs(const QString& folder, qint64 bytes) : folder_(QFile::encodeName(folder)), bytes_(bytes)
    {
        original_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (original_ < 0) {
            fail("the thread's mount namespace");
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            fail("a mount namespace of its own");
            return;
        }
        inOwnNamespace_ = true;
        // Private, so that nothing mounted here reaches the namespace the copy was made from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            fail("private mounts");
            return;
        }
        if (::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, sizeOption().constData()) != 0) {
            fail("the tmpfs");
            return;
        }
        mounted_ = true;
    }

    ~SmallTmpfs()
    {
        unmount();
        if (inOwnNamespace_)
            ::setns(original_, CLONE_NEWNS);
        if (original_ >= 0)
            ::close(original_);
    }

    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }

    // The disk has room again: the folder beneath shows through.
    void unmount()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
        mounted_ = false;
    }

    // The disk has room again, and keeps what it holds: the operator made room.
    bool grow(qint64 bytes)
    {
        bytes_ = bytes;
        return remount(readOnly_);
    }

    // Nothing on the disk can be written or removed, not even by root.
    bool setReadOnly(bool readOnly) { return remount(readOnly); }

private:
    QByteArray sizeOption() const { return "size=" + QByteArray::number(bytes_); }

    bool remount(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        if (!mounted_ || ::mount("tmpfs", folder_.constData(), "tmpfs", flags, sizeOption().constData()) != 0)
            return false;
        readOnly_ = readOnly;
        return true;
    }

    void fail(const char* what)
    {
        whyNot_ = QStringLiteral("no %1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    }

    QByteArray folder_;
    qint64 bytes_;
    bool readOnly_ = false;
    int original_ = -1;
    bool inOwnNamespace_ = false;
    bool mounted_ = false;
    QString whyNot_;
};

} // namespace tessarin::measuretest
