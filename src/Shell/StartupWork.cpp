/*
 * Runs the start-up checks on the data folder, the instance lock and the people database, and gets
 * the stores ready. A check that refuses writes one line to stderr and shows a localized alert. It
 * then returns false or a StartDecision, so its caller can stop the start. The advice functions
 * choose the alert text by refusal cause, filling in the path, the reason, the owner and this
 * account's name. Serial-port helpers read a path from the command line, or take the first listed
 * port with the automatic prefix when the settings hold none.
 */
#include "StartupWork.h"

#include "AccountName.h"
#include "AlertHelpers.h"
#include "AtomicFile.h"
#include "DataFolder.h"
#include "DataFolderAccess.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "PPGResultManager.h"
#include "PeopleFileAccess.h"
#include "SetInfo.h"
#include "StoredMeasurements.h"
#include "UserManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace tessarin {
namespace {

// A read-only file system, a mark against changes, and another owner each have their own text.
// Other falls through to the general text, which names this account.
QString dataFolderAdvice(const DataFolderProblem& problem)
{
    switch (problem.cause) {
    case RefusalCause::ReadOnlyFileSystem:
        return localizedFormat(QLatin1String(kDataFolderOnReadOnlyFileSystemKey), {problem.path, problem.reason});
    case RefusalCause::MarkedAgainstChanges:
        return localizedFormat(QLatin1String(kDataFolderMarkedAgainstChangesKey), {problem.path, problem.reason});
    case RefusalCause::AnotherAccount:
        return localizedFormat(QLatin1String(kDataFolderNotWritableKey),
                               {problem.path, problem.reason, problem.owner, thisAccountName()});
    case RefusalCause::Other:
        break;
    }
    return localizedFormat(QLatin1String(kDataFolderNotWritableForThisAccountKey),
                           {problem.path, problem.reason, thisAccountName()});
}

// Every text names the path at fault and the reason; the owner appears only when the lock belongs
// to another account.
QString lockAdvice(const InstanceLock& lock)
{
    const InstanceLock::Problem& problem = lock.problem();
    switch (problem.cause) {
    case RefusalCause::ReadOnlyFileSystem:
        // The whole folder is read-only, not the lock alone.
        return localizedFormat(QLatin1String(kDataFolderOnReadOnlyFileSystemKey),
                               {QFileInfo(lock.path()).path(), problem.reason});
    case RefusalCause::MarkedAgainstChanges:
        // The mark is on the lock, or on its folder, which then keeps every file in it.
        return problem.marked == lock.path()
                   ? localizedFormat(QLatin1String(kLockMarkedAgainstChangesKey), {lock.path(), problem.reason})
                   : localizedFormat(QLatin1String(kDataFolderMarkedAgainstChangesKey), {problem.marked, problem.reason});
    case RefusalCause::AnotherAccount:
        return localizedFormat(QLatin1String(kLockOfAnotherAccountKey), {lock.path(), problem.owner, problem.reason});
    case RefusalCause::Other:
        break;
    }
    return localizedFormat(QLatin1String(kLockCannotBeRemovedKey), {lock.path(), problem.reason});
}

// A dangling link, a folder or a special file gets a text that names the data folder. Only access
// problems tell another owner apart from this account.
QString peopleFileAdvice(const QString& file, const PeopleFileProblem& problem)
{
    const QString folder = QDir::toNativeSeparators(dataFolderLocation());
    switch (problem.kind) {
    case PeopleFileProblem::Kind::LinkToNothing:
        return localizedFormat(QLatin1String(kPeopleDatabaseLinkToNothingKey),
                               {file, QDir::toNativeSeparators(problem.target), problem.reason, folder});
    case PeopleFileProblem::Kind::Folder:
        return localizedFormat(QLatin1String(kPeopleDatabaseIsAFolderKey), {file, folder});
    case PeopleFileProblem::Kind::NotAFile:
        return localizedFormat(QLatin1String(kPeopleDatabaseNotAFileKey), {file, folder});
    case PeopleFileProblem::Kind::NoAccess:
        break;
    }
    if (problem.cause == RefusalCause::AnotherAccount)
        return localizedFormat(QLatin1String(kPeopleDatabaseOfAnotherAccountKey),
                               {file, problem.reason, problem.owner, thisAccountName()});
    return localizedFormat(QLatin1String(kPeopleDatabaseNotReadableAndWritableKey),
                           {file, problem.reason, thisAccountName()});
}

// What was found, for the line on stderr.
QByteArray peopleFileFinding(const PeopleFileProblem& problem)
{
    switch (problem.kind) {
    case PeopleFileProblem::Kind::LinkToNothing:
        return "is a symbolic link to " + QFile::encodeName(problem.target) + ", where there is no file ("
            + problem.reason.toLocal8Bit() + "); nothing was made there";
    case PeopleFileProblem::Kind::Folder:
        return "is a folder, not a file";
    case PeopleFileProblem::Kind::NotAFile:
        return "is a named pipe, a socket or a device, not a file";
    case PeopleFileProblem::Kind::NoAccess:
        break;
    }
    // The owner is appended only when known, so an empty owner ends the line at the reason.
    const QByteArray said = "cannot be read and written by this account (" + problem.reason.toLocal8Bit() + ")";
    return problem.owner.isEmpty() ? said : said + "; it belongs to " + problem.owner.toLocal8Bit();
}

// Used both before the stores open and after the people store has kept its table out. It reports
// the file count and the size of the person number list.
void tellPeopleMissingBesideMeasurements(PeopleFileFinding found, const StoredMeasurements& stored)
{
    const QString file = QDir::toNativeSeparators(databaseLocation());
    const QString folder = QDir::toNativeSeparators(dataFolderLocation());
    // Widened so both counts fit the %lld conversions and the alert arguments alike.
    const auto people = std::int64_t(stored.personNumbers.size());
    std::fprintf(stderr, "tessarin: the people database %s %s, but the data folder %s holds measurements of the people it "
                         "numbered (files: %lld, person numbers: %lld); nothing was changed\n",
                 qPrintable(file), found == PeopleFileFinding::NoFile ? "is missing" : "holds no people table",
                 qPrintable(folder), static_cast<long long>(stored.files), static_cast<long long>(people));
    const char* key = found == PeopleFileFinding::NoFile ? kPeopleDatabaseMissingKey : kPeopleDatabaseWithoutPeopleKey;
    tellAlert(QString(), localizedFormat(QLatin1String(key), {file, folder, stored.files, people}));
}

} // namespace

