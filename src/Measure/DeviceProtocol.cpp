/*
 * Turns device commands into the bytes sent over the serial port and writes serial errors as
 * console lines. Preview is the only two-byte command: the PPG select byte followed by the preview
 * byte.
 */
#include "DeviceProtocol.h"

#include "Console.h"
#include "SerialPort.h"

namespace tessarin {

QByteArray commandBytes(DeviceCommand command)
{
    switch (command) {
    case DeviceCommand::Preview: {
        QByteArray bytes;
        bytes.append(static_cast<char>(CMD_PPGSELECT));
        bytes.append(static_cast<char>(CMD_PREVIEW));
        return bytes;
    }
    case DeviceCommand::Start:
        return QByteArray(1, static_cast<char>(CMD_START));
    case DeviceCommand::End:
        return QByteArray(1, static_cast<char>(CMD_END));
    }
    return {};
}

void sendDeviceCommand(SerialPort* port, DeviceCommand command)
{
    // A null port sends nothing.
    if (port)
        port->sendData(commandBytes(command));
}

void printSerialError(const QString& portDescription, const QString& errorText)
{
    const QString line = QStringLiteral("Serial port (") + portDescription
        + QStringLiteral(") encountered error: ") + errorText;
    consoleLine(line.toStdString());
}

} // namespace tessarin
