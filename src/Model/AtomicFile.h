#pragma once
// Replaces a file in one step: the bytes go to a temporary file in the same folder, are
// flushed to disk, and the temporary file is renamed over the target. A crash leaves either
// the old file or the new one, never a half-written target.
//
// The temporary name is ".tmp-", the target's name, "." and upper-case hexadecimal digits
// (".tmp-a22500b7c20240305d0910e3f.ptg.5E0C..."). It carries the target's person marker, so
// that deleting a person's files also takes the leftovers of that person's interrupted
// saves; every listing of the stores leaves such names out, and the start-up removes the
// leftovers of a crash (once it holds the data folder, so that no other writer owns them).
#include <QByteArray>
#include <QString>

namespace tessarin {

// Who may read the file written. The stores' files in the data folder are the owner's only
// (0600, whatever the umask); a file the operator saves somewhere else of their choosing
// keeps the usual mode of a new file there (0666 less the umask).
enum class FileAccess { OwnerOnly, Usual };

// True when the target now holds exactly `bytes`. On failure the target is unchanged, no
// temporary file stays, and `error` (when given) is the system's reason ("No space left on
// device"). A mode that cannot be set is told on the console; the write goes on.
[[nodiscard]] bool writeFileAtomically(const QString& targetPath, const QByteArray& bytes,
                                       QString* error = nullptr, FileAccess access = FileAccess::OwnerOnly);

// Writes every byte of `bytes` to the open file `fd`: 0, or the errno of the first write that
// failed. A full disk shows as a short write first and ENOSPC on the next call, so it goes
// on until the system says why.
int writeAllBytes(int fd, const QByteArray& bytes);

// The prefix of every temporary file the atomic writer makes.
inline constexpr char kAtomicTemporaryPrefix[] = ".tmp-";

// Whether a folder entry is a temporary file of the atomic writer.
bool isAtomicTemporaryName(const QString& fileName);

// Removes the writer's temporary files from `folder` (not from folders inside it), each
// with a line on stderr; the number removed. A folder that does not exist has none.
int removeTemporaryLeftovers(const QString& folder);

} // namespace tessarin