// True when there is no problem. A path that is not a folder gets its own text. Any other problem
// prints the owner, and for a mark against changes, that the folder is immutable or append-only.
bool checkDataFolderAccess()
{
    const std::optional<DataFolderProblem> problem = dataFolderProblem();
    if (!problem)
        return true;
    if (problem->notAFolder) {
        std::fprintf(stderr, "tessarin: %s, where the data belongs, is not a folder\n", qPrintable(problem->path));
        tellAlert(QString(), localizedFormat(QLatin1String(kDataFolderNotAFolderKey), {problem->path}));
        return false;
    }
    std::fprintf(stderr, "tessarin: cannot write to the data folder %s (%s); it belongs to %s%s\n",
                 qPrintable(problem->path), qPrintable(problem->reason), qPrintable(problem->owner),
                 problem->cause == RefusalCause::MarkedAgainstChanges ? "; it is immutable or append-only" : "");
    tellAlert(QString(), dataFolderAdvice(*problem));
    return false;
}

// Judges only the file's kind and access; damage inside the file is reported by
// checkPeopleDatabase once the table has been made.
bool checkPeopleDatabaseFile()
{
    const std::optional<PeopleFileProblem> problem = peopleFileProblem(databaseLocation());
    if (!problem)
        return true;
    const QString file = QDir::toNativeSeparators(databaseLocation());
    std::fprintf(stderr, "tessarin: the people database %s %s; it is left as it is\n", qPrintable(file),
                 peopleFileFinding(*problem).constData());
    tellAlert(QString(), peopleFileAdvice(file, *problem));
    return false;
}

// Held goes on. A lock that could not be made at all also goes on, with only a stderr warning. A
// lock that exists but cannot be removed stops the start. A lock held by a running process ends as
// AlreadyRunning.
StartDecision claimDataFolder(InstanceLock& lock)
{
    switch (lock.acquire()) {
    case InstanceLock::Outcome::Held:
        return StartDecision::GoOn;
    case InstanceLock::Outcome::Failed:
        std::fprintf(stderr, "tessarin: could not make the lock %s (%s); another copy on this data folder is not kept out\n",
                     qPrintable(lock.path()), qPrintable(lock.problem().reason));
        return StartDecision::GoOn;
    case InstanceLock::Outcome::Refused: {
        const InstanceLock::Problem& problem = lock.problem();
        // With no marked path, both the label and the path print as empty strings, so the line
        // ends at the owner.
        std::fprintf(stderr, "tessarin: the lock %s cannot be removed (%s); it belongs to %s%s%s\n",
                     qPrintable(lock.path()), qPrintable(problem.reason), qPrintable(problem.owner),
                     problem.marked.isEmpty() ? "" : "; immutable or append-only: ", qPrintable(problem.marked));
        tellAlert(QString(), lockAdvice(lock));
        return StartDecision::CannotStart;
    }
    case InstanceLock::Outcome::HeldByAnother:
        break;
    }
    // When the lock gives the holder's process number, it goes into both the stderr line and the
    // alert.
    const std::optional<qint64> holder = lock.holderProcess();
    if (holder)
        std::fprintf(stderr, "tessarin: the data folder is in use by process %lld\n", static_cast<long long>(*holder));
    else
        std::fputs("tessarin: the data folder is in use by another process\n", stderr);
    tellAlert(QString(), holder ? localizedFormat(QLatin1String(kAlreadyRunningAsKey), {*holder})
                                : localized(QLatin1String(kAlreadyRunningKey)));
    return StartDecision::AlreadyRunning;
}

