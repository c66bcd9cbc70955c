#pragma once
// Why the file system keeps the start out, told apart so that the operator is given a step
// that can be taken: a read-only mount, another account's file, or a mark that only the
// administrator can lift (the immutable and append-only attributes, which refuse even the
// owner and root). The cause is read from the failure's errno, the owner and the attributes
// the file system reports for the entry, never guessed from the situation.
#include <QString>

#include <sys/types.h>

namespace tessarin {

enum class RefusalCause {
    ReadOnlyFileSystem,     // EROFS: nothing on that mount can be changed, whoever owns it
    MarkedAgainstChanges,   // EPERM from an immutable or append-only entry
    AnotherAccount,         // EACCES or EPERM on what another account owns
    Other,                  // this account's own entry, or a reason none of the above explains
};

// The cause of a refusal with `error` on an entry that `owner` owns, for the account `self`;
// `marked` when the entry that decides (the file or its folder) is immutable or append-only.
RefusalCause refusalCause(int error, uid_t owner, uid_t self, bool marked);

// Whether the file system reports `path` (never followed when a link) as immutable or
// append-only. False also when it cannot tell: a file system without these attributes.
bool isMarkedAgainstChanges(const QString& path);

} // namespace tessarin
