#include "DataFolderAccess.h"

#include "AccountName.h"
#include "DataFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

enum class Presence { Missing, Present };

// `access` is asked as this process acts (its effective account), as its writes will be.
std::optional<DataFolderProblem> problemWith(const QString& path, int access, Presence* presence)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        *presence = Presence::Missing;
        return std::nullopt;
    }
    *presence = Presence::Present;
    if (!S_ISDIR(info.st_mode))
        return DataFolderProblem{path, accountName(info.st_uid), QString::fromLocal8Bit(std::strerror(ENOTDIR)), true};
    if (::faccessat(AT_FDCWD, name.constData(), access, AT_EACCESS) != 0) {
        const int error = errno;   // before the account's look-up, which may set it
        return DataFolderProblem{path, accountName(info.st_uid), QString::fromLocal8Bit(std::strerror(error)), false};
    }
    return std::nullopt;
}

} // namespace

std::optional<DataFolderProblem> dataFolderProblem()
{
    constexpr int kKeepsData = R_OK | W_OK | X_OK;
    Presence product = Presence::Missing;
    if (auto problem = problemWith(productFolderLocation(), kKeepsData, &product))
        return problem;
    if (product == Presence::Present) {
        Presence data = Presence::Missing;
        return problemWith(dataFolderLocation(), kKeepsData, &data);
    }
    // The product folder is made, with its missing parents, in the nearest folder that is there.
    QString parent = productFolderLocation();
    Presence presence = Presence::Missing;
    do {
        const QString above = QFileInfo(parent).path();
        if (above == parent)
            return std::nullopt;
        parent = above;
        if (auto problem = problemWith(parent, W_OK | X_OK, &presence))
            return problem;
    } while (presence == Presence::Missing);
    return std::nullopt;
}

} // namespace tessarin
