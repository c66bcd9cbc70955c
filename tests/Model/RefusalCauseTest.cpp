// Which cause a refusal of the file system is told as, from its errno, the owner of the entry
// and whether the entry that decides is marked immutable or append-only. Each cause has its
// own "what to do" at start-up, so a wrong pick gives the operator a step that cannot be
// taken (a folder "given back" to root on a read-only mount). The real mount, mark and
// sticky folder are in StartRefusalTest and AnotherAccountTest.
#include "RefusalCause.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

namespace tessarin {

void PrintTo(RefusalCause cause, std::ostream* out)
{
    constexpr const char* kNames[] = {"ReadOnlyFileSystem", "MarkedAgainstChanges", "AnotherAccount", "Other"};
    *out << kNames[static_cast<int>(cause)];
}

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kOperator = 1000;
constexpr uid_t kNobody = 65534;

TEST(RefusalCauseTest, EachRefusalIsToldByItsCause)
{
    struct Case {
        const char* what;
        int error;
        uid_t owner;
        uid_t self;
        bool marked;
        RefusalCause cause;
    };
    const Case cases[] = {
        {"a read-only mount, run as root on root's folder", EROFS, kRoot, kRoot, false, RefusalCause::ReadOnlyFileSystem},
        {"a read-only mount of another account's folder", EROFS, kRoot, kOperator, false, RefusalCause::ReadOnlyFileSystem},
        {"a read-only mount of a marked folder", EROFS, kOperator, kOperator, true, RefusalCause::ReadOnlyFileSystem},
        {"an immutable lock of this account", EPERM, kOperator, kOperator, true, RefusalCause::MarkedAgainstChanges},
        {"an immutable lock, run as root", EPERM, kRoot, kRoot, true, RefusalCause::MarkedAgainstChanges},
        {"an immutable lock of another account", EPERM, kRoot, kNobody, true, RefusalCause::MarkedAgainstChanges},
        {"root's lock in a sticky folder", EPERM, kRoot, kNobody, false, RefusalCause::AnotherAccount},
        {"root's folder without permission for this account", EACCES, kRoot, kOperator, false,
         RefusalCause::AnotherAccount},
        // A mark does not explain EACCES: the kernel looks at the permissions first.
        {"root's marked file in a folder this account cannot write", EACCES, kRoot, kOperator, true,
         RefusalCause::AnotherAccount},
        {"this account's own folder without write permission", EACCES, kOperator, kOperator, false,
         RefusalCause::Other},
        {"this account's file refused by the system, with no mark", EPERM, kOperator, kOperator, false,
         RefusalCause::Other},
        {"a folder with files at the lock's name", ENOTEMPTY, kOperator, kOperator, false, RefusalCause::Other},
        {"another account's folder with files at the lock's name", ENOTEMPTY, kRoot, kOperator, false,
         RefusalCause::Other},
        {"a mount point at the lock's name", EBUSY, kRoot, kRoot, false, RefusalCause::Other},
        {"a disk that fails", EIO, kOperator, kOperator, true, RefusalCause::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalCause(c.error, c.owner, c.self, c.marked), c.cause);
    }
}

} // namespace
} // namespace tessarin
