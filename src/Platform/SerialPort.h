#pragma once
// A thin layer over QSerialPort that gives the serial screens the notifications they are
// written against: opened, closed, bytes received, removed from the system and error.
//
// QSerialPort needs care for that, and this class is where it is taken:
// - open() is synchronous and has no "opened" signal, so opened() and closed() are emitted here,
//   closed() only after a real close;
// - every open() also reports "No error" (it clears the error), which is dropped;
// - a failed open reports each of its failing ioctls; the caller gets one error;
// - QIODevice::close() throws away what has not been written yet, so every send is flushed
//   before it returns: a command sent just before close() reaches the line;
// - a vanished device (USB unplug, a pseudo-terminal whose master closed) gives read or
//   resource errors over and over while the port stays open; the first becomes one
//   removedFromSystem(), and the port closes;
// - a QSerialPort must not be deleted inside its own notification (its read notifier still
//   touches it after the emit), so ports are handed out as SerialPortHandle, which releases
//   them with deleteLater().
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <chrono>
#include <memory>

namespace tessarin {

class SerialPort;

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Owns a port; dropping or replacing it, even inside the port's own notification, is safe.
using SerialPortHandle = std::unique_ptr<SerialPort, DeleteLater>;

class SerialPort : public QObject {
    Q_OBJECT

public:
    static constexpr qint32 kDefaultBaudRate = 115200;
    // How long a send may wait for the line to take a block before it reports a write error.
    static constexpr std::chrono::milliseconds kSendTimeout{1000};

    // A port for the device path, or none when the path names no serial port: empty, missing,
    // or not a character device. Pseudo-terminals count, although the port list never shows them.
    static SerialPortHandle fromDevicePath(const QString& devicePath);

    QString name() const { return m_name; }
    QString devicePath() const { return m_devicePath; }
    // A text naming the port for error lines: the system's description, else the device path.
    QString description() const { return m_description; }

    // The rate for the next open (and for the open line, when it is open).
    void setBaudRate(qint32 baudRate);
    qint32 baudRate() const { return m_baudRate; }

    // Opens the line at the baud rate, 8N1, no flow control. Success is told by opened(),
    // failure by one errorOccurred(). Opening a port that is open does nothing.
    void open();
    // Closes an open port and tells closed(); a port that is not open is left alone, silently.
    void close();
    bool isOpen() const;

    // Writes the block in one call and waits until the line has taken it. A port that is not
    // open sends nothing and reports nothing. Returns whether the whole block was written.
    bool sendData(const QByteArray& block);

signals:
    void opened();
    void closed();
    // A block of any length; it may end inside a device packet.
    void bytesReceived(const QByteArray& block);
    void removedFromSystem();
    // The port's error text; the port is closed when this arrives while it was open.
    void errorOccurred(const QString& errorText);

private:
    SerialPort(const QString& devicePath, const QString& name, const QString& description);
    void handleQtError(QSerialPort::SerialPortError error);
    void handleReadyRead();

    QSerialPort m_port;
    QString m_devicePath;
    QString m_name;
    QString m_description;
    qint32 m_baudRate = kDefaultBaudRate;
    bool m_opening = false;
    QString m_openErrorText;
};

} // namespace tessarin
