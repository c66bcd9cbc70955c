#pragma once
// What happens once at every start, before any screen is used: the people table is made
// (the store prints its "already exists" error on every start after the first, and start-up
// goes on), and a serial port is chosen when the settings name none.
//
// The chosen port stays in memory: it reaches the settings archive only when the settings
// screen saves, and the measurement screen reads it from memory in the meantime.
#include "SerialPortList.h"

#include <QList>
#include <QString>

#include <functional>

namespace tessarin {

class SetInfo;
class UserManager;

using PortLister = std::function<QList<SerialPortEntry>()>;

inline constexpr char kAutomaticPortPrefix[] = "usbserial";

// The device path of the first port, in the list's order, whose name begins with
// "usbserial" (letter case counts); empty when none does.
QString firstUsbSerialPath(const QList<SerialPortEntry>& ports);

// Sets `settings.serialPath` from the port list only when it is empty; the list is not
// asked for otherwise.
void chooseSerialPort(SetInfo& settings, const PortLister& ports);

void runStartupWork(UserManager& people, SetInfo& settings, const PortLister& ports);

} // namespace tessarin
