#pragma once
// The interface font. Korean, Chinese and Japanese texts need a CJK font, and the same Han
// character is drawn differently in each of them, so the family follows the language:
// Noto Sans CJK KR, SC or JP, with the others as fall-backs (the Latin languages take the
// Korean cut, whose Latin letters are the same in every cut).
//
// The faces are the installed Noto CJK files (one collection of about 20 MB holds every
// cut), not compiled-in copies. The build writes copies of the three cuts whose character
// maps leave out the CJK radicals (tools/tessarin-cjk-fonts), and the start-up loads them
// over the installed ones under the same family names: with the installed faces, a printed
// page's text reads back "⾼" (a radical) where "高" is printed.
#include <QString>
#include <QStringList>

namespace tessarin {

// The font families for `languageCode`, best first.
QStringList interfaceFontFamilies(const QString& languageCode);

// The folders searched for the font copies, first match wins: <executable folder>/fonts,
// then <executable folder>/../share/tessarin/fonts.
QStringList defaultFontFolders();

// Loads the copies (NotoSansCJK-Regular.ttc and -Bold.ttc) from the first folder that holds
// them; false when none does or a copy does not load, and the installed faces draw alone.
bool loadCjkFontCopies(const QStringList& folders = defaultFontFolders());

// True when a Noto Sans CJK family is available, after loading the installed files if
// fontconfig did not list them.
bool ensureCjkFonts();

// Sets the application's font for `languageCode`.
void applyInterfaceFont(const QString& languageCode);

} // namespace tessarin
