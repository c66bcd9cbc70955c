#pragma once
// What the people screen needs from outside itself, handed to it by the composition root:
// the people store and the shared state, the measurement files of a person, the alerts,
// and the switch to another tab of the main window.
#include "PPGResultInfo.h"

#include <QString>

#include <functional>

namespace tessarin {

class DataContainerSingleton;
class UserInfo;
class UserManager;

// A person's measurement files.
class PeopleResultStore {
public:
    virtual ~PeopleResultStore() = default;
    // The person's files with `extension`, newest first.
    virtual PPGResultList loadResultList(const UserInfo& user, const QString& extension) = 0;
    // Removes every file of the person; false when one could not be removed.
    virtual bool deleteUserFiles(const UserInfo& user) = 0;
};

// The screen's messages: warning-style alerts with an empty message text and the given
// informative text.
class PeopleDialogs {
public:
    virtual ~PeopleDialogs() = default;
    // One button, "OK".
    virtual void notify(const QString& informativeText) = 0;
    // "OK" and "Cancel"; true for "OK".
    virtual bool confirm(const QString& informativeText) = 0;
    // "OK" and "Cancel" with a password field; true only for "OK" and the member-delete password.
    virtual bool askForPassword(const QString& informativeText) = 0;
};

struct PeopleScreenServices {
    UserManager& users;
    DataContainerSingleton& state;
    PeopleResultStore& results;
    PeopleDialogs& dialogs;
    // Selects the tab with that identifier; an unknown one changes nothing.
    std::function<void(const QString& identifier)> selectTab;
};

} // namespace tessarin
