#pragma once
// The one place where the screens leave what the next screen needs: the measurement mode,
// the selected person, that person's results, the selected result and the settings.
// Screens read and write the fields directly. Persons, results and settings are shared
// objects: every list that holds a result holds the same object, so an analysis cached in
// it is seen by every screen.
#include "SetInfo.h"
#include "SettingEnums.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessarin {

class UserInfo;
class PPGResultInfo;

class DataContainerSingleton {
public:
    // The defaults, then the settings archive at setupFilePath() when it reads.
    DataContainerSingleton();
    // The same, reading the archive at `setupPath` (tests).
    explicit DataContainerSingleton(const QString& setupPath);

    // Made on first use, kept until the application ends.
    static DataContainerSingleton& shared();

    MeasureMode masureMode = MeasureMode::HRVMode_3MIN;
    std::shared_ptr<UserInfo> selectedUserInfo;   // null: nobody selected
    std::vector<std::shared_ptr<PPGResultInfo>> selectedResults;   // newest first
    std::int64_t selectedResultIndex = 0;   // callers check it against selectedResults
    std::shared_ptr<SetInfo> setInfo;
    DeletePasswordMode deletePassword = DeletePasswordMode::NOPASSWORDMODE;   // no role

    // True when a settings file was there but could not be read, so the defaults apply.
    bool settingsArchiveUnreadable = false;

private:
    void loadSettings(const QString& setupPath);
};

} // namespace tessarin
