#include "StartupWork.h"

#include "AccountName.h"
#include "AlertHelpers.h"
#include "AtomicFile.h"
#include "DataFolder.h"
#include "DataFolderAccess.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "SetInfo.h"
#include "UserManager.h"

#include <cstdio>

namespace tessarin {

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
    std::fprintf(stderr, "tessarin: cannot write to the data folder %s (%s); it belongs to %s\n",
                 qPrintable(problem->path), qPrintable(problem->reason), qPrintable(problem->owner));
    tellAlert(QString(), localizedFormat(QLatin1String(kDataFolderNotWritableKey),
                                         {problem->path, problem->reason, problem->owner, thisAccountName()}));
    return false;
}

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
        std::fprintf(stderr, "tessarin: the lock %s cannot be removed (%s); it belongs to %s\n",
                     qPrintable(lock.path()), qPrintable(problem.reason), qPrintable(problem.owner));
        const QString what = problem.ownedByAnotherAccount
                                 ? localizedFormat(QLatin1String(kLockOfAnotherAccountKey),
                                                   {lock.path(), problem.owner, problem.reason})
                                 : localizedFormat(QLatin1String(kLockCannotBeRemovedKey), {lock.path(), problem.reason});
        tellAlert(QString(), what);
        return StartDecision::CannotStart;
    }
    case InstanceLock::Outcome::HeldByAnother:
        break;
    }
    const std::optional<qint64> holder = lock.holderProcess();
    if (holder)
        std::fprintf(stderr, "tessarin: the data folder is in use by process %lld\n", static_cast<long long>(*holder));
    else
        std::fputs("tessarin: the data folder is in use by another process\n", stderr);
    tellAlert(QString(), holder ? localizedFormat(QLatin1String(kAlreadyRunningAsKey), {*holder})
                                : localized(QLatin1String(kAlreadyRunningKey)));
    return StartDecision::AlreadyRunning;
}

void prepareStores(UserManager& people)
{
    narrowProductFolder();
    for (const QString& folder : {productFolderLocation(), dataFolderLocation()})
        removeTemporaryLeftovers(folder);
    people.createTable();
}

QString firstUsbSerialPath(const QList<SerialPortEntry>& ports)
{
    for (const SerialPortEntry& port : ports)
        if (port.name.startsWith(QLatin1String(kAutomaticPortPrefix), Qt::CaseSensitive))
            return port.devicePath;
    return {};
}

void chooseSerialPort(SetInfo& settings, const PortLister& ports)
{
    if (!settings.serialPath.isEmpty() || !ports)
        return;
    settings.serialPath = firstUsbSerialPath(ports());
}

} // namespace tessarin
