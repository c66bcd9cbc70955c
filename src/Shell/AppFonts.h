#pragma once
// The interface font. Korean, Chinese and Japanese texts need a CJK font, and the same Han
// character is drawn differently in each of them, so the family follows the language:
// Noto Sans CJK KR, SC or JP, with the others as fall-backs (the Latin languages take the
// Korean cut, whose Latin letters are the same in every cut).
//
// The fonts are the installed Noto CJK files (one collection of about 20 MB holds every
// cut), not compiled-in copies: fontconfig lists them, and when it does not (a minimal
// system) the installed files are loaded directly.
#include <QString>
#include <QStringList>

namespace tessarin {

// The font families for `languageCode`, best first.
QStringList interfaceFontFamilies(const QString& languageCode);

// True when a Noto Sans CJK family is available, after loading the installed files if
// fontconfig did not list them.
bool ensureCjkFonts();

// Sets the application's font for `languageCode`.
void applyInterfaceFont(const QString& languageCode);

} // namespace tessarin
