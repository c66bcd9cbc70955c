#pragma once
// A Linux pseudo-terminal pair that looks to the application like a serial port.
//
// Besides the master, the slave is held open by a "keeper" descriptor for the pair's whole
// life: without an open slave, poll() on the master reports POLLHUP at once and read() fails
// with EIO. The keeper also sets the line raw. A fresh pty is cooked (echo, canonical input,
// CR/LF mapping), and QSerialPort restores the settings it found when it closes, so without
// this every byte written after the application's first close would be echoed back and 0x0D
// in the data would turn into 0x0A.
#include <string>

namespace tessarin::sim {

class PseudoTerminal {
public:
    // Throws std::system_error when the system gives no pseudo-terminal.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The slave's device path ("/dev/pts/3"), which the application opens as its port.
    const std::string& devicePath() const { return m_devicePath; }
    // Non-blocking descriptor of the master side; -1 after hangUp().
    int master() const { return m_master; }

    // Drops what was written to the master and not yet read by the application. Bytes written
    // while the application has the port closed would otherwise arrive at its next open.
    // An application that has the port open may be woken for input this drops: its read then
    // finds nothing, on a line that is still up.
    void discardUnreadOutput();

    // Closes both ends, as an unplugged sensor: the application's port sees a hang-up.
    void hangUp();

private:
    int m_master = -1;
    int m_keeper = -1;
    std::string m_devicePath;
};

} // namespace tessarin::sim
