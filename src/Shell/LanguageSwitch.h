#pragma once
// What follows the interface language besides the string tables, which are looked up anew at
// every use: the font, whose CJK cut draws each language's Han characters its own way, and
// Qt's own words in the dialogs Qt draws itself (the print dialog, the page set-up, the save
// panel). Set at start and whenever the settings screen saves another language.
#include <QString>

namespace tessarin {

void applyInterfaceLanguage(const QString& languageCode);

} // namespace tessarin
