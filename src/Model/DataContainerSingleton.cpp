/*
 * Builds the shared screen state with default settings, then overlays the settings archive when
 * one is there.
 */
#include "DataContainerSingleton.h"

#include "DataFolder.h"
#include "SettingsArchive.h"

#include <QFile>

namespace tessarin {

DataContainerSingleton::DataContainerSingleton()
    : setInfo(std::make_shared<SetInfo>())
{
    loadSettings(setupFilePath());
}

DataContainerSingleton::DataContainerSingleton(const QString& setupPath)
    : setInfo(std::make_shared<SetInfo>())
{
    loadSettings(setupPath);
}

DataContainerSingleton& DataContainerSingleton::shared()
{
    static DataContainerSingleton instance;
    return instance;
}

void DataContainerSingleton::loadSettings(const QString& setupPath)
{
    // With no file the defaults stand and the unreadable flag stays false. An unreadable file also
    // keeps the defaults but sets the flag. Stored values are copied into the existing SetInfo
    // object, so every holder of setInfo sees them.
    if (!QFile::exists(setupPath))
        return;
    if (auto stored = readSettingsArchive(setupPath))
        *setInfo = *stored;
    else
        settingsArchiveUnreadable = true;
}

} // namespace tessarin
