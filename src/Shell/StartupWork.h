#pragma once
// What happens once at every start, before any screen is used, in this order:
//   1. the data folder is claimed for this process (one running copy per data folder);
//   2. the stores are prepared: a data folder open to other users is narrowed to its owner,
//      the leftovers of saves a crash interrupted are removed, and the people table is made
//      (the store prints its "already exists" error on every start after the first, and
//      start-up goes on) before any screen asks for people;
//   3. a serial port is chosen when the settings name none.
//
// The chosen port stays in memory: it reaches the settings archive only when the settings
// screen saves, and the measurement screen reads it from memory in the meantime.
#include "SerialPortList.h"

#include <QList>
#include <QString>

#include <functional>

namespace tessarin {

class InstanceLock;
class SetInfo;
class UserManager;

using PortLister = std::function<QList<SerialPortEntry>()>;

inline constexpr char kAutomaticPortPrefix[] = "usbserial";
inline constexpr char kAlreadyRunningKey[] = "IDS_ALREADY_RUNNING";

// True when this process may go on: it holds `lock` now, or no lock could be made at all
// (said on stderr; the stores then report their own failures). False after telling the
// operator that another copy is running on this data folder; the start then ends.
bool claimDataFolder(InstanceLock& lock);

// Narrows a data folder open to others (narrowProductFolder), removes the atomic writer's
// leftovers from the data folders, then makes the people table.
// Only while this process holds the data folder: another copy's temporary files are its own.
void prepareStores(UserManager& people);

// The device path of the first port, in the list's order, whose name begins with
// "usbserial" (letter case counts); empty when none does.
QString firstUsbSerialPath(const QList<SerialPortEntry>& ports);

// Sets `settings.serialPath` from the port list only when it is empty; the list is not
// asked for otherwise.
void chooseSerialPort(SetInfo& settings, const PortLister& ports);

} // namespace tessarin
