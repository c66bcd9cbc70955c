#pragma once
// The interface in a language for as long as a test runs: the string tables, the font and Qt's
// own words of that language, as the application switches them; the default language again
// when the scope ends, even when an assertion left the test early.
#include "LanguageSwitch.h"
#include "Localize.h"

namespace tessarin::testing {

// The program's five languages.
inline const char* const kInterfaceLanguages[] = {"ko", "en", "zh-Hans", "ja", "de"};

class InterfaceLanguage {
public:
    InterfaceLanguage() = default;
    ~InterfaceLanguage()
    {
        Localize::resetCurrentLanguageToDefault();
        applyInterfaceLanguage(Localize::currentLanguage());
    }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    static void use(const QString& code)
    {
        Localize::setCurrentLanguage(code);
        applyInterfaceLanguage(code);
    }
};

} // namespace tessarin::testing
