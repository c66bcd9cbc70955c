#include "AtomicFile.h"

#include "OwnerOnly.h"
#include "SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace tessarin {
namespace {

// After the rename the new directory entry must reach the disk too, or a power loss can
// bring the old file back.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool isAtomicTemporaryName(const QString& fileName)
{
    return fileName.startsWith(QLatin1String(kAtomicTemporaryPrefix));
}

bool writeFileAtomically(const QString& targetPath, const QByteArray& bytes, QString* error, FileAccess access)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(targetPath);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QString stem = target.absolutePath() + QLatin1Char('/') + QLatin1String(kAtomicTemporaryPrefix)
                       + target.fileName() + QLatin1Char('.');
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const QString digits = QString::number(QRandomGenerator::system()->generate64(), 16).toUpper();
        temporary = QFile::encodeName(stem + digits);
        // O_EXCL: never write into a file that is already there. Private from its first
        // byte: the mode is given at creation, not changed after the data is in.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    access == FileAccess::OwnerOnly ? kOwnerOnlyFileMode : 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(systemErrorText(errno));
    }
    if (fd < 0)
        return fail(QStringLiteral("no free temporary name"));
    if (access == FileAccess::OwnerOnly)
        setExactMode(fd, target.absoluteFilePath(), kOwnerOnlyFileMode);

    int failure = writeAllBytes(fd, bytes);
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    // rename(2) replaces the target atomically; QFile::rename refuses an existing target.
    if (failure == 0 && std::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.constData());
        return fail(systemErrorText(failure));
    }
    syncFolder(folder);
    return true;
}

int removeTemporaryLeftovers(const QString& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(fs::path(QFile::encodeName(folder).toStdString()), error);
    int removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(entries->path().filename().native()));
        std::error_code typeError;
        // Only the writer's own files: regular ones, never a link or a folder of that name.
        if (!isAtomicTemporaryName(name) || entries->symlink_status(typeError).type() != fs::file_type::regular)
            continue;
        std::error_code removeError;
        if (fs::remove(entries->path(), removeError)) {
            ++removed;
            std::fprintf(stderr, "removed %s, left by an interrupted save\n", entries->path().c_str());
        } else if (removeError) {
            std::fprintf(stderr, "could not remove %s, left by an interrupted save: %s\n", entries->path().c_str(),
                         removeError.message().c_str());
        }
    }
    return removed;
}

int writeAllBytes(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        written += n;
    }
    return 0;
}

} // namespace tessarin
