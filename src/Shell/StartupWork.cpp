#include "StartupWork.h"

#include "Alert.h"
#include "AtomicFile.h"
#include "DataFolder.h"
#include "InstanceLock.h"
#include "Localize.h"
#include "SetInfo.h"
#include "UserManager.h"

#include <cstdio>

namespace tessarin {

bool claimDataFolder(InstanceLock& lock)
{
    switch (lock.acquire()) {
    case InstanceLock::Outcome::Held:
        return true;
    case InstanceLock::Outcome::Failed:
        std::fprintf(stderr, "tessarin: could not make the lock %s; another copy on this data folder is not kept out\n",
                     qPrintable(lock.path()));
        return true;
    case InstanceLock::Outcome::HeldByAnother:
        break;
    }
    if (const auto holder = lock.holderProcess())
        std::fprintf(stderr, "tessarin: the data folder is in use by process %lld\n", static_cast<long long>(*holder));
    platform::Alert alert;
    alert.informativeText = localized(QLatin1String(kAlreadyRunningKey));
    alert.alertStyle = platform::AlertStyle::Warning;
    alert.addButton(QStringLiteral("OK"));
    alert.runModal();
    return false;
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
