#pragma once
// Account names for the messages that tell of a file or folder of another account.
#include <QString>

#include <sys/types.h>

namespace tessarin {

// The login name of `uid`, or "user <uid>" when the system knows none.
QString accountName(uid_t uid);

// The account this process acts as.
QString thisAccountName();

} // namespace tessarin
