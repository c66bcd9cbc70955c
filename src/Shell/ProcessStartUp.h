#pragma once
// What every process of this program does right after its application object is made: the
// program's start-up and the tests' main alike call `startUp`, so a test sees what the
// program's start-up does.
//   - Numbers keep a '.' decimal point whatever the locale (NumberLocale.h).
//   - The application is named, which places its settings, and carries its version.
//   - A process with a GUI loads the copies of the CJK faces (AppFonts.h), or says on stderr
//     why the installed faces draw alone.
#include "AppFonts.h"

#include <QStringList>

namespace tessarin {

inline constexpr char kApplicationName[] = "Tessarin";

// `fontFolders`: where the font copies are looked for (the tests' main names the build's).
void startUp(const QStringList& fontFolders = defaultFontFolders());

} // namespace tessarin
