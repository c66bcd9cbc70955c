/*
 * Classifies the entry at a path using stat calls alone, in order: lstat to tell a missing entry
 * from a link, stat through any link, the file type, then an access check with the process's
 * effective IDs. Only the access failure gathers the owner, the mark and the cause.
 */
#include "PeopleFileAccess.h"

#include "AccountName.h"
#include "SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

std::optional<PeopleFileProblem> peopleFileProblem(const QString& path)
{
    using Kind = PeopleFileProblem::Kind;
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0) {
        // A missing entry is no problem here. A link to a missing target is caught below instead,
        // since lstat succeeds on the link itself.
        if (errno == ENOENT)
            return std::nullopt;
        return PeopleFileProblem{.kind = Kind::NoAccess, .reason = systemErrorText(errno)};
    }
    // stat overwrites entry with the target's data, so the folder, type and owner checks below
    // judge where the link leads.
    if (S_ISLNK(entry.st_mode) && ::stat(name.constData(), &entry) != 0) {
        const int error = errno;
        return PeopleFileProblem{
            .kind = Kind::LinkToNothing, .target = QFile::symLinkTarget(path), .reason = systemErrorText(error)};
    }
    if (S_ISDIR(entry.st_mode))
        return PeopleFileProblem{.kind = Kind::Folder};
    if (!S_ISREG(entry.st_mode))
        return PeopleFileProblem{.kind = Kind::NotAFile};
    // As this process acts, as its writes will be; through a link, the file it leads to.
    if (::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) != 0) {
        const int error = errno;   // before the account's look-up, which may set it
        const bool marked = isMarkedAgainstChanges(QFileInfo(path).canonicalFilePath());
        return PeopleFileProblem{.kind = Kind::NoAccess,
                                 .reason = systemErrorText(error),
                                 .owner = accountName(entry.st_uid),
                                 .cause = refusalCause(error, entry.st_uid, ::geteuid(), marked)};
    }
    return std::nullopt;
}

} // namespace tessarin