// Only a missing file, or one without a people table, is checked further. The start is refused
// when measurement files remain in the data folder, since those files carry person numbers given
// by the old table.
bool checkPeopleDatabaseBesideMeasurements()
{
    const PeopleFileFinding found = UserManager::lookAtFile(databaseLocation());
    if (found != PeopleFileFinding::NoFile && found != PeopleFileFinding::NoPeople)
        return true;
    // A folder that cannot be listed is told by the stores when they use it; the people store
    // then registers nobody, so no number is given that a file in it might carry.
    const std::optional<StoredMeasurements> stored = findStoredMeasurements(dataFolderLocation());
    // Zero measurement files lets the start go on, even with no people table.
    if (!stored || stored->files == 0)
        return true;
    tellPeopleMissingBesideMeasurements(found, *stored);
    return false;
}

// narrowProductFolder runs whether or not the lock is held; leftovers are removed only with the
// lock. createTable runs last, after any cleanup.
void prepareStores(UserManager& people, bool dataFolderHeld)
{
    narrowProductFolder();
    if (dataFolderHeld) {
        for (const QString& folder : {productFolderLocation(), dataFolderLocation()})
            removeTemporaryLeftovers(folder);
        // After the temporary files: a pulse file that never reached its name is gone by now.
        removeIntervalFilesWithoutPulseFile(dataFolderLocation());
    } else {
        std::fputs("tessarin: without the data folder's lock nothing is cleaned up: no temporary file and no interval "
                   "file is removed, since another copy may be saving them\n",
                   stderr);
    }
    people.createTable();
}

bool checkPeopleDatabase(const UserManager& people)
{
    // The people store may itself have kept its table out because measurements exist. That case is
    // told as a database without a people table.
    if (const std::optional<StoredMeasurements>& keptOut = people.measurementsKeepingTheTableOut()) {
        tellPeopleMissingBesideMeasurements(PeopleFileFinding::NoPeople, *keptOut);
        return false;
    }
    // Any failure other than a damaged file lets the start go on here.
    if (!people.failureIsDamagedFile())
        return true;
    const QString file = QDir::toNativeSeparators(databasePath());
    std::fprintf(stderr, "tessarin: the people database %s is damaged (%s); it is left as it is\n", qPrintable(file),
                 qPrintable(people.failureReason()));
    tellAlert(QString(), localizedFormat(QLatin1String(kPeopleDatabaseDamagedKey),
                                         {file, people.failureReason(), QDir::toNativeSeparators(dataFolderLocation())}));
    return false;
}

// Returns the device path of the first port, in the lister's order, whose name starts with the
// automatic prefix (case sensitive). Returns an empty string when none does.
QString firstUsbSerialPath(const QList<SerialPortEntry>& ports)
{
    for (const SerialPortEntry& port : ports)
        if (port.name.startsWith(QLatin1String(kAutomaticPortPrefix), Qt::CaseSensitive))
            return port.devicePath;
    return {};
}

std::optional<QString> serialPortArgument(const QStringList& arguments)
{
    // The search starts at index 1, past the program's own name. nullopt means the option is
    // absent.
    const qsizetype option = arguments.indexOf(QLatin1String(kSerialPortOption), 1);
    if (option < 0)
        return std::nullopt;
    const QString path = arguments.value(option + 1);
    // The value is the next argument. An option given last, or followed by an argument starting
    // with '-', yields an empty string rather than nullopt.
    return path.startsWith(QLatin1Char('-')) ? QString() : path;
}

void chooseSerialPort(SetInfo& settings, const PortLister& ports)
{
    // A path already in the settings is kept, and a null lister does nothing. When no port
    // matches, serialPath is set to an empty string.
    if (!settings.serialPath.isEmpty() || !ports)
        return;
    settings.serialPath = firstUsbSerialPath(ports());
}

} // namespace tessarin
