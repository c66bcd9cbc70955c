#include "SerialPort.h"

#include "SerialPortList.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QtDebug>

#include <poll.h>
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

// The errors a vanished device gives: its reads fail or find nothing, its writes fail with EIO.
bool mayBeDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

// Whether the system says the line is gone: hung up (an unplugged USB adapter is hung up by its
// driver; a pseudo-terminal whose master closed reads as hung up too) or failed. Its readiness
// then stays on for good, so a read or write error on a line that says neither is a passing one.
bool lineIsHungUp(const QSerialPort& port)
{
    pollfd line{static_cast<int>(port.handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) == 1 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Whether the line takes a write now. QSerialPort reports a write that finds the line full
// (EAGAIN) as an error, so its queue is only pushed by hand when there is room; otherwise
// its write notifier sends the queue once the line has room again.
bool lineTakesBytes(const QSerialPort& port)
{
    pollfd line{static_cast<int>(port.handle()), POLLOUT, 0};
    return ::poll(&line, 1, 0) == 1 && (line.revents & POLLOUT);
}

const char kWriteStalledText[] = "The line took no data for %1 ms";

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
    connect(&m_port, &QSerialPort::bytesWritten, this, &SerialPort::handleBytesWritten);
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(kSendTimeout);
    connect(&m_stallTimer, &QTimer::timeout, this, &SerialPort::handleStalledWrite);
}

void SerialPort::setBaudRate(qint32 baudRate)
{
    m_baudRate = baudRate;
    if (m_port.isOpen())
        m_port.setBaudRate(baudRate);
}

void SerialPort::open()
{
    if (m_closing) {
        // The caller wants the line back before the last close drained: that close ends now.
        shutLine();
        emit closed();
    }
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
    if (!isOpen())
        return;
    if (m_port.bytesToWrite() > 0) {
        // close() would throw the queue away: the line closes once it has taken the last byte.
        m_closing = true;
        watchQueue();
        return;
    }
    shutLine();
    emit closed();
}

bool SerialPort::isOpen() const
{
    return m_port.isOpen() && !m_closing;
}

qint64 SerialPort::bytesToWrite() const
{
    return m_port.isOpen() ? m_port.bytesToWrite() : 0;
}

bool SerialPort::sendData(const QByteArray& block)
{
    if (!isOpen() || block.isEmpty())
        return false;
    // write() only queues; the event loop would send it later.
    if (m_port.write(block) != block.size())
        return false;
    if (lineTakesBytes(m_port))
        m_port.flush(); // writes what the line takes now, without waiting
    watchQueue();
    return true;
}

void SerialPort::watchQueue()
{
    if (m_port.isOpen() && m_port.bytesToWrite() > 0) {
        if (!m_stallTimer.isActive())
            m_stallTimer.start();
    } else {
        m_stallTimer.stop();
    }
}

void SerialPort::handleBytesWritten()
{
    if (m_port.bytesToWrite() > 0) {
        m_stallTimer.start(); // the line moves: the wait starts again
        return;
    }
    m_stallTimer.stop();
    if (m_closing) {
        shutLine();
        emit closed();
    }
}

void SerialPort::handleStalledWrite()
{
    if (!m_port.isOpen() || m_port.bytesToWrite() == 0)
        return;
    qWarning("Serial port %s: %lld bytes not taken by the line", qPrintable(m_devicePath),
             static_cast<long long>(m_port.bytesToWrite()));
    shutLine();
    emit errorOccurred(QString::fromLatin1(kWriteStalledText).arg(kSendTimeout.count()));
    emit closed();
}

void SerialPort::shutLine()
{
    m_closing = false;
    m_stallTimer.stop();
    if (m_port.isOpen())
        m_port.close();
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
    if (mayBeDeviceGone(error) && !lineIsHungUp(m_port)) {
        // QSerialPort reports a read that finds nothing as an error, with whatever errno the
        // thread last left ("Inappropriate ioctl for device", "Resource temporarily
        // unavailable"): the input that woke it left the line before its read (another opener
        // flushed it). The line is up, so the port reads on; on a ResourceError QSerialPort
        // stops reading, and setting the read buffer size starts it again.
        qWarning("Serial port %s: passing error on a line that is still up: %s", qPrintable(m_devicePath),
                 qPrintable(text));
        m_port.clearError();
        m_port.setReadBufferSize(m_port.readBufferSize());
        return;
    }
    if (mayBeDeviceGone(error)) {
        qWarning("Serial port %s: device gone: %s", qPrintable(m_devicePath), qPrintable(text));
        // Closing inside QSerialPort's own notification is safe; deleting it would not be.
        shutLine();
        emit removedFromSystem();
        emit closed();
        return;
    }
    // A write the system refused (WriteError) ends the port like any other error.
    shutLine();
    emit errorOccurred(text);
    emit closed();
}

void SerialPort::handleReadyRead()
{
    const QByteArray block = m_port.readAll();
    // A port that is closing has been told to stop listening; what still arrives is dropped.
    if (!block.isEmpty() && !m_closing)
        emit bytesReceived(block);
}

} // namespace tessarin
