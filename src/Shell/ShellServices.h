#pragma once
// What the application shell is built from. The application passes the shared stores and
// the real platform layers; tests pass stores over temporary files, a port list of their
// own, a recording URL opener and a terminate hook that does not end the test program.
#include "GuideOpener.h"
#include "StartupWork.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace tessarin {

class DataContainerSingleton;
class DeletePasswordStore;
class UserManager;

struct ShellServices {
    UserManager& people;
    DataContainerSingleton& state;
    const DeletePasswordStore& passwords;
    PortLister ports = &availableSerialPorts;
    platform::UrlOpener* urls = &platform::UrlOpener::desktop();
    QStringList guideFolders = platform::defaultGuideFolders();
    // Whether this process holds the data folder's lock: only then does the start remove what
    // interrupted saves left there (prepareStores).
    bool dataFolderHeld = true;
    // Ends the application once the exit is confirmed.
    std::function<void()> terminate = &QCoreApplication::quit;
};

} // namespace tessarin
