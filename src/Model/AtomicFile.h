#pragma once
// Writes a file in one step: the bytes go to a temporary file in the same folder, are flushed
// to disk, and the temporary file is then moved into place, after which the folder is flushed
// too. A crash leaves either what was there before or the new file, never a half-written
// target. A note or the settings replace their own file; a measurement file never replaces
// anything (writeNewFileAtomically).
//
// The temporary name is ".tmp-", the target's name, "." and upper-case hexadecimal digits
// (".tmp-a22500b7c20240305d0910e3f.ptg.5E0C..."). It carries the target's person marker, so
// that deleting a person's files also takes the leftovers of that person's interrupted
// saves; every listing of the stores leaves such names out, and the start-up removes the
// leftovers of a crash (once it holds the data folder, so that no other writer owns them).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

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

// What a write gives, in place of an errno, when every temporary name it tried beside the
// target was taken: not EEXIST, which says that the target's own name is taken.
inline constexpr int kNoTemporaryNameLeft = -1;

// The words for a failure of the functions below: the system's for an errno.
QString fileWriteErrorText(int failure);

// The same for a file that must not be there yet: the move into place never replaces anything
// of that name (a file, a link, a folder). It is renameat2(2) with RENAME_NOREPLACE, or, where
// the file system refuses that flag (EINVAL: NFS, many FUSE file systems), link(2) and then
// unlink(2) of the temporary name, which refuses a taken name just as well. 0 once the file is
// there; EEXIST, with nothing written, when the name is taken; kNoTemporaryNameLeft or another
// errno when the write or the move failed, with nothing of the file left.
[[nodiscard]] int writeNewFileAtomically(const QString& targetPath, const QByteArray& bytes);

// Gives the file `from` the name `to` of the same folder in one step, in the same way: never
// over anything of that name (EEXIST), 0 once it is there and the folder is flushed.
[[nodiscard]] int moveFileWithoutReplacing(const QString& from, const QString& to);

// Removes the entry `path` (a link itself, never a folder) and flushes its folder, so that a
// removal that came first is on the disk before whatever follows: 0 once nothing of that name
// is there (also when nothing was), or the errno of unlink(2).
[[nodiscard]] int removeFileDurably(const QString& path);

// Writes every byte of `bytes` to the open file `fd`: 0, or the errno of the first write that
// failed. A full disk shows as a short write first and ENOSPC on the next call, so it goes
// on until the system says why.
int writeAllBytes(int fd, const QByteArray& bytes);

// Where the digits of the temporary names come from: the system's random source, unless a test
// gives a source of its own to see what a write does when every name it tries is taken; an
// empty function gives the system's source back.
void useTemporaryNameDigits(std::function<quint64()> digits);

// The prefix of every temporary file the atomic writer makes.
inline constexpr char kAtomicTemporaryPrefix[] = ".tmp-";

// Whether a folder entry is a temporary file of the atomic writer.
bool isAtomicTemporaryName(const QString& fileName);

// Removes the writer's temporary files from `folder` (not from folders inside it), each
// with a line on stderr; the number removed. A folder that does not exist has none.
int removeTemporaryLeftovers(const QString& folder);

} // namespace tessarin
