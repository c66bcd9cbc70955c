#pragma once
// The machine's serial ports, as the port list of the serial screens shows them.
//
// The start-up port choice takes the first port whose name begins with "usbserial", which is
// how USB serial adapters are named on the system the screens were written for. Linux calls
// them ttyUSB0 or ttyACM0, so the list names a USB port "usbserial-" + its own name
// ("usbserial-ttyUSB0"); other ports keep their own names.
#include <QList>
#include <QString>

class QSerialPortInfo;

namespace tessarin {

struct SerialPortEntry {
    QString name;
    QString devicePath;
    QString description; // may be empty
};

// The listed name of a port: usbPort is true for a port on a USB bus.
QString listedPortName(const QString& systemName, bool usbPort);
QString listedPortName(const QSerialPortInfo& info);

// The system's ports in the system's order. Pseudo-terminals are not among them; a port can
// still be made from their device path (SerialPort::fromDevicePath).
QList<SerialPortEntry> availableSerialPorts();

// The rates a port setup may offer; every port the screens make runs at 115200 all the same.
QList<qint32> availableBaudRates();

} // namespace tessarin
