#pragma once
// A file system of the test's own at a folder of its home, for the cases only a mount or a
// mark can make: a read-only mount, a file or folder marked immutable or append-only. Root
// only. The mount is made in a mount namespace of this process alone (entered once, its
// mounts private), so nothing reaches the machine's mounts, and the mount and every mark on
// it go with the process however it ends: a crash leaves no immutable file behind. The
// programs this process starts from the calling thread see it too.
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::testing {

// Empty when this thread is in a mount namespace of its own whose mounts propagate nowhere;
// otherwise why not.
inline std::string enterPrivateMountNamespace()
{
    static std::string problem = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making the mounts private: ") + std::strerror(errno);
        return std::string();
    }();
    return problem;
}

// An empty tmpfs at `folder` (which must exist) while the object lives.
class ScratchMount {
public:
    explicit ScratchMount(std::string folder) : m_folder(std::move(folder))
    {
        m_problem = enterPrivateMountNamespace();
        if (m_problem.empty() && ::mount("tessarin-test", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0755") != 0)
            m_problem = "mounting a tmpfs at " + m_folder + ": " + std::strerror(errno);
        m_mounted = m_problem.empty();
    }
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // Empty when mounted; otherwise why not.
    const std::string& problem() const { return m_problem; }

    // From now on nothing on it can be changed (EROFS). Empty, or why not.
    std::string makeReadOnly() const
    {
        if (::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            return "remounting " + m_folder + " read-only: " + std::strerror(errno);
        return {};
    }

private:
    std::string m_folder;
    std::string m_problem;
    bool m_mounted = false;
};

// Sets the attribute flags `marks` (FS_IMMUTABLE_FL, FS_APPEND_FL) on `path`, as chattr +i / +a
// does. Empty, or why not.
inline std::string markAgainstChanges(const std::string& path, int marks)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return "opening " + path + ": " + std::strerror(errno);
    int flags = 0;
    std::string problem;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        problem = "reading the attributes of " + path + ": " + std::strerror(errno);
    flags |= marks;
    if (problem.empty() && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        problem = "marking " + path + ": " + std::strerror(errno);
    ::close(fd);
    return problem;
}

} // namespace tessarin::testing
