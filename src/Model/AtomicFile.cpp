#include "AtomicFile.h"

#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>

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
    QFile temporary;
    for (int attempt = 0; attempt < 16 && !temporary.isOpen(); ++attempt) {
        const QString digits = QString::number(QRandomGenerator::system()->generate64(), 16).toUpper();
        temporary.setFileName(folder + QLatin1Char('/') + QLatin1String(kAtomicTemporaryPrefix) + digits);
        // NewOnly: never write into a file that is already there.
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly) && temporary.exists())
            continue;
        if (!temporary.isOpen()) {
            setError(error, temporary.errorString());
            return false;
        }
    }
    if (!temporary.isOpen()) {
        setError(error, QStringLiteral("no free temporary name"));
        return false;
    }
    const auto fail = [&](const QString& why) {
        setError(error, why);
        temporary.close();
        temporary.remove();
        return false;
    };
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        return fail(temporary.errorString());
    if (::fsync(temporary.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    temporary.close();
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // rename(2) replaces the target atomically; QFile::rename refuses an existing target.
    if (std::rename(from.constData(), to.constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    syncFolder(folder);
    return true;
}

} // namespace tessarin
