#pragma once
// A thin layer over QSerialPort that gives the serial screens the notifications they are
// written against: opened, closed, bytes received, removed from the system and error.
//
// QSerialPort needs care for that, and this class is where it is taken:
// - open() is synchronous and has no "opened" signal, so opened() and closed() are emitted here,
//   closed() only after a real close;
// - every open() also reports "No error" (it clears the error), which is dropped;
// - a failed open reports each of its failing ioctls; the caller gets one error;
// - the main thread never waits on the line: sendData() puts the block into QSerialPort's
//   write queue, writes what the line takes at once and leaves the rest to the event loop,
//   which writes it as the line accepts it (waitForBytesWritten() is never called);
// - QIODevice::close() throws away what has not been written yet, so close() does not close
//   a port whose queue still holds bytes: the port stops delivering data and reads as closed
//   at once, the queue drains in the event loop, and the real close, with closed(), follows
//   the last byte. A command sent just before close() still reaches the line;
// - a line that takes nothing of a waiting queue for kSendTimeout, and a write the system
//   refuses, are write errors: errorOccurred() with the reason, then the port closes;
// - a vanished device (USB unplug, a pseudo-terminal whose master closed) gives read or
//   resource errors over and over while the port stays open, on a line the system reports hung
//   up; the first becomes one removedFromSystem(), and the port closes;
// - QSerialPort also reports a read that finds nothing as a read or resource error, with a stale
//   errno: it happens when the input that woke the port is flushed from the line before the read.
//   On a line that is not hung up that is no removal: the port stays open and reads on;
// - a QSerialPort must not be deleted inside its own notification (its read notifier still
//   touches it after the emit), so ports are handed out as SerialPortHandle, which releases
//   them with deleteLater(). A port released while its queue drains drops what is left.
//
// So a send never blocks: sendData() answers whether the block was queued, not whether it
// was written (a write that fails later is told by errorOccurred()), and closed() may come
// after close() has returned.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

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
    // How long queued bytes may wait for the line to take any of them before the send is a
    // write error. At 115200 baud the system's own buffer empties in well under this.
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
    // failure by one errorOccurred(). Opening a port that is open does nothing; opening one
    // that is still writing out its queue after a close() drops the rest and tells closed() first.
    void open();
    // Closes an open port: at once, with closed(), when nothing waits to be written; otherwise
    // once the queue has drained (see above). A port that is not open is left alone, silently.
    void close();
    // False from close() on, also while the queue still drains.
    bool isOpen() const;
    // Bytes queued and not yet taken by the line.
    qint64 bytesToWrite() const;

    // Queues the block, in order after earlier ones, and returns at once. A port that is not
    // open sends nothing and reports nothing. Returns whether the block was queued.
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
    void handleBytesWritten();
    void handleStalledWrite();
    void watchQueue();
    // Closes the line itself and forgets a pending close; emits nothing.
    void shutLine();

    QSerialPort m_port;
    QString m_devicePath;
    QString m_name;
    QString m_description;
    qint32 m_baudRate = kDefaultBaudRate;
    bool m_opening = false;
    bool m_closing = false; // close() was asked while bytes were still queued
    QString m_openErrorText;
    QTimer m_stallTimer;    // runs while bytes are queued; restarted by every write that lands
};

} // namespace tessarin
