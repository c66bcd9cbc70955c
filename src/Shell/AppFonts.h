#pragma once
// The interface font. Korean, Chinese and Japanese texts need a CJK font, and the same Han
// character is drawn differently in each of them, so the family follows the language:
// Noto Sans CJK KR, SC or JP, with the others as fall-backs (the Latin languages take the
// Korean cut, whose Latin letters are the same in every cut).
//
// The faces are the build's copies of the three cuts from the installed Noto CJK files (one
// collection of about 20 MB per weight), whose character maps leave out the CJK radicals
// (tools/tessarin-cjk-fonts): with the installed faces, a printed page's text reads back "⾼"
// (a radical) where "高" is printed. The start-up loads the copies whether or not the system
// has Noto CJK, over the installed faces under the same family names; the installed faces
// draw alone only when the copies are not there or do not load. Both weights come from the
// copies or neither does, so that no page mixes the two.
#include <QString>
#include <QStringList>

namespace tessarin {

// The font families for `languageCode`, best first.
QStringList interfaceFontFamilies(const QString& languageCode);

// The folders searched for the font copies, first match wins: <executable folder>/fonts,
// then <executable folder>/../share/tessarin/fonts.
QStringList defaultFontFolders();

// The files of Debian's fonts-noto-cjk, loaded when fontconfig does not list them.
QStringList installedCjkFontFiles();

struct CjkFontCopies {
    enum class Outcome { Loaded, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    // For Failed: the copy that did not load and why ("…/NotoSansCJK-Regular.ttc is cut
    // short (its tables run past its end)").
    QString failure;
};

// Loads the copies (NotoSansCJK-Regular.ttc and -Bold.ttc) from the first folder that holds
// either (one alone is a fault, not a miss); when one of them does not load, the other is
// removed again.
CjkFontCopies loadCjkFontCopies(const QStringList& folders = defaultFontFolders());

// True when a Noto Sans CJK family is available, after loading `installedFiles` if
// fontconfig did not list them.
bool ensureCjkFonts(const QStringList& installedFiles = installedCjkFontFiles());

// Sets the application's font for `languageCode`.
void applyInterfaceFont(const QString& languageCode);

} // namespace tessarin
