#pragma once
// A copy of the application on Qt's VNC screen, answered from the keyboard: for the tests that
// start the real program and must see it through an alert to its end (its exit code).
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

#include <chrono>

namespace tessarin::testing {

// The keyboard of a copy that runs on Qt's VNC screen (QT_QPA_PLATFORM=vnc:port=<port>):
// the RFB 3.3 handshake without authentication, then RFB key events, keys named by their X
// keysyms. A key pressed while the copy shows no window goes nowhere.
class VncKeyboard {
public:
    static constexpr quint32 kReturn = 0xff0d;

    // Tries until the copy's screen takes the connection or the deadline passes.
    bool connect(quint16 port, const QDeadlineTimer& deadline)
    {
        while (!deadline.hasExpired()) {
            m_socket.connectToHost(QHostAddress::LocalHost, port);
            if (m_socket.waitForConnected(1000) && handshake())
                return true;
            m_socket.abort();
            QThread::msleep(100);
        }
        return false;
    }

    void press(quint32 keysym)
    {
        for (const quint8 down : {1, 0}) {
            char event[8] = {4, char(down), 0, 0};   // KeyEvent, down flag, padding
            qToBigEndian(keysym, event + 4);
            m_socket.write(event, sizeof event);
        }
        m_socket.waitForBytesWritten(1000);
    }

private:
    QByteArray readExactly(qint64 size)
    {
        QByteArray bytes;
        while (bytes.size() < size && (m_socket.bytesAvailable() > 0 || m_socket.waitForReadyRead(5000)))
            bytes += m_socket.read(size - bytes.size());
        return bytes;
    }

    bool handshake()
    {
        if (!readExactly(12).startsWith("RFB "))
            return false;
        m_socket.write("RFB 003.003\n");
        const QByteArray security = readExactly(4);   // 1: none
        if (security.size() != 4 || qFromBigEndian<quint32>(security.constData()) != 1)
            return false;
        m_socket.write("\x01", 1);   // ClientInit: share the screen
        const QByteArray init = readExactly(24);   // width, height, pixel format, name length
        if (init.size() != 24)
            return false;
        const quint32 nameLength = qFromBigEndian<quint32>(init.constData() + 20);
        return readExactly(nameLength).size() == qint64(nameLength);
    }

    QTcpSocket m_socket;
};

inline quint16 freeLocalPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Presses Return on `copy`, started on Qt's VNC screen at `port`, until it ends: each alert it
// shows is answered with its default button. False (the copy killed) when it has not ended
// within `limit`.
inline bool answerAlertsUntilItEnds(QProcess& copy, quint16 port, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    VncKeyboard keyboard;
    const QDeadlineTimer deadline(limit);
    if (keyboard.connect(port, deadline)) {
        // Return until the alert is up and takes it.
        while (!copy.waitForFinished(200) && !deadline.hasExpired())
            keyboard.press(VncKeyboard::kReturn);
    }
    if (copy.state() == QProcess::NotRunning)
        return true;
    copy.kill();
    copy.waitForFinished();
    return false;
}

} // namespace tessarin::testing
