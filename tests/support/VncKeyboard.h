#pragma once
// A copy of the application on Qt's VNC screen, answered from the keyboard: for the tests that
// start the real program and must see it through an alert to its end (its exit code).
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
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

// Starts `program` with this process's environment on Qt's VNC screen at a free local port:
// that port, or 0 when none was free or the program did not start.
inline quint16 startOnVncScreen(QProcess& copy, const QString& program)
{
    const quint16 port = freeLocalPort();
    if (port == 0)
        return 0;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:port=%1").arg(port));
    copy.setProcessEnvironment(environment);
    copy.start(program, {});
    return copy.waitForStarted() ? port : 0;
}

// Presses Return on `copy`, started on Qt's VNC screen at `port`, until `done()` holds or the
// copy ends: each alert it shows meanwhile is answered with its default button, so that a copy
// that shows one where it should get on ends the wait at once instead of at `limit`. Whether
// `done()` held; the copy is left as it is.
template <typename Done>
bool answerAlertsUntil(QProcess& copy, quint16 port, Done done, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    VncKeyboard keyboard;
    bool connected = false;
    const QDeadlineTimer deadline(limit);
    while (!done() && copy.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (connected)
            keyboard.press(VncKeyboard::kReturn);   // until the alert is up and takes it
        else
            connected = keyboard.connect(port, QDeadlineTimer(std::chrono::milliseconds(200)));
        copy.waitForFinished(connected ? 200 : 50);
    }
    return done();
}

// Answers `copy`'s alerts as above until it ends. False (the copy killed) when it has not
// ended within `limit`.
inline bool answerAlertsUntilItEnds(QProcess& copy, quint16 port, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    if (answerAlertsUntil(copy, port, [&copy] { return copy.state() == QProcess::NotRunning; }, limit))
        return true;
    copy.kill();
    copy.waitForFinished();
    return false;
}

} // namespace tessarin::testing
