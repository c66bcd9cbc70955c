/*
 * Looks up the login name with the reentrant password-database call, falling back to "user <uid>"
 * when the lookup fails or finds no entry.
 */
#include "AccountName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tessarin {

QString accountName(uid_t uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, so a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

QString thisAccountName()
{
    return accountName(::geteuid());
}

} // namespace tessarin
