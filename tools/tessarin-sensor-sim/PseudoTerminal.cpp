/*
 * Opens a pty master, opens its slave as the keeper, sets that line raw, and makes the master
 * non-blocking and close-on-exec; hangUp closes both descriptors, and the destructor calls it.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace tessarin::sim {
namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        fail("posix_openpt");
    char name[PATH_MAX] = {};
    // The master is closed before throwing, since a constructor that throws runs no destructor.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        fail("pseudo-terminal set-up");
    }
    m_devicePath = name;
    m_keeper = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios line {};
    if (m_keeper < 0 || ::tcgetattr(m_keeper, &line) != 0) {
        // errno is saved across hangUp, whose close() calls may overwrite it before fail() reports
        // it.
        const int error = errno;
        hangUp();
        errno = error;
        fail("pseudo-terminal slave");
    }
    ::cfmakeraw(&line);
    ::tcsetattr(m_keeper, TCSANOW, &line);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
}

void PseudoTerminal::discardUnreadOutput()
{
    // tcflush on the master does not reach these bytes while the keeper holds the slave open.
    if (m_keeper >= 0)
        ::tcflush(m_keeper, TCIFLUSH);
}

void PseudoTerminal::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_keeper >= 0)
        ::close(m_keeper);
    // Reset to -1, so a second call, such as the destructor's after an explicit hangUp, closes
    // nothing twice.
    m_master = -1;
    m_keeper = -1;
}

} // namespace tessarin::sim
