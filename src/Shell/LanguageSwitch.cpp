/*
 * Makes the interface font and Qt's own dialog words follow one language code.
 */
#include "LanguageSwitch.h"

#include "AppFonts.h"
#include "QtTranslations.h"

namespace tessarin {

void applyInterfaceLanguage(const QString& languageCode)
{
    applyInterfaceFont(languageCode);
    platform::useQtTranslation(languageCode);
}

} // namespace tessarin
