#include "SerialPort.h"

#include "SerialPortList.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QtDebug>

#include <sys/stat.h>

namespace tessarin {
namespace {

bool isCharacterDevice(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// The name a port made from a bare path carries: the port list's name when the system lists
// it, else the path below /dev ("pts/3"), which is what QSerialPort reports for it too.
QString nameForPath(const QString& devicePath, const QSerialPortInfo& info)
{
    if (!info.isNull())
        return listedPortName(info);
    const QString dev = QStringLiteral("/dev/");
    return devicePath.startsWith(dev) ? devicePath.mid(dev.size()) : QFileInfo(devicePath).fileName();
}

bool isDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

} // namespace

SerialPortHandle SerialPort::fromDevicePath(const QString& devicePath)
{
    if (devicePath.isEmpty() || !isCharacterDevice(devicePath))
        return nullptr;
    const QSerialPortInfo info(devicePath);
    QString description = info.isNull() ? QString() : info.description();
    if (description.isEmpty())
        description = devicePath;
    return SerialPortHandle(new SerialPort(devicePath, nameForPath(devicePath, info), description));
}

SerialPort::SerialPort(const QString& devicePath, const QString& name, const QString& description)
    : m_devicePath(devicePath)
    , m_name(name)
    , m_description(description)
{
    // setPortName() takes a full path as well as a bare name; a path keeps ptys reachable.
    m_port.setPortName(devicePath);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::handleQtError);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialPort::handleReadyRead);
}

void SerialPort::setBaudRate(qint32 baudRate)
{
    m_baudRate = baudRate;
    if (m_port.isOpen())
        m_port.setBaudRate(baudRate);
}

void SerialPort::open()
{
    if (m_port.isOpen())
        return;
    m_port.setBaudRate(m_baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);

    m_opening = true;
    m_openErrorText.clear();
    const bool ok = m_port.open(QIODevice::ReadWrite);
    m_opening = false;
    if (ok) {
        emit opened();
        return;
    }
    if (m_port.isOpen())
        m_port.close();
    if (m_openErrorText.isEmpty())
        m_openErrorText = m_port.errorString();
    emit errorOccurred(m_openErrorText);
}

void SerialPort::close()
{
    if (!m_port.isOpen())
        return;
    // Whatever is still buffered goes out first: close() would throw it away.
    if (m_port.bytesToWrite() > 0)
        m_port.waitForBytesWritten(static_cast<int>(kSendTimeout.count()));
    m_port.close();
    emit closed();
}

bool SerialPort::isOpen() const
{
    return m_port.isOpen();
}

bool SerialPort::sendData(const QByteArray& block)
{
    if (!m_port.isOpen() || block.isEmpty())
        return false;
    if (m_port.write(block) != block.size())
        return false;
    // write() only buffers; the event loop would send it later, after a close() had dropped it.
    m_port.flush();
    while (m_port.isOpen() && m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(static_cast<int>(kSendTimeout.count())))
            return false;
    }
    return m_port.isOpen();
}

void SerialPort::handleQtError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return; // open() clears the error and says so every time
    if (m_opening) {
        // A failing open reports each ioctl that failed; the caller hears of the first.
        if (m_openErrorText.isEmpty())
            m_openErrorText = m_port.errorString();
        return;
    }
    if (!m_port.isOpen()) {
        qWarning("Serial port %s: ignored error after close: %s", qPrintable(m_devicePath),
                 qPrintable(m_port.errorString()));
        return;
    }
    const QString text = m_port.errorString();
    if (isDeviceGone(error)) {
        qWarning("Serial port %s: device gone: %s", qPrintable(m_devicePath), qPrintable(text));
        // Closing inside QSerialPort's own notification is safe; deleting it would not be.
        m_port.close();
        emit removedFromSystem();
        emit closed();
        return;
    }
    m_port.close();
    emit errorOccurred(text);
    emit closed();
}

void SerialPort::handleReadyRead()
{
    const QByteArray block = m_port.readAll();
    if (!block.isEmpty())
        emit bytesReceived(block);
}

} // namespace tessarin
