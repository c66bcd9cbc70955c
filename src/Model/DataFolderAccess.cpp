#include "DataFolderAccess.h"

#include "AccountName.h"
#include "DataFolder.h"
#include "SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

constexpr int kKeepsData = R_OK | W_OK | X_OK;
constexpr int kMakesFolders = W_OK | X_OK;

std::optional<struct stat> statusOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// What keeps this account from using `path` (there, with status `info`) with `access`. Asked
// as this process acts (its effective account), as its writes will be.
std::optional<DataFolderProblem> problemWith(const QString& path, const struct stat& info, int access)
{
    if (!S_ISDIR(info.st_mode))
        return DataFolderProblem{path, accountName(info.st_uid), systemErrorText(ENOTDIR), true};
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), access, AT_EACCESS) != 0) {
        const int error = errno;   // before the account's look-up, which may set it
        // A write is refused for a mark on the folder itself (EPERM), never on one above it.
        const RefusalCause cause = refusalCause(error, info.st_uid, ::geteuid(), isMarkedAgainstChanges(path));
        return DataFolderProblem{path, accountName(info.st_uid), systemErrorText(error), false, cause};
    }
    // An append-only folder passes the access check, since new entries may still be made in
    // it, but the kernel refuses every rename and removal there (EPERM), and each atomic save
    // ends with a rename: a folder that keeps data must carry no mark at all.
    if (access == kKeepsData && isMarkedAgainstChanges(path))
        return DataFolderProblem{path, accountName(info.st_uid), systemErrorText(EPERM), false,
                                 RefusalCause::MarkedAgainstChanges};
    return std::nullopt;
}

} // namespace

std::optional<DataFolderProblem> dataFolderProblem()
{
    const QString product = productFolderLocation();
    if (const auto productStatus = statusOf(product)) {
        if (auto problem = problemWith(product, *productStatus, kKeepsData))
            return problem;
        const QString data = dataFolderLocation();
        const auto dataStatus = statusOf(data);
        return dataStatus ? problemWith(data, *dataStatus, kKeepsData) : std::nullopt;
    }
    // The product folder is made, with its missing parents, in the nearest folder that is there.
    for (QString folder = product;;) {
        const QString above = QFileInfo(folder).path();
        if (above == folder)
            return std::nullopt;
        folder = above;
        if (const auto status = statusOf(folder))
            return problemWith(folder, *status, kMakesFolders);
    }
}

} // namespace tessarin
