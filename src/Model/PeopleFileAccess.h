#pragma once
// Whether the entry at the people database's name can be the database this account keeps its
// people in. Asked once at start-up, before any store opens it: sqlite3 would make a new
// database through a link that leads nowhere, and a folder, a special file or a file this
// account cannot read and write would let the program start with a people screen that fails
// at every use, whatever the operator tries.
#include "RefusalCause.h"

#include <QString>

#include <optional>

namespace tessarin {

struct PeopleFileProblem {
    enum class Kind {
        LinkToNothing,   // a symbolic link whose target is not there (or cannot be reached)
        Folder,          // a folder, itself or where its link leads
        NotAFile,        // a named pipe, a socket or a device
        NoAccess,        // a file this account cannot both read and write
    };
    Kind kind = Kind::NoAccess;
    QString target {};  // where a link leads, as an absolute path
    QString reason {};  // the system's words ("No such file or directory", "Permission denied")
    QString owner {};   // the account that owns the file (NoAccess), when it could be looked at
    RefusalCause cause = RefusalCause::Other;   // of a file this account cannot use
};

// Looks only, through a link to where it leads: nothing is opened, made or changed. Nothing
// when `path` is missing (the start's look beside the measurements judges that) or is a
// regular file this account can read and write, whatever it holds.
std::optional<PeopleFileProblem> peopleFileProblem(const QString& path);

} // namespace tessarin
