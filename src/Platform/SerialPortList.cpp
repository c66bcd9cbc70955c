#include "SerialPortList.h"

#include <QSerialPortInfo>

namespace tessarin {

QString listedPortName(const QString& systemName, bool usbPort)
{
    static const QString prefix = QStringLiteral("usbserial-");
    return usbPort ? prefix + systemName : systemName;
}

QString listedPortName(const QSerialPortInfo& info)
{
    // udev gives USB adapters a vendor id; the kernel names them ttyUSB (converter chips) or
    // ttyACM (CDC devices), which also covers a system without udev information.
    const QString systemName = info.portName();
    const bool usbPort = info.hasVendorIdentifier() || systemName.startsWith(QStringLiteral("ttyUSB"))
        || systemName.startsWith(QStringLiteral("ttyACM"));
    return listedPortName(systemName, usbPort);
}

QList<SerialPortEntry> availableSerialPorts()
{
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({listedPortName(info), info.systemLocation(), info.description()});
    return ports;
}

QList<qint32> availableBaudRates()
{
    return QSerialPortInfo::standardBaudRates();
}

} // namespace tessarin
