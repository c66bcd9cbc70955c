#pragma once
// Replaces a file in one step: the bytes go to a temporary file in the same folder, are
// flushed to disk, and the temporary file is renamed over the target. A crash leaves either
// the old file or the new one, never a half-written target.
//
// The temporary name is ".tmp-" plus upper-case hexadecimal digits: the stores match their
// names in lower case ("b7c", "ptg", "int", "ini", "setup"), so a leftover of an interrupted
// write can never be listed as a measurement, a note or the settings.
#include <QByteArray>
#include <QString>

namespace tessarin {

// True when the target now holds exactly `bytes`. On failure the target is unchanged and
// `error` (when given) says why.
[[nodiscard]] bool writeFileAtomically(const QString& targetPath, const QByteArray& bytes,
                                       QString* error = nullptr);

// The prefix of every temporary file the atomic writer makes.
inline constexpr char kAtomicTemporaryPrefix[] = ".tmp-";

} // namespace tessarin
