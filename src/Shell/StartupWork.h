#pragma once
// What happens once at every start, before any screen is used, in this order:
//   1. the data folder is checked: one this account cannot write (or something other than a
//      folder in its place) is told, with its owner and what to do, and the start ends;
//   2. what stands at the people database's name is checked: a symbolic link that leads
//      nowhere, a folder, a special file, or a file this account cannot read and write is told
//      with what was found and what to do, and the start ends before anything is made;
//   3. the data folder is claimed for this process (one running copy per data folder);
//   4. a people database that is missing or holds no people, beside a data folder that holds
//      measurements, is told with what was found and what can be done, and the start ends
//      before anything is written: a new database would give the numbers of those
//      measurements' people to new people, who would then be shown them as their own;
//   5. the stores are prepared: a data folder open to other users is narrowed to its owner,
//      the leftovers of saves a crash interrupted are removed (only by a start that holds the
//      data folder), and the people table is made (the store prints its "already exists" error
//      on every start after the first, and start-up goes on) before any screen asks for people;
//   6. a people database that is damaged, or is no database at all, is told with its path and
//      what can be done, and the start ends: the file stays as it is; so is one whose table
//      was not made because the data folder holds measurements (another program held it at 4);
//   7. a serial port is chosen when the settings name none.
//
// The chosen port stays in memory: it reaches the settings archive only when the settings
// screen saves, and the measurement screen reads it from memory in the meantime.
#include "SerialPortList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tessarin {

class InstanceLock;
class SetInfo;
class UserManager;

using PortLister = std::function<QList<SerialPortEntry>()>;

inline constexpr char kAutomaticPortPrefix[] = "usbserial";
inline constexpr char kAlreadyRunningKey[] = "IDS_ALREADY_RUNNING";
inline constexpr char kAlreadyRunningAsKey[] = "IDS_ALREADY_RUNNING_AS";
inline constexpr char kLockOfAnotherAccountKey[] = "IDS_LOCK_OF_ANOTHER_ACCOUNT";
inline constexpr char kLockCannotBeRemovedKey[] = "IDS_LOCK_CANNOT_BE_REMOVED";
inline constexpr char kLockMarkedAgainstChangesKey[] = "IDS_LOCK_MARKED_AGAINST_CHANGES";
inline constexpr char kDataFolderNotWritableKey[] = "IDS_DATA_FOLDER_NOT_WRITABLE";
inline constexpr char kDataFolderNotWritableForThisAccountKey[] = "IDS_DATA_FOLDER_NOT_WRITABLE_FOR_THIS_ACCOUNT";
inline constexpr char kDataFolderOnReadOnlyFileSystemKey[] = "IDS_DATA_FOLDER_ON_READ_ONLY_FILE_SYSTEM";
inline constexpr char kDataFolderMarkedAgainstChangesKey[] = "IDS_DATA_FOLDER_MARKED_AGAINST_CHANGES";
inline constexpr char kDataFolderNotAFolderKey[] = "IDS_DATA_FOLDER_NOT_A_FOLDER";
inline constexpr char kPeopleDatabaseDamagedKey[] = "IDS_PEOPLE_DATABASE_DAMAGED";
inline constexpr char kPeopleDatabaseMissingKey[] = "IDS_PEOPLE_DATABASE_MISSING_BESIDE_MEASUREMENTS";
inline constexpr char kPeopleDatabaseWithoutPeopleKey[] = "IDS_PEOPLE_DATABASE_WITHOUT_PEOPLE_BESIDE_MEASUREMENTS";
inline constexpr char kPeopleDatabaseLinkToNothingKey[] = "IDS_PEOPLE_DATABASE_LINK_TO_NOTHING";
inline constexpr char kPeopleDatabaseIsAFolderKey[] = "IDS_PEOPLE_DATABASE_IS_A_FOLDER";
inline constexpr char kPeopleDatabaseNotAFileKey[] = "IDS_PEOPLE_DATABASE_NOT_A_FILE";
inline constexpr char kPeopleDatabaseOfAnotherAccountKey[] = "IDS_PEOPLE_DATABASE_OF_ANOTHER_ACCOUNT";
inline constexpr char kPeopleDatabaseNotReadableAndWritableKey[] = "IDS_PEOPLE_DATABASE_NOT_READABLE_AND_WRITABLE";

