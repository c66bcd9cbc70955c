#pragma once
// What the measurement screen is built from: the shared state, the people store, the
// measurement file store, the way to another tab and the operator's alerts. The application
// passes the shared stores and the shell's tab switching; tests pass stores over temporary
// folders and record the tab asked for.
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace tessarin {

class DataContainerSingleton;
class UserInfo;
class UserManager;

struct MeasureScreenServices {
    DataContainerSingleton& state;
    UserManager& people;
    // Writes the first `count` samples as a new sample file of the person with the extension
    // ("ptg", "int"); false when nothing was written.
    std::function<bool(const UserInfo& person, std::span<const std::int32_t> samples, std::int64_t count,
                       const QString& extension)>
        saveMeasurement;
    std::function<void(const QString& identifier)> selectTab;
    // A warning with one "OK" button and the given informative text.
    std::function<void(const QString& informativeText)> showWarning;
    // A warning with "OK" and "Cancel"; true for OK.
    std::function<bool(const QString& informativeText)> confirm;
};

} // namespace tessarin
