#include "StartupWork.h"

#include "SetInfo.h"
#include "UserManager.h"

namespace tessarin {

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

void runStartupWork(UserManager& people, SetInfo& settings, const PortLister& ports)
{
    people.createTable();
    chooseSerialPort(settings, ports);
}

} // namespace tessarin
