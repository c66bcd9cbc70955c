#include "RefusalCause.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace tessarin {

RefusalCause refusalCause(int error, uid_t owner, uid_t self, bool marked)
{
    if (error == EROFS)
        return RefusalCause::ReadOnlyFileSystem;
    // The kernel answers EPERM for a mark before it looks at whose the entry is: giving it
    // back would change nothing.
    if (error == EPERM && marked)
        return RefusalCause::MarkedAgainstChanges;
    if ((error == EACCES || error == EPERM) && owner != self)
        return RefusalCause::AnotherAccount;
    return RefusalCause::Other;
}

bool isMarkedAgainstChanges(const QString& path)
{
    constexpr auto kMarks = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &info) != 0)
        return false;
    return (info.stx_attributes & info.stx_attributes_mask & kMarks) != 0;
}

} // namespace tessarin
