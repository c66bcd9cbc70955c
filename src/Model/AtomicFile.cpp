#include "AtomicFile.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin {
namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// After the rename the new directory entry must reach the disk too, or a power loss can
// bring the old file back.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const QString& targetPath, const QByteArray& bytes, QString* error)
{
    const QFileInfo target(targetPath);
    const QString folder = target.absolutePath();
    QTemporaryFile temporary(folder + QLatin1Char('/') + QLatin1String(kAtomicTemporaryPrefix)
                             + QStringLiteral("XXXXXX"));
    if (!temporary.open()) {
        setError(error, temporary.errorString());
        return false;
    }
    // QTemporaryFile makes its file private to the owner; a stored file is an ordinary one.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        setError(error, temporary.errorString());
        return false;
    }
    if (::fsync(temporary.handle()) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // rename(2) replaces the target atomically; QFile::rename refuses an existing target.
    if (std::rename(from.constData(), to.constData()) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temporary.setAutoRemove(false);
    syncFolder(folder);
    return true;
}

} // namespace tessarin
