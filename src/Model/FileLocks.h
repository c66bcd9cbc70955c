#pragma once
// Who holds an flock() on a file, from the kernel's list of file locks (/proc/locks), read
// without opening the file: the answer stands for a file this account cannot open, and the
// look takes no lock that could get in a holder's way.
#include <QtGlobal>

#include <optional>
#include <vector>

#include <sys/types.h>

namespace tessarin {

// The processes holding an flock() on the file with inode number `inode`, in the kernel's
// order; nothing when the list cannot be read. Only the inode number is compared: a file on a
// layered file system is listed with its lower file system's device, and a holder taken for
// another file's is the safer error.
std::optional<std::vector<qint64>> processesHoldingFlock(ino_t inode);

// Whether a process with that number runs (one of another account counts).
bool processRuns(qint64 pid);

} // namespace tessarin
