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
#include <utility>

namespace tessarin {
namespace {

std::function<quint64()>& temporaryNameDigits()
{
    static std::function<quint64()> digits;
    return digits;
}

quint64 nextTemporaryNameDigits()
{
    const auto& digits = temporaryNameDigits();
    return digits ? digits() : QRandomGenerator::system()->generate64();
}

QByteArray folderOf(const QFileInfo& file)
{
    return QFile::encodeName(file.absolutePath());
}

// After a move into place or a removal the folder's entry must reach the disk too, or a power
// loss can bring the old state back, or keep a later change and lose an earlier one.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes `bytes` to a new temporary file beside `target`, flushed to disk: 0 with its path in
// `temporary`, or the errno of the step that failed with nothing of it left.
int writeTemporaryBeside(const QFileInfo& target, const QByteArray& bytes, FileAccess access, QByteArray& temporary)
{
    const QString stem = target.absolutePath() + QLatin1Char('/') + QLatin1String(kAtomicTemporaryPrefix)
                       + target.fileName() + QLatin1Char('.');
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        const QString digits = QString::number(nextTemporaryNameDigits(), 16).toUpper();
        temporary = QFile::encodeName(stem + digits);
        // O_EXCL: never write into a file that is already there. Private from its first
        // byte: the mode is given at creation, not changed after the data is in.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    access == FileAccess::OwnerOnly ? kOwnerOnlyFileMode : 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return kNoTemporaryNameLeft; // every name tried is taken; nothing was written
    if (access == FileAccess::OwnerOnly)
        setExactMode(fd, target.absoluteFilePath(), kOwnerOnlyFileMode);

    int failure = writeAllBytes(fd, bytes);
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0)
        ::unlink(temporary.constData());
    return failure;
}

// The move that never replaces: 0, or the errno (EEXIST when `to` is taken), `from` kept.
int placeWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // link(2) never replaces either. Between it and the unlink the file has both names; a
    // temporary name that stays is a leftover that the start-up removes.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    if (::unlink(from.constData()) != 0)
        std::fprintf(stderr, "could not remove %s after moving it to %s: %s\n", from.constData(), to.constData(),
                     qPrintable(systemErrorText(errno)));
    return 0;
}

} // namespace

QString fileWriteErrorText(int failure)
{
    return failure == kNoTemporaryNameLeft ? QStringLiteral("no temporary name beside the file is free")
                                           : systemErrorText(failure);
}

void useTemporaryNameDigits(std::function<quint64()> digits)
{
    temporaryNameDigits() = std::move(digits);
}

bool isAtomicTemporaryName(const QString& fileName)
{
    return fileName.startsWith(QLatin1String(kAtomicTemporaryPrefix));
}

bool writeFileAtomically(const QString& targetPath, const QByteArray& bytes, QString* error, FileAccess access)
{
    const QFileInfo target(targetPath);
    QByteArray temporary;
    int failure = writeTemporaryBeside(target, bytes, access, temporary);
    // rename(2) replaces the target atomically; QFile::rename refuses an existing target.
    if (failure == 0 && std::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        failure = errno;
        ::unlink(temporary.constData());
    }
    if (failure != 0) {
        if (error)
            *error = fileWriteErrorText(failure);
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

int writeNewFileAtomically(const QString& targetPath, const QByteArray& bytes)
{
    const QFileInfo target(targetPath);
    QByteArray temporary;
    if (const int failure = writeTemporaryBeside(target, bytes, FileAccess::OwnerOnly, temporary))
        return failure;
    if (const int failure = placeWithoutReplacing(temporary, QFile::encodeName(target.absoluteFilePath()))) {
        ::unlink(temporary.constData());
        return failure;
    }
    syncFolder(folderOf(target));
    return 0;
}

int moveFileWithoutReplacing(const QString& from, const QString& to)
{
    if (const int failure = placeWithoutReplacing(QFile::encodeName(from), QFile::encodeName(to)))
        return failure;
    syncFolder(folderOf(QFileInfo(to)));
    return 0;
}

int removeFileDurably(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno == ENOENT ? 0 : errno;
    syncFolder(folderOf(QFileInfo(path)));
    return 0;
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