enum class StartDecision {
    GoOn,             // this process holds the data folder, or no lock could be made at all
    AlreadyRunning,   // a running copy holds it; the operator was told
    CannotStart,      // the operator was told what keeps the program out and what to do
};

// True when this account can keep its data in the data folder. Otherwise tells the operator
// (an alert naming the folder, why it cannot be used and what to do for that cause: a
// read-only mount, another account's folder, a mark only the administrator lifts, this
// account's own permissions; the folder and its owner on stderr) and answers false: nothing
// has been made or written then, here or anywhere else.
bool checkDataFolderAccess();

// True unless what stands at the people database's name cannot be the database this account
// keeps its people in (PeopleFileAccess.h). Then tells the operator (an alert naming it, what
// was found and what to do; the same on stderr) and answers false. Only looks: nothing is made
// or changed, and no file is ever made where a link leads. A missing file passes: the look
// beside the measurements judges it.
bool checkPeopleDatabaseFile();

// Takes the data folder for this process. GoOn also when no lock could be made at all (said
// on stderr; the stores then report their own failures). AlreadyRunning after telling the
// operator which process holds it; CannotStart after telling what stands at the lock's name
// that this account cannot remove, and what to do for the cause. The start ends on both.
StartDecision claimDataFolder(InstanceLock& lock);

// True unless the people database is missing, or holds no people table (an empty file, as an
// interrupted copy or a full disk leaves it), while the data folder holds measurement files.
// Then tells the operator (an alert naming the file, how many measurement files of how many
// person numbers the data folder holds, and the two steps that help: tessarin.db put back from
// a copy, or the data folder moved away to start with no people and no measurements; the same
// on stderr) and answers false. Only looks: the database stays as it is, missing or not, and
// the data folder is not touched, so this comes before anything else of the start writes
// there. A database it cannot read (damaged, held by another program) is the stores' to judge.
bool checkPeopleDatabaseBesideMeasurements();

// Narrows a data folder open to others (narrowProductFolder), removes the atomic writer's
// leftovers from the data folders and then the interval files that a cut save or discard left
// without their pulse files, then makes the people table.
// The leftovers only while this process holds the data folder (`dataFolderHeld`): another
// copy's temporary files, and the recording it is storing between its two files, are its
// own. A start that could not take the lock removes nothing, and says so on stderr.
void prepareStores(UserManager& people, bool dataFolderHeld = true);

// True unless the people store, once prepared, refused to make its table beside measurements
// (told as checkPeopleDatabaseBesideMeasurements() tells a database without people), or found
// its database damaged or no database at all. Then tells the operator (an alert naming the file, the database's words, and the two
// steps that help: a copy from a backup put back, or the file moved away together with the
// measurements of its people, so that the next start makes an empty one whose new people
// never take over the old ones' numbers and files; the file on stderr) and answers false.
// The file is left as it is.
bool checkPeopleDatabase(const UserManager& people);

// The device path of the first port, in the list's order, whose name begins with
// "usbserial" (letter case counts); empty when none does.
QString firstUsbSerialPath(const QList<SerialPortEntry>& ports);

// Sets `settings.serialPath` from the port list only when it is empty; the list is not
// asked for otherwise.
void chooseSerialPort(SetInfo& settings, const PortLister& ports);

inline constexpr char kSerialPortOption[] = "--serial-port";

// The device path given as "--serial-port <path>" among the program's arguments (the first
// one is the program): a port for this run that the port list does not show, such as the
// sensor simulator's pseudo-terminal. It takes the place of the stored one in memory, as a
// port chosen at start does, and reaches the settings archive only when the settings screen
// saves. Nothing when the option is not given; an empty text when it comes without a path.
std::optional<QString> serialPortArgument(const QStringList& arguments);

} // namespace tessarin
