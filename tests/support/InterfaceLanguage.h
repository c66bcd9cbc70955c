#pragma once
// The interface in a language for as long as a test runs: the string tables and the font of
// that language, as the application switches them; the default language and its font again
// when the scope ends, even when an assertion left the test early.
#include "AppFonts.h"
#include "Localize.h"

namespace tessarin::testing {

class InterfaceLanguage {
public:
    InterfaceLanguage() = default;
    ~InterfaceLanguage()
    {
        Localize::resetCurrentLanguageToDefault();
        applyInterfaceFont(Localize::currentLanguage());
    }
    InterfaceLanguage(const InterfaceLanguage&) = delete;
    InterfaceLanguage& operator=(const InterfaceLanguage&) = delete;

    static void use(const QString& code)
    {
        Localize::setCurrentLanguage(code);
        applyInterfaceFont(code);
    }
};

} // namespace tessarin::testing
