/*
 * Gives the folders and files of the data folder an exact mode. setExactMode compares the
 * permission bits, setuid, setgid and sticky included, with the wanted mode and changes them only
 * when they differ. When the system refuses, it writes a console line with the mode in four octal
 * digits (0600). The two makers create with the owner-only mode and then call setExactMode to
 * restore any bits the umask took away.
 */
#include "OwnerOnly.h"

#include "Console.h"
#include "SystemError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

void reportModeFailure(const QString& path, mode_t mode, int error)
{
    consoleLine(QStringLiteral("Could not set the mode of \"%1\" to %2: %3")
                    .arg(path, QString::number(mode, 8).rightJustified(4, QLatin1Char('0')),
                         systemErrorText(error))
                    .toStdString());
}

} // namespace

bool setExactMode(int fd, const QString& path, mode_t mode)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) == mode)
        return true;
    if (::fchmod(fd, mode) == 0)
        return true;
    reportModeFailure(path, mode, errno);
    return false;
}

bool setExactMode(const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0 && (info.st_mode & 07777) == mode)
        return true;
    if (::chmod(name.constData(), mode) == 0)
        return true;
    reportModeFailure(path, mode, errno);
    return false;
}

bool makeOwnerOnlyFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), kOwnerOnlyFolderMode) != 0)
        return false;
    // The umask can only have taken bits away; a strange one (0200) would lock the owner out.
    const int saved = errno;
    setExactMode(path, kOwnerOnlyFolderMode);
    errno = saved;
    return true;
}

bool createOwnerOnlyFileIfMissing(const QString& path)
{
    // O_EXCL keeps an existing file from being opened or changed; when the open fails, only EEXIST
    // counts as success.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFileMode);
    if (fd < 0)
        return errno == EEXIST;
    setExactMode(fd, path, kOwnerOnlyFileMode);
    ::close(fd);
    return true;
}

} // namespace tessarin
