#pragma once
// What every process of this program does right after its application object is made: the
// program's start-up and the tests' main alike call `startUp`, so a test sees what the
// program's start-up does.
//   - Numbers keep a '.' decimal point whatever the locale (NumberLocale.h).
//   - The application is named, which places its settings, and carries its version.
//   - A process with a GUI loads the copies of the CJK faces (AppFonts.h). When they are not
//     there or do not load, the installed faces draw alone, and stderr says why (naming the
//     copy and its fault), or that no CJK face is there at all.
//   - A process with a GUI then takes on the interface language (LanguageSwitch.h): its font,
//     and Qt's own words in the dialogs Qt draws.
#include "AppFonts.h"

#include <QStringList>

namespace tessarin {

inline constexpr char kApplicationName[] = "Tessarin";

// `fontFolders`: where the font copies are looked for (the tests' main names the build's);
// `installedCjkFonts`: the files loaded when neither the copies nor fontconfig give a CJK face.
void startUp(const QStringList& fontFolders = defaultFontFolders(),
             const QStringList& installedCjkFonts = installedCjkFontFiles());

} // namespace tessarin
