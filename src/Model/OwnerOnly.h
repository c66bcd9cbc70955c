#pragma once
// The data folder holds health data of other people (names, birth dates, recordings), so the
// folders of Documents/Tessarin are 0700 and every file the stores write there is 0600,
// whatever the umask. The three places that make them (the folders, the atomic writer and
// the database's open) set the mode through here. A mode that cannot be set is told on the
// console and the work goes on: the folder still guards what is in it.
#include <QString>

#include <sys/types.h>

namespace tessarin {

inline constexpr mode_t kOwnerOnlyFolderMode = 0700;
inline constexpr mode_t kOwnerOnlyFileMode = 0600;

// Gives the open file `fd` (named `path` in the console line) exactly `mode`, unless it has
// it already. False, after the console line, when the system refused.
bool setExactMode(int fd, const QString& path, mode_t mode);
// The same for a path (a folder, or a file that is not open).
bool setExactMode(const QString& path, mode_t mode);

// Makes the folder `path` with 0700. False, errno set, when mkdir(2) failed.
bool makeOwnerOnlyFolder(const QString& path);

// Makes the file `path` empty with 0600 when nothing is there yet; an existing file keeps its
// mode. False only when the file could not be made.
bool createOwnerOnlyFileIfMissing(const QString& path);

} // namespace tessarin
